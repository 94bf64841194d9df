// Each racer is known by one colour, the one its shirt shows: its rim, its
// mini-map marker and its leaderboard row agree; and the markers on the bar
// never cover one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/RunnerTint.h"
#include "menus/SkinController.h"
#include "platform/core/Visual.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/FixtureTrack.h"
#include "support/Harness.h"
#include "track/RoadController.h"

namespace {

struct Start {
  const char* what;
  int clothes;  // the player's, −1 for a plain colour
  int color;
};

class RunnerColourTest : public ::testing::TestWithParam<Start> {
 protected:
  void SetUp() override {
    h = std::make_unique<test::Harness>(test::FixtureRace());
    h->store().WriteInt("level", 1);  // a fixture level with four bots
    h->store().WriteInt("clothes", GetParam().clothes);
    h->store().WriteInt("color", GetParam().color);
    h->Frames(1);
    h->Click("BtnStart");
    h->Seconds(7.2);
    ASSERT_EQ(gm().listPlayer.size(), 5u);
  }
  GameManager& gm() { return *GameManager::instance; }

  // The shirt colour of what the runner wears, read from the item itself.
  static eng::Vec3 Worn(const CharMovement& racer) {
    const auto* skin = racer.node().GetComponent<SkinController>();
    EXPECT_NE(skin, nullptr);
    const SkinController::Shown s = skin->shown();
    const auto& material = s.clothes >= 0 ? skin->listClothes[static_cast<size_t>(s.clothes)]
                                          : skin->listColor[static_cast<size_t>(s.color)];
    for (const auto& [role, colour] : material->colors)
      if (role == "shirt") return eng::Vec3(colour);
    ADD_FAILURE() << racer.name << " wears " << material->name << ", which names no shirt colour";
    return eng::Vec3(0.0f);
  }
  static eng::Color Shown(const eng::Node& o) {
    const auto* image = o.GetComponent<eng::Image>();
    EXPECT_TRUE(image && image->sprite) << o.name();
    return image && image->sprite ? image->sprite->color : eng::Color{};
  }
  static void ExpectSame(const eng::Color& a, const eng::Color& b, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
  }

