// The screens' layout files: the shipped ones load, a broken one is refused
// with the file, the control and the rule, and a screen added in a file of
// its own takes its place among the others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/Layout.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "content/UiKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/PagedScrollView.h"
#include "support/DataCopy.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Works on a copy of the shipped data, breaks or extends the layout files there, and checks what
// Layout::Load says and what BuildScreens makes of the result. The table test feeds one broken
// copy after another to LoadError and compares the refusal with the expected message. The last two
// tests go on to real screens: they load the layout, build it with a harness in place, and look
// controls up by name through Screens. Edit changes parsed JSON of a shipped file, while Write
// sets a file's whole text and also serves to add new files.
class LayoutFilesTest : public test::DataCopyTest {
 public:
  // Names of files in the copy's layout folder.
  void Edit(const std::string& file, const std::function<void(json&)>& change) const {
    // The base class has to be named: this Edit hides the inherited one of the same name, and an
    // unqualified call would call itself without end.
    DataCopyTest::Edit("layout/" + file, change);
  }
  void Write(const std::string& file, const std::string& text) const { WriteText("layout/" + file, text); }
  // The control of the shipped file with this name.
  static json& Control(json& j, const std::string& name) {
    // Returns a reference into j, so changes made through it land in the document being edited.
    // The first control of that name wins, which matters for names used more than once, such as
    // "Label".
    for (auto& c : j["controls"])
      if (c["name"] == name) return c;
    // A mistyped name in a test stops here with the name, where a quiet miss would leave the file
    // unchanged and the failure hard to place.
    throw std::runtime_error("no control " + name);
  }
  // Yields the refusal's text, or "(loaded)" when the whole folder loads; being text in both
  // cases, it can be compared directly.
  std::string LoadError() const {
    return Refusal([this] { content::Layout::Load(dir.string()); });
  }
};

TEST_F(LayoutFilesTest, TheShippedLayoutLoads) { EXPECT_EQ(LoadError(), "(loaded)"); }

struct Broken {
  const char* what;
  std::function<void(LayoutFilesTest&)> breakIt;
  // A piece of the refusal is enough: some of these stop in the middle of a list or sentence,
  // where the rest adds nothing to the rule under test.
  const char* message;
};

