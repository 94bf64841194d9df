/*
 * Answers questions about the race in progress and turns a finish into a result screen. Finish
 * records the winner and disarms the finish; ShowResult then sorts the racers into listTmp,
 * applies the win or the loss, and fills the rank rows from that sorted list. A win also moves the
 * level on and pays coins in the profile. The standings rest on each racer's
 * distanceToDestination, where smaller means further ahead.
 */
#include "race/RaceBoard.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/StableOrder.h"
#include "profile/GameData.h"
#include "profile/SafeValues.h"
#include "profile/TimePlay.h"
#include "race/BestTimes.h"
#include "runners/ButtonControll.h"
#include "runners/CharMovement.h"
#include "track/LevelController.h"

// Nothing here calls into the runners, the track or the screens: they ask
// the board, and the board only reads them, so no call runs back to them.

namespace {
GameData* Profile() { return GameData::Instance.get(); }
TimePlay* Counter() { return TimePlay::instance.get(); }

float AnchoredX(const eng::Ref<eng::Node>& o) {
  auto* rect = o ? o->GetComponent<eng::UIRect>() : nullptr;
  return rect ? rect->offset.x : 0.0f;
}
}  // namespace

void RaceBoard::Show(const eng::Ref<eng::Node>& o, bool shown) {
  if (o) o->SetOn(shown);
}

bool RaceBoard::Shown(const eng::Ref<eng::Node>& o) { return o && o->isOn(); }

// ---------------------------------------------------------------------------
// What a runner asks.

CharMovement* RaceBoard::Player() const { return character.get(); }
const std::vector<eng::Ref<CharMovement>>& RaceBoard::Bots() const { return listBot; }
const std::vector<eng::Ref<CharMovement>>& RaceBoard::Racers() const { return listPlayer; }
const std::vector<eng::Ref<RoadController>>& RaceBoard::Roads() const { return listRoadMap; }
eng::Node* RaceBoard::RaceCamera() const { return raceCamera.get(); }
bool RaceBoard::FinishArmed() const { return checkDis; }

void RaceBoard::ShowRunButton(bool shown) { Show(btnControll, shown); }

void RaceBoard::ClearRunButton() {
  // The latches are written here rather than through the button, which
  // drives the runner that asks for this.
  if (auto* button = btnControll ? btnControll->GetComponent<ButtonControll>() : nullptr) {
    button->isDown = false;
    button->isUp = false;
  }
}

// A marker that is missing or has no UIRect counts as x = 0. Offsets of -300 and 300 give 600,
// whichever end is which.
float RaceBoard::MiniMapLength() const { return std::abs(AnchoredX(posStart) - AnchoredX(posEnd)); }

void RaceBoard::Finish(CharMovement& finisher) {
  EndWin();
  Show(btnControll, false);
  // SortListPLayer reads this to put the finisher first, so it must be set before ShowResult runs.
  winner = &finisher;
  checkDis = false;
}

// The order matters: ShowRanks reads the listTmp that SortListPLayer fills.
void RaceBoard::ShowResult(bool playerWon) {
  ShowPanelEnd();
  SortListPLayer();
  if (playerWon)
    Win();
  else
    Lose();
  ShowRanks();
  ShowRate();
}

// ---------------------------------------------------------------------------
// What a road and a screen ask.

bool RaceBoard::EveryRacer(const std::function<bool(const eng::Vec3&)>& passed) const {
  for (const auto& racer : listPlayer)
    if (racer && !passed(racer->node().position())) return false;
  return true;
}

void RaceBoard::ShowEveryLevelWon() {
  Show(popUpFinish, true);
  Show(panelPopUp, true);
}

void RaceBoard::ShowNotEnoughCoins() {
  Show(popUpNotCoin, true);
  Show(panelPopUp, true);
}

void RaceBoard::ShowAdError() {
  Show(panelPopUp, true);
  Show(popUpError, true);
}

bool RaceBoard::ReloadUnderWay() const { return reloading_; }

// ---------------------------------------------------------------------------
// Standings and results.

void RaceBoard::SetSizeLeaderBoard() {
  if (!leaderBoard) return;
  switch (listPlayer.size()) {
    case 2: leaderBoard->extent = {877, 547}; break;
    case 3: leaderBoard->extent = {877, 643}; break;
    case 4: leaderBoard->extent = {877, 736}; break;
    case 5: leaderBoard->extent = {877, 904}; break;
    // Any other number of racers keeps the extent the board already has.
    default: break;
  }
}

// Index in listPlayer of the racer with the least distance left, or -1 when none is below the
// starting bound. The strict comparison gives a tie to the earlier entry: distances 12, 8, 8 give
// 1.
int RaceBoard::LeaderIndex() const {
  float best = 1000000.0f;
  int result = -1;
  for (size_t k = 0; k < listPlayer.size(); ++k) {
    const CharMovement* racer = listPlayer[k].get();
    if (racer && racer->distanceToDestination < best) {
      best = racer->distanceToDestination;
      result = static_cast<int>(k);
    }
  }
  return result;
}

