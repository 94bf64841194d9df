// Keeps a subject in the camera's sight. Each late step, after the camera has
// moved, it draws segments from the camera to a handful of the subject's
// points and tests them against the solid shapes of the render list. Whatever
// stands in the way fades, as a group (the shapes of an object sharing a fade
// group, or everything under one of the movers), to see-through in
// `fadeInSeconds` and back in `fadeOutSeconds`; a slightly wider test starts
// the fade before the shape reaches the line, so that the subject is seen all
// the way through. It also reports the fraction of the points the camera sees
// once the fades are applied, whether anything still covers the subject, and
// the height of the ground under a probe point.
//
// The shapes that stand still sit in a grid on the ground, filled as they
// come, so that a look reads the few cells the lines cross; shapes seen to
// move are kept apart and read by their objects' spheres. The movers (things
// that keep pace with the subject, such as other racers) are looked at every
// other frame, where they are and where they are heading.
//
// All on the CPU, so headless runs have the same figures as windowed ones.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Visual.h"

namespace eng {

class HitBox;
class RenderList;

class SightKeeper : public ComponentT<SightKeeper> {
 public:
  struct Point {
    Ref<Node> on;
    Vec3 offset{0.0f};  // in the node's local space
  };
  Ref<Node> subject;          // its own shapes never fade nor block
  std::vector<Point> points;  // the points the camera must see
  Ref<Node> groundProbe;      // whose ground height is wanted (optional)
  // Objects that move on their own beside the subject: each fades as one,
  // all its parts together, and is looked at every other frame.
  std::vector<Ref<Node>> movers;
  float fadeInSeconds = 0.15f;
  float fadeOutSeconds = 0.3f;
  float seeThroughAlpha = 0.28f;
  // How far, in world units, a shape is seen coming: the fade is under way
  // before it covers a point.
  float anticipation = 1.5f;
  // How far ahead, in seconds, a mover is followed on its course relative
  // to the subject: longer than the fade, so it is see-through on arrival.
  float moverLeadSeconds = 0.25f;
  // The colour of the subject's silhouette, drawn on top while covered.
  Vec4 silhouetteColor{1.0f, 0.5f, 0.2f, 0.55f};
  // Reads every shape near the lines on every look, without the shortcuts
  // that leave out what cannot have come into the way since the last one:
  // the answers are the same, only slower (what the shortcuts are checked
  // against).
  bool exhaustive = false;

  void OnAfterFrame() override;

  // Of the points, the fraction the camera sees this frame (1 without points).
  float visibleFraction() const { return visible_; }
  // Whether any shape, faded or not, lies on a line to one of the points.
  bool covered() const { return covered_; }
  // The top of the highest solid shape under the probe, below its hips; the
  // probe's own height when nothing is under it.
  float groundHeight() const { return ground_; }
  // The shapes that hide a point this frame, for telling what was in the way.
  void BlockingShapes(std::vector<const Visual*>& out) const;

 private:
  // A shape with its place in the world, as of its object's placement
  // version `Holder::version`.
  struct Part {
    Visual* shape = nullptr;
    Mat4 world{1.0f};
    Vec3 centre{0.0f};
    Vec3 half{0.0f};  // half its extent along the world's axes
    float radius = 0.0f;
    glm::mat3 inv{1.0f};    // back from the world into its unit cube
    Vec3 across{0.0f};      // per axis: how much of it lies across the ground, per its length
    bool solid = false;     // not flattened to nothing
    bool inverted = false;  // inv, across and solid are of this place
    uint32_t seen = 0;      // the look that last read it (a shape can sit in several cells)
    uint32_t watched = 0;   // the full reading of the grid that found it could matter
  };
  // The live shapes of one object.
  struct Holder {
    const Node* node = nullptr;
    std::vector<Part> parts;
    uint32_t version = 0;  // the node's placement version the parts are for
    float scale = 1.0f;    // its largest axis in the world, as placed
    uint32_t gen = 0;      // grows whenever its grid entries go stale
    int mover = -1;        // which mover it belongs to
    bool live = false;
    bool dormant = false;            // without shapes for now, kept for their return
    std::weak_ptr<const Node> self;  // to tell it from another object at its address
    bool subject = false;
    bool placed = false;      // its parts' places are known
    bool moving = false;      // seen to move: read from the moving list, not the grid
    bool queued = false;      // waits to go into the grid
    bool listed = false;      // in the moving list
    uint32_t checked = 0;     // the look that last checked whether it moved
    uint32_t seen = 0;        // the look that last read it from the moving list
    Vec3 last{0.0f};          // a mover's part: where it was at the movers' last look
    Vec3 lo{0.0f}, hi{0.0f};  // the box round all its shapes, in its own space
    Vec4 sphere{0.0f};        // and the sphere round that box
    // The collider it moves with, whose promise of a stretch of the track
    // bounds where it can be, and how far its shapes reach from that
    // collider's centre (as of its last placing).
    Ref<HitBox> box;
    bool boxSought = false;
    float boxReach = 0.0f;
  };
  struct Cell {
    struct Entry {
      Vec3 lo, hi;  // the shape's box in the world when it went in
      uint32_t holder, part, gen;
    };
    std::vector<Entry> entries;
  };
  struct Hit {
    const Visual* shape;
    uint32_t points;       // bit i: lies on the line to point i
    uint32_t holder, gen;  // the shape is read only while its holder is unchanged
  };
  struct Want {
    uint64_t group;
    uint32_t holder;  // where to find the group's shapes
    int mover;
  };
  struct Fade {
    uint64_t group = 0;
    uint32_t holder = 0;
    int mover = -1;
    uint32_t moverShapes = 0;  // the mover's shape count of changes when gathered
    float level = 1.0f;
    float hold = 0.0f;            // seconds a mover stays wanted after its last look in the way
    std::vector<Visual*> shapes;  // dropped by the watcher as they go
    std::vector<float> written;   // what was last set on each, to tell another writer's value
  };
  struct Lines;

