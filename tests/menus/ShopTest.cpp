// The shop as a player meets it: opened from the menu, items bought, worn and
// taken off through the cards, the marks, the coins and the looks of the
// runner, the preview and the bots, read from the scenario state line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "content/StateDump.h"
#include "menus/SoundController.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"

namespace {

using nlohmann::json;

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Harness::Options o;
    o.loadRaceScene = true;
    o.track = test::FixtureTrack();
    h = std::make_unique<test::Harness>(o);
    h->Frames(1);
  }
  // A profile as a later launch finds it: the keys written, the scene
  // loaded anew. Level 1 of the fixture races four bots.
  void Relaunch(const std::vector<std::pair<std::string, int>>& keys = {}) {
    for (const auto& [key, value] : keys) h->store().WriteInt(key, value);
    h->engine().LoadScene(content::kRaceScene);
    h->Frames(1);
  }
  json State() { return json::parse(dump.Next(h->engine())); }
  void Click(const std::string& name) {
    h->Click(name);
    h->Frames(1);
  }
  void Open() { Click("BtnShop"); }
  // Taps an item's card, on its tab.
  void Tap(const std::string& id) {
    static const std::pair<const char*, const char*> tabs[] = {{"cl", "TabColor"}, {"c", "TabClothes"},
                                                               {"f", "TabFace"},   {"h", "TabHat"},
                                                               {"g", "TabGlass"},  {"w", "TabWinCeleb"}};
    for (const auto& [prefix, tab] : tabs)
      if (id.rfind(prefix, 0) == 0) {
        if (h->Find(tab)->GetComponent<eng::Button>()->acceptsInput) Click(tab);
        break;
      }
    Click("Shop_" + id);
  }
  json Item(const std::string& id) { return State()["shop"]["items"][id]; }
  json PlayerSkin() { return State()["racers"][0]["skin"]; }
  std::vector<json> BotSkins() {
    std::vector<json> out;
    const json s = State();
    for (size_t k = 1; k < s["racers"].size(); ++k) out.push_back(s["racers"][k]["skin"]);
    return out;
  }
  static json Skin(int clothes, int color, int face, int hat, int glass) {
    return {{"clothes", clothes}, {"color", color}, {"face", face}, {"hat", hat}, {"glass", glass}};
  }
  std::unique_ptr<test::Harness> h;
  content::StateDump dump;
};

TEST_F(ShopTest, AFirstLaunchOpensOnClothesWithTheFirstColourAndCelebrationOwnedAndWorn) {
  EXPECT_EQ(PlayerSkin(), Skin(-1, 0, -1, -1, -1));
  // The player's hats and glasses follow its head; a bot's stay as authored.
  for (const char* holder : {"HatHolder", "GlassHolder"}) {
    EXPECT_EQ(h->Get("Player").FindDescendant(holder)->parent()->name(), "Head") << holder;
    EXPECT_EQ(h->Get("Bot1").FindDescendant(holder)->parent()->name(), "Model") << holder;
  }
  Open();
  const json s = State();
  EXPECT_TRUE(h->Logged("0"));
  EXPECT_EQ(s["shop"]["tab"], "clothes");
  EXPECT_EQ(s["shop"]["coinText"], "0");
  EXPECT_EQ(s["preview"]["skin"], Skin(-1, 0, -1, -1, -1));
  EXPECT_EQ(s["previewState"], "IDLE");
  const json& items = s["shop"]["items"];
  EXPECT_EQ(items.size(), 41u) << "42 ids, five celebrations offered";
  for (const auto& [id, item] : items.items()) {
    const bool owned = id == "cl1" || id == "w1";
    EXPECT_EQ(item["isBuy"], owned) << id;
    EXPECT_EQ(item["isUse"], owned) << id;
    EXPECT_EQ(item["tick"], owned) << id;
    EXPECT_EQ(item["badge"], !owned) << id;
    EXPECT_EQ(item["priceText"], std::to_string(item["price"].get<int>())) << id;
  }
  std::vector<std::string> screens = s["screens"];
  EXPECT_NE(std::find(screens.begin(), screens.end(), "PanelShop"), screens.end());
  EXPECT_EQ(std::find(screens.begin(), screens.end(), "PanelStartGame"), screens.end());
}

