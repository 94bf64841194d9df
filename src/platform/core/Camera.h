// A perspective camera placed by the game: its object's world position and
// rotation (looking along local +z) give the view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class Camera : public ComponentT<Camera> {
 public:
  float verticalViewDegrees = 60.0f;  // vertical, kept on portrait and square screens
  // On a wide screen the view widens only up to this, the vertical view
  // narrowing instead: wider, the scenery at the sides leans outward.
  float maxHorizontalViewDegrees = 70.0f;
  float nearPlane = 0.1f;
  float farPlane = 200.0f;
  Vec4 clearColor{0.55f, 0.78f, 0.95f, 1.0f};
  Vec4 fogColor{0.75f, 0.88f, 0.98f, 1.0f};
  // With alpha above 0, a sky behind the scene: a gradient from the fog's
  // colour at the horizon up to this; else the clear colour alone.
  Vec4 skyColor{0.0f};
  float fogStart = 40.0f;
  float fogEnd = 120.0f;
  // Added to the camera's place when drawing only (a shake after a hit):
  // the game's camera, and what it reads of it, stay put.
  Vec3 shake{0.0f};

  // The vertical view, in radians, for a picture of `aspect` (width ÷ height).
  float VerticalViewFor(float aspect) const;
};

}  // namespace eng
