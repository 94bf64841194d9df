// Keeps the camera at a fixed offset behind the player's runner, after every
// runner has moved in the frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class CharMovement;

class CameraFollow : public eng::ComponentT<CameraFollow> {
 public:
  static inline const eng::Vec3 kOffset{0.7f, 4.5f, -4.0f};
  // How long the camera flies to a winning bot.
  static constexpr float kFlySeconds = 2.0f;
  eng::Ref<CharMovement> character;

  void OnAfterFrame() override;
};