// One item of each category: a coin short shows the popup and changes
// nothing; the exact price buys it, leaves 0 and puts it on.
TEST_F(ShopTest, CoinsOneBelowThePriceShowThePopupAndTheExactPriceBuysAndPutsOn) {
  struct Case {
    std::string id;
    const char* slot;  // in "skin"; "" for a celebration
    int index;
  };
  const Case cases[] = {{"c2", "clothes", 1}, {"g3", "glass", 2},  {"f2", "face", 1},
                        {"h4", "hat", 3},     {"cl3", "color", 2}, {"w2", "", 1}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const int price = Item(c.id)["price"];
    ASSERT_GT(price, 0);
    h->store().WriteInt("coin", price - 1);
    const json before = State()["shop"]["items"];
    const size_t writes = h->Writes().size();
    Tap(c.id);
    json s = State();
    std::vector<std::string> screens = s["screens"];
    EXPECT_NE(std::find(screens.begin(), screens.end(), "PopUpNotCoin"), screens.end());
    EXPECT_NE(std::find(screens.begin(), screens.end(), "PanelPopUp"), screens.end());
    // The click comes first, popup or not.
    const std::vector<std::string> played = s["audio"]["played"];
    EXPECT_NE(std::find(played.begin(), played.end(), "click"), played.end());
    EXPECT_TRUE(s["shop"]["items"] == before) << "marks unchanged";
    EXPECT_EQ(h->Writes().size(), writes) << "the profile is untouched";
    Click("BtnNotCoinOk");

    h->store().WriteInt("coin", price);
    // Coins paid, item owned and worn: saved as one unit.
    std::vector<std::string> grouped;
    h->store().SetWriteWatcher([&](const std::string& key) {
      if (h->store().inGroup()) grouped.push_back(key);
    });
    Tap(c.id);
    h->store().SetWriteWatcher({});
    EXPECT_EQ(grouped, (std::vector<std::string>{"coin", c.id, *c.slot ? c.slot : "WinCelebration"}));
    s = State();
    EXPECT_EQ(h->store().ReadInt("coin"), 0);
    EXPECT_EQ(s["shop"]["coinText"], "0");
    EXPECT_EQ(h->store().ReadInt(c.id), 1);
    const json& item = s["shop"]["items"][c.id];
    EXPECT_TRUE(item["isBuy"] && item["isUse"] && item["tick"]);
    EXPECT_FALSE(item["badge"]);
    if (*c.slot) {
      EXPECT_EQ(s["racers"][0]["skin"][c.slot], c.id == "cl3" ? -1 : c.index) << "colour waits behind the clothes";
      EXPECT_EQ(s["preview"]["skin"], s["racers"][0]["skin"]);
    } else {
      EXPECT_EQ(h->store().ReadInt("WinCelebration"), c.index);
    }
  }
  EXPECT_EQ(h->LoggedCount("buy clothes"), 2u);
}

TEST_F(ShopTest, TakingTheWornClothesOffShowsTheColourAndTheBotsDrawColoursNeverZeroNorThePlayers) {
  Relaunch({{"level", 1}, {"c3", 1}, {"cl4", 1}, {"clothes", 2}, {"color", 3}});
  ASSERT_EQ(BotSkins().size(), 4u);
  for (const json& bot : BotSkins()) {
    EXPECT_EQ(bot["color"], -1);
    EXPECT_NE(bot["clothes"], 0);
    EXPECT_NE(bot["clothes"], 2);
  }
  EXPECT_EQ(PlayerSkin(), Skin(2, -1, -1, -1, -1));
  Open();
  std::set<int> drawn;
  for (int round = 0; round < 8; ++round) {
    Tap("c3");  // off
    EXPECT_EQ(h->store().ReadInt("clothes"), -1);
    EXPECT_FALSE(Item("c3")["tick"]);
    EXPECT_EQ(PlayerSkin(), Skin(-1, 3, -1, -1, -1));
    EXPECT_EQ(State()["preview"]["skin"], Skin(-1, 3, -1, -1, -1));
    for (const json& bot : BotSkins()) {
      EXPECT_EQ(bot["clothes"], -1);
      const int k = bot["color"];
      EXPECT_TRUE(k >= 1 && k <= 8 && k != 3) << k;
      drawn.insert(k);
    }
    Tap("c3");  // on again: owned, no coins
    EXPECT_EQ(PlayerSkin()["clothes"], 2);
    for (const json& bot : BotSkins()) EXPECT_TRUE(bot["clothes"] != 0 && bot["clothes"] != 2 && bot["color"] == -1);
  }
  EXPECT_GT(drawn.size(), 3u) << "the bots draw, not pick the same";
}

