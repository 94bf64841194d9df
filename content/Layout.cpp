// Reading the layout is one table of keys per control type and one rule per
// check. Parents are found by name: the closest control of that name above in
// the same file, else the only one of that name in the other files, so that
// repeated child names ("Title", "Label") stay easy to write and a screen in
// one file can still hang under a canvas of another.
#include "content/Layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "content/Settings.h"
#include "content/track/Json.h"
#include "content/track/JsonFields.h"
#include "menus/ShopController.h"
#include "content/TrackLibrary.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FolderLook.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UIRect.h"

namespace content {

namespace {

using track::Json;

using track::Fail;
using track::Quoted;

// Canvas units: the canvas is 1080 × 1920, nothing sits ten canvases away.
constexpr double kMaxCanvas = 10000.0;
// Anchors and pivots are fractions of the parent.
constexpr double kMaxFraction = 100.0;
// Upper limit for "snapSeconds", the one duration a layout holds.
constexpr double kMaxSeconds = 60.0;

// The keys every control may have, then those of each type.
const std::vector<std::string> kPlacementKeys = {"name",  "type",   "parent", "layer",      "shown",
                                                 "fill",  "margin", "anchor", "anchorFrom", "anchorTo",
                                                 "pivot", "offset", "extent", "wide"};

// One row of the type table: the word written under "type", the enum value it stands for, and the
// keys that type takes beyond kPlacementKeys.
struct TypeRow {
  const char* name;
  ControlType type;
  std::vector<std::string> keys;
};

// ReadControl looks a control's type up here and refuses any key that neither its row nor
// kPlacementKeys lists. The canvas row repeats "name" and "type" because a canvas is not given the
// placement keys, so "parent" or "layer" on a canvas is refused. A new type needs a row here and a
// case in ReadControl's switch, and a new key must be listed before a file may use it.
const std::vector<TypeRow>& TypeTable() {
  static const std::vector<TypeRow> rows = {
      {"canvas", ControlType::Canvas, {"name", "type", "sortOrder", "shown"}},
      {"panel",
       ControlType::Panel,
       {"color", "radius", "icon", "iconColor", "edge", "edgeWidth", "catchesPointer", "columns", "gap"}},
      {"image", ControlType::Image, {"color", "radius", "icon", "iconColor", "catchesPointer"}},
      {"label", ControlType::Label, {"text", "fontSize", "color", "align", "font", "outline", "outlineWidth"}},
      {"button", ControlType::Button, {"color", "radius", "icon", "caption", "captionColor", "fontSize", "font"}},
      {"slider", ControlType::Slider, {"color", "radius", "value"}},
      {"textEntry",
       ControlType::TextEntry,
       {"color", "radius", "textColor", "fontSize", "font", "placeholder", "placeholderColor", "placeholderFontSize",
        "maxLength"}},
      {"pagedView",
       ControlType::PagedView,
       {"color", "radius", "catchesPointer", "content", "indicators", "selected", "unselected", "pageWidth",
        "widePageWidth", "snapSeconds"}},
  };
  return rows;
}

// Joins the names in table order for error messages, so a new row shows up in them by itself.
std::string TypeNames() {
  std::string out;
  for (const auto& row : TypeTable()) out += (out.empty() ? "" : ", ") + std::string(row.name);
  return out;
}

// The faces the text renderer has: the font's name to its bold flag.
const std::map<std::string, bool>& Fonts() {
  static const std::map<std::string, bool> fonts = {{"DejaVuSans-Bold", true}, {"DejaVuSans", false}};
  return fonts;
}

// One control's entry, with the reading helpers bound to its file and name.
struct Entry {
  // Both are references: an Entry must not outlive the parsed document or the file name it was
  // made from. `what` is its own string, since callers build it on the spot.
  const Json& j;
  const std::string& file;
  std::string what;  // control 3 "TitleBand"

  // Inside Entry this name hides the two-argument Fail of the namespace, hence the qualified call.
  // Being [[noreturn]], it lets Font and Align end on a failure without a return value.
  [[noreturn]] void Fail(const std::string& rule) const { track::Fail(file, what + ": " + rule); }
  [[noreturn]] void FailKey(const char* key, const std::string& rule) const { Fail(Quoted(key) + " " + rule); }
  bool Has(const char* key) const { return j.has(key); }
  // The key's value checked against its kind and range, as every content
  // file's values are; a key left out is not checked.
  bool Checked(const char* key, track::Kind kind, track::Range range = {}) const {
    // False means "left out", and the callers then hand back their fallback unchecked. A fallback
    // may therefore lie outside the range a written value must keep, such as "swatch", which is
    // written from 1 but reads 0 when absent.
    if (!Has(key)) return false;
    track::CheckValue(j[key], {key, kind, range}, file, what + ": " + Quoted(key));
    return true;
  }

