#include "race/GameManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdService.h"
#include "menus/SkinController.h"
#include "menus/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/path/PathHolder.h"
#include "platform/tween/Tween.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "runners/CameraFollow.h"
#include "runners/CharController.h"
#include "track/LevelController.h"
#include "track/RoadController.h"

namespace {
constexpr int kRaceScene = 0;
GameData* Profile() { return GameData::Instance.get(); }
TimePlay* Counter() { return TimePlay::instance.get(); }
}  // namespace

void GameManager::RegisterOperations(eng::OperationTable<GameManager>& ops) {
  ops.Add("BotRun", &GameManager::BotRun);
  ops.Add("LoadNext", &GameManager::LoadNext);
  ops.Add("StartGame", &GameManager::StartGame);
}

void GameManager::OnCreate() {
  if (instance && instance.get() != this) {
    eng::Destroy(node());
    return;
  }
  live_ = this;
}

// ---------------------------------------------------------------------------
// The start step and the per-frame step.

void GameManager::OnBeforeFirstFrame() {
  GameData* data = Profile();
  TimePlay* counter = Counter();
  // Only a level of the catalogue raises the progress: a pick stored past the
  // last level would raise it again after every reset, for good.
  if (data && data->GetLevelChoose() > data->GetLevel() &&
      (!LevelController::instance || data->GetLevelChoose() < LevelCount()))
    data->SetLevel(data->GetLevelChoose());
  SetSizeLeaderBoard();
  eng::Engine::Get().app.SetFrameRateGoal(60);
  if (AdService::Instance) AdService::Instance->ActivateAds();
  if (txtLV && data) {
    const int shown = counter && counter->isClickLevel ? data->GetLevelChoose() : data->GetLevel();
    // A stored index below 0 is raced as the first level, and named so.
    txtLV->text = "Level" + std::to_string(profile::SaturatingAdd(std::max(shown, 0), 1));
  }
  for (size_t k = 0; k < listPlayer.size() && k < listPlayerMiniMap.size(); ++k)
    if (listPlayer[k] && listPlayer[k]->node().isLive()) Show(listPlayerMiniMap[k], true);
  OnSceneLoaded();
}

void GameManager::OnSceneLoaded() {
  if (Counter() && Counter()->time != 0) {
    LoadNext();
  } else if (loadNextAtStart_) {
    LoadNext();
  }
}

void GameManager::OnFrame() {
  MarkLeader();
  CheckQuit();
}

void GameManager::CheckQuit() {
  if (!eng::WentDown(eng::Key::Escape)) return;
  // A phone's back key closes what is open first (a popup, settings, the
  // level screen, the shop); only the bare menu asks to quit.
  for (const BackStep& step : backSteps)
    if (step.shown && step.shown->isLive()) {
      if (step.close) step.close();
      return;
    }
  if (!eng::Engine::Get().app.canQuit()) return;  // a web page cannot close itself
  if (Shown(panelStartGame) && panelStartGame->isLive() && !Shown(panelInGame)) {
    Show(panelPopUp, true);
    Show(popUpQuit, true);
  }
}

// ---------------------------------------------------------------------------
// The way into the race.

void GameManager::LoadNext() {
  // A press in the very first frame of a fresh scene comes before the track
  // is built; the race is entered once the scene has started.
  if (!started()) {
    loadNextAtStart_ = true;
    return;
  }
  loadNextAtStart_ = false;
  eng::Log("load done");
  Show(panelStartGame, false);
  Show(panelInGame, true);
  ShowTut();
}

void GameManager::ShowTut() {
  GameData* data = Profile();
  if (data && data->GetShowTut() != 0) {
    InitOnStartGame();
    return;
  }
  if (data) data->SetShowTut(1);
  Show(panelHowToPlay, true);
}

void GameManager::CheckShowTut(bool isShow) { isClickShowTut = isShow; }

