// Every shipped level laid out with its field: the segments in order, a
// route that runs on from one segment into the next, the racers, and the
// traffic each segment lets in.
#include <gtest/gtest.h>

#include "content/TrackLibrary.h"
#include "content/TrackScene.h"
#include "support/Harness.h"
#include "track/CarController.h"
#include "track/TrackFixture.h"

namespace {

TEST(ShippedLevelsTest, EveryLevelLaysItsTrackAndItsField) {
  const content::TrackLibrary& lib = content::TrackLibrary::Shared();
  const content::TrackSource source = content::SourceOf(lib);
  for (size_t id = 0; id < lib.levels.size(); ++id) {
    const LevelDetail& level = lib.levels[id];
    SCOPED_TRACE(level.IDLevel);
    test::Harness h;
    auto field = tracktest::MakeField(h.engine(), source.levels, source.templates, static_cast<int>(id));
    h.Frames(1);
    const GameManager& gm = *field.director;

    ASSERT_EQ(gm.listRoadMap.size(), level.listRoad.size());
    for (size_t i = 0; i < level.listRoad.size(); ++i) {
      const RoadController& road = *gm.listRoadMap[i];
      EXPECT_EQ(road.roadType, level.listRoad[i]);
      // Each segment made every car of its lanes, hidden until its turn.
      ASSERT_EQ(road.cars().size(), road.listIDCar.size());
      for (size_t lane = 0; lane < road.cars().size(); ++lane)
        EXPECT_EQ(road.cars()[lane].listCarPerLand.size(), road.listIDCar[lane].listIDCarPerLand.size());
    }
    EXPECT_EQ(gm.listPlayer.size(), static_cast<size_t>(level.numBot) + 1);

    // The route: from the first checkpoint to the finish, with no gap where
    // one segment hands over to the next.
    const auto& route = field.player->listWayPoint;
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.front().get(), gm.listRoadMap.front()->checkPoint.get());
    EXPECT_EQ(route.back().get(), gm.listRoadMap.back()->winPoint.get());
    for (size_t i = 1; i < gm.listRoadMap.size(); ++i) {
      const RoadController& before = *gm.listRoadMap[i - 1];
      const RoadController& after = *gm.listRoadMap[i];
      const eng::Node* exit = !before.listWayPoint.empty() ? before.listWayPoint.back().get()
                                                           : before.wayPointCharac.get();
      ASSERT_NE(exit, nullptr);
      const float gap = eng::Distance(exit->position(), after.checkPoint->position());
      EXPECT_LT(gap, 1.0f) << "between segments " << i - 1 << " and " << i;
      EXPECT_GT(after.checkPoint->position().z, exit->position().z);
    }
  }
}

}  // namespace