TEST_F(ShopTest, TappingTheWornColourOrCelebrationOnlyClicks) {
  Open();
  auto& sound = *SoundController::instance->audioSound;
  for (const char* id : {"cl1", "w1"}) {
    const json before = State();
    const size_t writes = h->Writes().size();
    sound.Stop();
    Tap(id);
    EXPECT_TRUE(sound.isSounding()) << id;
    const json after = State();
    EXPECT_TRUE(after["shop"]["items"] == before["shop"]["items"]) << id;
    EXPECT_EQ(after["shop"]["coinText"], before["shop"]["coinText"]) << id;
    EXPECT_TRUE(after["racers"] == before["racers"]) << id;
    EXPECT_EQ(h->Writes().size(), writes) << id;
  }
}

TEST_F(ShopTest, ChoosingAnOwnedHatMovesTheTickAndSpendsNothingAndTheWornOneComesOff) {
  Relaunch({{"h1", 1}, {"h2", 1}, {"hat", 0}, {"coin", 50}});
  EXPECT_EQ(PlayerSkin()["hat"], 0);
  Open();
  Tap("h2");
  EXPECT_FALSE(Item("h1")["tick"]);
  EXPECT_TRUE(Item("h2")["tick"]);
  EXPECT_EQ(h->store().ReadInt("coin"), 50);
  EXPECT_EQ(h->store().ReadInt("hat"), 1);
  EXPECT_EQ(PlayerSkin()["hat"], 1);
  Tap("h2");
  EXPECT_FALSE(Item("h2")["tick"]);
  EXPECT_EQ(h->store().ReadInt("hat"), -1);
  EXPECT_EQ(PlayerSkin()["hat"], -1);
  EXPECT_EQ(State()["preview"]["skin"]["hat"], -1);
}

TEST_F(ShopTest, BuyingACelebrationPlaysItOnThePreviewFromIdle) {
  h->store().WriteInt("coin", 5000);
  Open();
  auto& animator = *h->Get("ShopPreview").GetComponentBelow<eng::AnimPlayer>();
  animator.ClearFiredTriggers();
  Tap("w2");
  EXPECT_EQ(animator.firedTriggers(), (std::vector<std::string>{"idleTorun", "winCl1"}));
  EXPECT_EQ(State()["previewState"], "WinCl1");
  animator.ClearFiredTriggers();
  Tap("w5");
  EXPECT_EQ(animator.firedTriggers(), (std::vector<std::string>{"backIdle", "idleTorun", "winCl4"}));
  EXPECT_EQ(State()["previewState"], "WinCl4");
  EXPECT_EQ(h->store().ReadInt("WinCelebration"), 4);
}

TEST_F(ShopTest, ClosingAndReopeningOpensOnTheFirstTabAndKeepsTheMarks) {
  h->store().WriteInt("coin", 500);
  Open();
  Tap("h1");
  EXPECT_EQ(State()["shop"]["tab"], "hat");
  Click("BtnCloseShop");
  json s = State();
  std::vector<std::string> screens = s["screens"];
  EXPECT_NE(std::find(screens.begin(), screens.end(), "PanelStartGame"), screens.end());
  EXPECT_EQ(std::find(screens.begin(), screens.end(), "PanelShop"), screens.end());
  Open();
  s = State();
  EXPECT_EQ(s["shop"]["tab"], "clothes");
  EXPECT_TRUE(s["shop"]["items"]["h1"]["tick"]);
  EXPECT_EQ(h->LoggedCount("500"), 1u) << "the start runs once a scene";
}

