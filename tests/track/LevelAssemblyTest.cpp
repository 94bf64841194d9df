// Laying a level: which level the catalogue builds, where each segment goes,
// and what happens past the last level.
#include <gtest/gtest.h>

#include <cmath>

#include "profile/TimePlay.h"
#include "support/Harness.h"
#include "track/TrackFixture.h"

namespace {

using tracktest::RoadSpec;

// Templates whose runner points tell the next segment's x in each of the ways.
struct Templates {
  // Listed in the order of the kinds 1 to 6. These pointers own the templates, while List() hands
  // out refs that do not.
  std::shared_ptr<eng::Node> plain, both, listOnly, winOnly, none, longer;
  Templates() {
    // The other templates start as copies of this layout and change only what their case needs, so
    // a different placement can come only from that change.
    RoadSpec s;
    s.checkPoint = eng::Vec3(0, 0, -2.5f);
    s.wayPointCharac = eng::Vec3(0, 0, 2.5f);
    plain = tracktest::RoadTemplate(s, "Plain");

    // The two ways out disagree on purpose: the next segment moves by 1.5 if wayPointCharac
    // decides and by −2.0 if the list does.
    RoadSpec b = s;
    b.wayPointCharac = eng::Vec3(1.5f, 0, 2.5f);
    b.listWayPoint = {{0.2f, 0, 0}, {-2.0f, 0, 2.5f}};
    both = tracktest::RoadTemplate(b, "Both");

    // The last listed point decides, so the next segment moves by −2.0; taking the first would
    // move it by 0.5.
    RoadSpec l = s;
    l.wayPointCharac.reset();
    l.listWayPoint = {{0.5f, 0, 0}, {-2.0f, 0, 2.5f}};
    listOnly = tracktest::RoadTemplate(l, "ListOnly");

    RoadSpec w = s;
    w.wayPointCharac.reset();
    w.winPoint = eng::Vec3(0.7f, 0, 1.0f);
    winOnly = tracktest::RoadTemplate(w, "WinOnly");

    RoadSpec n = s;
    n.wayPointCharac.reset();
    none = tracktest::RoadTemplate(n, "None");

    // The spacing counts on both sides of a segment: it widens the gap before this one and the gap
    // after it.
    RoadSpec g = s;
    g.disRoadBefore = 8.5f;
    longer = tracktest::RoadTemplate(g, "Longer");
  }
  // Kind k is the template at k − 1.
  std::vector<eng::Ref<RoadController>> List() const {
    std::vector<eng::Ref<RoadController>> out;
    // Must stay in step with the kind constants below. A template added or moved here shifts the
    // kind of every one after it.
    for (const auto* t : {&plain, &both, &listOnly, &winOnly, &none, &longer})
      out.emplace_back((*t)->GetComponent<RoadController>());
    return out;
  }
};

constexpr auto kPlain = static_cast<RoadType>(1);
constexpr auto kBoth = static_cast<RoadType>(2);
constexpr auto kListOnly = static_cast<RoadType>(3);
constexpr auto kWinOnly = static_cast<RoadType>(4);
constexpr auto kNone = static_cast<RoadType>(5);
constexpr auto kLonger = static_cast<RoadType>(6);

class LevelAssemblyTest : public ::testing::Test {
 protected:
  test::Harness h;
  Templates templates;

  // `level` and `levelChoose` count from 0, and `picked` says which of the two is used. The
  // segments are there once the frame has run.
  tracktest::Field Build(std::vector<LevelDetail> levels, int level = 0, int levelChoose = 0, bool picked = false) {
    auto field = tracktest::MakeField(h.engine(), std::move(levels), templates.List(), level, levelChoose, picked);
    h.Frames(1);
    return field;
  }
  // Every entry is followed without a check, so call this only while all the laid segments still
  // exist.
  static std::vector<eng::Vec3> Origins(const GameManager& gm) {
    std::vector<eng::Vec3> out;
    for (const auto& road : gm.listRoadMap) out.push_back(road->node().position());
    return out;
  }
};

// Height is held to exactly 0 and the y in `want` is never read. A wrong count ends only this
// helper, not the test that called it.
void ExpectNear(const std::vector<eng::Vec3>& got, const std::vector<eng::Vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "segment " << i;
    EXPECT_EQ(got[i].y, 0.0f) << "segment " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << "segment " << i;
  }
}

TEST_F(LevelAssemblyTest, ALevelOfOneRoadIsOneSegmentAtZFive) {
  auto field = Build({{"one", 0, {kPlain}}});
  ExpectNear(Origins(*field.director), {{0, 0, 5}});
  EXPECT_EQ(field.director->listRoadMap[0]->node().parent(), field.roads);
  EXPECT_TRUE(field.director->checkDis);
}

