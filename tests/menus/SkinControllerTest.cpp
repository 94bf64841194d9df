// The bots' draw of a look, over list sizes, the short lists included: a bot
// never wears index 0 nor the player's index, every other index comes up,
// and with no such index the bot stays as it is.
#include <gtest/gtest.h>

#include <set>

#include "content/RunnerModel.h"
#include "content/ShopCatalogue.h"
#include "menus/SkinController.h"
#include "menus/SkinRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "profile/GameData.h"
#include "support/Harness.h"

namespace {

std::vector<std::shared_ptr<const SkinMaterial>> Materials(const std::string& prefix, int n) {
  std::vector<std::shared_ptr<const SkinMaterial>> out;
  for (int i = 0; i < n; ++i) {
    auto m = std::make_shared<SkinMaterial>();
    m->name = prefix + std::to_string(i + 1);
    out.push_back(m);
  }
  return out;
}

struct Draw {
  const char* what;
  int clothes;  // the player's stored clothes (−1: none)
  int color;    // the player's stored colour
  int clothesCount, colorCount;
  std::set<int> clothesDrawn, colorsDrawn;  // what the bot may show; empty: it stays as it was
};

TEST(SkinControllerTest, ABotDrawsAmongTheIndicesThatAreNeitherZeroNorThePlayers) {
  const Draw table[] = {
      {"clothes 3 of five", 3, 0, 5, 9, {1, 2, 4}, {}},
      {"no clothes, colour 0 of nine", -1, 0, 9, 9, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"no clothes, colour 4 of nine", -1, 4, 9, 9, {}, {1, 2, 3, 5, 6, 7, 8}},
      {"clothes 1 of three", 1, 0, 3, 9, {2}, {}},
      {"clothes 0 of two", 0, 0, 2, 9, {1}, {}},
      {"clothes 1 of two: nothing left", 1, 0, 2, 9, {}, {}},
      {"clothes 0 of one: nothing left", 0, 0, 1, 9, {}, {}},
      {"no clothes, colour 1 of two: nothing left", -1, 1, 9, 2, {}, {}},
      {"no clothes, one colour", -1, 0, 9, 1, {}, {}},
      {"no colours at all", -1, 0, 9, 0, {}, {}},
      {"clothes 12, past the list: the player shows a colour", 12, 2, 9, 9, {}, {1, 3, 4, 5, 6, 7, 8}},
  };
  for (const Draw& d : table) {
    SCOPED_TRACE(d.what);
    test::Harness h;
    eng::NewObject("GameData").AddComponent<GameData>();
    auto& o = eng::NewObject("Bot");
    auto& body = o.AddComponent<SkinRenderer>();
    auto& skin = o.AddComponent<SkinController>();
    skin.Clothes = &body;
    skin.listClothes = Materials("c", d.clothesCount);
    skin.listColor = Materials("cl", d.colorCount);
    h.Frames(1);
    h.store().WriteInt("clothes", d.clothes);
    h.store().WriteInt("color", d.color);
    body.SetMaterial(nullptr);  // as authored
    std::set<int> clothes, colors;
    for (int k = 0; k < 300; ++k) {
      skin.RandomSkinBot();
      const SkinController::Shown s = skin.shown();
      if (s.clothes >= 0) clothes.insert(s.clothes);
      if (s.color >= 0) colors.insert(s.color);
      if (s.clothes < 0 && s.color < 0) {
        EXPECT_TRUE(d.clothesDrawn.empty() && d.colorsDrawn.empty());
      }
    }
    EXPECT_EQ(clothes, d.clothesDrawn);
    EXPECT_EQ(colors, d.colorsDrawn);
    EXPECT_EQ(h.store().ReadInt("clothes"), d.clothes) << "the profile is the player's, not the bot's";
  }
}

// A face from the shop takes the place of the eyes the figure is built with;
// the "Plain" face leaves a bare head, as its card shows it.
TEST(SkinControllerTest, AWornFaceReplacesTheFiguresOwnEyes) {
  test::Harness h;
  const content::ShopCatalogue& catalogue = content::ShopCatalogue::Shared();
  ASSERT_GE(catalogue.faces.size(), 3u);
  ASSERT_TRUE(catalogue.faces[0].shapes.empty()) << "the first face is the bare one";
  auto& o = eng::NewObject("Runner");
  auto& model = eng::NewObject("Model", &o);
  content::BuildFigure(model, {{0.2f, 0.5f, 0.9f, 1}, {0.1f, 0.1f, 0.3f, 1}, {0.9f, 0.8f, 0.6f, 1}});
  SkinController& skin = content::DressFigure(o, model, catalogue);
  h.Frames(1);
  const eng::Node* head = model.FindDescendant("Head");
  ASSERT_NE(head, nullptr);
  // What the face shows: the live shapes below the head's own two (the head
  // and the hair).
  auto shownOnFace = [&] {
    std::vector<eng::Visual*> shapes;
    for (const auto& child : head->children()) child->GetComponentsBelow(shapes);
    size_t live = 0;
    for (const eng::Visual* v : shapes) live += v->node().isLive();  // no hat or glasses are worn
    return live;
  };
  const eng::Node* eyes = head->FindDescendant("Eyes");
  ASSERT_NE(eyes, nullptr);
  struct Case {
    const char* what;
    int face;
    bool ownEyes;
    size_t shapes;  // live shapes on the face
  };
  const Case table[] = {
      {"nothing worn", -1, true, 3},
      {"Plain", 0, false, 0},
      {"a face with features", 2, false, catalogue.faces[2].shapes.size()},
      {"another face after it", 1, false, catalogue.faces[1].shapes.size()},
      {"an index past the list: nothing worn", 40, true, 3},
      {"taken off again", -1, true, 3},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    skin.SetFace(c.face);
    EXPECT_EQ(eyes->isLive(), c.ownEyes);
    EXPECT_EQ(shownOnFace(), c.shapes);
  }
}

}  // namespace