// A face bought before a reload used to show as for sale again, and a tap
// bought it a second time.
TEST_F(ShopTest, AReloadKeepsEverythingBoughtAndWornTheFaceIncluded) {
  h->store().WriteInt("coin", 5000);
  Open();
  for (const char* id : {"c2", "cl3", "f3", "h2", "g4", "w3"}) Tap(id);
  const int coins = h->store().ReadInt("coin");
  const json worn = PlayerSkin();
  EXPECT_EQ(worn, Skin(1, -1, 2, 1, 3));
  Relaunch();
  EXPECT_EQ(PlayerSkin(), worn);
  Open();
  json s = State();
  EXPECT_EQ(s["preview"]["skin"], worn);
  for (const char* id : {"c2", "cl3", "f3", "h2", "g4", "w3"}) {
    const json& item = s["shop"]["items"][id];
    EXPECT_TRUE(item["isBuy"] && item["isUse"] && item["tick"]) << id;
    EXPECT_FALSE(item["badge"]) << id;
  }
  EXPECT_EQ(s["shop"]["items"]["f3"]["priceText"], "150");
  Tap("f3");  // worn: it comes off, nothing is bought
  EXPECT_EQ(h->store().ReadInt("coin"), coins);
  EXPECT_EQ(h->store().ReadInt("face"), -1);
  EXPECT_EQ(PlayerSkin()["face"], -1);
}

TEST_F(ShopTest, AWatchedVideoAddsThreeHundredCoinsToTheShopsLabelAndTheNextTapCountsThem) {
  Open();
  h->Seconds(2);  // the first video loads
  Click("BtnShopVideo");
  h->Seconds(6);  // watched to the end
  Click("AdCloseButton");
  h->Seconds(0.5);
  EXPECT_EQ(h->store().ReadInt("coin"), 300);
  EXPECT_EQ(State()["shop"]["coinText"], "300");
  Tap("h4");  // 700: still short
  EXPECT_EQ(h->store().ReadInt("h4"), 0);
  Click("BtnNotCoinOk");
  Tap("h3");  // 400: short too
  Click("BtnNotCoinOk");
  Tap("h2");  // 200
  EXPECT_EQ(h->store().ReadInt("coin"), 100);
  EXPECT_EQ(State()["shop"]["coinText"], "100");
}

TEST_F(ShopTest, ThePlainFaceHidesTheFaceAndAnotherShowsItAgain) {
  h->store().WriteInt("coin", 1000);
  Open();
  Tap("f3");
  EXPECT_EQ(PlayerSkin()["face"], 2);
  Tap("f1");
  EXPECT_EQ(h->store().ReadInt("face"), 0);
  EXPECT_TRUE(Item("f1")["tick"]);
  EXPECT_FALSE(Item("f3")["tick"]);
  EXPECT_EQ(PlayerSkin()["face"], -1) << "face 0 is drawn as no face";
  EXPECT_EQ(State()["preview"]["skin"]["face"], -1);
  Tap("f3");  // owned: on again for nothing
  EXPECT_EQ(PlayerSkin()["face"], 2);
  EXPECT_EQ(h->store().ReadInt("coin"), 1000 - 20 - 150);
}

// A hand-edited or old profile: indices past their lists.
TEST_F(ShopTest, StoredIndicesOutsideTheirListsShowNothingAndAreLeftAsTheyAre) {
  Relaunch(
      {{"level", 1}, {"clothes", 12}, {"hat", 9}, {"color", -3}, {"glass", 99}, {"face", 7}, {"WinCelebration", 8}});
  EXPECT_EQ(PlayerSkin(), Skin(-1, 0, -1, -1, -1));
  for (const json& bot : BotSkins()) {
    EXPECT_EQ(bot["clothes"], -1);
    EXPECT_GE(bot["color"], 1);
  }
  Open();
  const json s = State();
  EXPECT_EQ(s["preview"]["skin"], Skin(-1, 0, -1, -1, -1));
  for (const auto& [id, item] : s["shop"]["items"].items())
    EXPECT_EQ(item["tick"], id == "cl1" || id == "w1") << id << ": the first colour and celebration show";
  for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
           {"clothes", 12}, {"hat", 9}, {"color", -3}, {"glass", 99}, {"face", 7}, {"WinCelebration", 8}})
    EXPECT_EQ(h->store().ReadInt(key), value) << key;
}

