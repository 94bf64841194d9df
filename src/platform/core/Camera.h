// A perspective camera placed by the game: its object's world position and
// rotation (looking along local +z) give the view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace eng {

class Camera : public ComponentT<Camera> {
 public:
  float verticalViewDegrees = 60.0f;  // vertical
  float nearPlane = 0.1f;
  float farPlane = 200.0f;
  Vec4 clearColor{0.55f, 0.78f, 0.95f, 1.0f};
  Vec4 fogColor{0.75f, 0.88f, 0.98f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 120.0f;
  // A node the camera must never lose: whatever stands between the camera
  // and a point `sightHeight` above it is drawn see-through, at
  // `seeThroughAlpha` of its opacity. The node's own shapes stay solid.
  Ref<Node> keepInSight;
  float sightHeight = 0.6f;
  float seeThroughAlpha = 0.3f;
};

}  // namespace eng
