// The director of the race scene: decides whether a freshly loaded copy shows
// the menu or goes straight into the race, runs the way in (tutorial, name,
// camera fly-in, countdown), starts the race, pauses and resumes, and ends
// every race by reloading the scene. It also sets up the field of racers
// (their routes and paths) and the standings with the rewards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Slider.h"
#include "race/RaceBoard.h"
#include "runners/CharMovement.h"

class RoadController;

class GameManager : public eng::ComponentT<GameManager, RaceBoard> {
 public:
  // The live director: RaceDirector's one handle, read as the whole director.
  struct Live {
    GameManager* get() const;
    GameManager* operator->() const { return get(); }
    GameManager& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
  };
  static constexpr Live instance{};

  eng::Ref<eng::Node> btnStart;
  std::vector<int> listIdPosAI{1, -1, 2, -2};
  eng::Ref<eng::Node> pathMoveTemp;
  float distancePerCharacter = 0.3f;
  eng::Ref<eng::Node> panelHowToPlay;
  eng::Ref<eng::Node> panelName;
  eng::Ref<eng::Node> panelStartGame;
  eng::Ref<eng::Node> panelCountDown;
  eng::Ref<eng::Node> panelInGame;
  eng::Ref<eng::Node> popUpQuit;
  // What the back key closes before it may ask to quit, topmost first: while
  // `shown` is live, the key runs `close` (the screen's own way out).
  struct BackStep {
    eng::Ref<eng::Node> shown;
    std::function<void()> close;
  };
  std::vector<BackStep> backSteps;
  eng::Ref<eng::Text> txtNamePlayer;
  eng::Ref<eng::Text> txtLV;
  eng::Ref<eng::Text> txtCountDown;
  eng::Ref<eng::Node> btnWatchAdd;
  eng::Ref<eng::Slider> sliderSound;
  eng::Ref<eng::Slider> sliderMusic;
  // The bots' names, given by the scene (content/data/runners.json).
  std::vector<std::string> listNameBot;
  std::vector<eng::Ref<eng::Node>> listPlayerMiniMap;
  bool isClickShowTut = false;
  int time = 3;
  bool isEnd = false;

  // The name entry's text field; SetNamePlayer reads it through txtNamePlayer.
  static constexpr size_t kMaxNameLength = 16;

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  // Flow commands, wired to the scene's controls.
  void LoadNext();
  void ShowTut();
  void CheckShowTut(bool isShow);
  void ShowPanelName();
  void SetNamePlayer();
  void PauseGame(bool isPause);
  // The resume countdown is on: the game is still frozen but about to run.
  bool CountingToResume() const { return counting_ == Counting::Resume; }
  void CheckIsEnd(bool value);
  void ExitSetting();
  void Replay();
  void NextRace();
  void GoHome();
  void ResetDataLevel();
  void NoReStore();
  void Quit();
  void ChangeVolumeSound(eng::Slider& slide);
  void ChangeVolumeMusic(eng::Slider& slide);
  void WatchVideoAds();
  // The all-levels-finished popup's way out of a pick past the last level.
  void LeavePickPastLastLevel();

  // Internal steps.
  void OnSceneLoaded();
  void InitOnStartGame();
  void MoveCameraOnStartGame(std::function<void()> callBack);
  eng::Routine CountDown(std::function<void()> callBack);
  void StartGame();
  void CheckQuit();
  eng::Routine LoadYourAsyncScene() override;

  // The field.
  void InitWayPointCharacter();
  void InitListPlayer(int numBot, std::function<void()> callBack);
  void CreatWayPointBot();
  void BotRun();
  void SkinBot() override;

  // The rate prompt's way to the store page.
  void RateApp();

  // The store page address prefix (a setting).
  std::string storePagePrefix = "https://crossingrush.game/rate?app=";

  // Cleans a typed name: at most 16 characters, no control characters; a name
  // of spaces only counts as empty.
  static std::string CleanName(const std::string& typed);

  static void RegisterOperations(eng::OperationTable<GameManager>& ops);

  // Where the catalogue hands the track it has built: the finish is armed and
  // the player and `numBot` bots are set up on these segments, in track order.
  void LayField(std::vector<eng::Ref<RoadController>> track, int numBot);

 private:
  bool loadNextAtStart_ = false;

  // One countdown runs at a time: the race's opening one, or the one that
  // resumes the game after a pause. A pause holds the opening countdown and
  // ends a resume countdown.
  enum class Counting { None, Opening, Resume };
  void RunCountDown(Counting kind, std::function<void()> callBack, bool fresh);
  void HoldCountDown();
  Counting counting_ = Counting::None;
  eng::RoutineId countDown_;
  std::function<void()> countDone_;  // what the running or held countdown leads to
  bool openingHeld_ = false;
  double secondLeft_ = 1.0;  // of the digit on screen, when the countdown goes on
  double secondFrom_ = 0.0;  // real time at which the wait for the next digit began
};

inline GameManager* GameManager::Live::get() const { return static_cast<GameManager*>(live_.get()); }