void GameManager::ShowPanelName() {
  GameData* data = Profile();
  if (data && data->GetName().empty()) {
    if (!isClickShowTut) Show(panelName, true);
    isClickShowTut = false;
    return;
  }
  if (Shown(panelInGame) && eng::GameTimeScale() != 0) InitOnStartGame();
}

std::string GameManager::CleanName(const std::string& typed) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < typed.size() && chars < kMaxNameLength;) {
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > typed.size()) break;
    if (!(len == 1 && (c < 0x20 || c == 0x7F))) {
      out.append(typed, i, len);
      ++chars;
    }
    i += len;
  }
  if (out.find_first_not_of(' ') == std::string::npos) return {};
  return out;
}

void GameManager::SetNamePlayer() {
  const std::string name = CleanName(txtNamePlayer ? txtNamePlayer->text : std::string());
  if (name.empty()) return;
  if (GameData* data = Profile()) data->SetName(name);
  Show(panelName, false);
  InitOnStartGame();
  if (character) character->name = Profile() ? Profile()->GetName() : name;
}

void GameManager::InitOnStartGame() {
  MoveCameraOnStartGame([this] {
    time = 3;
    Show(panelCountDown, true);
    RunCountDown(
        Counting::Opening, [this] { StartGame(); }, true);
  });
}

void GameManager::MoveCameraOnStartGame(std::function<void()> callBack) {
  eng::Node* camera = raceCamera.get();
  if (!camera || listRoadMap.empty() || !listRoadMap.back() || !character) {
    // No track to fly over (every level finished): the race does not start.
    return;
  }
  const eng::Vec3 last = listRoadMap.back()->node().position();
  camera->SetPosition({last.x, 10.5f, last.z});
  const eng::Vec3 target = character->node().position() + CameraFollow::kOffset;
  eng::Ref<eng::Node> cameraRef(camera);
  eng::MoveTo(*camera, target, 3.0f, [cameraRef, callBack] {
    if (cameraRef)
      if (auto* follow = cameraRef->GetComponent<CameraFollow>()) follow->SetEnabled(true);
    if (callBack) callBack();
  });
}

eng::Routine GameManager::CountDown(std::function<void()> callBack) {
  // "3" at the start; a countdown that a pause held goes on from its digit.
  if (txtCountDown) txtCountDown->text = std::to_string(time);
  while (time > 0) {
    secondFrom_ = eng::Engine::Get().clock.unscaledTime();
    co_await eng::WaitRealSeconds(secondLeft_);
    secondLeft_ = 1.0;
    --time;
    if (txtCountDown) txtCountDown->text = std::to_string(time);
  }
  if (callBack) callBack();
}

void GameManager::RunCountDown(Counting kind, std::function<void()> callBack, bool fresh) {
  if (fresh) secondLeft_ = 1.0;
  counting_ = kind;
  countDone_ = callBack;
  countDown_ = StartRoutine(CountDown([this, callBack] {
    counting_ = Counting::None;
    countDown_ = {};
    if (callBack) callBack();
  }));
}

void GameManager::HoldCountDown() {
  if (counting_ == Counting::None) return;
  StopRoutine(countDown_);
  countDown_ = {};
  if (counting_ == Counting::Opening) {
    // The digit stays under the pause panel, and so does the rest of its second.
    openingHeld_ = true;
    secondLeft_ = std::max(0.0, secondLeft_ - (eng::Engine::Get().clock.unscaledTime() - secondFrom_));
  } else {
    // The pause wins: the resume countdown ends without unfreezing the game.
    Show(panelCountDown, false);
  }
  counting_ = Counting::None;
}

void GameManager::StartGame() {
  Show(panelCountDown, false);
  Show(btnControll, true);
  if (character)
    if (auto* controller = character->node().GetComponent<CharController>()) controller->start = false;
  for (const auto& bot : listBot)
    if (bot) bot->isActiveAI = false;
  CallLater("BotRun", 1.0);
}

// ---------------------------------------------------------------------------
// Pause, settings, leaving the race.

