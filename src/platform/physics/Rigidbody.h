// A body on an object that code moves: no gravity, no solver. Contacts need a
// body on at least one side. The constraint mask is stored for the game to
// set and read; bits 2, 4, 8 freeze position x, y, z and 16, 32, 64 rotation.
#pragma once

#include "platform/core/Component.h"

namespace eng {

class Rigidbody : public ComponentT<Rigidbody> {
 public:
  static constexpr int kFreezePositionX = 2;
  static constexpr int kFreezePositionY = 4;
  static constexpr int kFreezePositionZ = 8;
  static constexpr int kFreezeRotationX = 16;
  static constexpr int kFreezeRotationY = 32;
  static constexpr int kFreezeRotationZ = 64;
  static constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
  static constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;

  int constraints = 0;

  // Live bodies are known to the world, so a step finds each collider's body
  // without searching components.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
