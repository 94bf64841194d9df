#include "content/FireworkShow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/FinishBanner.h"
#include "content/PictureView.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Particles.h"
#include "platform/core/Time.h"
#include "platform/core/Visual.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "race/GameManager.h"
#include "runners/CameraFollow.h"
#include "runners/CharMovement.h"

namespace {
// The finish grows a firework from its small authored scale to a large one.
constexpr float kSetOffScale = 0.8f;
// How far in front of the camera the shells open: nearer than anything the
// race camera looks at round the finish (the runner stands about 6 away),
// and high enough over the ground that no spark sinks into it.
constexpr float kDepth = 3.0f;
// A shell's half width on the picture, against the picture's shorter side.
constexpr float kRadius = 0.3f;
// A spark's half size against the cloud's reach.
constexpr float kSparkSize = 0.13f;
// Sparks fade out over the last part of their life.
constexpr float kFadeFrom = 0.45f;

// How far a body thrown at speed 1 has gone after `t` seconds against `drag`.
float Coast(float drag, float t) { return drag > 0.0f ? (1.0f - std::exp(-drag * t)) / drag : t; }

bool Overlaps(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

float Area(const eng::Rect& r) { return std::max(0.0f, r.size().x) * std::max(0.0f, r.size().y); }

eng::Rect Grown(const eng::Rect& r, float by) { return {r.min - eng::Vec2(by), r.max + eng::Vec2(by)}; }

eng::Rect OnScreen(const eng::Rect& canvas, const eng::Vec2& screen) {
  const eng::Vec2 a = eng::Canvas::CanvasToScreen(canvas.min, screen);
  const eng::Vec2 b = eng::Canvas::CanvasToScreen(canvas.max, screen);
  return {glm::min(a, b), glm::max(a, b)};
}

// The result screen comes up four seconds after the finish (real time); a
// firework is set off a moment after the finish.
constexpr double kResultAfter = 3.5;

// Everything the screens paint over the picture now, in pixels. A backdrop
// over most of the screen is a screen, not a control: it leaves no room at
// all, and the show goes on behind it regardless.
// `coming`: a screen still hidden that will come up, its controls painted
// where they are laid out (those it shows at once, and its own direct
// children it shows as it comes: the title and the buttons).
// `within`: the canvas rectangle `o`'s own is placed in, carried down the
// walk so that no control's rectangle is worked out again from the canvas.
void Painted(const eng::Node& o, const eng::Vec2& screen, const eng::Rect& within, std::vector<eng::Rect>& out,
             bool coming = false, bool top = false) {
  if (o.destroyed() || (coming ? !(o.isOn() || top) : !o.isLive())) return;
  eng::Rect inner = within;
  if (o.GetComponent<eng::Canvas>()) {
    inner = eng::UIRect::FullCanvas();
  } else if (const auto* rect = o.GetComponent<eng::UIRect>()) {
    inner = rect->RectIn(within);
  }
  if (o.GetComponent<eng::UIRect>()) {
    bool paints = false;
    if (const auto* text = o.GetComponent<eng::Text>(); text && text->enabled())
      paints = !text->drawnText().empty() && text->color.a > 0.0f;
    if (const auto* image = o.GetComponent<eng::Image>(); image && image->enabled())
      if (const eng::Sprite* sprite = image->shownSprite())
        paints = paints || sprite->color.a * image->tint.a > 0.0f || !sprite->icon.empty();
    if (paints) {
      const eng::Rect r = OnScreen(inner, screen);
      if (Area(r) < 0.5f * screen.x * screen.y) out.push_back(r);
    }
  }
  for (const auto& child : o.children()) Painted(*child, screen, inner, out, coming, false);
}
}  // namespace

float FireworkShow::Shape::Side() const { return speed * Coast(drag, life); }

float FireworkShow::Shape::Up() const {
  // The fastest spark thrown straight up climbs until drag and gravity
  // have taken its speed.
  const float sink = drag > 0.0f ? gravity / drag : 0.0f;
  float top = life;
  if (drag > 0.0f && sink > 0.0f) top = std::min(life, -std::log(sink / (speed + sink)) / drag);
  return std::max(0.0f, speed * Coast(drag, top) - sink * (top - Coast(drag, top)));
}

float FireworkShow::Shape::Down() const {
  const float sink = drag > 0.0f ? gravity / drag : 0.0f;
  const float fall = speed * Coast(drag, life) + sink * (life - Coast(drag, life));
  return std::max(fall, rise);
}

namespace {
// A shape's reach, worked out once for the many places a shell is tried at.
struct Extent {
  float side, up, down;
  explicit Extent(const FireworkShow::Shape& shape) : side(shape.Side()), up(shape.Up()), down(shape.Down()) {}
  eng::Rect Of(const FireworkShow::Spot& spot) const {
    // A few percent over the sums: the frame steps are not the smooth motion.
    const float unit = spot.radius / std::max(side, 1e-4f) * 1.05f;
    return {{spot.centre.x - spot.radius * 1.05f, spot.centre.y - up * unit},
            {spot.centre.x + spot.radius * 1.05f, spot.centre.y + down * unit}};
  }
};
}  // namespace

eng::Rect FireworkShow::Reach(const Spot& spot, const Shape& shape) { return Extent(shape).Of(spot); }

FireworkShow::Spot FireworkShow::PickSpot(eng::Vec2 screen, const std::vector<eng::Rect>& keepClear,
                                          const std::vector<Spot>& others, float radius, const Shape& shape,
                                          bool* free) {
  const float margin = 0.02f * std::min(screen.x, screen.y);
  std::vector<eng::Rect> clear;
  for (const eng::Rect& r : keepClear) clear.push_back(Grown(r, margin));
  // Top down, for the rows' sweep below; which of them keeps a place off
  // does not depend on their order.
  std::sort(clear.begin(), clear.end(), [](const eng::Rect& a, const eng::Rect& b) { return a.min.y < b.min.y; });
  std::vector<eng::Rect> taken;
  const Extent extent(shape);
  for (const Spot& o : others) taken.push_back(extent.Of(o));

  std::vector<eng::Rect> row;
  struct Column {
    float x, lean;
  };
  std::vector<Column> columns;

  Spot best{{0.5f * screen.x, 0.3f * screen.y}, radius * 0.45f};
  float bestCost = std::numeric_limits<float>::max();
  // Smaller shells only where a full one finds no room, or would crowd one
  // already in the air: a small shell high up reads as a spark, a full one
  // lower down as fireworks.
  for (const float scale : {1.0f, 0.8f, 0.62f, 0.45f}) {
    const float r = radius * scale;
    const float step = std::max(4.0f, 0.25f * r);
    const float small = 1.6f * (1.0f - scale);
    // A box's half width, as Extent::Of works it out.
    const float half = r * 1.05f;
    // The columns a box of this size fits in across the picture, each with
    // its lean away from the middle; the same places, in the same order,
    // as stepping across every row.
    columns.clear();
    for (float x = 0.0f; x <= screen.x; x += step)
      if (!(x - half < margin || x + half > screen.x - margin))
        columns.push_back({x, 0.15f * std::abs(x - 0.5f * screen.x) / screen.x});
    float leastLean = std::numeric_limits<float>::max();
    for (const Column& c : columns) leastLean = std::min(leastLean, c.lean);
    row.clear();
    size_t next = 0;
    for (float y = 0.0f; y <= screen.y; y += step) {
      // The cost only grows down the picture and away from its middle, and
      // a crowd only adds to it: places that cannot beat the best found so
      // far are passed by before the costly overlap tests.
      const float high = y / screen.y;
      if (high + small >= bestCost) break;
      if (high + leastLean + small >= bestCost) continue;
      // A row's boxes share their top and bottom: only what lies across
      // that band can be in their way.
      const eng::Rect band = extent.Of({{0.0f, y}, r});
      if (band.min.y < margin || band.max.y > screen.y - margin) continue;
      // The bands only move down: what they have passed by stays behind,
      // and what lies lower comes in once it reaches the band.
      row.erase(std::remove_if(row.begin(), row.end(), [&](const eng::Rect& c) { return !(band.min.y < c.max.y); }),
                row.end());
      for (; next < clear.size() && clear[next].min.y < band.max.y; ++next)
        if (band.min.y < clear[next].max.y) row.push_back(clear[next]);
      // A control that keeps a place off keeps off every place to its right
      // whose box still starts short of the control's right edge: those are
      // passed over at once, and the control is tried first after them.
      size_t blocker = 0;
      for (size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const float x = column.x;
        if (high + column.lean + small >= bestCost) continue;
        const Spot spot{{x, y}, r};
        const eng::Rect box{{x - half, band.min.y}, {x + half, band.max.y}};
        if (!(blocker < row.size() && Overlaps(box, row[blocker]))) {
          const auto hit = std::find_if(row.begin(), row.end(), [&](const eng::Rect& c) { return Overlaps(box, c); });
          blocker = static_cast<size_t>(hit - row.begin());
        }
        if (blocker < row.size()) {
          const float edge = row[blocker].max.x;
          const auto past = std::partition_point(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, columns.end(),
                                                 [&](const Column& c) { return c.x - half < edge; });
          i = static_cast<size_t>(past - columns.begin()) - 1;
          continue;
        }
        float crowd = 0.0f;
        for (const eng::Rect& t : taken) {
          if (!Overlaps(box, t)) continue;
          const eng::Rect both{glm::max(box.min, t.min), glm::min(box.max, t.max)};
          crowd += Area(both) / Area(box);
        }
        // High on the picture (above the finish), near its middle, large,
        // and apart from the others, in that order of weight.
        const float cost = high + column.lean + 3.0f * crowd + small;
        if (cost < bestCost) {
          bestCost = cost;
          best = spot;
        }
      }
    }
  }
  if (free) *free = bestCost < std::numeric_limits<float>::max();
  return best;
}

void FireworkShow::OnBeforeFirstFrame() {
  for (eng::Visual* v : node().GetComponents<eng::Visual>()) {
    colours_.push_back(v->color);
    v->SetEnabled(false);
  }
  if (colours_.empty()) colours_.push_back({1.0f, 0.85f, 0.4f, 1.0f});
  // Fireworks of a finish are set off one after another: the delay orders
  // them, and gives each its own first colour.
  index_ = static_cast<int>(std::lround(delaySeconds / 0.35f));
}

std::vector<eng::Rect> FireworkShow::KeepClear(const content::PictureView& view, double opensAt, size_t* shown) const {
  const eng::Vec2 screen = view.screen;
  std::vector<eng::Rect> out;
  eng::Engine& engine = eng::Engine::Get();
  const double now = engine.clock.unscaledTime();
  const double gone = opensAt + shell.life;
  const eng::Scene* scenes[] = {&engine.activeScene(), &engine.keptObjects()};
  for (const eng::Scene* scene : scenes)
    for (const auto& root : scene->roots()) {
      if (!root->isLive() || !root->GetComponent<eng::Canvas>()) continue;
      Painted(*root, screen, eng::UIRect::ParentRectOf(*root), out);
      // FINISH! comes up at the finish and goes a little later: kept clear
      // of for as long as it shows while this shell is in the air.
      if (const auto* banner = root->GetComponent<FinishBanner>();
          banner && banner->banner && banner->UpBetween(now, gone)) {
        // Where it will stand on the picture the shell is framed on.
        eng::Rect place;
        banner->PlaceFor(view, place);
        out.push_back(OnScreen(place, screen));
      }
    }
  // The result screen comes over the picture while this shell is still in
  // the air: its controls are kept clear of already.
  *shown = out.size();
  const GameManager* gm = GameManager::instance.get();
  if (gm && gm->panelEnd && !gm->panelEnd->isLive() && setOff_ && gone > setOffAt_ + kResultAfter &&
      !gm->panelEnd->children().empty()) {
    const eng::Rect within = eng::UIRect::ParentRectOf(*gm->panelEnd->children().front());
    for (const auto& child : gm->panelEnd->children()) Painted(*child, screen, within, out, true, true);
  }
  return out;
}

void FireworkShow::Launch() {
  const GameManager* gm = GameManager::instance.get();
  const eng::Node* eye = gm ? gm->raceCamera.get() : nullptr;
  content::PictureView view;
  if (!eye || !content::PictureView::Of(*eye, eng::Vec2(0.0f), view)) return;
  eng::Engine& engine = eng::Engine::Get();
  const eng::Vec2 screen = view.screen;
  // Where the camera stands once this frame is over: it trails the player
  // after the frame's steps, or is on its way to a winning bot.
  if (flying_) {
    view.eye = flightEnd_;
  } else if (const auto* follow = eye->GetComponent<CameraFollow>(); follow && follow->enabled() && follow->character) {
    view.eye = follow->character->node().position() + CameraFollow::kOffset;
  }
  const double now = engine.clock.unscaledTime();
  const double opensAt = now + shell.rocketSeconds;

  size_t shownNow = 0;
  std::vector<eng::Rect> keep = KeepClear(view, opensAt, &shownNow);
  // The winner celebrates in full view: no shell over it.
  eng::Rect figure;
  if (gm->winner && view.Figure(gm->winner->node().position(), figure)) {
    keep.insert(keep.begin(), figure);
    ++shownNow;
  }
  // Nor over the player, who may still be on the way in.
  if (gm->character && gm->character.get() != gm->winner.get() &&
      view.Figure(gm->character->node().position(), figure)) {
    keep.insert(keep.begin(), figure);
    ++shownNow;
  }
  std::vector<Spot> others;
  for (const eng::Node* o : engine.AllTagged("fireWork"))
    if (const auto* show = o->GetComponent<FireworkShow>(); show && show != this && show->spotUntil_ > now)
      others.push_back(show->spot_);

  const float radius = kRadius * std::min(screen.x, screen.y);
  bool free = false;
  Spot spot = PickSpot(screen, keep, others, radius, shell, &free);
  // Where the result screen to come leaves no room, the shell is framed on
  // the picture as it is now: it goes on behind the screen.
  if (!free && shownNow < keep.size()) {
    keep.resize(shownNow);
    spot = PickSpot(screen, keep, others, radius, shell);
  }
  spot_ = spot;
  spotUntil_ = opensAt + shell.life;

  // The cloud's reach in the world, for its near side to show the width
  // picked: everything of the shell scales with it.
  Opening& o = opening_;
  o.reach = spot.radius * kDepth / (view.Focal() + spot.radius);
  o.scale = o.reach / std::max(shell.Side(), 1e-4f);
  o.at = view.World(spot.centre, kDepth);
  o.when = opensAt;
  o.pending = true;
  // One colour a shell, sparkled with the firework's first.
  o.colour = colours_[colours_.size() > 1 ? 1 + static_cast<size_t>(index_ + launched_) % (colours_.size() - 1) : 0];
  o.sparkle = colours_[0];

  auto& fx = engine.GetSystem<eng::ParticleSystem>();
  auto& trail = fx.Start("fireworks", eng::SparkLook::Streak);
  trail.realTime = true;
  trail.gravity = {0, -shell.gravity * o.scale, 0};
  trail.drag = shell.drag;
  trail.stretch = 0.12f;
  eng::Particle rocket;
  const eng::Vec3 climb = eye->rotation() * eng::Vec3(0, shell.rise * o.scale, 0);
  rocket.at = o.at - climb;
  // Thrown so that drag and gravity bring it to the opening point on time.
  const float t = shell.rocketSeconds, coast = Coast(shell.drag, t);
  const float sink = shell.drag > 0.0f ? 1.0f / shell.drag : t;
  rocket.velocity = (climb - trail.gravity * sink * (t - coast)) / coast;
  rocket.color = {1.0f, 0.95f, 0.8f, 1.0f};
  rocket.size = kSparkSize * o.reach;
  rocket.life = t;
  fx.Add(trail, rocket);
  ++launched_;
}

void FireworkShow::Open() {
  Opening& o = opening_;
  o.pending = false;
  auto& fx = eng::Engine::Get().GetSystem<eng::ParticleSystem>();
  // The sparks with their trails, blended so that they keep their colour
  // over the pale finish, each with a soft glow round it, added, so that
  // they shine. Real time: the finish slows nothing, but the show goes on
  // while the result screen waits, paused or not.
  auto& sparks = fx.Start("fireworks", eng::SparkLook::Streak);
  sparks.realTime = true;
  sparks.gravity = {0, -shell.gravity * o.scale, 0};
  sparks.drag = shell.drag;
  sparks.fadeFrom = kFadeFrom;
  sparks.stretch = 0.07f;
  sparks.halo = {true, 1.8f, 0.3f, 1.3f};
  for (int k = 0; k < sparkCount; ++k) {
    eng::Particle p;
    p.at = o.at;
    // Most sparks on the shell's sphere, a few inside it.
    p.velocity = fx.Direction() * (shell.speed * o.scale * fx.Between(k % 5 == 0 ? 0.4f : 0.8f, 1.0f));
    p.color = k % 4 == 0 ? o.sparkle : o.colour;
    p.size = kSparkSize * o.reach * fx.Between(0.7f, 1.0f);
    p.life = shell.life * fx.Between(0.7f, 1.0f);
    fx.Add(sparks, p);
  }
}

void FireworkShow::OnFrame() {
  if (!setOff_) {
    if (node().scaleInParent().x < kSetOffScale) return;
    setOff_ = true;
    setOffAt_ = eng::Engine::Get().clock.unscaledTime();
    clock_ = -delaySeconds;
    launched_ = 0;
    // A winning bot draws the camera to itself: frame the shells where the
    // camera is going, where they will be seen.
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->winner && gm->winner->isBot()) {
      flying_ = true;
      flightEnd_ = gm->winner->node().position() + CameraFollow::kOffset;
      // Shells seen from a camera on the move would slide across the
      // picture: the first opens as the camera arrives.
      clock_ -= std::max(0.0f, CameraFollow::kFlySeconds - shell.rocketSeconds);
    }
  }
  clock_ += eng::RealFrameSeconds();
  if (opening_.pending && eng::Engine::Get().clock.unscaledTime() >= opening_.when) Open();
  if (clock_ >= static_cast<float>(launched_) * shellSeconds) Launch();
}
