// The field the catalogue hands over to: the player's route through every
// laid segment, the racers of the level, and each bot's copy of the route
// shifted into its own lane.
#include <gtest/gtest.h>

#include <set>

#include "platform/path/PathHolder.h"
#include "support/Harness.h"
#include "track/TrackFixture.h"

namespace {

using tracktest::RoadSpec;

// Three road templates that between them give a segment its points in each of the three ways: a
// list of waypoints, a single wayPointCharac, and a winPoint. The shared pointers own the template
// nodes, so a Templates object has to outlive the building of any field that uses it.
struct Templates {
  std::shared_ptr<eng::Node> winding, single, end;
  Templates() {
    RoadSpec w;
    w.checkPoint = eng::Vec3(0, 0, -2.5f);
    w.listWayPoint = {{0.5f, 0, -1}, {1, 0, 1}, {1, 0, 2.5f}};
    w.wayPointCharac = eng::Vec3(9, 9, 9);  // not on the route while listWayPoint has points
    winding = tracktest::RoadTemplate(w, "Winding");
    RoadSpec s;
    s.checkPoint = eng::Vec3(0, 0, -2.5f);
    s.wayPointCharac = eng::Vec3(0, 0, 2.5f);
    single = tracktest::RoadTemplate(s, "Single");
    RoadSpec e;
    e.checkPoint = eng::Vec3(0, 0, -2.5f);
    e.winPoint = eng::Vec3(0, 0, 1);
    end = tracktest::RoadTemplate(e, "End");
  }
  // The order is the contract: road kind k picks entry k − 1, so kTrack's 1, 2, 3 lay winding,
  // single and end. The refs do not keep the nodes alive.
  std::vector<eng::Ref<RoadController>> List() const {
    return {winding->GetComponent<RoadController>(), single->GetComponent<RoadController>(),
            end->GetComponent<RoadController>()};
  }
};

// The first segment then brings 4 points (its check point and three listed ones) and the other two
// bring 2 each, a route of 8.
const std::vector<RoadType> kTrack = {static_cast<RoadType>(1), static_cast<RoadType>(2), static_cast<RoadType>(3)};

class FieldSetupTest : public ::testing::Test {
 protected:
  test::Harness h;
  Templates templates;

  // MakeField only prepares the scene; the racers and segments checked below are there after the
  // first frame, so every test needs that frame before it looks at the director.
  tracktest::Field Build(int bots) {
    auto field = tracktest::MakeField(h.engine(), {{"L", bots, kTrack}}, templates.List());
    h.Frames(1);
    return field;
  }
};

TEST_F(FieldSetupTest, ThePlayersRouteRunsThroughEverySegmentsPointsInTrackOrder) {
  auto field = Build(0);
  const auto& roads = field.director->listRoadMap;
  ASSERT_EQ(roads.size(), 3u);
  // Each segment gives its check point first, then its way out. The first one's wayPointCharac
  // must be missing here, because its listWayPoint has points.
  const std::vector<eng::Node*> want = {roads[0]->checkPoint.get(),      roads[0]->listWayPoint[0].get(),
                                        roads[0]->listWayPoint[1].get(), roads[0]->listWayPoint[2].get(),
                                        roads[1]->checkPoint.get(),      roads[1]->wayPointCharac.get(),
                                        roads[2]->checkPoint.get(),      roads[2]->winPoint.get()};
  // Compares the nodes themselves, not their positions, so a point of another node at the same
  // place would fail.
  std::vector<eng::Node*> got;
  for (const auto& w : field.player->listWayPoint) got.push_back(w.get());
  EXPECT_EQ(got, want);
  // Copies' own points, not the templates'.
  EXPECT_TRUE(got[0]->IsDescendantOf(&roads[0]->node()));
  EXPECT_EQ(field.player->node().position(), roads[0]->checkPoint->position());

  // The player's path is built through the route.
  const eng::PathHolder& path = *field.player->path;
  // Sampling means nothing without a path, so the test stops here if none was built.
  ASSERT_TRUE(path.hasPath());
  EXPECT_NEAR(eng::Distance(path.PointAt(0, eng::EndOfPath::Stop), want.front()->position()), 0.0f, 1e-4f);
  EXPECT_NEAR(eng::Distance(path.PointAt(path.length(), eng::EndOfPath::Stop), want.back()->position()), 0.0f, 1e-4f);
}

TEST(FieldRacersTest, TheLevelsBotCountDecidesWhoRaces) {
  const Templates templates;
  // The two ends of the range: the player alone, and the player with all four bots.
  for (int bots : {0, 4}) {
    SCOPED_TRACE(bots);
    test::Harness local;
    auto field = tracktest::MakeField(local.engine(), {{"L", bots, kTrack}}, templates.List());
    local.Frames(1);
    const auto& racers = field.director->listPlayer;
    // The player counts as a racer and takes index 0, so bot k stands at index k + 1.
    ASSERT_EQ(racers.size(), static_cast<size_t>(bots) + 1);
    EXPECT_EQ(racers[0].get(), field.player);
    // The scene holds four bots whatever the level says. Those past the level's count must be
    // switched off, not merely left out of the list.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(field.bots[k]->node().isOn(), k < bots) << "bot " << k;
      if (k < bots) {
        EXPECT_EQ(racers[static_cast<size_t>(k) + 1].get(), field.bots[k]);
      }
    }
    // A race without bots must not make any copies of the path or of its points.
    EXPECT_EQ(local.Find("PathBot1") != nullptr, bots > 0);
    EXPECT_EQ(local.Find("PointBot1") != nullptr, bots > 0);
  }
}

