#include "platform/ui/UIMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UIRect.h"

namespace eng {

float UIMotion::EaseOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}

// A "back" ease-out that runs about 5% of the way past its end before it
// settles: from 0.85 the card grows to just under 1.01 of its size.
float UIMotion::PopCurve(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float k = 1.2f;
  const float u = t - 1.0f;
  return 1.0f + (k + 1.0f) * u * u * u + k * u * u;
}

void UIMotion::Start(Entry entry) {
  // One motion of a kind per object: a new one starts over. Motions of
  // different kinds on one object (a card popping in while pressed) combine.
  auto same = [&entry](const Entry& e) {
    return e.kind == entry.kind && e.rect.get() == entry.rect.get() && e.text.get() == entry.text.get();
  };
  if (auto it = std::find_if(entries_.begin(), entries_.end(), same); it != entries_.end())
    *it = std::move(entry);
  else
    entries_.push_back(std::move(entry));
  Refresh();
}

void UIMotion::PopIn(Node& object, float delay) {
  if (UIRect* r = object.GetComponent<UIRect>()) {
    Entry e{Kind::Pop, Ref<UIRect>(r), {}};
    e.delay = delay;
    e.seconds = kPopSeconds;
    Start(std::move(e));
  }
}

void UIMotion::FadeIn(Node& object, float seconds) {
  if (UIRect* r = object.GetComponent<UIRect>()) {
    // Shown again while still fading out: the fading copy goes at once.
    std::erase_if(entries_, [r](const Entry& e) { return e.kind == Kind::FadeOut && e.rect.get() == r; });
    r->fadingAlpha = 0.0f;
    Entry e{Kind::Fade, Ref<UIRect>(r), {}};
    e.seconds = seconds;
    Start(std::move(e));
  }
}

void UIMotion::FadeOut(Node& object, float seconds) {
  if (UIRect* r = object.GetComponent<UIRect>()) {
    Entry e{Kind::FadeOut, Ref<UIRect>(r), {}};
    e.seconds = std::max(seconds, 0.01f);
    Start(std::move(e));
  }
}

void UIMotion::Squash(Node& object) {
  if (reduced_) return;
  if (UIRect* r = object.GetComponent<UIRect>()) {
    Entry e{Kind::Squash, Ref<UIRect>(r), {}};
    e.seconds = kSquashDown + kSquashBack;
    Start(std::move(e));
  }
}

void UIMotion::Pulse(Node& object, float amount, float period) {
  if (UIRect* r = object.GetComponent<UIRect>()) {
    Entry e{Kind::Pulse, Ref<UIRect>(r), {}};
    e.amount = amount;
    e.seconds = std::max(period, 0.05f);
    Start(std::move(e));
  }
}

void UIMotion::Stop(Node& object) {
  UIRect* r = object.GetComponent<UIRect>();
  if (!r) return;
  std::erase_if(entries_, [r](const Entry& e) { return e.rect.get() == r; });
  r->drawScale = 1.0f;
  r->drawAlpha = 1.0f;
  r->fadingAlpha = 0.0f;
}

void UIMotion::CountUp(Text& text, long long from, long long to, float seconds) {
  Entry e{Kind::Count, {}, Ref<Text>(&text)};
  e.from = from;
  e.to = to;
  e.seconds = seconds;
  Start(std::move(e));
}

void UIMotion::Fly(const std::string& icon, Color color, const Rect& from, const Rect& to, float size, int count) {
  if (reduced_ || count <= 0) return;
  const int id = IconIndex(icon);
  for (int k = 0; k < count; ++k) {
    Entry e{Kind::Flight, {}, {}};
    e.delay = kFlightDelay + kFlightStagger * static_cast<float>(k);
    e.seconds = kFlightSeconds;
    e.amount = size;
    e.start = from.center();
    e.end = to.center();
    e.icon = id;
    e.index = k;
    e.color = color;
    entries_.push_back(std::move(e));  // each sprite its own: they never replace one another
  }
}

