// The race's shared board: who races and on which track, the run button, the
// finish, and the standings with the result screen. It answers what the
// runners, the roads and the screens ask of the director; the director
// (GameManager) builds on it with the race's flow and the field set-up.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "race/RaceDirector.h"

class BestTimes;

// One row of the leaderboard: the highlight shown on the player's row, and
// the row's text label.
struct RankRow {
  eng::Ref<eng::Node> row;
  eng::Ref<eng::Node> highlight;
  eng::Ref<eng::Text> label;
};

class RaceBoard : public RaceDirector {
 public:
  eng::Ref<eng::Node> btnControll;
  eng::Ref<eng::Node> btnNext;
  eng::Ref<eng::Node> btnReplay;
  std::vector<eng::Ref<RoadController>> listRoadMap;
  eng::Ref<CharMovement> character;
  std::vector<eng::Ref<CharMovement>> listBot;
  std::vector<eng::Ref<CharMovement>> listPlayer;
  eng::Ref<eng::Node> panelEnd;
  eng::Ref<eng::Node> popUpNotCoin;
  eng::Ref<eng::Node> popUpFinish;
  eng::Ref<eng::Node> popUpRate;
  eng::Ref<eng::Node> popUpError;
  eng::Ref<eng::Node> panelPopUp;
  eng::Ref<eng::UIRect> leaderBoard;
  eng::Ref<eng::Text> txtCoin;
  eng::Ref<eng::Node> txtBonusCoin;
  std::vector<RankRow> listRank;
  eng::Ref<eng::Node> objWin;
  eng::Ref<eng::Node> objLose;
  eng::Ref<eng::Node> posStart;
  eng::Ref<eng::Node> posEnd;
  bool checkDis = true;
  std::vector<eng::Ref<CharMovement>> listTmp;
  // The runner that triggered the finish: ranked first on the result screen.
  eng::Ref<CharMovement> winner;
  // The scene's main camera (the fly-in moves it; CameraFollow trails the player).
  eng::Ref<eng::Node> raceCamera;
  // The race's time, its stars and the best times.
  eng::Ref<BestTimes> bestTimes;

  // Standings and results.
  void SetSizeLeaderBoard();
  // Hides every racer's crown and returns the leader (-1 without racers).
  int PosTheFirst();
  // The racer nearest to its destination, the earlier one on a tie.
  int LeaderIndex() const;
  // Leaves exactly the leader's crown shown, as PosTheFirst followed by
  // showing the leader's crown does, switching only the crowns that change.
  void MarkLeader();
  void EndWin();
  void SortListPLayer();
  void Win();
  void Lose();
  void ShowRate();
  void ShowPanelEnd();
  void ShowRanks();
  // The number of levels in the catalogue (0 without one).
  static int LevelCount();

  // What a runner asks.
  CharMovement* Player() const override;
  const std::vector<eng::Ref<CharMovement>>& Bots() const override;
  const std::vector<eng::Ref<CharMovement>>& Racers() const override;
  const std::vector<eng::Ref<RoadController>>& Roads() const override;
  void ShowRunButton(bool shown) override;
  void ClearRunButton() override;
  float MiniMapLength() const override;
  eng::Node* RaceCamera() const override;
  bool FinishArmed() const override;
  void Finish(CharMovement& finisher) override;
  void ShowResult(bool playerWon) override;

  // What a road asks.
  bool EveryRacer(const std::function<bool(const eng::Vec3&)>& passed) const override;
  // What the level catalogue is connected to (the director lays the field):
  // asked for a level past the last, the popup says every level is won.
  void ShowEveryLevelWon();

  // What a screen asks (the director reloads the scene and dresses the bots).
  bool ReloadUnderWay() const override;
  void ShowNotEnoughCoins() override;
  void ShowAdError() override;

 protected:
  static void Show(const eng::Ref<eng::Node>& o, bool shown);
  static bool Shown(const eng::Ref<eng::Node>& o);
  // A background reload has started: the buttons that start one do nothing more.
  bool reloading_ = false;
};