  // Rim and marker in the colour the racer wears.
  void ExpectRimAndMarkerAgree(const std::string& when) {
    for (const auto& racer : gm().listPlayer) {
      const std::string what = when + ": " + racer->name;
      const eng::Vec3 worn = Worn(*racer);
      std::vector<eng::Visual*> figure;
      racer->node().FindDescendant("Body")->GetComponentsBelow(figure);
      racer->node().FindDescendant("LegL")->GetComponentsBelow(figure);
      ASSERT_GE(figure.size(), 4u);
      for (const eng::Visual* v : figure) {
        if (v->rim == eng::Vec3(0.0f)) continue;  // an outfit's pattern
        EXPECT_NEAR(glm::distance(v->rim, worn), 0.0f, 1e-4f) << what << "'s rim";
      }
      ExpectSame(Shown(*racer->playerMiniMap), content::ScreenColour(eng::Vec4(worn, 1)), what + "'s marker");
    }
  }
  std::unique_ptr<test::Harness> h;
};

TEST_P(RunnerColourTest, RimMarkerAndRowShowTheColourEachRacerWears) {
  ExpectRimAndMarkerAgree("at the start");
  // The bots' looks are re-drawn when the player changes colour in the shop.
  gm().SkinBot();
  h->Frames(1);
  ExpectRimAndMarkerAgree("after a re-roll");

  // The player finishes; the board names every racer in a row of its colour.
  gm().character->node().SetPosition(gm().listRoadMap.back()->winPoint->position());
  h->Seconds(4.5);
  ASSERT_TRUE(h->Find("PanelEnd")->isLive());
  ASSERT_EQ(gm().listTmp.size(), 5u);
  for (size_t k = 0; k < gm().listTmp.size(); ++k) {
    const CharMovement& racer = *gm().listTmp[k];
    ASSERT_TRUE(gm().listRank[k].row->isLive());
    EXPECT_NE(gm().listRank[k].label->text.find(racer.name), std::string::npos);
    const eng::Node* swatch = gm().listRank[k].row->FindDescendant("Swatch");
    ASSERT_NE(swatch, nullptr);
    ExpectSame(Shown(*swatch), Shown(*racer.playerMiniMap), racer.name + "'s row");
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, RunnerColourTest,
                         ::testing::Values(Start{"PlainColour", -1, 0}, Start{"ABoughtColour", -1, 3},
                                           Start{"Clothes", 2, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// Contrast as the web's accessibility guidelines count it: 1 (none) to 21.
float Luminance(const eng::Color& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const eng::Color& a, const eng::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
eng::Color Over(const eng::Color& top, const eng::Color& ground) {
  auto mix = [&](float t, float g) { return g + (t - g) * top.a; };
  return {mix(top.r, ground.r), mix(top.g, ground.g), mix(top.b, ground.b), 1.0f};
}

// Whatever a racer wears, its marker stands out on the see-through bar,
// over the palest and the darkest of the road behind it: the marker's
// outer band (its edge, or its colour without one) at 3 : 1 or more, the
// least for a mark that must be seen.
TEST(MiniMapMarkersTest, EveryOutfitsMarkerStandsOutOnTheBar) {
  test::Harness h(test::FixtureRace());
  h.store().WriteInt("level", 1);
  h.Frames(1);
  h.Click("BtnStart");
  h.Seconds(5.0);
  GameManager& gm = *GameManager::instance;
  ASSERT_EQ(gm.listPlayer.size(), 5u);
  const auto* barImage = h.Find("MiniMap")->GetComponent<eng::Image>();
  ASSERT_TRUE(barImage && barImage->sprite);
  const eng::Color bar = barImage->sprite->color;
  const eng::Color grounds[] = {eng::Color::Hex(0xffffff), eng::Color::Hex(0xd9d4c7), eng::Color::Hex(0x2a2d34)};
  int outfits = 0;
  for (const auto& racer : gm.listPlayer) {
    const auto* image = racer->playerMiniMap->GetComponent<eng::Image>();
    ASSERT_TRUE(image && image->sprite) << racer->name;
    const eng::Sprite& marker = *image->sprite;
    const bool edged = marker.edgeColor.a > 0.0f && marker.edgeWidth > 0.0f;
    const auto* skin = racer->node().GetComponent<SkinController>();
    ASSERT_NE(skin, nullptr);
    std::vector<const SkinMaterial*> looks;
    for (const auto& m : skin->listClothes) looks.push_back(m.get());
    for (const auto& m : skin->listColor) looks.push_back(m.get());
    for (const SkinMaterial* look : looks)
      for (const auto& [role, colour] : look->colors) {
        if (role != "shirt") continue;
        ++outfits;
        const eng::Color fill = content::ScreenColour(colour);
        const eng::Color outer = edged ? marker.edgeColor : fill;
        for (const eng::Color& ground : grounds)
          EXPECT_GE(Contrast(outer, Over(bar, ground)), 3.0f)
              << racer->name << "'s marker in " << look->name << " on the bar over #" << std::hex
              << (static_cast<int>(ground.r * 255) << 16 | static_cast<int>(ground.g * 255) << 8 |
                  static_cast<int>(ground.b * 255));
      }
  }
  EXPECT_GT(outfits, 0) << "the racers have no outfits to check";
}

// The markers' rectangles on the canvas, two by two, never overlap.
void ExpectApart(const std::vector<eng::Ref<eng::Node>>& markers, const std::string& when) {
  for (size_t a = 0; a < markers.size(); ++a)
    for (size_t b = a + 1; b < markers.size(); ++b) {
      ASSERT_TRUE(markers[a]->isLive() && markers[b]->isLive()) << when;
      const eng::Rect ra = markers[a]->GetComponent<eng::UIRect>()->CanvasRect();
      const eng::Rect rb = markers[b]->GetComponent<eng::UIRect>()->CanvasRect();
      const bool overlap = ra.min.x < rb.max.x && rb.min.x < ra.max.x && ra.min.y < rb.max.y && rb.min.y < ra.max.y;
      EXPECT_FALSE(overlap) << when << ": " << markers[a]->name() << " and " << markers[b]->name();
    }
}

// Where a runner's own progress puts its marker (the bar's rule).
float OwnX(const CharMovement& r) { return r.posX + (1.0f - r.distanceToDestination / r.distance) * r.distanceMap; }

TEST(MiniMapMarkersTest, NoMarkerCoversAnotherAndEachReturnsToItsPlaceWhenClear) {
  test::Harness h(test::FixtureRace());
  h.store().WriteInt("level", 1);
  h.Frames(1);
  h.Click("BtnStart");
  h.Seconds(5.0);  // the countdown: everyone at the start line
  GameManager& gm = *GameManager::instance;
  ASSERT_EQ(gm.listPlayer.size(), 5u);
  const auto& markers = gm.listPlayerMiniMap;
  ExpectApart(markers, "at the start");
  // The player's marker shows the player's own progress, whatever the others do.
  EXPECT_FLOAT_EQ(markers[0]->GetComponent<eng::UIRect>()->offset.x, OwnX(*gm.character));

  // A bunch half way: four runners on one spot, the fifth far ahead.
  const eng::Vec3 from = gm.character->node().position();
  const eng::Vec3 to = gm.listRoadMap.back()->winPoint->position();
  for (const auto& r : gm.listPlayer) {
    r->isActiveAI = false;
    r->Stop();
  }
  for (size_t k = 0; k < 4; ++k) gm.listPlayer[k]->node().SetPosition(from + (to - from) * 0.5f);
  gm.listPlayer[4]->node().SetPosition(from + (to - from) * 0.95f);
  h.Frames(2);
  ExpectApart(markers, "in a bunch");
  EXPECT_FLOAT_EQ(markers[4]->GetComponent<eng::UIRect>()->offset.x, OwnX(*gm.listPlayer[4])) << "alone";

  // Spread out along the road: every marker at its own runner's place.
  for (size_t k = 0; k < 5; ++k)
    gm.listPlayer[k]->node().SetPosition(from + (to - from) * (0.1f + 0.2f * static_cast<float>(k)));
  h.Frames(2);
  ExpectApart(markers, "spread out");
  for (size_t k = 0; k < 5; ++k)
    EXPECT_FLOAT_EQ(markers[k]->GetComponent<eng::UIRect>()->offset.x, OwnX(*gm.listPlayer[k]))
        << gm.listPlayer[k]->name;
}

}  // namespace