TEST_F(LayoutFilesTest, ABrokenFileIsRefusedWithTheFileTheControlAndTheRule) {
  // Controls and icon parts are numbered from 1 in the messages but from 0 in the JSON edits, so
  // parts[1] is reported as part 2. The control numbers follow the shipped files: inserting a
  // control above one named here shifts its number and the message with it.
  const Broken cases[] = {
      {"unknown control type",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "TitleBand")["type"] = "pannel"; }); },
       "layout/menu.json: control 2 \"TitleBand\": unknown control type \"pannel\" (canvas, panel, image, label, "
       "button, slider, textEntry, pagedView)"},
      {"missing parent",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "Title")["parent"] = "TitleBnd"; }); },
       "layout/menu.json: control 3 \"Title\": parent \"TitleBnd\" is no control above it in this file nor in "
       "another file"},
      {"no parent at all", [](auto& t) { t.Edit("hud.json", [](json& j) { Control(j, "TxtLevel").erase("parent"); }); },
       "layout/hud.json: control 2 \"TxtLevel\": \"parent\" is missing (every control but a canvas hangs under one)"},
      {"bad colour", [](auto& t) { t.Edit("hud.json", [](json& j) { Control(j, "MiniMap")["color"] = "#fffff"; }); },
       "layout/hud.json: control 3 \"MiniMap\": \"color\" must be \"#rrggbb\" or \"#rrggbbaa\""},
      {"colour that is no hex",
       [](auto& t) { t.Edit("hud.json", [](json& j) { Control(j, "PosEnd")["iconColor"] = "#1b24zz"; }); },
       "layout/hud.json: control 5 \"PosEnd\": \"iconColor\" must be \"#rrggbb\" or \"#rrggbbaa\""},
      {"unknown font",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "Title")["font"] = "Comic Sans"; }); },
       "layout/menu.json: control 3 \"Title\": unknown font \"Comic Sans\" (DejaVuSans, DejaVuSans-Bold)"},
      {"a key of another type",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "Title")["radius"] = 4; }); },
       "layout/menu.json: control 3 \"Title\": unknown key \"radius\" for a label"},
      {"no size", [](auto& t) { t.Edit("result.json", [](json& j) { Control(j, "TxtCoin").erase("extent"); }); },
       "layout/result.json: control 28 \"TxtCoin\": \"extent\" is missing"},
      {"a grid of no columns",
       [](auto& t) { t.Edit("shop.json", [](json& j) { Control(j, "ShopCard")["columns"] = 0; }); },
       "layout/shop.json: control 40 \"ShopCard\": \"columns\" 0 must be a whole number 1 … 100"},
      {"a button with nothing on it",
       [](auto& t) { t.Edit("hud.json", [](json& j) { Control(j, "BtnPause").erase("icon"); }); },
       "layout/hud.json: control 11 \"BtnPause\": a button needs a \"caption\" or an \"icon\""},
      {"a parent of that name in two places",
       [](auto& t) {
         // "Label" is not in the new file, so the parent is looked for in the others, where
         // result.json has two of that name. Picking one of them silently would make the outcome
         // depend on order, hence the refusal that names both.
         t.Write("extra.json",
                 R"({"controls": [{"name": "Tip", "type": "label", "parent": "Label", "extent": [10, 10]}]})");
       },
       "layout/extra.json: control 1 \"Tip\": parent \"Label\" is ambiguous (layout/result.json control 8 and "
       "layout/result.json control 12 have that name)"},
      {"parents in a loop",
       [](auto& t) {
         // Each parent exists, so looking up single names finds nothing wrong; only following the
         // chain from A to B and back to A shows that no canvas is ever reached. It takes both
         // files to make the loop.
         t.Write("a.json", R"({"controls": [{"name": "A", "type": "panel", "parent": "B", "fill": true}]})");
         t.Write("b.json", R"({"controls": [{"name": "B", "type": "panel", "parent": "A", "fill": true}]})");
       },
       "layout/a.json: control 1 \"A\": its parents form a loop and never reach a canvas"},
      {"paged view without its pages",
       [](auto& t) {
         // The parent "UI" is found in another file, so the refusal is about "content" alone,
         // which has to name a control below the paged view.
         t.Write("x.json", R"({"controls": [{"name": "Pages", "type": "pagedView", "parent": "UI", "fill": true,
                              "content": "PageHolder"}]})");
       },
       "layout/x.json: control 1 \"Pages\": \"content\" \"PageHolder\" is no control below it"},
      {"a size beyond float range",
       [](auto& t) { t.Edit("menu.json", [](json& j) {
                       // 1e39 fits a double, so the JSON itself reads well, but a float ends near
                       // 3.4e38. The limit of ±10000 has to be applied before the number is
                       // narrowed.
                       Control(j, "BtnStart")["extent"] = {1e39, 5};
                     }); },
       "layout/menu.json: control 5 \"BtnStart\": \"extent\" must be two numbers [x, y], each within ±10000"},
      {"an offset ten canvases away",
       [](auto& t) { t.Edit("menu.json", [](json& j) {
                       Control(j, "BtnSettings")["offset"] = {110, -20000};
                     }); },
       "layout/menu.json: control 7 \"BtnSettings\": \"offset\" must be two numbers [x, y], each within ±10000"},
      {"a font too large to draw",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "Title")["fontSize"] = 5000; }); },
       "layout/menu.json: control 3 \"Title\": \"fontSize\" 5000 must be between 1 and 400"},
      {"a negative radius",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "BtnStart")["radius"] = -4; }); },
       "layout/menu.json: control 5 \"BtnStart\": \"radius\" -4 must be between 0 and 10000"},
      {"a name field of a million letters",
       [](auto& t) { t.Edit("menu.json", [](json& j) { Control(j, "InputName")["maxLength"] = 1e6; }); },
       "layout/menu.json: control 37 \"InputName\": \"maxLength\" 1000000 must be a whole number 1 … 256"},
      {"an icon the renderer has not",
       [](auto& t) { t.Edit("hud.json", [](json& j) { Control(j, "BtnPause")["icon"] = "paws"; }); },
       "layout/hud.json: control 11 \"BtnPause\": \"icon\" is an unknown icon \"paws\" (lock, star, coin, play, pause, "},
      {"PLAY off the canvas",
       [](auto& t) { t.Edit("menu.json", [](json& j) {
                       // 5000 is within the ±10000 allowed for an offset, so only the rule about
                       // reachable controls can catch this. The anchor contributes 576 and the
                       // centre lands at 576 + 5000 = 5576, above the canvas height of 1920.
                       Control(j, "BtnStart")["offset"] = {0, 5000};
                     }); },
       "layout/menu.json: control 5 \"BtnStart\": the player must press it, so it needs a size and its centre on the "
       "canvas (0 … 1080 × 0 … 1920); it is 640 × 210 at [540, 5576]"},
      {"the name field of no size",
       [](auto& t) { t.Edit("menu.json", [](json& j) {
                       // The height is still 140: one side of 0 is enough to leave nothing to
                       // press.
                       Control(j, "InputName")["extent"] = {0, 140};
                     }); },
       "layout/menu.json: control 37 \"InputName\": the player must press it, so it needs a size"},
      {"SHOP's wide placement off the canvas",
       [](auto& t) { t.Edit("shop.json", [](json& j) {
                       // Only the wide placement is changed, so the upright one still passes and
                       // the check has to look at both. On a canvas 1920 wide the anchor gives
                       // 1459.2, and with the offset of 3000 the centre is at 4459.2.
                       Control(j, "BtnShop")["wide"]["offset"] = {3000, 0};
                     }); },
       "layout/shop.json: control 49 \"BtnShop\": the player must press it, so it needs a size and its centre on the "
       "canvas of a screen wider than tall too (1920 × 1920, where the \"wide\" placements hold); it is 400 × 140 at "
       "[4459.2, 364.8]"},
      {"SHOP at no size on a wide screen",
       [](auto& t) { t.Edit("shop.json", [](json& j) {
                       Control(j, "BtnShop")["wide"]["extent"] = {400, 0};
                     }); },
       "layout/shop.json: control 49 \"BtnShop\": the player must press it, so it needs a size and its centre on the "
       "canvas of a screen wider than tall too (1920 × 1920"},
      {"SHOP off the widest canvas only",
       [](auto& t) {
         t.Edit("shop.json", [](json& j) {
           // The anchor pulls left in proportion to the width while the offset stays fixed. At
           // 1920 wide the centre is at -192 + 400 = 208, on the canvas; at 4480 it is at -448 +
           // 400 = -48, off it. A check at the narrower width alone would let this through.
           Control(j, "BtnShop")["wide"] = {{"anchor", {-0.1, 0.19}}, {"offset", {400, 0}}};
         });
       },
       "layout/shop.json: control 49 \"BtnShop\": the player must press it, so it needs a size and its centre on the "
       "canvas of a screen wider than tall too (4480 × 1920"},
      {"a long name, quoted short",
       [](auto& t) {
         t.Edit("menu.json", [](json& j) {
           // The rename comes first, so the next line has to look the control up by its new name.
           // The bad font size is what causes the refusal; the long name only tests how it is
           // quoted, cut short with an ellipsis.
           Control(j, "Title")["name"] = std::string(500, 'T');
           Control(j, std::string(500, 'T'))["fontSize"] = 0;
         });
       },
       "layout/menu.json: control 3 \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT…\": "
       "\"fontSize\" 0 must be between 1 and 400"},
      {"a wide placement with a typo",
       [](auto& t) { t.Edit("hud.json", [](json& j) {
                       // Replaces the whole wide block by one with a single misspelt key. Unknown
                       // keys are refused because an ignored one would leave the control at its
                       // upright offset without a word.
                       Control(j, "BtnPause")["wide"] = {{"ofset", {0, 0}}};
                     }); },
       "layout/hud.json: control 11 \"BtnPause\": \"wide\" has an unknown key \"ofset\""},
      {"a wide placement for a fill",
       [](auto& t) { t.Edit("hud.json", [](json& j) {
                       Control(j, "PanelInGame")["wide"] = {{"anchor", {0, 0}}};
                     }); },
       "layout/hud.json: control 1 \"PanelInGame\": \"fill\" covers the parent in any shape: it takes no \"wide\" "
       "placement"},
      {"an icon for a list the shop has not",
       [](auto& t) { t.Edit("shop.json", [](json& j) { j["itemIcons"]["shoes"] = j["itemIcons"]["colors"]; }); },
       "layout/shop.json: \"itemIcons\": unknown list \"shoes\" (plate, clothes, glasses, faces, hats, colors, "
       "celebrations)"},
      {"a long list name, quoted short",
       [](auto& t) { t.Edit("shop.json", [](json& j) { j["itemIcons"][std::string(300, 's')] = json::object(); }); },
       "layout/shop.json: \"itemIcons\": unknown list \"sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss"
       "sssssssssssssssss…\" ("},
      {"an icon's shape ten canvases away",
       [](auto& t) {
         // 2e4 breaks the same limit of ±10000 that holds for a control's offset, so icon parts
         // are held to it as well.
         t.Edit("shop.json", [](json& j) { j["itemIcons"]["clothes"]["parts"][1]["offset"] = {0, 2e4}; });
       },
       "layout/shop.json: \"itemIcons\" \"clothes\" part 2: \"offset\" must be two numbers [x, y], each within "
       "±10000"},
      {"an icon's shape of no size",
       [](auto& t) { t.Edit("shop.json", [](json& j) { j["itemIcons"]["colors"]["parts"][0].erase("extent"); }); },
       "layout/shop.json: \"itemIcons\" \"colors\" part 1: \"extent\" is missing"},
      {"a shape with two colours",
       [](auto& t) {
         // The part already takes its colour from another key, so adding "color" gives it two
         // sources, and the loader refuses to choose between them.
         t.Edit("shop.json", [](json& j) { j["itemIcons"]["clothes"]["parts"][0]["color"] = "#ffffff"; });
       },
       "layout/shop.json: \"itemIcons\" \"clothes\" part 1: takes its colour from one of \"color\", \"swatch\" and "
       "\"colorsByItem\""},
      {"a swatch the catalogue never gives",
       [](auto& t) { t.Edit("shop.json", [](json& j) { j["itemIcons"]["clothes"]["parts"][2]["swatch"] = 0; }); },
       "layout/shop.json: \"itemIcons\" \"clothes\" part 3: \"swatch\" 0 must be a whole number 1 … 16"},
      {"an optional shape of a fixed colour",
       [](auto& t) { t.Edit("shop.json", [](json& j) { j["itemIcons"]["plate"]["parts"][0]["optional"] = true; }); },
       "layout/shop.json: \"itemIcons\" \"plate\" part 1: \"optional\" goes with \"swatch\""},
      {"a star colour that is no colour",
       [](auto& t) {
         // Index 1 in the list is "colour 2" in the message. Each entry is checked as a hex
         // colour, so a colour's name is refused even when the entries around it are good.
         t.Edit("shop.json", [](json& j) { j["itemIcons"]["celebrations"]["parts"][0]["colorsByItem"][1] = "red"; });
       },
       "layout/shop.json: \"itemIcons\" \"celebrations\" part 1: \"colorsByItem\" colour 2 must be \"#rrggbb\" or "
       "\"#rrggbbaa\""},
      {"a head icon with shapes as well",
       [](auto& t) { t.Edit("shop.json", [](json& j) { j["itemIcons"]["hats"]["parts"] = json::array(); }); },
       "layout/shop.json: \"itemIcons\" \"hats\": takes \"parts\" or \"head\", one of the two"},
      {"a head in no room",
       [](auto& t) { t.Edit("shop.json", [](json& j) {
                       // A width of 120 does not make up for a height of 0; both sides have to be
                       // above 0.
                       j["itemIcons"]["faces"]["head"] = {120, 0};
                     }); },
       "layout/shop.json: \"itemIcons\" \"faces\": \"head\" must be a room of more than 0 each way"},
      {"icons in two files",
       [](auto& t) { t.Write("zz-icons.json", R"({"controls": [], "itemIcons": {"faces": {"head": [1, 1]}}})"); },
       "layout/zz-icons.json: \"itemIcons\" are given in another file already"},
      {"not JSON", [](auto& t) { t.Write("popups.json", "{\"controls\": ["); },
       "layout/popups.json: is not valid JSON"},
      {"a number beyond double range",
       [](auto& t) {
         // Written as raw text, because a parsed JSON value could not hold 1e400 to write it back.
         // Unlike 1e39 above, it is past the range of a double, so the JSON reader refuses it
         // before any layout rule is applied, and the message carries its line and column.
         t.Write("popups.json",
                 R"({"controls": [{"name": "P", "type": "panel", "parent": "UI", "extent": [1e400, 1]}]})");
       },
       "layout/popups.json: is not valid JSON (line 1, column 73: the number 1e400 is beyond the range of a double)"},
  };
  ExpectEachRefused(*this, cases);
}

