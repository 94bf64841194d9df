// The shop's catalogue file: the shipped one holds every item the profile
// keeps, priced to be earned, and a broken one is refused naming the file,
// the entry and the rule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "content/ShopCatalogue.h"
#include "content/TrackLibrary.h"

namespace {

using content::CosmeticItem;
using content::ShopCatalogue;

// Checks the shipped shop catalogue for its ids, prices and looks, then checks that the parser
// refuses bad ones. The refusal half starts from Minimal, a small catalogue that parses, and gives
// each case a fresh copy with an edit that breaks a rule. Refusal turns the parser's outcome into
// text, so a case only has to look for its message in it. Malformed JSON is tried separately,
// since it cannot be made by editing a parsed object.
TEST(ShopCatalogueTest, TheShippedCatalogueOffersEveryItemInProfileOrderPricedToBeEarned) {
  const ShopCatalogue& c = ShopCatalogue::Shared();
  struct Row {
    const std::vector<CosmeticItem>& items;
    const char* prefix;
    size_t count;
  };
  const Row rows[] = {{c.clothes, "c", 9}, {c.colors, "cl", 9}, {c.faces, "f", 6},
                      {c.hats, "h", 6},    {c.glasses, "g", 6}, {c.celebrations, "w", 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.prefix);
    ASSERT_EQ(row.items.size(), row.count);
    for (size_t i = 0; i < row.items.size(); ++i) {
      // Ids follow the position counted from one, so the third hat must be "h3"; moving an item
      // within the file breaks this.
      EXPECT_EQ(row.items[i].id, row.prefix + std::to_string(i + 1));
      if (i > 0) {
        EXPECT_GT(row.items[i].price, row.items[i - 1].price) << "prices rise";
      }
    }
    // A win pays 100: the cheapest within one win, the dearest a few dozen.
    EXPECT_LE(row.items.front().price, 100);
    // Forty wins at 100 coins each is the ceiling, so no item may cost more than 4000.
    EXPECT_LE(row.items.back().price, 40 * 100);
  }
  EXPECT_EQ(c.colors[0].price, 0);
  EXPECT_EQ(c.celebrations[0].price, 0);
  // Outfits, not plain colours: every one carries shapes of its own.
  for (const auto& item : c.clothes) EXPECT_FALSE(item.shapes.empty()) << item.id;
  EXPECT_TRUE(c.faces[0].shapes.empty()) << "the first face is the plain look";
  // Hats, glasses and faces are told apart by their shapes.
  for (const auto* list : {&c.hats, &c.glasses, &c.faces}) {
    // A look is the list of shape kinds with their width and height. Colour, depth and position
    // are left out, so two hats that differ only in colour give the same key, and the set ends up
    // smaller than the list. The plain face has an empty key, which only one face may have.
    std::set<std::string> looks;
    for (const auto& item : *list) {
      std::string key;
      for (const auto& s : item.shapes)
        key += std::to_string(static_cast<int>(s.shape)) + ":" + std::to_string(s.size.x) + "," +
               std::to_string(s.size.y) + ";";
      looks.insert(key);
    }
    EXPECT_EQ(looks.size(), list->size());
  }
}

// Holds one item per category and must stay valid by itself; otherwise the cases below could be
// refused for a reason other than their own edit.
nlohmann::json Minimal() {
  return nlohmann::json::parse(R"({
    "clothes": [{"id": "c1", "name": "Tee", "price": 10, "colors": {"shirt": "#ff0000"},
                 "shapes": [{"on": "Arms", "size": [0.01, 0.3, 0.1], "color": "#ffffff"}]}],
    "colors": [{"id": "cl1", "name": "Sky", "price": 0, "color": "#2e8bea"}],
    "faces": [{"id": "f1", "name": "Plain", "price": 5}],
    "hats": [{"id": "h1", "name": "Cap", "price": 5, "shapes": [{"shape": "sphere", "size": [0.2, 0.1, 0.2], "color": "#ff0000"}]}],
    "glasses": [{"id": "g1", "name": "Specs", "price": 5, "shapes": [{"size": [0.2, 0.05, 0.01], "color": "#111111"}]}],
    "celebrations": [{"id": "w1", "name": "Hooray", "price": 0}]
  })");
}

