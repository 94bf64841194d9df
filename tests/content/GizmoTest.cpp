// `--gizmos` and `--level-info`: the painter draws every laid segment's
// waypoint lists as previews beside the installed paths, race after race,
// and the level report lists each segment as laid.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "content/GizmoPainter.h"
#include "content/TrackLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Sketch.h"
#include "race/GameManager.h"
#include "runners/CharMovement.h"
#include "support/GameBinary.h"
#include "support/Harness.h"
#include "track/RaftShuttle.h"
#include "track/RoadController.h"

namespace {

using eng::Vec3;
using eng::Vec4;

// Audits what the painter left in the engine's Sketch against the roads the GameManager holds,
// then searches the report printed by the game binary. BallsAt and ChainFrom query the sketch by
// position and colour, and ExpectEverySegmentDrawn combines them while tallying how many balls
// there should be. It only reads marks already drawn, so frames have to run after the scene loads
// and before it is called. Points count as equal within a thousandth of a unit, which absorbs
// float rounding from the transforms.
bool Near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-3f; }

// Gives a count and not a yes or no, so callers can ask for exactly one ball where a second would
// mean a point drawn twice.
size_t BallsAt(const eng::Sketch& sketch, const Vec3& at) {
  size_t n = 0;
  for (const auto& b : sketch.balls()) n += Near(b.centre, at) ? 1 : 0;
  return n;
}

// The lines of one colour, checked to run end to end from `start`.
size_t ChainFrom(const eng::Sketch& sketch, const Vec4& colour, const Vec3& start) {
  // Keeps the sketch's own order, so the lines of one colour must have been added in path order;
  // lines of other colours in between do no harm.
  std::vector<eng::Sketch::Line> chain;
  for (const auto& l : sketch.lines())
    if (l.colour == colour) chain.push_back(l);
  // Zero stands for no lines, a wrong start or a gap further on, so one lower bound in the caller
  // covers all three.
  if (chain.empty() || !Near(chain.front().from, start)) return 0;
  for (size_t k = 1; k < chain.size(); ++k)
    if (!Near(chain[k].from, chain[k - 1].to)) return 0;
  return chain.size();
}

void ExpectEverySegmentDrawn(test::Harness& h) {
  const eng::Sketch& sketch = h.engine().GetSystem<eng::Sketch>();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm);
  ASSERT_FALSE(gm->listRoadMap.empty());
  // The balls expected over all roads. The single-point checks would miss a stray ball, but the
  // comparison with this total at the end does not.
  size_t points = 0;
  for (const auto& road : gm->listRoadMap) {
    ASSERT_TRUE(road);
    SCOPED_TRACE(road->node().name());
    if (road->checkPoint) {
      EXPECT_GE(BallsAt(sketch, road->checkPoint->position()), 1u);
      ++points;
    }
    if (road->winPoint) {
      EXPECT_GE(BallsAt(sketch, road->winPoint->position()), 1u);
      ++points;
    }
    for (const auto& w : road->listWayPoint) EXPECT_GE(BallsAt(sketch, w->position()), 1u);
    // A road without a waypoint list counts one point if wayPointCharac is set, else none; with a
    // list of 4 it counts 4, whatever wayPointCharac holds.
    points += road->listWayPoint.empty() ? (road->wayPointCharac ? 1 : 0) : road->listWayPoint.size();
    for (const auto& lane : road->listPathMove) {
      // Path points are local to the lane's node and have to be moved to world space before they
      // are compared with balls.
      for (const Vec3& p : lane->path().points()) EXPECT_EQ(BallsAt(sketch, lane->node().ToWorldPoint(p)), 1u);
      points += lane->path().points().size();
      // The installed lane path itself, in pieces, from its start.
      const Vec3 start = lane->PointAt(0, eng::EndOfPath::Stop);
      size_t fromStart = 0;
      for (const auto& l : sketch.lines())
        fromStart += l.colour == content::GizmoPainter::kLaneCurve && Near(l.from, start) ? 1 : 0;
      EXPECT_EQ(fromStart, 1u);
    }
    if (auto* raft = road->node().GetComponentBelow<RaftShuttle>()) {
      // The banks are stored in the space of the raft's parent, so the raft's own position does
      // not enter into it.
      EXPECT_EQ(BallsAt(sketch, raft->node().parent()->ToWorldPoint(raft->from)), 1u);
      EXPECT_EQ(BallsAt(sketch, raft->node().parent()->ToWorldPoint(raft->to)), 1u);
      points += 3;  // both banks and the bots' stop
    }
  }
  EXPECT_EQ(sketch.balls().size(), points);
  // The player's installed route, end to end.
  const CharMovement* player = gm->listPlayer.front().get();
  ASSERT_TRUE(player && player->path);
  EXPECT_GT(ChainFrom(sketch, content::GizmoPainter::kPlayerRoute, player->path->PointAt(0, eng::EndOfPath::Stop)),
            10u);
}