void GameManager::PauseGame(bool isPause) {
  if (isPause) {
    HoldCountDown();
    eng::SetGameTimeScale(0);
  } else if (openingHeld_) {
    // The opening countdown is the way back into the race: it goes on where
    // the pause held it, so the race still starts after three seconds of it.
    openingHeld_ = false;
    eng::SetGameTimeScale(1);
    RunCountDown(Counting::Opening, countDone_, false);
  } else if (counting_ != Counting::None) {
    // A countdown is already bringing the game back.
  } else if (isEnd) {
    eng::SetGameTimeScale(1);
  } else {
    Show(panelInGame, true);
    time = 3;
    Show(panelCountDown, true);
    RunCountDown(
        Counting::Resume,
        [this] {
          Show(panelCountDown, false);
          eng::SetGameTimeScale(1);
        },
        true);
  }
}

void GameManager::CheckIsEnd(bool value) { isEnd = value; }

void GameManager::ExitSetting() {
  if (isEnd) isEnd = false;
}

void GameManager::Replay() {
  // A second press before the new scene is in place would count a second race.
  if (reloading_) return;
  if (Counter()) Counter()->time += 1;
  StartRoutine(LoadYourAsyncScene());
}

void GameManager::NextRace() { Replay(); }

eng::Routine GameManager::LoadYourAsyncScene() {
  reloading_ = true;
  auto load = eng::Engine::Get().LoadSceneInBackground(kRaceScene);
  while (!load->done) {
    eng::Log("load k ok");
    co_await eng::NextFrame();
  }
}

void GameManager::GoHome() {
  if (Counter()) Counter()->time = 0;
  eng::SetGameTimeScale(1);
  eng::Engine::Get().LoadScene(kRaceScene);
}

void GameManager::LeavePickPastLastLevel() {
  // A pick past the last level would bring this popup back after every reset
  // or step back; the way on is normal play.
  GameData* data = Profile();
  if (Counter() && Counter()->isClickLevel && data && LevelController::instance &&
      data->GetLevelChoose() >= LevelCount())
    Counter()->isClickLevel = false;
}

void GameManager::ResetDataLevel() {
  LeavePickPastLastLevel();
  eng::SetGameTimeScale(1);
  if (GameData* data = Profile()) data->Restore();
  eng::Engine::Get().LoadScene(kRaceScene);
}

void GameManager::NoReStore() {
  if (reloading_) return;
  // The step back never leaves the first level.
  if (GameData* data = Profile()) data->SetLevel(std::max(0, profile::SaturatingAdd(data->GetLevel(), -1)));
  LeavePickPastLastLevel();
  StartRoutine(LoadYourAsyncScene());
}

void GameManager::Quit() { eng::Engine::Get().app.Quit(); }

void GameManager::ChangeVolumeSound(eng::Slider& slide) {
  if (GameData* data = Profile()) data->SetSound(slide.value());
  if (SoundController::instance) SoundController::instance->ChangeVolumeSound();
}

void GameManager::ChangeVolumeMusic(eng::Slider& slide) {
  if (GameData* data = Profile()) data->SetMusic(slide.value());
  if (SoundController::instance) SoundController::instance->ChangeVolumeMusic();
}

void GameManager::WatchVideoAds() {
  if (!AdService::Instance) return;
  eng::Ref<GameManager> self(this);
  AdService::Instance->ShowVideoAds([self] {
    GameData* data = Profile();
    if (!data) return;
    data->SetCoin(profile::SaturatingAdd(data->GetCoin(), 300));
    if (self && self->txtCoin) self->txtCoin->text = std::to_string(data->GetCoin());
  });
}

// ---------------------------------------------------------------------------
// The field.

