// Keeps a subject in the camera's sight. Each late step, after the camera has
// moved, it draws segments from the camera to a handful of the subject's
// points and tests them against the solid shapes of the render list. Whatever
// stands in the way fades, as a group (the shapes of an object sharing a fade
// group), to see-through in `fadeInSeconds` and back in `fadeOutSeconds`; a
// slightly wider test starts the fade before the shape reaches the line, so
// that the subject is seen all the way through. It also reports the fraction
// of the points the camera sees once the fades are applied, whether anything
// still covers the subject, and the height of the ground under a probe point.
//
// All on the CPU, so headless runs have the same figures as windowed ones.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Visual.h"

namespace eng {

class SightKeeper : public ComponentT<SightKeeper> {
 public:
  struct Point {
    Ref<Node> on;
    Vec3 offset{0.0f};  // in the node's local space
  };
  Ref<Node> subject;          // its own shapes never fade nor block
  std::vector<Point> points;  // the points the camera must see
  Ref<Node> groundProbe;      // whose ground height is wanted (optional)
  float fadeInSeconds = 0.15f;
  float fadeOutSeconds = 0.3f;
  float seeThroughAlpha = 0.28f;
  // How far, in world units, a shape is seen coming: the fade is under way
  // before it covers a point.
  float anticipation = 1.5f;
  // The colour of the subject's silhouette, drawn on top while covered.
  Vec4 silhouetteColor{1.0f, 0.5f, 0.2f, 0.55f};

  void OnAfterFrame() override;

  // Of the points, the fraction the camera sees this frame (1 without points).
  float visibleFraction() const { return visible_; }
  // Whether any shape, faded or not, lies on a line to one of the points.
  bool covered() const { return covered_; }
  // The top of the highest solid shape under the probe, below its hips; the
  // probe's own height when nothing is under it.
  float groundHeight() const { return ground_; }

 private:
  struct Hit {
    const Visual* shape;
    uint32_t points;  // bit i: lies on the line to point i
  };
  // The live shapes by object, with spheres round them in the object's own
  // space, so that a frame tests a few objects instead of thousands of
  // shapes. Kept up to date by the render list's watcher as shapes come and
  // go, so it never holds one that has gone.
  struct Holder {
    const Node* node = nullptr;
    std::vector<Visual*> shapes;  // the big ones first, then the rest by local x
    std::vector<Vec4> spheres;    // each shape's, in the object's space: centre, radius
    size_t big = 0;               // how many come first, tested whatever their place
    float smallRadius = 0.0f;     // the largest sphere of the rest
    Vec3 lo{0.0f}, hi{0.0f};      // the box round all its shapes, in its own space
    bool subject = false;
    bool sorted = false;
  };
  struct Fade {
    float level = 1.0f;
    const Node* node = nullptr;  // looked up among the holders, never followed
  };
  void Rebuild();
  void Watch(Visual& shape, bool added);
  void Sort(Holder& h);
  void OnSwitchOff() override;
  std::vector<Holder> holders_;
  std::unordered_map<const Node*, size_t> holderOf_;
  bool watching_ = false;
  const Node* builtFor_ = nullptr;
  std::unordered_map<uint64_t, Fade> fades_;  // group -> its opacity factor, while below 1
  std::vector<Ref<Visual>> faded_;
  std::vector<Vec3> targets_;
  std::vector<Hit> hits_;
  std::unordered_map<uint64_t, const Node*> wanted_;  // groups in the way (or about to be)
  uint64_t frame_ = 0;
  float visible_ = 1.0f;
  bool covered_ = false;
  float ground_ = 0.0f;
};

// The group a shape fades with: its object, and its fade group.
uint64_t FadeGroupOf(const Visual& shape);

}  // namespace eng