  // Checked as the double it is, before it is narrowed: 1e39 is no float.
  float Number(const char* key, float fallback, double lo = -kMaxCanvas, double hi = kMaxCanvas) const {
    return Checked(key, track::Kind::Number, track::Between(lo, hi)) ? static_cast<float>(j[key].number()) : fallback;
  }
  // The lower bound goes through track::Above instead of Between. As fallbacks are not checked,
  // "widePageWidth" can still default to 0, which stands for "use pageWidth".
  float Size(const char* key, float fallback, double hi = kMaxCanvas) const {
    return Checked(key, track::Kind::Number, track::Above(0, hi)) ? static_cast<float>(j[key].number()) : fallback;
  }
  float FontSize(const char* key, float fallback) const { return Number(key, fallback, 1.0, 400.0); }
  // The default range of a million either way fits an int, so the cast cannot overflow. A caller
  // that widens the range has to keep it within int.
  int Whole(const char* key, int fallback, double lo = -1e6, double hi = 1e6) const {
    return Checked(key, track::Kind::Whole, track::Between(lo, hi)) ? static_cast<int>(j[key].number()) : fallback;
  }
  bool Flag(const char* key, bool fallback) const { return Checked(key, track::Kind::Flag) ? j[key].flag() : fallback; }
  std::string Text(const char* key, const std::string& fallback = {}) const {
    return Checked(key, track::Kind::Text) ? j[key].text() : fallback;
  }
  eng::Vec2 Pair(const char* key, eng::Vec2 fallback, double limit = kMaxCanvas) const {
    if (!Has(key)) return fallback;
    const Json& v = j[key];
    if (!v.isList() || v.size() != 2 || !v[0].isNumber() || !v[1].isNumber())
      FailKey(key, "must be two numbers [x, y]");
    const double x = v[0].number(), y = v[1].number();
    // Written as a negated "within" so that a NaN, for which each comparison is false, is refused
    // too. With the default limit 10000 passes and 10000.5 does not.
    if (!(std::fabs(x) <= limit && std::fabs(y) <= limit))
      FailKey(key, "must be two numbers [x, y], each within ±" + track::Num(limit));
    return {static_cast<float>(x), static_cast<float>(y)};
  }
  // An empty or absent name means no icon and passes. Otherwise index 0 is taken as "not found",
  // and the message lists the names that exist.
  std::string Icon(const char* key) const {
    const std::string icon = Text(key);
    if (!icon.empty() && eng::IconIndex(icon) == 0)
      FailKey(key, "is an unknown icon " + Quoted(icon) + " (" + eng::IconNames() + ")");
    return icon;
  }
  // The interface is drawn in sRGB, as picked.
  eng::Color Colour(const char* key, eng::Color fallback) const {
    if (!Has(key)) return fallback;
    const eng::Vec4 c = track::ColourOf(j[key], file, what + ": " + Quoted(key));
    return {c.r, c.g, c.b, c.a};
  }
  // {"color", "radius", "icon", "iconColor"}, for a paged view's points.
  Look LookAt(const char* key) const {
    // A key left out gives a plain Look: transparent face, square corners, no icon, white icon
    // colour.
    Look look;
    if (!Has(key)) return look;
    const Json& v = j[key];
    if (!v.isObject()) FailKey(key, "must be an object {\"color\", \"radius\", \"icon\", \"iconColor\"}");
    for (const auto& [k, value] : v.members()) {
      (void)value;
      if (k != "color" && k != "radius" && k != "icon" && k != "iconColor")
        FailKey(key, "has an unknown key " + Quoted(k));
    }
    // Wrapping the nested object in its own Entry lets the same helpers read it. Its longer `what`
    // makes a message name the control, then "selected" or "unselected", then the key inside.
    Entry inner{v, file, what + " " + Quoted(key)};
    look.color = inner.Colour("color", look.color);
    look.radius = inner.Number("radius", 0.0f, 0.0);
    look.icon = inner.Icon("icon");
    look.iconColor = inner.Colour("iconColor", look.iconColor);
    return look;
  }
  // Returns the face's bold flag, not its name, because ControlLayout keeps nothing else of the
  // font. Leaving "font" out reads as DejaVuSans-Bold, so text is bold unless the layout names the
  // other face.
  bool Font() const {
    const std::string font = Text("font", "DejaVuSans-Bold");
    const auto it = Fonts().find(font);
    if (it == Fonts().end()) {
      std::string known;
      for (const auto& [name, bold] : Fonts()) known += (known.empty() ? "" : ", ") + name;
      Fail("unknown font " + Quoted(font) + " (" + known + ")");
    }
    return it->second;
  }
  // The three words must match exactly, in lower case; an absent key reads as "center".
  eng::TextAlign Align() const {
    const std::string a = Text("align", "center");
    if (a == "left") return eng::TextAlign::Left;
    if (a == "center") return eng::TextAlign::Center;
    if (a == "right") return eng::TextAlign::Right;
    FailKey("align", "must be \"left\", \"center\" or \"right\"");
  }
};

// Default colour of a label's text and of what is typed into a text entry.
const eng::Color kInk = eng::Color::Hex(0x1B2433);

// "wide": the placement on a canvas wider than tall; what it leaves out is
// the upright placement's.
void ReadWidePlacement(const Entry& e, ControlLayout& c) {
  // The upright fields of `c` are the fallbacks below, so they must be filled in by now:
  // ReadPlacement calls this as its last step. Without the key, hasWide stays false and
  // CanvasRects uses the upright placement in each shape.
  if (!e.Has("wide")) return;
  const Json& v = e.j["wide"];
  if (!v.isObject()) e.FailKey("wide", "must be an object of \"anchor\", \"pivot\", \"offset\" and \"extent\"");
  static const std::vector<std::string> keys = {"anchor", "anchorFrom", "anchorTo", "pivot", "offset", "extent"};
  for (const auto& [key, value] : v.members()) {
    (void)value;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) e.FailKey("wide", "has an unknown key " + Quoted(key));
  }
  const Entry w{v, e.file, e.what + " \"wide\""};
  if (w.Has("anchor") && (w.Has("anchorFrom") || w.Has("anchorTo")))
    w.Fail("\"anchor\" is one point: give it or \"anchorFrom\"/\"anchorTo\", not both");
  c.hasWide = true;
  eng::Placement& p = c.wide;
  // "anchor" sets both ends first, then "anchorFrom" and "anchorTo" may each replace one. If the
  // upright span runs from [0, 0] to [1, 0] and "wide" gives only "anchorTo": [0.5, 0], the wide
  // span runs from [0, 0] to [0.5, 0].
  p.anchorFrom = w.Pair("anchor", c.anchorFrom);
  p.anchorTo = w.Pair("anchor", c.anchorTo);
  p.anchorFrom = w.Pair("anchorFrom", p.anchorFrom);
  p.anchorTo = w.Pair("anchorTo", p.anchorTo);
  p.pivot = w.Pair("pivot", c.pivot);
  p.offset = w.Pair("offset", c.offset);
  p.extent = w.Pair("extent", c.extent);
}

// A control is placed in one of three ways: "fill" with an optional margin, one "anchor" point, or
// a span from "anchorFrom" to "anchorTo". Keys of two ways together are refused before the anchors
// are read, since one of them would otherwise be dropped without a word.
void ReadPlacement(const Entry& e, ControlLayout& c) {
  c.fill = e.Flag("fill", false);
  c.margin = e.Number("margin", 0.0f);
  const bool point = e.Has("anchor");
  const bool span = e.Has("anchorFrom") || e.Has("anchorTo");
  if (c.fill && (point || span || e.Has("offset") || e.Has("extent") || e.Has("pivot")))
    e.Fail("\"fill\" stretches over the parent: it takes no anchor, pivot, offset or extent");
  if (!c.fill && e.Has("margin")) e.Fail("\"margin\" goes with \"fill\"");
  if (c.fill && e.Has("wide")) e.Fail("\"fill\" covers the parent in any shape: it takes no \"wide\" placement");
  if (point && span) e.Fail("\"anchor\" is one point: give it or \"anchorFrom\"/\"anchorTo\", not both");
  // A filling control keeps the default anchors and a zero extent in `c`. CanvasRects works its
  // rectangle out from the margin alone.
  if (c.fill) return;
  if (!e.Has("extent")) e.Fail("\"extent\" is missing (the size, beyond the anchors' span)");
  // The point goes into both ends, then each span key replaces its own end. With only "anchorTo":
  // [1, 0.5] given, the span runs from the parent's centre [0.5, 0.5] to the middle of its far
  // side.
  c.anchorFrom = c.anchorTo = e.Pair("anchor", eng::Vec2(0.5f), kMaxFraction);
  c.anchorFrom = e.Pair("anchorFrom", c.anchorFrom, kMaxFraction);
  c.anchorTo = e.Pair("anchorTo", c.anchorTo, kMaxFraction);
  c.pivot = e.Pair("pivot", eng::Vec2(0.5f), kMaxFraction);
  c.offset = e.Pair("offset", eng::Vec2(0.0f));
  c.extent = e.Pair("extent", eng::Vec2(0.0f));
  ReadWidePlacement(e, c);
}

// Shared by panels, images and paged views. `painted` depends on the keys being present, not on
// how visible the colour is. The key check in ReadControl has already run, so for an image or a
// paged view, whose rows have no "edge", the edge reads give their fallbacks. `imageDefaults`
// changes one thing: an image lets the pointer through unless told otherwise.
void ReadFace(const Entry& e, ControlLayout& c, bool imageDefaults) {
  c.painted = e.Has("color") || e.Has("icon");
  c.look.color = e.Colour("color", eng::Color{0, 0, 0, 0});
  c.look.radius = e.Number("radius", 0.0f, 0.0);
  c.look.icon = e.Icon("icon");
  c.look.iconColor = e.Colour("iconColor", eng::Color{1, 1, 1, 1});
  c.look.edge = e.Colour("edge", eng::Color{0, 0, 0, 0});
  // The default depends on the edge colour read just before: a visible edge is 4 units wide, a
  // transparent one 0.
  c.look.edgeWidth = e.Number("edgeWidth", c.look.edge.a > 0.0f ? 4.0f : 0.0f, 0.0, 100.0);
  c.catchesPointer = e.Flag("catchesPointer", !imageDefaults);
}

// Turns one entry of "controls" into a ControlLayout or throws. The name is checked before
// anything else in the object, so that each later message can carry it, and the type before the
// keys, because the type decides which keys are allowed. The parent is only checked here; Load
// resolves it once all files are read.
ControlLayout ReadControl(const Json& j, const std::string& file, size_t index) {
  ControlLayout c;
  c.file = file;
  c.entry = index + 1;
  const std::string counted = "control " + std::to_string(index + 1);
  if (!j.isObject()) Fail(file, counted + " must be an object");
  if (!j.has("name") || !j["name"].isText() || j["name"].text().empty())
    Fail(file, counted + ": \"name\" must be a non-empty string");
  c.name = j["name"].text();
  const Entry e{j, file, counted + " " + Quoted(c.name)};
  // Asked for separately because Text would read a missing key as an empty string and the message
  // would then speak of an unknown type.
  if (!j.has("type")) e.Fail("\"type\" is missing (" + TypeNames() + ")");
  const std::string type = e.Text("type");
  const auto& table = TypeTable();
  // The table is a static that is not changed after it is built, so `row` stays valid for the key
  // check below.
  const auto row = std::find_if(table.begin(), table.end(), [&](const TypeRow& r) { return type == r.name; });
  if (row == table.end()) e.Fail("unknown control type " + Quoted(type) + " (" + TypeNames() + ")");
  c.type = row->type;

  // A typo in a key would silently drop what it names: unknown keys are refused.
  for (const auto& [key, value] : j.members()) {
    (void)value;
    // A canvas has no placement, so it is held to the keys of its own row.
    const bool common = c.type != ControlType::Canvas &&
                        std::find(kPlacementKeys.begin(), kPlacementKeys.end(), key) != kPlacementKeys.end();
    if (!common && std::find(row->keys.begin(), row->keys.end(), key) == row->keys.end())
      e.Fail("unknown key " + Quoted(key) + " for a " + type);
  }
  c.shown = e.Flag("shown", true);
  // A canvas ends here with parent 0 and the default placement. Code that climbs the parents has
  // to stop at a canvas, because that 0 is an index like any other.
  if (c.type == ControlType::Canvas) {
    c.sortOrder = e.Whole("sortOrder", 0);
    return c;
  }
  if (!j.has("parent")) e.Fail("\"parent\" is missing (every control but a canvas hangs under one)");
  // Called for its check alone: it refuses a parent that is not text. Load reads the name again
  // and looks it up later, as the parent may be in a file that has not been read yet.
  e.Text("parent");
  c.layer = e.Whole("layer", 0);
  // Must come before the switch: the default radius of buttons and sliders is taken from the
  // extent it reads.
  ReadPlacement(e, c);

  switch (c.type) {
    // Not reached, as a canvas has returned above.
    case ControlType::Canvas: break;
    case ControlType::Panel:
      ReadFace(e, c, false);
      // A template's copies, laid in a grid from its place.
      c.columns = e.Whole("columns", 1, 1, 100);
      c.gap = e.Pair("gap", eng::Vec2(0.0f));
      break;
    case ControlType::Image:
      ReadFace(e, c, true);
      // With neither key nothing would be drawn, so such an image is refused instead of staying
      // invisible.
      if (!c.painted) e.Fail("an image needs an \"icon\" or a \"color\"");
      break;
    case ControlType::Label:
      c.text = e.Text("text");
      c.fontSize = e.FontSize("fontSize", 48.0f);
      c.textColor = e.Colour("color", kInk);
      c.align = e.Align();
      c.bold = e.Font();
      c.outline = e.Colour("outline", eng::Color{0, 0, 0, 0});
      // As with a panel's edge, the default follows the colour: 5 units for a visible outline, 0
      // for none.
      c.outlineWidth = e.Number("outlineWidth", c.outline.a > 0.0f ? 5.0f : 0.0f, 0.0, 40.0);
      break;
    case ControlType::Button:
      if (!e.Has("color")) e.Fail("\"color\" is missing (a button's face)");
      c.painted = true;
      c.look.color = e.Colour("color", {});
      // Rounded by default as the game's buttons are: 30% of the height.
      c.look.radius = e.Number("radius", c.extent.y * 0.3f, 0.0);
      c.look.icon = e.Icon("icon");
      c.text = e.Text("caption");
      c.textColor = e.Colour("captionColor", eng::Color::Hex(0xFFFFFF));
      c.fontSize = e.FontSize("fontSize", 64.0f);
      c.bold = e.Font();
      // An empty string counts as left out, so "caption": "" without an icon is refused as well.
      if (c.text.empty() && c.look.icon.empty()) e.Fail("a button needs a \"caption\" or an \"icon\"");
      break;
    case ControlType::Slider:
      c.painted = true;
      c.look.color = e.Colour("color", eng::Color::Hex(0xD9E2EC));
      // Half the height makes the ends fully round: a bar 40 units high gets a radius of 20.
      c.look.radius = e.Number("radius", c.extent.y * 0.5f, 0.0);
      c.value = e.Number("value", 1.0f, 0.0, 1.0);
      break;
    case ControlType::TextEntry:
      c.painted = true;
      c.look.color = e.Colour("color", eng::Color::Hex(0xEEF3F8));
      c.look.radius = e.Number("radius", 24.0f, 0.0);
      c.textColor = e.Colour("textColor", kInk);
      c.fontSize = e.FontSize("fontSize", 64.0f);
      c.bold = e.Font();
      c.placeholder = e.Text("placeholder");
      c.placeholderColor = e.Colour("placeholderColor", eng::Color::Hex(0x8A97A8));
      c.placeholderFontSize = e.FontSize("placeholderFontSize", 56.0f);
      c.maxLength = e.Whole("maxLength", 16, 1, 256);
      break;
    case ControlType::PagedView:
      ReadFace(e, c, false);
      // Both are names of controls and can only be looked up once the parents are known, so Load
      // checks that they lie below this view. A missing "content" reads as empty and is refused
      // here, while missing "indicators" means a view without points.
      c.content = e.Text("content");
      c.indicators = e.Text("indicators");
      if (c.content.empty()) e.Fail("\"content\" is missing (the control holding the pages)");
      c.selected = e.LookAt("selected");
      c.unselected = e.LookAt("unselected");
      c.pageWidth = e.Size("pageWidth", 1080.0f);
      c.widePageWidth = e.Size("widePageWidth", 0.0f);
      c.snapSeconds = e.Size("snapSeconds", 0.2f, kMaxSeconds);
      break;
  }
  return c;
}

// The lists an icon can be given for: the shop's, and the plate behind them.
bool IsIconList(const std::string& key) {
  // "plate" is no shop category, so it is accepted by hand. The other names come from
  // ShopController::kCategories, and a category added there is accepted here and listed by
  // IconLists too.
  if (key == "plate") return true;
  for (const auto& tab : ShopController::kCategories)
    if (key == tab.catalogueKey) return true;
  return false;
}

std::string IconLists() {
  std::string out = "plate";
  for (const auto& tab : ShopController::kCategories) out += std::string(", ") + tab.catalogueKey;
  return out;
}

// Reads one shape of an icon with the same Entry helpers as a control, but its keys are checked
// against the list here, not against the type table.
IconPart ReadIconPart(const Json& j, const std::string& file, const std::string& where) {
  if (!j.isObject()) track::Fail(file, where + " must be an object");
  track::CheckKeys(j,
                   {"name", "offset", "extent", "radius", "color", "icon", "iconColor", "swatch", "optional",
                    "colorsByItem"},
                   file, where);
  IconPart part;
  const Entry e{j, file, where};
  if (!e.Has("name") || !j["name"].isText() || j["name"].text().empty()) e.Fail("\"name\" must be a non-empty string");
  part.name = e.Text("name");
  if (!e.Has("extent")) e.Fail("\"extent\" is missing (the shape's size)");
  part.offset = e.Pair("offset", eng::Vec2(0.0f));
  part.extent = e.Pair("extent", eng::Vec2(0.0f));
  part.look.radius = e.Number("radius", 0.0f, 0.0);
  part.look.icon = e.Icon("icon");
  part.look.iconColor = e.Colour("iconColor", part.look.iconColor);
  // Each Has counts as 0 or 1, so the sum is the number of colour sources. None gives 0 and
  // "color" with "swatch" gives 2; both are refused.
  const int sources = e.Has("color") + e.Has("swatch") + e.Has("colorsByItem");
  if (sources != 1) e.Fail("takes its colour from one of \"color\", \"swatch\" and \"colorsByItem\"");
  // White is what stays in the look when the colour comes from "swatch" or "colorsByItem".
  part.look.color = e.Colour("color", eng::Color{1, 1, 1, 1});
  // A written number starts at 1, so 0 means that the key was left out. The test for "optional"
  // below relies on that.
  part.swatch = e.Whole("swatch", 0, 1, 16);
  part.optional = e.Flag("optional", false);
  if (part.optional && part.swatch == 0) e.Fail("\"optional\" goes with \"swatch\" (drawn when the item has it)");
  // Checked is false when the key is absent, and the list then stays empty.
  if (e.Checked("colorsByItem", track::Kind::List, track::Between(1, 64))) {
    const Json& list = j["colorsByItem"];
    for (size_t i = 0; i < list.size(); ++i) {
      const eng::Vec4 c = track::ColourOf(list[i], file, where + ": \"colorsByItem\" " + track::Entry("colour", i));
      part.colorsByItem.push_back({c.r, c.g, c.b, c.a});
    }
  }
  return part;
}

// "itemIcons": for each list, {"parts": [...]} or {"head": [w, h]}.
std::map<std::string, ItemIconLayout> ReadItemIcons(const Json& v, const std::string& file) {
  if (!v.isObject()) Fail(file, "\"itemIcons\" must be an object of lists (" + IconLists() + ")");
  std::map<std::string, ItemIconLayout> icons;
  for (const auto& [list, j] : v.members()) {
    if (!IsIconList(list)) Fail(file, "\"itemIcons\": unknown list " + Quoted(list) + " (" + IconLists() + ")");
    const Entry e{j, file, "\"itemIcons\" " + Quoted(list)};
    if (!j.isObject()) e.Fail("must be an object with \"parts\" or \"head\"");
    track::CheckKeys(j, {"parts", "head"}, file, e.what);
    // The two are equal when both are given and when neither is, so one test refuses both cases.
    if (e.Has("parts") == e.Has("head")) e.Fail("takes \"parts\" or \"head\", one of the two");
    if (list == "plate" && e.Has("head")) e.Fail("is drawn behind every icon: it takes \"parts\", not \"head\"");
    ItemIconLayout& icon = icons[list];
    if (e.Has("head")) {
      icon.head = e.Pair("head", eng::Vec2(0.0f));
      // A zero head is how ItemIconLayout says "no head", so a written one must be larger than
      // that on both axes.
      if (!(icon.head.x > 0.0f && icon.head.y > 0.0f)) e.FailKey("head", "must be a room of more than 0 each way");
      continue;
    }
    // The result can be ignored: without "head" the key is known to be there, and a wrong kind or
    // size throws.
    e.Checked("parts", track::Kind::List, track::Between(1, 100));
    const Json& parts = j["parts"];
    for (size_t i = 0; i < parts.size(); ++i)
      icon.parts.push_back(ReadIconPart(parts[i], file, e.what + " " + track::Entry("part", i)));
  }
  return icons;
}

// The parent of control i: the closest of that name above it in its own
// file, else the only one in the other files.
size_t ResolveParent(const std::vector<ControlLayout>& all, size_t i, const std::string& parentName) {
  const ControlLayout& c = all[i];
  const std::string what = "control " + std::to_string(c.entry) + " " + Quoted(c.name);
  // The index is lowered inside the test because size_t has no value below 0: for i = 3 this
  // visits 2, 1, 0, and for i = 0 nothing. Going backwards finds the closest control first, so a
  // "Title" under the second of two controls named "Card" hangs on the second.
  for (size_t k = i; k-- > 0;)
    if (all[k].file == c.file && all[k].name == parentName) return k;
  // Between files there is no "closest", so the name must be found exactly once. A control of that
  // name further down in the same file is skipped here and does not count as a parent.
  std::vector<size_t> found;
  for (size_t k = 0; k < all.size(); ++k)
    if (all[k].file != c.file && all[k].name == parentName) found.push_back(k);
  if (found.empty())
    Fail(c.file, what + ": parent " + Quoted(parentName) + " is no control above it in this file nor in another file");
  if (found.size() > 1) {
    auto at = [&](size_t k) { return all[k].file + " control " + std::to_string(all[k].entry); };
    Fail(c.file, what + ": parent " + Quoted(parentName) + " is ambiguous (" + at(found[0]) + " and " + at(found[1]) +
                     " have that name)");
  }
  return found.front();
}

// Where each control lies on a canvas of `canvasSize` (parents resolved, no
// loops), with the placements of a canvas wider than tall when `wide`.
std::vector<eng::Rect> CanvasRects(const std::vector<ControlLayout>& all, eng::Vec2 canvasSize, bool wide) {
  const eng::Rect canvas{eng::Vec2(0.0f), canvasSize};
  // Given its full size at once and not grown afterwards, because `at` returns references into it
  // that must survive the recursion.
  std::vector<eng::Rect> rects(all.size());
  std::vector<bool> done(all.size(), false);
  // Works out the parent's rectangle first, however the controls are ordered: a parent from
  // another file may come later in the list. `done` makes sure each rectangle is computed once.
  // The recursion ends at a canvas, which is why Load must have ruled out loops before.
  std::function<const eng::Rect&(size_t)> at = [&](size_t i) -> const eng::Rect& {
    if (done[i]) return rects[i];
    const ControlLayout& c = all[i];
    if (c.type == ControlType::Canvas) {
      rects[i] = canvas;
    } else if (c.fill) {
      // Anchored to the whole parent and shrunk by the margin on both sides: a margin of 20 in a
      // parent of 1080 × 1920 gives 1040 × 1880 around the same centre.
      rects[i] = eng::UIRect::Placed(at(c.parent), eng::Vec2(0.0f), eng::Vec2(1.0f), eng::Vec2(0.5f), eng::Vec2(0.0f),
                                     eng::Vec2(-2.0f * c.margin));
    } else if (wide && c.hasWide) {
      const eng::Placement& p = c.wide;
      rects[i] = eng::UIRect::Placed(at(c.parent), p.anchorFrom, p.anchorTo, p.pivot, p.offset, p.extent);
    } else {
      rects[i] = eng::UIRect::Placed(at(c.parent), c.anchorFrom, c.anchorTo, c.pivot, c.offset, c.extent);
    }
    done[i] = true;
    return rects[i];
  };
  for (size_t i = 0; i < all.size(); ++i) at(i);
  return rects;
}

// A control the player must press, drag or type into is of no use off the
// canvas or without a size: the screen it is on could never be left. Upright
// that is the reference canvas; on a screen wider than tall the canvas is
// 1920 units high and from 1920 units wide (nearly square) to kWidestCanvas
// (a 21:9 phone on its side). Every placement is linear in the canvas's
// width, so a control in place at both ends is in place at every width
// between them.
constexpr float kWidestCanvas = eng::Canvas::kHeight * 21.0f / 9.0f;

// Needs resolved parents without loops, as it calls CanvasRects. `shown` is not looked at, so a
// control that starts hidden must pass as well.
void CheckPressable(const std::vector<ControlLayout>& all) {
  struct Shape {
    eng::Vec2 size;
    bool wide;
  };
  // The upright reference canvas, then the two ends of the wide range: 1920 × 1920 and 4480 ×
  // 1920.
  const Shape shapes[] = {{eng::Vec2(eng::Canvas::kWidth, eng::Canvas::kHeight), false},
                          {eng::Vec2(eng::Canvas::kHeight, eng::Canvas::kHeight), true},
                          {eng::Vec2(kWidestCanvas, eng::Canvas::kHeight), true}};
  for (const Shape& shape : shapes) {
    const std::vector<eng::Rect> rects = CanvasRects(all, shape.size, shape.wide);
    const eng::Rect canvas{eng::Vec2(0.0f), shape.size};
    for (size_t i = 0; i < all.size(); ++i) {
      const ControlLayout& c = all[i];
      const bool pressed = c.type == ControlType::Button || c.type == ControlType::Slider ||
                           c.type == ControlType::TextEntry || c.type == ControlType::PagedView;
      if (!pressed) continue;
      const eng::Rect& r = rects[i];
      const eng::Vec2 size = r.size(), centre = r.center();
      // Only the centre has to be on the canvas, so a button may stick out over the edge. One
      // centred at [1100, 900] fails on the upright canvas, which is 1080 wide, even if it lies
      // inside both wide ones.
      if (size.x >= 1.0f && size.y >= 1.0f && canvas.Contains(centre)) continue;
      const std::string where = shape.wide
                                    ? "on the canvas of a screen wider than tall too (" + track::Num(shape.size.x) +
                                          " × " + track::Num(shape.size.y) + ", where the \"wide\" placements hold)"
                                    : "on the canvas (0 … " + track::Num(shape.size.x) + " × 0 … " +
                                          track::Num(shape.size.y) + ")";
      Fail(c.file, "control " + std::to_string(c.entry) + " " + Quoted(c.name) +
                       ": the player must press it, so it needs a size and its centre " + where + "; it is " +
                       track::Num(size.x) + " × " + track::Num(size.y) + " at [" + track::Num(centre.x) + ", " +
                       track::Num(centre.y) + "]");
    }
  }
}

}  // namespace