TEST(FieldRacersTest, BotsOfOneRaceNeverShareANameAndEveryNameComesUp) {
  const Templates templates;
  std::set<std::string> drawn;
  // 60 races of 4 bots draw 240 names, about nine for each name in the pool. The seeds are fixed,
  // so the outcome does not change from run to run.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    test::Harness::Options o;
    o.seed = seed;
    test::Harness local(o);
    auto field = tracktest::MakeField(local.engine(), {{"L", 4, kTrack}}, templates.List());
    local.Frames(1);
    std::set<std::string> race;
    // Starts at 1 to leave the player out.
    for (size_t k = 1; k < field.director->listPlayer.size(); ++k) {
      const std::string& name = field.director->listPlayer[k]->name;
      // The insert fails for a name already taken in this race. Repeats between races are fine,
      // which is why `race` starts empty for each seed while `drawn` collects over all of them.
      EXPECT_TRUE(race.insert(name).second) << "seed " << seed << ": two bots named " << name;
      drawn.insert(name);
    }
  }
  // The pool is the whole list (26 names, one of them listed twice).
  EXPECT_EQ(drawn.size(), 26u);
}

TEST_F(FieldSetupTest, EachBotRunsACopyOfTheRouteShiftedIntoItsOwnLane) {
  auto field = Build(4);
  // Indexed by bot number − 1. With the player at 0 this makes five lanes 0.3 apart, from −0.6 to
  // 0.6.
  const float offsets[] = {0.3f, -0.3f, 0.6f, -0.6f};
  const auto& route = field.player->listWayPoint;
  const eng::Vec3 origin = field.pathTemplate->position();
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    CharMovement& bot = *field.director->listPlayer[static_cast<size_t>(i)];
    const float d = offsets[i - 1];
    // disWin holds the signed sideways shift of the bot's lane, −0.3 for bot 2.
    EXPECT_FLOAT_EQ(bot.disWin, d);

    eng::Node* pathCopy = h.Find("PathBot" + std::to_string(i));
    ASSERT_NE(pathCopy, nullptr);
    EXPECT_EQ(pathCopy->parent(), field.pathTemplate->parent());
    EXPECT_EQ(bot.path.get(), pathCopy->GetComponent<eng::PathHolder>());
    // The shift sits on the node of the path copy. The waypoint copies below are not moved, so the
    // lane comes from this offset alone; shifting the points as well would move a bot twice as
    // far.
    EXPECT_NEAR(eng::Distance(pathCopy->position(), origin + eng::Vec3(d, 0, 0)), 0.0f, 1e-5f);

    ASSERT_EQ(bot.listWayPoint.size(), route.size());
    for (size_t k = 0; k < route.size(); ++k) {
      const eng::Node& copy = *bot.listWayPoint[k];
      // Must be a node of its own, yet under the same parent as the player's point, so it belongs
      // to the same segment.
      EXPECT_NE(&copy, route[k].get());
      EXPECT_EQ(copy.name(), "PointBot" + std::to_string(i));
      EXPECT_EQ(copy.parent(), route[k]->parent());
      EXPECT_NEAR(eng::Distance(copy.position(), route[k]->position()), 0.0f, 1e-5f);
    }
    // It starts beside the player and its whole path is parallel, d to the side.
    const eng::Vec3 start = route.front()->position() + eng::Vec3(d, 0, 0);
    EXPECT_NEAR(eng::Distance(bot.node().position(), start), 0.0f, 1e-5f);
    const eng::PathHolder& path = *bot.path;
    const eng::PathHolder& mine = *field.player->path;
    // Each path is sampled at a fraction of its own length, so the start, the middle and the end
    // are compared even if the two lengths differ by rounding.
    for (float f : {0.0f, 0.5f, 1.0f}) {
      const eng::Vec3 theirs = path.PointAt(f * path.length(), eng::EndOfPath::Stop);
      const eng::Vec3 ours = mine.PointAt(f * mine.length(), eng::EndOfPath::Stop);
      EXPECT_NEAR(eng::Distance(theirs, ours + eng::Vec3(d, 0, 0)), 0.0f, 1e-3f) << f;
    }
  }
}

}  // namespace