  void Rebuild();
  void Belong(Holder& h, const Node* n) const;
  void Forget(uint32_t slot);
  // Draws this frame's lines and looks at the still shapes, the movers or both.
  void Look(bool still, bool moving);
  void Watch(Visual& shape, bool added);
  void Place(Holder& h);
  void Index(uint32_t slot);
  bool MovedSincePlaced(Holder& h);
  // Whether its collider's stretch keeps it out of [low, high] along z.
  static bool OutOfReach(const Holder& h, float low, float high);
  void MarkMoving(uint32_t slot);
  void LookAtStill(const Lines& lines, const Vec3& probeAt, bool probe, float& ground);
  void LookAtMovers(const Lines& lines);
  bool NearLines(const Lines& lines, const Holder& h, const Vec3& move, bool probe, const Vec3& probeAt) const;
  static void Invert(Part& p);
  bool TestPart(const Lines& lines, uint32_t slot, Part& part, bool probe, const Vec3& probeAt, float& ground,
                const Vec3& move, float room = 0.0f);
  void Gather(Fade& f);
  void ApplyFades();
  static int64_t CellKey(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
  }
  void OnSwitchOff() override;

  std::vector<Holder> holders_;
  std::vector<uint32_t> freeHolders_;
  std::unordered_map<const Node*, uint32_t> holderOf_;
  std::unordered_map<int64_t, Cell> grid_;
  std::vector<Cell::Entry> wide_;          // parts too wide for the grid
  size_t entries_ = 0, freshEntries_ = 0;  // in the grid; and just after its last sweep
  std::vector<uint32_t> queue_;            // holders waiting to go into the grid
  std::vector<uint32_t> moving_;           // holders seen to move
  std::vector<std::vector<uint32_t>> moverHolders_;
  std::vector<const Node*> moverNodes_;
  // How far a mover's parts reach from its root, and how fast the quickest
  // of them moved since the last look: enough to pass a far mover by its root.
  struct Reach {
    float radius = 0.0f, speed = 0.0f;
    uint64_t pass = ~0ull - 1;
    bool tracked = false;  // its parts' last places are of the frame before
  };
  std::vector<Reach> reach_;
  std::vector<uint32_t> moverShapes_;  // per mover: grows as its shapes come and go
  Vec3 subjectLast_{0.0f};
  bool subjectKnown_ = false;
  size_t sweep_ = 0;
  bool watching_ = false;
  const Node* builtFor_ = nullptr;

  // The lines and probe of the grid's last full reading, which marked the
  // shapes that could matter while the lines stay close by (Part::watched).
  bool gridValid_ = false;
  bool gridProbed_ = false;
  Vec3 gridEye_{0.0f}, gridProbe_{0.0f};
  std::vector<Vec3> gridEnds_;
  uint32_t gridReading_ = 0;         // grows with every full reading
  std::vector<uint32_t> gridFresh_;  // objects put into the grid since

  std::vector<Fade> fades_;
  std::vector<Want> wantStill_, wantMovers_;
  std::vector<Hit> stillHits_, moverHits_;
  std::vector<Vec3> targets_;
  uint64_t frame_ = 0;
  uint64_t moverPass_ = 0;
  RenderList* list_ = nullptr;  // the engine's, found once
  uint32_t look_ = 0;
  size_t lineCount_ = 0;  // the points the last look drew lines to
  float visible_ = 1.0f;
  bool covered_ = false;
  float ground_ = 0.0f;
};

// The group a shape fades with: its object, and its fade group.
uint64_t FadeGroupOf(const Visual& shape);

}  // namespace eng
