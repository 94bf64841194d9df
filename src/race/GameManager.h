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
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "runners/CharMovement.h"
#include "runners/RaceDirector.h"

class BestTimes;
class RoadController;

// One row of the leaderboard: the highlight shown on the player's row, and
// the row's text label.
struct RankRow {
  eng::Ref<eng::Node> row;
  eng::Ref<eng::Node> highlight;
  eng::Ref<eng::Text> label;
};

class GameManager : public eng::ComponentT<GameManager, RaceDirector> {
 public:
  static inline eng::Ref<GameManager> instance;

  eng::Ref<eng::Node> btnStart;
  eng::Ref<eng::Node> btnControll;
  eng::Ref<eng::Node> btnNext;
  eng::Ref<eng::Node> btnReplay;
  std::vector<int> listIdPosAI{1, -1, 2, -2};
  std::vector<eng::Ref<RoadController>> listRoadMap;
  eng::Ref<CharMovement> character;
  eng::Ref<eng::Node> pathMoveTemp;
  std::vector<eng::Ref<CharMovement>> listBot;
  float distancePerCharacter = 0.3f;
  std::vector<eng::Ref<CharMovement>> listPlayer;
  eng::Ref<eng::Node> panelEnd;
  eng::Ref<eng::Node> panelHowToPlay;
  eng::Ref<eng::Node> panelName;
  eng::Ref<eng::Node> panelStartGame;
  eng::Ref<eng::Node> panelCountDown;
  eng::Ref<eng::Node> panelInGame;
  eng::Ref<eng::Node> popUpNotCoin;
  eng::Ref<eng::Node> popUpQuit;
  eng::Ref<eng::Node> popUpFinish;
  eng::Ref<eng::Node> popUpRate;
  eng::Ref<eng::Node> popUpError;
  eng::Ref<eng::Node> panelPopUp;
  eng::Ref<eng::UIRect> leaderBoard;
  eng::Ref<eng::Text> txtNamePlayer;
  eng::Ref<eng::Text> txtCoin;
  eng::Ref<eng::Text> txtLV;
  eng::Ref<eng::Text> txtCountDown;
  eng::Ref<eng::Node> txtBonusCoin;
  eng::Ref<eng::Node> btnWatchAdd;
  eng::Ref<eng::Slider> sliderSound;
  eng::Ref<eng::Slider> sliderMusic;
  // The bots' names, given by the scene (content/data/runners.json).
  std::vector<std::string> listNameBot;
  std::vector<RankRow> listRank;
  eng::Ref<eng::Node> objWin;
  eng::Ref<eng::Node> objLose;
  eng::Ref<eng::Node> posStart;
  eng::Ref<eng::Node> posEnd;
  std::vector<eng::Ref<eng::Node>> listPlayerMiniMap;
  bool checkDis = true;
  bool isClickShowTut = false;
  int time = 3;
  bool isEnd = false;
  std::vector<eng::Ref<CharMovement>> listTmp;
  // The runner that triggered the finish: ranked first on the result screen.
  eng::Ref<CharMovement> winner;

  // The race's time, its stars and the best times.
  eng::Ref<BestTimes> bestTimes;

  // The scene's main camera (the fly-in moves it; CameraFollow trails the player).
  eng::Ref<eng::Node> raceCamera;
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
  // The number of levels in the catalogue (0 without one).
  static int LevelCount();
  // The all-levels-finished popup's way out of a pick past the last level.
  void LeavePickPastLastLevel();

  // Internal steps.
  void OnSceneLoaded();
  void InitOnStartGame();
  void MoveCameraOnStartGame(std::function<void()> callBack);
  eng::Routine CountDown(std::function<void()> callBack);
  void StartGame();
  void CheckQuit();
  eng::Routine LoadYourAsyncScene();
  // A background reload has started: the buttons that start one do nothing more.
  bool reloadUnderWay() const { return reloading_; }

  // The field.
  void InitWayPointCharacter() override;
  void InitListPlayer(std::function<void()> callBack) override;
  void CreatWayPointBot() override;
  void BotRun();
  void SkinBot();

  // Standings and results.
  void SetSizeLeaderBoard();
  int PosTheFirst();
  void EndWin() override;
  void SortListPLayer() override;
  void Win() override;
  void Lose() override;
  void ShowRate() override;
  void RateApp();

  // The store page address prefix (a setting).
  std::string storePagePrefix = "https://crossingrush.game/rate?app=";

  // Cleans a typed name: at most 16 characters, no control characters; a name
  // of spaces only counts as empty.
  static std::string CleanName(const std::string& typed);

  static void RegisterOperations(eng::OperationTable<GameManager>& ops);

  // What the runners and the track ask of the director (RaceDirector).
  CharMovement* Player() const override { return character.get(); }
  const std::vector<eng::Ref<CharMovement>>& Bots() const override { return listBot; }
  const std::vector<eng::Ref<CharMovement>>& Racers() const override { return listPlayer; }
  std::vector<eng::Ref<RoadController>>& RoadMap() override { return listRoadMap; }
  void ShowEveryLevelWon() override;
  void ShowRunButton(bool shown) override;
  void ClearRunButton() override;
  float MiniMapLength() const override;
  eng::Node* RaceCamera() const override { return raceCamera.get(); }
  bool FinishArmed() const override { return checkDis; }
  void ArmFinish() override { checkDis = true; }
  void Finish(CharMovement& finisher) override;
  void ShowPanelEnd() override;
  void ShowRanks() override;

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
  bool reloading_ = false;
  static void Show(const eng::Ref<eng::Node>& o, bool shown);
  static bool Shown(const eng::Ref<eng::Node>& o);
};
