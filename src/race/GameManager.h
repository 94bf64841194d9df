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
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "runners/CharMovement.h"

class RoadController;

class GameManager : public eng::ComponentT<GameManager> {
 public:
  static inline eng::Ref<GameManager> instance;

  eng::Ref<eng::GameObject> btnStart;
  eng::Ref<eng::GameObject> btnControll;
  eng::Ref<eng::GameObject> btnNext;
  eng::Ref<eng::GameObject> btnReplay;
  std::vector<int> listIdPosAI{1, -1, 2, -2};
  std::vector<eng::Ref<RoadController>> listRoadMap;
  eng::Ref<CharMovement> character;
  eng::Ref<eng::GameObject> pathMoveTemp;
  std::vector<eng::Ref<CharMovement>> listBot;
  float distancePerCharacter = 0.3f;
  std::vector<eng::Ref<CharMovement>> listPlayer;
  eng::Ref<eng::GameObject> panelEnd;
  eng::Ref<eng::GameObject> panelHowToPlay;
  eng::Ref<eng::GameObject> panelName;
  eng::Ref<eng::GameObject> panelStartGame;
  eng::Ref<eng::GameObject> panelCountDown;
  eng::Ref<eng::GameObject> panelInGame;
  eng::Ref<eng::GameObject> popUpNotCoin;
  eng::Ref<eng::GameObject> popUpQuit;
  eng::Ref<eng::GameObject> popUpFinish;
  eng::Ref<eng::GameObject> popUpRate;
  eng::Ref<eng::GameObject> popUpError;
  eng::Ref<eng::GameObject> panelPopUp;
  eng::Ref<eng::UIRect> leaderBoard;
  eng::Ref<eng::Text> txtNamePlayer;
  eng::Ref<eng::Text> txtCoin;
  eng::Ref<eng::Text> txtLV;
  eng::Ref<eng::Text> txtCountDown;
  eng::Ref<eng::GameObject> txtBonusCoin;
  eng::Ref<eng::GameObject> btnWatchAdd;
  eng::Ref<eng::Slider> sliderSound;
  eng::Ref<eng::Slider> sliderMusic;
  std::vector<std::string> listNameBot{
      "Agatha", "Blanche", "Edana",   "Jezebel", "Kelsey", "Martha",  "Miranda", "Olwen",   "Rowan",
      "Adonis", "Egbert",  "Garrick", "Kelsey",  "Roderick", "Dominic", "Patrick", "Hubert", "Lloyd",
      "Dalziel", "Silas",  "Aneurin", "Oscar",   "Osmund", "Baron",   "Godfrey", "Merlin",  "Vincent"};
  std::vector<eng::Ref<eng::GameObject>> listRank;
  eng::Ref<eng::GameObject> objWin;
  eng::Ref<eng::GameObject> objLose;
  eng::Ref<eng::GameObject> posStart;
  eng::Ref<eng::GameObject> posEnd;
  std::vector<eng::Ref<eng::GameObject>> listPlayerMiniMap;
  bool checkDis = true;
  bool isClickShowTut = false;
  int time = 3;
  bool isEnd = false;
  std::vector<eng::Ref<CharMovement>> listTmp;
  // The runner that triggered the finish: ranked first on the result screen.
  eng::Ref<CharMovement> winner;

  // The scene's main camera (the fly-in moves it; CameraFollow trails the player).
  eng::Ref<eng::GameObject> mainCamera;
  // The name entry's text field; SetNamePlayer reads it through txtNamePlayer.
  static constexpr size_t kMaxNameLength = 16;

  void Awake() override;
  void Start() override;
  void Update() override;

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

  // Internal steps.
  void OnSceneLoaded();
  void InitOnStartGame();
  void MoveCameraOnStartGame(std::function<void()> callBack);
  eng::Routine CountDown(std::function<void()> callBack);
  void StartGame();
  void CheckQuit();
  eng::Routine LoadYourAsyncScene();

  // The field.
  void InitWayPointCharacter();
  void InitListPlayer(std::function<void()> callBack);
  void CreatWayPointBot();
  void BotRun();
  void SkinBot();

  // Standings and results.
  void SetSizeLeaderBoard();
  int PosTheFirst();
  void EndWin();
  void SortListPLayer();
  void Win();
  void Lose();
  void ShowRate();
  void RateApp();

  // The store page address prefix (a setting).
  std::string storePagePrefix = "market://details?id=";

  // Cleans a typed name: at most 16 characters, no control characters; a name
  // of spaces only counts as empty.
  static std::string CleanName(const std::string& typed);

  static void RegisterOperations(eng::OperationTable<GameManager>& ops);

 private:
  bool loadNextAtStart_ = false;
  static void Show(const eng::Ref<eng::GameObject>& o, bool shown);
  static bool Shown(const eng::Ref<eng::GameObject>& o);
};
