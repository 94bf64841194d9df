// A bot's steering: every frame it stops or starts its bot around cars and
// rafts. It stands while a car is within 1.0, while an approaching raft is
// between 2.0 and 7.0 away, and while it rides a raft more than 4.0 from the
// "bo" point; otherwise it runs.
#pragma once

#include <vector>

#include "platform/core/Node.h"
#include "runners/CharController.h"

class AIController : public eng::ComponentT<AIController, CharController> {
 public:
  std::vector<eng::Node*> listCar;  // looked up again each frame
  eng::Node* Raft = nullptr;
  eng::Node* bo = nullptr;

  static constexpr float kCarStop = 1.0f;
  static constexpr float kRaftNear = 2.0f;
  static constexpr float kRaftFar = 7.0f;
  static constexpr float kRaftBoard = 1.0f;
  static constexpr float kLeaveRaft = 4.0f;

  void OnFrame() override;
  float Distance(const eng::Node& obj) const;
};