// Each sprite leaves from a point of its own round the reward and bends up
// and sideways on its way, so that a handful of coins reads as a stream and
// not as one coin drawn five times. The spread is fixed by the sprite's
// place in the line: drawing never touches the game's random numbers.
bool UIMotion::Fly(const Entry& e, FlyingSprite& sprite) {
  const float t = (e.elapsed - e.delay) / e.seconds;
  if (t < 0.0f || t >= 1.0f) return false;
  const float angle = 2.39996f * static_cast<float>(e.index);  // the golden angle
  const Vec2 spread = Vec2(std::cos(angle), std::sin(angle)) * (0.6f * e.amount);
  const Vec2 a = e.start + spread, b = e.end;
  const Vec2 way = b - a;
  const Vec2 side = glm::length(way) > 1.0f ? Vec2(-way.y, way.x) / glm::length(way) : Vec2(0.0f, 1.0f);
  const float bend = (e.index % 2 == 0 ? 0.25f : -0.25f) * glm::length(way);
  const Vec2 control = (a + b) * 0.5f + side * bend + Vec2(0.0f, 0.2f * glm::length(way));
  const float u = t * t * (3.0f - 2.0f * t);  // eased in and out
  sprite.centre = (1.0f - u) * (1.0f - u) * a + 2.0f * (1.0f - u) * u * control + u * u * b;
  sprite.size = e.amount * (1.0f - 0.3f * u);
  sprite.alpha = std::clamp(t * 6.0f, 0.0f, 1.0f) * std::clamp((1.0f - t) * 8.0f, 0.0f, 1.0f);
  sprite.icon = e.icon;
  sprite.color = e.color;
  return true;
}

std::vector<UIMotion::FlyingSprite> UIMotion::Flying() const {
  std::vector<FlyingSprite> out;
  for (const Entry& e : entries_)
    if (FlyingSprite s; e.kind == Kind::Flight && Fly(e, s)) out.push_back(s);
  return out;
}

bool UIMotion::Apply(Entry& e, Look& look) {
  if (e.kind == Kind::Flight) return e.elapsed < e.delay + e.seconds;
  float& scale = look.scale;
  float& alpha = look.alpha;
  if (e.kind == Kind::Count) {
    Text* text = e.text.get();
    if (!text) return false;
    const float t = e.seconds > 0.0f ? e.elapsed / e.seconds : 1.0f;
    if (t >= 1.0f) {
      text->shownText.reset();
      return false;
    }
    const double v = static_cast<double>(e.from) +
                     (static_cast<double>(e.to) - static_cast<double>(e.from)) * EaseOut(t);
    text->shownText = std::to_string(std::llround(v));
    return true;
  }
  if (!e.rect) return false;
  switch (e.kind) {
    case Kind::Pop: {
      const float t = (e.elapsed - e.delay) / e.seconds;
      if (t >= 1.0f) return false;
      scale *= kPopFrom + (1.0f - kPopFrom) * PopCurve(std::max(t, 0.0f));
      alpha *= std::clamp(t * 2.0f, 0.0f, 1.0f);
      return true;
    }
    case Kind::Fade: {
      const float t = e.elapsed / e.seconds;
      if (t >= 1.0f) return false;
      alpha *= EaseOut(t);
      return true;
    }
    case Kind::FadeOut: {
      const float t = e.elapsed / e.seconds;
      if (t >= 1.0f) return false;
      look.fading = 1.0f - EaseOut(t);
      return true;
    }
    case Kind::Squash: {
      if (e.elapsed >= e.seconds) return false;
      const float down = std::min(e.elapsed / kSquashDown, 1.0f);
      const float back = std::clamp((e.elapsed - kSquashDown) / kSquashBack, 0.0f, 1.0f);
      scale *= 1.0f - (1.0f - kSquashTo) * (EaseOut(down) - EaseOut(back));
      return true;
    }
    case Kind::Pulse: scale *= 1.0f + e.amount * std::sin(6.2831853f * e.elapsed / e.seconds); return true;
    case Kind::Count:
    case Kind::Flight: break;
  }
  return false;
}

// Every rectangle in motion is drawn at the product of its motions; one whose
// motions have all ended is drawn as placed again.
void UIMotion::Refresh() {
  std::vector<std::pair<UIRect*, Look>> looks;
  auto lookOf = [&looks](UIRect* r) -> Look& {
    for (auto& [rect, look] : looks)
      if (rect == r) return look;
    looks.emplace_back(r, Look{});
    return looks.back().second;
  };
  std::erase_if(entries_, [&](Entry& e) { return !Apply(e, lookOf(e.rect.get())); });
  for (auto& [rect, look] : looks)
    if (rect) {
      rect->drawScale = look.scale;
      rect->drawAlpha = look.alpha;
      rect->fadingAlpha = look.fading;
    }
}

void UIMotion::AfterRoutines() {
  const float dt = Engine::Get().clock.realFrameSeconds();
  // A motion's object may be hidden: it goes on, and is drawn right when shown.
  for (Entry& e : entries_) e.elapsed += dt;
  Refresh();
}

}  // namespace eng