// Only a ContentError counts as a refusal; another kind of exception escapes and fails the test.
// The word "accepted" matches none of the expected messages, so a catalogue that parses shows up
// as a failed case.
std::string Refusal(const nlohmann::json& j) {
  try {
    ShopCatalogue::Parse(j.dump());
  } catch (const content::ContentError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(ShopCatalogueTest, ABrokenCatalogueIsRefusedWithTheFileTheEntryAndTheRule) {
  // Parsing the unedited catalogue first proves that the refusals below come from the edits.
  const ShopCatalogue ok = ShopCatalogue::Parse(Minimal().dump());
  ASSERT_EQ(ok.clothes[0].shapes.size(), 2u) << "\"Arms\" puts a shape on each arm";
  EXPECT_EQ(ok.clothes[0].shapes[0].on, "ArmL");
  // The two arm shapes mirror each other across x, with the left arm first.
  EXPECT_EQ(ok.clothes[0].shapes[0].at.x, -ok.clothes[0].shapes[1].at.x);

  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  };
  // Messages count entries from one, so an edit to hats[0] is reported as "hats 1".
  const Case cases[] = {
      {"an id out of order", [](auto& j) { j["hats"][0]["id"] = "h2"; },
       "shop.json: hats 1 \"id\" must be \"h1\" (the items stand in profile order)"},
      {"a price below the one before",
       [](auto& j) {
         // The new colour costs 0 and the first one is then raised to 50, so the second item is
         // the one that falls below its predecessor.
         j["colors"].push_back({{"id", "cl2"}, {"name", "Dusk"}, {"price", -0}, {"color", "#000000"}});
         j["colors"][0]["price"] = 50;
       },
       "shop.json: colors 2 \"price\" 0 is below the item before it (50): prices rise within a category"},
      {"a price that is no whole number", [](auto& j) { j["faces"][0]["price"] = 2.5; },
       "shop.json: faces 1 \"price\" 2.5 must be a whole number 0 … 1000000 (coins)"},
      {"a negative price", [](auto& j) { j["faces"][0]["price"] = -5; },
       "shop.json: faces 1 \"price\" -5 must be a whole number 0 … 1000000 (coins)"},
      {"no name", [](auto& j) { j["glasses"][0].erase("name"); },
       "shop.json: glasses 1 \"name\" must be a non-empty text"},
      {"a name too long for its card", [](auto& j) { j["hats"][0]["name"] = std::string(65, 'h'); },
       "shop.json: hats 1 \"name\" must be a non-empty text of at most 64 characters"},
      {"a typo in a key", [](auto& j) { j["clothes"][0]["colour"] = "#ffffff"; },
       "shop.json: clothes 1: unknown key \"colour\""},
      {"an unknown part", [](auto& j) { j["clothes"][0]["shapes"][0]["on"] = "Tail"; },
       "shop.json: clothes 1 shape 1: unknown part \"Tail\""},
      {"an unknown colour role", [](auto& j) { j["clothes"][0]["colors"]["hat"] = "#ffffff"; },
       "shop.json: clothes 1 \"colors\": unknown part \"hat\""},
      {"a bad colour", [](auto& j) { j["colors"][0]["color"] = "blue"; },
       "shop.json: colors 1 \"color\" must be \"#rrggbb\" or \"#rrggbbaa\""},
      {"a sixth celebration",
       [](auto& j) {
         // Five more items join the one already there, making six. Their prices run from 2 to 6
         // and their ids stay in order, so the count is the only rule broken.
         for (int k = 2; k <= 6; ++k)
           j["celebrations"].push_back({{"id", "w" + std::to_string(k)}, {"name", "W"}, {"price", k}});
       },
       "shop.json: \"celebrations\" has 6 items; it takes 1 … 5 (one per win animation of the runner)"},
      {"an empty category", [](auto& j) { j["hats"] = nlohmann::json::array(); }, "shop.json: \"hats\" has 0 items"},
      {"a missing category", [](auto& j) { j.erase("glasses"); }, "shop.json: \"glasses\" must be a list of items"},
      {"a hat with no look", [](auto& j) { j["hats"][0].erase("shapes"); },
       "shop.json: hats 1 needs at least one entry in \"shapes\" (its look)"},
      {"a plain face with shapes", [](auto& j) { j["faces"][0]["shapes"] = j["hats"][0]["shapes"]; },
       "shop.json: faces 1 is the plain face, shown by hiding the face: it takes no \"shapes\""},
      {"a flat shape",
       [](auto& j) {
         // Only the middle axis is zero, which shows that one flat axis is enough for a refusal.
         j["glasses"][0]["shapes"][0]["size"] = {0.2, 0, 0.1};
       },
       "shop.json: glasses 1 shape 1 \"size\" [0.2, 0, 0.1] must be above 0 on every axis"},
      {"clothes without a shirt",
       [](auto& j) {
         // The whole colour object is replaced, leaving a valid role but no shirt.
         j["clothes"][0]["colors"] = {{"legs", "#000000"}};
       },
       "shop.json: clothes 1 \"colors\" must give at least the \"shirt\" colour"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = Minimal();
    c.edit(j);
    // The message may stand anywhere in the refusal, so the expected text can be cut short.
    EXPECT_NE(Refusal(j).find(c.message), std::string::npos) << c.what << ": " << Refusal(j);
  }
  // Cut short, or a number beyond double range (it threw past the loader).
  for (const char* broken : {"{\"clothes\": [", "{\"clothes\": [{\"price\": 1e400}]}"}) {
    try {
      ShopCatalogue::Parse(broken, "shop.json");
      ADD_FAILURE() << "broken JSON accepted: " << broken;
    } catch (const content::ContentError& e) {
      // A result of 0 from rfind with start 0 means the text begins with the prefix, so the file
      // name must come first.
      EXPECT_EQ(std::string(e.what()).rfind("shop.json: is not valid JSON", 0), 0u) << e.what();
    }
  }
}

}  // namespace