TEST(GizmoTest, EverySegmentsWaypointListsAndTheInstalledPathsAreDrawnRaceAfterRace) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.returningPlayer = "Tester";
  test::Harness h(o);
  h.store().WriteInt("level", 8);  // a river with a raft, a bend and crossings
  h.engine().LoadScene(content::kRaceScene);
  // Added once for the whole test; the second load below gets no painter of its own, so its marks
  // can come only from this one.
  content::AddGizmoPainter(h.engine());
  h.Frames(2);
  {
    SCOPED_TRACE("menu");
    ExpectEverySegmentDrawn(h);
  }
  // A fresh copy of the scene with another level: the painter outlives it.
  h.store().WriteInt("level", 3);
  h.engine().LoadScene(content::kRaceScene);
  h.Frames(2);
  // Stays in force to the end of the test, while the "menu" trace ended with its block.
  SCOPED_TRACE("after the reload");
  ExpectEverySegmentDrawn(h);
}

using Result = test::GameRun;

Result RunBinary(const std::string& args) { return test::RunGameBinary(args); }

// %g drops trailing zeros and keeps six significant digits, so 3.0 becomes "3"; the report has to
// format its numbers alike for the lines to match.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

TEST(LevelInfoTest, PrintsEachSegmentWithItsLanesLightsAndWaypointLengths) {
  const auto& lib = content::TrackLibrary::Shared();
  const LevelDetail& level = lib.levels.front();
  const RoadController* first = lib.Road(level.listRoad.front());
  ASSERT_TRUE(first);
  ASSERT_EQ(std::string(RoadTypeName(static_cast<int>(level.listRoad.front()))), "RoadCross1Land");

  const Result r = RunBinary("--level-info 1");
  ASSERT_EQ(r.code, 0) << r.output;
  // The added newline ties the match to the end of a line, so "5 bots" cannot pass on a longer
  // line that merely begins so.
  auto has = [&](const std::string& line) {
    EXPECT_NE(r.output.find(line + "\n"), std::string::npos) << "no line \"" << line << "\" in:\n" << r.output;
  };
  has("level 1 \"" + level.IDLevel + "\": " + std::to_string(level.listRoad.size()) + " segments, " +
      std::to_string(level.numBot) + " bots");
  has("segment 1: RoadCross1Land, origin (0, 0, 5)");
  EXPECT_NE(r.output.find("segment " + std::to_string(level.listRoad.size()) + ": RoadEnd, origin ("),
            std::string::npos);
  has("  lane 1: speed " + Num(first->listSpeedLane[0]) + ", " +
      std::to_string(first->listIDCar[0].listIDCarPerLand.size()) + " cars, path " +
      Num(first->listPathMove[0]->length()) + " long");
  has("  light 1: green 3 s, yellow 1 s, red 2 s, at (-1.1, 0, 4.05)");
  // The crossing's lane runs straight along x: there and back in the xy plane.
  const auto& lane = first->listPathMove[0]->path().points();
  ASSERT_EQ(lane.size(), 2u);
  const float span = std::abs(lane[1].x - lane[0].x);
  // Out and back doubles the flat length but not the 3D one: a span of 8 gives length 16, in 3D 8.
  has("  Lane0: 2 points, length " + Num(2 * span) + ", in 3D " + Num(span));
  // One point per list: nothing to measure.
  has("  CheckPoint: 1 point, length 0, in 3D 0");

  for (const char* bad : {"0", "x", "100000"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RunBinary(std::string("--level-info ") + bad).code, 2);
  }
  EXPECT_NE(RunBinary("--level-info 100000").output.find("there are levels 1 … " + std::to_string(lib.levels.size())),
            std::string::npos);
}

}  // namespace