// Clothes the body cannot show are no clothes: a colour chosen then goes on
// the runner and the preview at once, as its tick says.
TEST_F(ShopTest, AColourChosenOverStoredClothesOutsideTheListGoesOnAtOnce) {
  Relaunch({{"clothes", 12}, {"cl3", 1}});
  Open();
  Tap("cl3");
  EXPECT_TRUE(Item("cl3")["tick"]);
  EXPECT_EQ(h->store().ReadInt("color"), 2);
  EXPECT_EQ(PlayerSkin()["color"], 2);
  EXPECT_EQ(State()["preview"]["skin"]["color"], 2);
  EXPECT_EQ(h->store().ReadInt("clothes"), 12);
}

// The open tab takes no press, yet is drawn in its own colour, not greyed
// like a disabled button.
TEST_F(ShopTest, TheOpenTabTakesNoPressButKeepsItsColour) {
  Open();
  Click("TabHat");
  const auto& hat = *h->Find("TabHat")->GetComponent<eng::Button>();
  const auto& clothes = *h->Find("TabClothes")->GetComponent<eng::Button>();
  EXPECT_FALSE(hat.acceptsInput);
  EXPECT_FALSE(hat.greyWhenInert);
  EXPECT_TRUE(clothes.acceptsInput);
  EXPECT_EQ(State()["shop"]["tab"], "hat");
}

// A card's icon follows the layout's "itemIcons": the plate, then the list's
// shapes where the layout puts them, each in the swatch it names (counted
// from 1: shirt, trousers, sleeves, the first shape), a star in the colour of
// its celebration's number.
TEST_F(ShopTest, ACardsIconTakesItsShapesFromTheLayoutAndItsColoursFromTheItem) {
  Open();
  auto shapes = [&](const std::string& card) {
    std::vector<std::string> names;
    for (const auto& part : h->Find(card)->FindDescendant("Icon")->children()) names.push_back(part->name());
    return names;
  };
  // An impossible colour for a shape the icon lacks.
  auto colour = [&](const std::string& card, const std::string& part) {
    const eng::Node* shape = h->Find(card)->FindDescendant("Icon")->FindDescendant(part);
    return shape ? shape->GetComponent<eng::Image>()->sprite->color : eng::Color{-1, -1, -1, -1};
  };
  EXPECT_EQ(shapes("Shop_c3"),
            (std::vector<std::string>{"Plate", "SleeveL", "SleeveR", "Shirt", "Pattern", "LegL", "LegR"}));
  EXPECT_EQ(colour("Shop_c3", "Plate"), eng::Color::Hex(0xC9D6E3));
  EXPECT_EQ(colour("Shop_c3", "Shirt"), eng::Color::Hex(0xFFD23F));
  EXPECT_EQ(colour("Shop_c3", "LegR"), eng::Color::Hex(0x3A64AD)) << "the legs' colour before the shorts'";
  EXPECT_EQ(colour("Shop_c3", "Pattern"), eng::Color::Hex(0x5A3A1A)) << "the first shape's colour";
  EXPECT_EQ(colour("Shop_c7", "SleeveL"), eng::Color::Hex(0x22252B));
  const eng::Node* shirtShape = h->Find("Shop_c3")->FindDescendant("Icon")->FindDescendant("Shirt");
  ASSERT_NE(shirtShape, nullptr);
  const auto* shirt = shirtShape->GetComponent<eng::UIRect>();
  EXPECT_EQ(shirt->offset, eng::Vec2(0, 26));
  EXPECT_EQ(shirt->extent, eng::Vec2(84, 84));

  EXPECT_EQ(shapes("Shop_cl2"), (std::vector<std::string>{"Plate", "Swatch"}));
  EXPECT_EQ(colour("Shop_w1", "Star"), eng::Color::Hex(0x7FD3FF));
  EXPECT_EQ(colour("Shop_w2", "Star"), eng::Color::Hex(0xFF8FA3));
  // A hat is its own shapes over the head, fitted into the layout's room.
  const std::vector<std::string> hat = shapes("Shop_h2");
  ASSERT_GE(hat.size(), 3u);
  EXPECT_EQ(hat[0], "Plate");
  EXPECT_EQ(hat[1], "Part0");
}

}  // namespace