// A screen in a file of its own: drawn where its layer puts it, whatever
// the file's name, and its paged view finds its pages and points.
TEST_F(LayoutFilesTest, ANewScreenFileTakesItsLayerAndItsPagedViewItsPages) {
  // The paged view names its content and points before their own entries appear, so those names
  // have to resolve forwards, while a parent in the same file has to stand above its child. The
  // screen hangs under "UI", which comes from the shipped files.
  Write("aaa-shop.json", R"({"controls": [
    {"name": "PanelShopTest", "type": "panel", "parent": "UI", "layer": 5, "fill": true, "color": "#102030"},
    {"name": "ShopPages", "type": "pagedView", "parent": "PanelShopTest", "anchor": [0.5, 0.5], "extent": [1080, 900],
     "content": "ShopContent", "indicators": "ShopPoints",
     "selected": {"color": "#ffc928", "radius": 20}, "unselected": {"color": "#ffffff80", "radius": 20}},
    {"name": "ShopContent", "type": "panel", "parent": "ShopPages", "fill": true},
    {"name": "ShopPoints", "type": "panel", "parent": "ShopPages", "anchor": [0.5, 0.1], "extent": [300, 40]},
    {"name": "BtnShopBuy", "type": "button", "parent": "PanelShopTest", "anchor": [0.5, 0], "offset": [0, 150],
     "extent": [400, 160], "caption": "BUY", "color": "#2fb84f", "font": "DejaVuSans"}
  ]})");
  // The point's parent is in the other new file, so the two files have to be joined into one tree
  // before parents can be settled.
  Write("aab-points.json", R"({"controls": [
    {"name": "Point", "type": "image", "parent": "ShopPoints", "anchor": [0.3, 0.5], "extent": [40, 40], "color": "#ffffff"}
  ]})");
  // Loading only reads and checks the files and needs no engine; the nodes are made by
  // BuildScreens, after the harness is there.
  const content::Layout layout = content::Layout::Load(dir.string());

  test::Harness h;
  content::Screens ui = content::BuildScreens(layout);
  eng::Node& canvas = ui.Get("UI", "the canvas");
  // The canvas's children in order give the order of the screens. The whole list is compared, so
  // the test also fails if the new screen pushes a shipped one out of its place.
  std::vector<std::string> order;
  for (const auto& child : canvas.children()) order.push_back(child->name());
  // Layer 5 as the result screen, and a file name before result.json: before it.
  const std::vector<std::string> expected = {"PanelStartGame", "PanelInGame",   "PanelCountDown", "PanelHowToPlay",
                                             "PanelName",      "PanelShopTest", "PanelLevel",     "PanelEnd",
                                             "PanelShop",      "PanelSetting"};
  EXPECT_EQ(order, expected);
  // The second argument says what the control is for and ends up in the error text if the lookup
  // fails, as the next test shows.
  auto& view = ui.Get<eng::PagedScrollView>("ShopPages", "the shop's pages");
  EXPECT_EQ(view.content.get(), &ui.Get("ShopContent", "the pages"));
  EXPECT_EQ(view.indicators.get(), &ui.Get("ShopPoints", "the points"));
  EXPECT_EQ(ui.Get("Point", "a point").parent(), view.indicators.get()) << "a child from another file";
  auto& buy = ui.Get<eng::Button>("BtnShopBuy", "the buy button");
  // The font was given as "DejaVuSans" and not its "-Bold" sister, so the caption must not be
  // bold. Its text is a child named "Label", a name many buttons may share, so it is looked up
  // below its own button.
  EXPECT_FALSE(ui.Below<eng::Text>("BtnShopBuy", "Label", "its caption").bold);
  // The entry gives no radius, so the corner radius follows from the button's height: 0.3 of 160
  // is 48. The same float product stands on the expected side, so exact equality holds.
  EXPECT_EQ(buy.faceImage->sprite->cornerRadius, 160 * 0.3f);
}

