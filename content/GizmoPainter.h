// `--gizmos`: every frame, over the menu or a race, draws each laid segment's
// waypoint lists as PathPoint previews (balls and straight lines, a colour per
// kind) and, beside them, the Bezier paths really installed: the lanes the
// cars drive and the routes the runners follow. The previews' curves live in
// the xy plane while our track runs along z on the ground, so the installed
// paths are the ones that show the true curves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Engine;
class PathHolder;
}  // namespace eng

namespace content {

class GizmoPainter : public eng::ComponentT<GizmoPainter> {
 public:
  void OnAfterFrame() override;

  static inline const eng::Vec4 kLaneCurve{1.0f, 0.75f, 0.35f, 1.0f};
  static inline const eng::Vec4 kPlayerRoute{1.0f, 0.3f, 0.9f, 1.0f};
  static inline const eng::Vec4 kBotRoute{0.7f, 0.6f, 1.0f, 1.0f};

 private:
  static void DrawCurve(const eng::PathHolder& path, const eng::Vec4& colour);
};

// Adds the painter on an object that outlives scene reloads, so it goes on
// drawing race after race.
void AddGizmoPainter(eng::Engine& engine);

}  // namespace content