void GameManager::InitWayPointCharacter() {
  if (!character || listRoadMap.empty() || !listRoadMap.front()) return;
  if (auto& cp = listRoadMap.front()->checkPoint) character->node().SetPosition(cp->position());
  character->listWayPoint.clear();
  for (const auto& road : listRoadMap) {
    if (!road) continue;
    if (road->checkPoint) character->listWayPoint.push_back(road->checkPoint);
    if (!road->listWayPoint.empty()) {
      for (const auto& w : road->listWayPoint) character->listWayPoint.push_back(w);
    } else if (road->wayPointCharac) {
      character->listWayPoint.push_back(road->wayPointCharac);
    }
    if (road->winPoint) character->listWayPoint.push_back(road->winPoint);
  }
  character->CreatPathFollow();
}

void GameManager::InitListPlayer(int numBot, std::function<void()> callBack) {
  if (character) listPlayer.push_back(character);
  int n = numBot;
  for (const auto& bot : listBot)
    if (bot) bot->node().SetOn(false);
  n = std::clamp(n, 0, std::min(static_cast<int>(listBot.size()), static_cast<int>(listIdPosAI.size())));
  for (int k = 0; k < n; ++k) {
    if (!listBot[static_cast<size_t>(k)]) continue;
    listPlayer.push_back(listBot[static_cast<size_t>(k)]);
    listBot[static_cast<size_t>(k)]->node().SetOn(true);
  }
  if (callBack) callBack();
}

void GameManager::CreatWayPointBot() {
  if (!pathMoveTemp || !character) return;
  for (size_t i = 1; i < listPlayer.size(); ++i) {
    CharMovement* racer = listPlayer[i].get();
    if (!racer) continue;
    auto& pathCopy = eng::Duplicate(*pathMoveTemp, pathMoveTemp->parent());
    pathCopy.SetName("PathBot" + std::to_string(i));
    std::vector<eng::Ref<eng::Node>> points;
    for (const auto& w : character->listWayPoint) {
      if (!w) continue;
      auto& copy = eng::Duplicate(*w, w->parent());
      copy.SetName("PointBot" + std::to_string(i));
      points.emplace_back(&copy);
    }
    racer->listWayPoint = points;
    racer->path = pathCopy.GetComponent<eng::PathHolder>();
    racer->CreatPathFollow();
    // Every racing bot gets a name of its own; a name listed twice is only
    // drawn twice as often.
    std::vector<size_t> unused;
    for (size_t n = 0; n < listNameBot.size(); ++n)
      if (std::none_of(listPlayer.begin() + 1, listPlayer.begin() + static_cast<std::ptrdiff_t>(i),
                       [&](const auto& other) { return other && other->name == listNameBot[n]; }))
        unused.push_back(n);
    if (!unused.empty())
      racer->name = listNameBot[unused[static_cast<size_t>(eng::RandomBetween(0, static_cast<int>(unused.size())))]];
    const float d = distancePerCharacter * static_cast<float>(listIdPosAI[i - 1]);
    racer->disWin = d;
    const eng::Vec3 t = pathMoveTemp->position();
    pathCopy.SetPosition({t.x + d, t.y, t.z});
    if (!points.empty() && points.front()) {
      const eng::Vec3 p = points.front()->position();
      racer->node().SetPosition({p.x + d, p.y, p.z});
    }
  }
}

void GameManager::BotRun() {
  for (const auto& bot : listBot) {
    if (!bot) continue;
    bot->Move();
    bot->isActiveAI = true;
  }
}

void GameManager::SkinBot() {
  for (auto& bot : listBot)
    if (bot)
      if (auto* skin = bot->node().GetComponent<SkinController>()) skin->RandomSkinBot();
}

void GameManager::RateApp() {
  auto& app = eng::Engine::Get().app;
  app.OpenAddress(storePagePrefix + app.identifier());
  Show(popUpRate, false);
  Show(panelPopUp, false);
}

// The track is built: the catalogue hands it over once it has laid the segments.
void GameManager::LayField(std::vector<eng::Ref<RoadController>> track, int numBot) {
  checkDis = true;
  listRoadMap = std::move(track);
  InitWayPointCharacter();
  InitListPlayer(numBot, [] {
    if (GameManager* director = instance.get()) director->CreatWayPointBot();
  });
}