TEST_F(LayoutFilesTest, TheSceneNamesAControlItNeedsAndTheLayoutLacks) {
  test::Harness h;
  content::Screens ui = content::BuildScreens(content::Layout::Load(dir.string()));
  // Turns a lookup into text that can be compared. Only ContentError is caught; any other
  // exception escapes and fails the test, so a lookup cannot pass by breaking in some other way.
  auto message = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (const content::ContentError& e) {
      return std::string(e.what());
    }
    return std::string("(found)");
  };
  EXPECT_EQ(message([&] { ui.Get("BtnStrat", "the play button"); }),
            "layout: control \"BtnStrat\" (the play button) is missing");
  // Several controls are called "Label", so a plain lookup refuses to pick one of them; Below, at
  // the end of this test, narrows the search to one row.
  EXPECT_EQ(message([&] { ui.Get("Label", "a caption"); }),
            "layout: control \"Label\" (a caption) is not the only control of that name");
  // The name is right this time, but the control is a label and carries no Button, so the typed
  // lookup fails with a message of its own and not as a missing control.
  EXPECT_EQ(message([&] { ui.Get<eng::Button>("TxtCoin", "the next button"); }),
            "layout: control \"TxtCoin\" (the next button) is not of the kind the scene needs");
  EXPECT_EQ(message([&] { ui.Below<eng::Text>("Rank3", "Label", "a row's label"); }), "(found)");
}

}  // namespace