// Runs in stages that build on each other: read each file, resolve the parents, rule out loops,
// then check the pressable controls and the paged views, both of which climb the parents. The
// first broken rule throws, so no half-checked layout is returned.
Layout Layout::Load(const std::string& dataDir) {
  const std::string dir = eng::JoinPath(dataDir, "layout");
  std::vector<std::string> files;
  std::string error;
  const auto found = eng::FolderNames(dir, error);
  if (!found) Fail("layout/", "cannot be read (" + error + ")");
  // The length test skips a file called just ".json", and IsFile skips folders that end in it.
  for (const std::string& name : *found)
    if (name.size() > 5 && name.ends_with(".json") && eng::IsFile(eng::JoinPath(dir, name))) files.push_back(name);
  // The order in which a folder lists its files is not fixed. Sorting makes the load order, which
  // decides how siblings of one layer are drawn, the same everywhere.
  std::sort(files.begin(), files.end());

  Layout layout;
  // Runs parallel to layout.controls: index i in both means the same control.
  std::vector<std::string> parentNames;
  for (const std::string& name : files) {
    const std::string file = "layout/" + name;
    const std::optional<std::string> text = eng::ReadFileBytes(eng::JoinPath(dir, name));
    if (!text) Fail(file, "cannot be opened");
    Json j = track::ParseJson(*text, file);
    if (!j.isObject() || !j.has("controls") || !j["controls"].isList())
      Fail(file, "must be an object with a list \"controls\"");
    for (const auto& [key, value] : j.members()) {
      if (key == "itemIcons") {
        // A map that is not empty marks "itemIcons" as already given. That is why an empty object
        // is refused just below: it would leave no mark, and a second file could give the key
        // unnoticed.
        if (!layout.itemIcons.empty()) Fail(file, "\"itemIcons\" are given in another file already");
        layout.itemIcons = ReadItemIcons(value, file);
        if (layout.itemIcons.empty()) Fail(file, "\"itemIcons\" must give at least one list");
      } else if (key != "controls") {
        Fail(file, "unknown key " + Quoted(key));
      }
    }
    const Json& controls = j["controls"];
    for (size_t i = 0; i < controls.size(); ++i) {
      layout.controls.push_back(ReadControl(controls[i], file, i));
      // Pushed for a canvas too, although it is not used there: skipping one would shift the names
      // of all controls after it.
      parentNames.push_back(controls[i]["parent"].text());
    }
  }

  auto& all = layout.controls;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].type != ControlType::Canvas) all[i].parent = ResolveParent(all, i, parentNames[i]);
  // Parents across files could close a loop, which would never reach a canvas.
  for (size_t i = 0; i < all.size(); ++i) {
    size_t at = i;
    // A chain without a loop cannot have more steps than there are controls. If A hangs under B
    // and B under A, and there are only these two, the climb goes on until `steps` is 3, more than
    // 2, and fails.
    for (size_t steps = 0; all[at].type != ControlType::Canvas; ++steps) {
      if (steps > all.size())
        Fail(all[i].file, "control " + std::to_string(all[i].entry) + " " + Quoted(all[i].name) +
                              ": its parents form a loop and never reach a canvas");
      at = all[at].parent;
    }
  }
  CheckPressable(all);
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].type != ControlType::PagedView) continue;
    // True when at least one control of that name lies under view i, at any depth; others of the
    // same name elsewhere do no harm. The climb compares parents, so the view does not count as
    // below itself.
    auto below = [&](const std::string& name) {
      for (size_t k = 0; k < all.size(); ++k) {
        if (all[k].name != name) continue;
        for (size_t at = k; all[at].type != ControlType::Canvas; at = all[at].parent)
          if (all[at].parent == i) return true;
      }
      return false;
    };
    const std::string what = "control " + std::to_string(all[i].entry) + " " + Quoted(all[i].name);
    if (!below(all[i].content))
      Fail(all[i].file, what + ": \"content\" " + Quoted(all[i].content) + " is no control below it");
    if (!all[i].indicators.empty() && !below(all[i].indicators))
      Fail(all[i].file, what + ": \"indicators\" " + Quoted(all[i].indicators) + " is no control below it");
  }
  return layout;
}

const Layout& Layout::Shared() {
  // Never freed, as the track library: the process's end takes it along.
  static const Layout& layout = *new Layout(Load(DataDir()));
  return layout;
}

}  // namespace content
