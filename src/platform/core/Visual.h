// What an object looks like: one flat-shaded low-poly shape in the object's
// local space, with a material colour. The renderer of windowed builds draws
// every live Visual; headless runs keep them as data.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

enum class Shape { Box, Cylinder, Sphere, Plane, Cone, Wedge, Bevel, Capsule };

class Visual : public ComponentT<Visual> {
 public:
  Shape shape = Shape::Box;
  Vec3 offset{0.0f};               // centre of the shape in local space
  Vec3 size{1.0f};                 // extent along local x, y, z (cylinders: y is the axis)
  Quat rotation = IdentityQuat();  // of the shape within the object
  Vec4 color{1.0f};                // RGBA, 0 … 1, as it shows in full light
  bool castShadow = false;         // a soft blob shadow on the ground below it
  bool unlit = false;              // drawn at full colour (water glints, fireworks)
  // No blob shadow is drawn over this shape from above: water, where a dark
  // disc on the ground's level would float over the surface.
  bool noShadowsOn = false;
  // Shapes of one object with the same non-zero group fade together when
  // they stand in the camera's way (a bridge's deck, rails and piers); 0
  // fades alone.
  int fadeGroup = 0;
  // How much of its colour shows this frame (multiplies the alpha): set by
  // what keeps the player in sight, and by blinks. Drawing only.
  float fade = 1.0f;
  // A rim of this colour round the shape's outline (0: none), so a runner
  // reads against any ground.
  Vec3 rim{0.0f};

  void OnSwitchOn() override;
  void OnSwitchOff() override;

 private:
  friend class RenderList;
  // The index in the RenderList while live; a copy starts outside the list.
  struct ListSlot {
    int index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
  };
  ListSlot listSlot_;
};

}  // namespace eng