TEST_F(LevelAssemblyTest, ConsecutiveOriginsAreTheSumOfTheirSpacingsOverOnePointSeven) {
  auto field = Build({{"three", 0, {kPlain, kPlain, kLonger, kPlain}}});
  // A plain segment has spacing 5 and the longer one 8.5, so a = (5 + 5) / 1.7 ≈ 5.88 and b = (5 +
  // 8.5) / 1.7 ≈ 7.94. The origins come to about 5, 10.88, 18.82 and 26.76.
  const float a = 10.0f / 1.7f, b = 13.5f / 1.7f;
  ExpectNear(Origins(*field.director), {{0, 0, 5}, {0, 0, 5 + a}, {0, 0, 5 + a + b}, {0, 0, 5 + a + 2 * b}});
  EXPECT_NEAR(Origins(*field.director)[1].z, 10.88f, 0.005f);
}

TEST_F(LevelAssemblyTest, EachSegmentSitsSidewaysUnderThePreviousOnesWayOut) {
  // wayPointCharac beats listWayPoint, which beats winPoint; with none of
  // them the next segment keeps the x.
  auto field = Build({{"x", 0, {kBoth, kListOnly, kWinOnly, kNone, kPlain}}});
  // Running sums of the ways out: 0 + 1.5 = 1.5, then − 2.0 = −0.5, then + 0.7 = 0.2, and the
  // segment after kNone stays at 0.2.
  const std::vector<float> x = {0.0f, 1.5f, -0.5f, 0.2f, 0.2f};
  const auto origins = Origins(*field.director);
  ASSERT_EQ(origins.size(), x.size());
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(origins[i].x, x[i], 1e-4f) << "segment " << i;
}

struct ChoiceCase {
  bool picked;
  int level, levelChoose;
  size_t builtSegments;  // each level has its own length
  size_t racers;         // each level has its own bot count
};

TEST(LevelChoiceTest, TheProgressLevelIsBuiltUnlessALevelWasPicked) {
  const Templates templates;
  // Level n has n segments and n bots, so both counts tell which one was built: index 1 gives 2
  // segments and 3 racers. In the last two rows the index in use is negative and the other one is
  // 2; the first level must win, not that other index.
  const ChoiceCase cases[] = {
      {false, 1, 2, 2, 3},
      {true, 1, 2, 3, 4},
      {false, -1, 2, 1, 2},  // a stored index below 0 plays the first level
      {true, 2, -3, 1, 2},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "picked " << c.picked << " level " << c.level << " chosen " << c.levelChoose);
    test::Harness local;
    auto field = tracktest::MakeField(
        local.engine(), {{"L1", 1, {kPlain}}, {"L2", 2, {kPlain, kPlain}}, {"L3", 3, {kPlain, kPlain, kPlain}}},
        templates.List(), c.level, c.levelChoose, c.picked);
    local.Frames(1);
    EXPECT_EQ(field.director->listRoadMap.size(), c.builtSegments);
    EXPECT_EQ(field.director->listPlayer.size(), c.racers);
    // RacedLevel counts from 0 and gives the level really built, so a stored −1 comes back as 0.
    EXPECT_EQ(field.catalogue->RacedLevel(), static_cast<int>(c.builtSegments) - 1);
  }
}

TEST_F(LevelAssemblyTest, PastTheLastLevelThePopupShowsAndNothingIsBuilt) {
  // Two levels have the indexes 0 and 1, so 2 is the first one past the end. Build() would not do
  // here, since the popups must be in place before the first frame.
  auto field = tracktest::MakeField(h.engine(), {{"L1", 1, {kPlain}}, {"L2", 1, {kPlain}}}, templates.List(), 2);
  GameManager& gm = *field.director;
  gm.popUpFinish = &eng::NewObject("PopUpFinish");
  gm.panelPopUp = &eng::NewObject("PanelPopUp");
  // Both start switched off, so finding them on afterwards proves that the frame showed them.
  gm.popUpFinish->SetOn(false);
  gm.panelPopUp->SetOn(false);
  // `keep` owns the node for the whole test, as the list below holds only a ref to it. The entry
  // shows that an existing road list is neither emptied nor added to.
  auto keep = tracktest::RoadTemplate({}, "Earlier");
  gm.listRoadMap.emplace_back(keep->GetComponent<RoadController>());
  h.Frames(1);
  EXPECT_TRUE(gm.popUpFinish->isOn());
  EXPECT_TRUE(gm.panelPopUp->isOn());
  ASSERT_EQ(gm.listRoadMap.size(), 1u);
  EXPECT_EQ(gm.listRoadMap[0]->node().name(), "Earlier");
  EXPECT_TRUE(gm.listPlayer.empty());
  EXPECT_TRUE(field.roads->children().empty());
}

}  // namespace
