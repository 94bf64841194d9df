// A body on an object that code moves: no gravity, no solver. Contacts need a
// body on at least one side. The constraint mask is stored for the game to
// set and read; bits 2, 4, 8 freeze position x, y, z and 16, 32, 64 rotation.
#pragma once

#include "platform/core/Component.h"

namespace eng {

class PhysicsBody : public ComponentT<PhysicsBody> {
 public:
  static constexpr int kLockPositionX = 2;
  static constexpr int kLockPositionY = 4;
  static constexpr int kLockPositionZ = 8;
  static constexpr int kLockRotationX = 16;
  static constexpr int kLockRotationY = 32;
  static constexpr int kLockRotationZ = 64;
  static constexpr int kLockPosition = kLockPositionX | kLockPositionY | kLockPositionZ;
  static constexpr int kLockRotation = kLockRotationX | kLockRotationY | kLockRotationZ;

  int lockMask = 0;

  // Live bodies are known to the world, so a step finds each collider's body
  // without searching components.
  void OnSwitchOn() override;
  void OnSwitchOff() override;
};

}  // namespace eng
