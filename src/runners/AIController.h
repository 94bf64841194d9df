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
  // The cars that could be within reach this step: those of the traffic map
  // whose stretch of track meets the bot's (every "Car" object when
  // scanEveryCar is set). Looked up again each frame.
  std::vector<eng::Node*> listCar;
  eng::Node* Raft = nullptr;
  eng::Node* bo = nullptr;

  static constexpr float kCarStop = 1.0f;
  static constexpr float kRaftNear = 2.0f;
  static constexpr float kRaftFar = 7.0f;
  static constexpr float kRaftBoard = 1.0f;
  static constexpr float kLeaveRaft = 4.0f;

  // Weigh every active "Car" object, as the map lets the bots skip those that
  // cannot be near: tests set it to show that both decide alike.
  static inline bool scanEveryCar = false;

  void OnFrame() override;
  float Distance(const eng::Node& obj) const;
};
