// One runner of the race, the player's or a bot's: a path mover with a small
// state machine that decides whether it moves this frame and which animation
// trigger its model receives at each change; its race data (name, lane
// offset, distance to go, mini-map marker); and its hazard rules (jump and
// floor volumes, cars, rafts, water) with the return to the checkpoint.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "track/ObjectMovement.h"

enum class TypeCharacter : int { Human = 0, Bot = 1 };

enum class CharState : int {
  SPAWN = 0,
  MOVE = 1,
  STOP = 2,
  HURT = 3,
  DRIP = 4,
  FINISH = 5,
  JUMP = 6,
  JUMPDU = 7,
};

const char* CharStateName(CharState s);

class CharMovement : public eng::ComponentT<CharMovement, ObjectMovement> {
 public:
  float disWin = 0.0f;
  TypeCharacter typeChar = TypeCharacter::Human;
  std::string name;
  eng::Ref<eng::Node> playerMiniMap;
  bool isActiveAI = true;
  std::vector<eng::Ref<eng::Node>> listWayPoint;
  CharState charState = CharState::SPAWN;
  float distanceToDestination = 0.0f;
  eng::Ref<eng::Node> firstPlaceObj;
  eng::Ref<eng::Node> playerTransform;
  eng::Ref<eng::AnimPlayer> animator;
  bool inRaft = false;

  // The animation-trigger vocabulary.
  std::string idleToRun = "idleTorun";
  std::string runToIdle = "runToidle";
  std::string fallDown = "falldown";
  std::string fallToIdle = "fallToidle";
  std::string jump = "jump";
  std::string jumpToRun = "jumpTorun";
  std::string win = "win";
  std::string runToFall = "runTofall";
  std::string fallToWater = "fallTowater";
  std::string jumpDu = "jumpDu";
  std::string jumpDuToRun = "jumpDuTorun";
  std::string jumpToFall = "jumpTofall";
  std::string slipDown = "slipdown";
  std::string slipToRun = "slipTorun";
  std::string fallToRun = "fallTorun";
  std::string waterToRun = "waterTorun";
  std::vector<std::string> listWinTrigger{"win", "winCl1", "winCl2", "winCl3", "winCl4"};

  float distance = 0.0f;
  float distanceMap = 0.0f;
  float posX = 0.0f;

  static constexpr int kConstraintsRunning = 116;  // vertical position and rotations frozen
  static constexpr int kLockHeld = 126;            // everything frozen

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  void CreatPathFollow();
  void Move() override;
  void Stop() override;
  void Hurt();
  void Trigger(eng::HitBox& other) override;
  void SetAnimation(const std::string& state);
  void Drift() {}
  void Jump() {}

  // Contacts with solid bodies.
  void OnContactBegin(eng::HitBox& other) override;
  void OnContactStep(eng::HitBox& other) override;
  void OnContactEnd(eng::HitBox& other) override;

  void BackCheck();
  void BackToCheckPoint();

  float CaculatorDistance() const;
  void CheckWin();
  void UpdateMiniMap();
  void MoveCamToBotWin();
  void ShowLeaderBoard();

  bool isBot() const { return typeChar == TypeCharacter::Bot; }
  int lockMask() const;
  void SetConstraints(int mask);
  void SetContactVolume(bool on);
  // Whether a car or the water has this runner down (until it is put back).
  bool hurtLatch() const { return isHurt; }
  // How often this runner was knocked over by a car or fell in the water, for
  // the balance report.
  int timesDown() const { return timesDown_; }

  static void RegisterOperations(eng::OperationTable<CharMovement>& ops);

 private:
  void Fire(const std::string& trigger);
  void ShowButton(bool shown);
  eng::Node* Destination() const;
  // A runner down with no fall clip coming is put back all the same.
  void ScheduleReturnWithoutClip(float clipSeconds);

  std::vector<eng::Ref<eng::Node>> listTransform;
  bool isHurt = false;
  eng::Vec3 posStartRaft{0.0f};
  float disTempRaft = 0.0f;
  eng::Ref<eng::Node> objColider;
  int timesDown_ = 0;
};
