/*
 * Builds track pieces in code and drives whole races for the track tests. Car templates go into a
 * RoadSpec, RoadTemplate turns that into a segment template, and PlaceRoad makes live copies of it
 * or a level catalogue receives it through MakeField. Director gives a bare director with runners,
 * while MakeField sets up the fuller field on an engine the caller owns. PilotRace instead creates
 * its own harness with the race scene loaded and reports to a callback frame by frame.
 */
#include "track/TrackFixture.h"

#include "content/Pilot.h"
#include "content/RaceScene.h"
#include "content/RunnerModel.h"
#include "content/TrackScene.h"
#include "platform/path/PathHolder.h"
#include "platform/store/KeyValueStore.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "runners/WaypointPathBuilder.h"
#include "support/Harness.h"
#include "track/CarController.h"
#include "track/LaneFollower.h"

namespace tracktest {

std::shared_ptr<eng::Node> CarTemplate(const std::string& name, eng::Vec3 scale) {
  auto car = eng::MakeTemplate(name);
  car->AddComponent<CarController>();
  car->AddComponent<LaneFollower>();
  car->SetScaleInParent(scale);
  return car;
}

namespace {
eng::Node& Point(eng::Node& parent, const std::string& name, const eng::Vec3& at) {
  auto& p = eng::AddTemplateChild(parent, name);
  p.SetPositionInParent(at);
  return p;
}
}  // namespace

std::shared_ptr<eng::Node> RoadTemplate(const RoadSpec& layout, const std::string& name) {
  auto root = eng::MakeTemplate(name);
  auto& road = root->AddComponent<RoadController>();
  road.disRoadBefore = layout.disRoadBefore;
  road.timePerTurnCar = layout.timePerTurnCar;
  // An optional point the layout leaves out gets no child node, and the road's field keeps its
  // default.
  if (layout.checkPoint) road.checkPoint = &Point(*root, "CheckPoint", *layout.checkPoint);
  for (size_t i = 0; i < layout.listWayPoint.size(); ++i)
    road.listWayPoint.emplace_back(&Point(*root, "WayPoint" + std::to_string(i), layout.listWayPoint[i]));
  if (layout.wayPointCharac) road.wayPointCharac = &Point(*root, "WayPoint", *layout.wayPointCharac);
  if (layout.winPoint) road.winPoint = &Point(*root, "WinPoint", *layout.winPoint);
  road.carContain = &Point(*root, "Cars", eng::Vec3(0.0f));
  for (const auto& car : layout.cars) road.listCarTemp.emplace_back(car.get());
  // The three lane lists run in parallel: index i in listPathMove, listSpeedLane and listIDCar is
  // the same lane, so each pass must add to all three. The lane's node sits at the segment's
  // origin, which lets the path's points be given in the segment's space.
  for (size_t i = 0; i < layout.lanes.size(); ++i) {
    auto& creator = Point(*root, "Lane" + std::to_string(i), eng::Vec3(0.0f)).AddComponent<eng::PathHolder>();
    creator.SetLocalPath(eng::CurvePath(layout.lanes[i].path, false, 90.0f));
    road.listPathMove.emplace_back(&creator);
    road.listSpeedLane.push_back(layout.lanes[i].speed);
    road.listIDCar.push_back({layout.lanes[i].cars});
  }
  return root;
}

// The template must carry a RoadController on its root, as RoadTemplate's do, because the result
// is dereferenced unchecked.
RoadController& PlaceRoad(const eng::Node& roadTemplate, eng::Vec3 at) {
  auto& copy = eng::Duplicate(roadTemplate, nullptr);
  copy.SetPosition(at);
  return *copy.GetComponent<RoadController>();
}

GameManager& Director(const std::vector<eng::Vec3>& racers) {
  auto& gm = eng::NewObject("GameManager").AddComponent<GameManager>();
  // Runners join listPlayer in the order of `racers`, so racers[2] becomes Racer2 at
  // listPlayer[2].
  for (size_t i = 0; i < racers.size(); ++i) {
    auto& o = eng::NewObject("Racer" + std::to_string(i));
    o.SetPosition(racers[i]);
    auto& runner = o.AddComponent<CharMovement>();
    runner.charState = CharState::STOP;
    gm.listPlayer.emplace_back(&runner);
  }
  return gm;
}

Field MakeField(eng::Engine& engine, std::vector<LevelDetail> levels, std::vector<eng::Ref<RoadController>> templates,
                int level, int levelChoose, bool isClickLevel) {
  content::SetExecutionOrder();
  // The race counter is older than the scene copy: it started with the
  // first copy and only then did a level pick set its flag.
  eng::NewObject("TimePlay").AddComponent<TimePlay>();
  // TimePlay gets this frame alone, before the profile, director and runners exist. The flag is
  // written afterwards, so nothing TimePlay does in its first frame can overwrite it.
  engine.RunFrame(1.0 / 60.0);
  TimePlay::instance->isClickLevel = isClickLevel;

  // The profile values are stored before GameData is created, so it finds them whenever it reads
  // the store.
  engine.store().WriteInt("_FirstTime", 0);
  engine.store().WriteInt("level", level);
  engine.store().WriteInt("levelChoose", levelChoose);
  eng::NewObject("GameData").AddComponent<GameData>();

  Field field;
  field.director = &eng::NewObject("GameManager").AddComponent<GameManager>();
  GameManager& gm = *field.director;

  field.roads = &eng::NewObject("Roads");
  field.catalogue = &eng::NewObject("LevelController").AddComponent<LevelController>();
  field.catalogue->Level = std::move(levels);
  field.catalogue->listRoadTmp = std::move(templates);
  field.catalogue->roadTransform = field.roads;
  // Comes after the catalogue's levels, templates and parent node are filled in, so the handover
  // sees them complete.
  content::HandTrackToDirector(*field.catalogue);

  auto& paths = eng::NewObject("Paths");
  auto& playerPath = eng::NewObject("PathPlayer", &paths);
  auto& playerCreator = playerPath.AddComponent<eng::PathHolder>();
  playerPath.AddComponent<WaypointPathBuilder>().closedLoop = false;
  field.pathTemplate = &eng::NewObject("PathTemplate", &paths);
  field.pathTemplate->AddComponent<eng::PathHolder>();
  field.pathTemplate->AddComponent<WaypointPathBuilder>().closedLoop = false;
  gm.pathMoveTemp = field.pathTemplate;
  gm.listNameBot = content::RunnerTables::Shared().listNameBot;

  auto& smoke = eng::NewObject("Smoke");
  smoke.SetOn(false);
  auto& runners = eng::NewObject("Runners");
  const content::RunnerLook look{{0.2f, 0.5f, 0.9f, 1}, {0.1f, 0.1f, 0.3f, 1}, {0.9f, 0.8f, 0.7f, 1}};
  field.player = &content::MakeRunner("Player", runners, gm, false, look, smoke);
  field.player->path = &playerCreator;
  gm.character = field.player;
  // Bots are numbered from 1 but listed from 0: Bot1 is both field.bots[0] and gm.listBot[0]. No
  // frame runs after the objects are made, so the caller can still adjust them before their first
  // one.
  for (int k = 1; k <= 4; ++k) {
    CharMovement& bot = content::MakeRunner("Bot" + std::to_string(k), runners, gm, true, look, smoke);
    field.bots.push_back(&bot);
    gm.listBot.emplace_back(&bot);
  }
  return field;
}

void PilotRace(content::TrackProvider track, int level, uint64_t seed, const std::string& player, int maxFrames,
               const std::function<void(eng::Engine&, GameManager&, int)>& afterFrame) {
  test::Harness::Options o;
  o.loadRaceScene = true;
  o.seed = seed;
  o.returningPlayer = player;
  o.track = std::move(track);
  test::Harness h(o);
  h.store().WriteInt("level", level);
  content::Pilot pilot;
  eng::Engine& engine = h.engine();
  // The finish is checked before a frame begins, so the frame in which the race finishes still
  // reaches afterFrame. With maxFrames 4500 the last possible index is 4499.
  for (int frame = 0; frame < maxFrames && pilot.racesFinished() == 0; ++frame) {
    pilot.Tick(engine);
    h.Frames(1);
    // `frame` counts passes of the loop, including those without a director, so the first index
    // afterFrame sees may be above 0. The engine and director belong to this call's harness and
    // must not be kept after it returns.
    if (GameManager* gm = GameManager::instance.get()) afterFrame(engine, *gm, frame);
  }
}

}  // namespace tracktest