// Puts out every crown and returns the leader's index without lighting one; MarkLeader does the
// lighting.
int RaceBoard::PosTheFirst() {
  for (const eng::Ref<CharMovement>& ref : listPlayer)
    if (CharMovement* racer = ref.get())
      if (eng::Node* marker = racer->firstPlaceObj.get()) marker->SetOn(false);
  return LeaderIndex();
}

void RaceBoard::MarkLeader() {
  // Only the crowns that change are switched: hiding the leader's crown and
  // showing it again in the same step leaves it as it was, yet would take its
  // shape out of the drawing lists and put it back every frame.
  const int first = LeaderIndex();
  // With no leader, first is -1 and matches no index, so all crowns go out.
  for (size_t k = 0; k < listPlayer.size(); ++k)
    if (CharMovement* racer = listPlayer[k].get())
      if (eng::Node* marker = racer->firstPlaceObj.get()) marker->SetOn(static_cast<int>(k) == first);
}

void RaceBoard::EndWin() {
  const std::vector<eng::Node*> bystanders = eng::AllTagged("botEnd");
  for (eng::Node* b : bystanders)
    if (auto* anim = b->GetComponentBelow<eng::AnimPlayer>()) anim->FireTrigger("win");
}

void RaceBoard::SortListPLayer() {
  listTmp = listPlayer;
  // Works on a copy, so listPlayer keeps its order. Empty slots sort last through the huge
  // distance, and equal distances keep their listPlayer order.
  eng::StableSort(listTmp.begin(), listTmp.end(), [](const auto& a, const auto& b) {
    const float da = a ? a->distanceToDestination : 1e30f;
    const float db = b ? b->distanceToDestination : 1e30f;
    return da < db;
  });
  // Whoever triggered the finish won the race: first on the board.
  if (CharMovement* w = winner.get()) {
    auto it = std::find_if(listTmp.begin(), listTmp.end(), [w](const auto& r) { return r.get() == w; });
    // Moves the winner to the front and shifts those before it down one place: A, B, C with winner
    // C becomes C, A, B.
    if (it != listTmp.end()) std::rotate(listTmp.begin(), it, it + 1);
  }
}

void RaceBoard::Win() {
  GameData* data = Profile();
  TimePlay* counter = Counter();
  if (!data) return;
  const bool picked = counter && counter->isClickLevel;
  // The level just won, read before the writes below move it on; Settle needs this old value.
  const int a = picked ? data->GetLevelChoose() : data->GetLevel();
  // Past the last level nothing is paid or raised, only the popup appears. LevelCount() is 0
  // without a catalogue, so that case ends here too.
  if (a >= LevelCount()) {
    Show(panelPopUp, true);
    Show(popUpFinish, true);
    return;
  }
  {
    // The level and its pay are saved together: a win is never half paid.
    auto win = data->GroupWrites();
    // A picked level advances only the pick: winning pick 3 stores 4 and leaves GetLevel() alone.
    // The next scene's start step raises the progress if the pick has passed it.
    if (picked)
      data->SetLevelChoose(profile::SaturatingAdd(a, 1));
    else
      data->SetLevel(profile::SaturatingAdd(a, 1));
    data->SetCoin(profile::SaturatingAdd(data->GetCoin(), 100));
    // Settled inside the write group, so a new best is saved together with the level and the
    // coins.
    if (bestTimes) bestTimes->Settle(a, true);
  }
  Show(btnNext, true);
  Show(btnReplay, false);
  Show(txtBonusCoin, true);
  if (txtCoin) txtCoin->text = std::to_string(data->GetCoin());
  Show(objWin, true);
}

int RaceBoard::LevelCount() {
  return LevelController::instance ? static_cast<int>(LevelController::instance->Level.size()) : 0;
}

void RaceBoard::Lose() {
  Show(objLose, true);
  // A loss leaves the stored level where it is, so the raced level can still be asked of the
  // catalogue here.
  if (bestTimes && LevelController::instance) bestTimes->Settle(LevelController::instance->RacedLevel(), false);
  if (txtCoin && Profile()) txtCoin->text = std::to_string(Profile()->GetCoin());
  Show(btnNext, false);
  Show(btnReplay, true);
}

void RaceBoard::ShowRate() {
  // Replay and NextRace add one to this count and GoHome clears it, so the prompt comes at the end
  // of the race after the first such reload, not after each race.
  if (Counter() && Counter()->time == 1) {
    Show(panelPopUp, true);
    Show(popUpRate, true);
  }
}

void RaceBoard::ShowPanelEnd() { Show(panelEnd, true); }

void RaceBoard::ShowRanks() {
  // Stops at the shorter list, so racers beyond the last row are not shown. The number comes from
  // the sorted position: index 2 reads "3. " and the name, even if an earlier row was skipped.
  for (size_t k = 0; k < listTmp.size() && k < listRank.size(); ++k) {
    const RankRow& rank = listRank[k];
    CharMovement* racer = listTmp[k].get();
    if (!rank.row || !racer) continue;
    rank.row->SetOn(true);
    if (rank.label) rank.label->text = std::to_string(k + 1) + ". " + racer->name;
    if (racer->typeChar == TypeCharacter::Human) Show(rank.highlight, true);
  }
}
