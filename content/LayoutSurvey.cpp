/*
 * Walks the interface objects of the running scenes and reports texts that do not fit and controls
 * that stand too close together or too near the canvas's edge. SurveyLayout treats each child of
 * an enabled canvas as a screen of its own. For each screen a Walker goes down the tree, works out
 * the rectangles and collects the visible items and clipped texts, and CheckScreen then compares
 * those items in pairs. Items of different screens are not compared with each other. The names are
 * made unique at the end, once the controls of all screens are known.
 */
#include "content/LayoutSurvey.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/StableOrder.h"
#include "platform/core/TextOut.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UISystem.h"

namespace content {

namespace {

// Decides which rules of CheckScreen apply. Labels and icons may belong to a pressable control;
// the other three kinds are only given to objects outside one.
enum class Kind { Pressable, View, Label, Icon, Panel };

// One thing a screen shows. `drawn` is what the eye sees: a text's ink, an
// icon's glyph, a control's whole rectangle.
struct Item {
  // Not owned: an item is valid only as long as the scene keeps its objects. SurveyLayout uses
  // them up before it returns.
  const eng::Node* node;
  Kind kind;
  eng::Rect rect, drawn;
  const eng::Node* control = nullptr;  // the pressable control a caption or icon belongs to
};

// A disabled component counts as absent, so a switched-off button is neither listed nor checked as
// one.
template <class T>
const T* On(const eng::Node& o) {
  const T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

bool IsPressable(const eng::Node& o) { return On<eng::Button>(o) || On<eng::Slider>(o) || On<eng::TextInput>(o); }

// Icons are drawn as a square of 62% of their rectangle's smaller side.
eng::Rect IconGlyph(const eng::Rect& r) {
  const float side = std::min(r.size().x, r.size().y) * 0.62f;
  return {r.center() - eng::Vec2(side * 0.5f), r.center() + eng::Vec2(side * 0.5f)};
}

// Strict comparisons: boxes that only share an edge do not intersect.
bool Intersects(const eng::Rect& a, const eng::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The clear space between two boxes; negative when they overlap.
float Gap(const eng::Rect& a, const eng::Rect& b) {
  const float dx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
  const float dy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
  return std::max(dx, dy);
}

std::string Box(const eng::Rect& r) {
  eng::TextOut s;
  s << "[" << std::lround(r.min.x) << ", " << std::lround(r.min.y) << " - " << std::lround(r.max.x) << ", "
    << std::lround(r.max.y) << "]";
  return s.str();
}

struct Walker {
  const eng::TextMeasure& measure;
  std::vector<Item> items;
  std::vector<std::pair<const eng::Node*, std::string>> clipped;  // the control and why

  // `parent` is the rectangle the object is placed in, `clip` what the paged views above leave
  // visible (null without one), and `control` the outermost pressable object above.
  void Visit(const eng::Node& o, const eng::Rect& parent, const eng::Rect* clip, const eng::Node* control) {
    if (!o.isLive() || o.destroyed()) return;
    const eng::UIRect* ui = o.GetComponent<eng::UIRect>();
    // An object without a UIRect is not listed itself but hands its parent's rectangle down to its
    // children.
    const eng::Rect rect = ui ? ui->RectIn(parent) : parent;
    // What a paged view shows of its other pages is nothing (the holder of
    // the pages may itself lie outside while a page of it is in view).
    const eng::Node* owner = control;
    if (ui && !(clip && !Intersects(rect, *clip))) Classify(o, rect, owner);
    // Set after Classify has run, so that the control itself is classified without an owner while
    // its children get it as theirs.
    if (!owner && IsPressable(o)) owner = &o;
    eng::Rect childClip;
    const eng::Rect* below = clip;
    if (On<eng::PagedScrollView>(o)) {
      childClip = rect;
      // A view inside another shows only what both let through. `childClip` lives in this call,
      // which lasts until the children have been visited, so the pointer to it holds.
      if (clip) childClip = {glm::max(rect.min, clip->min), glm::min(rect.max, clip->max)};
      below = &childClip;
    }
    for (const auto& child : o.children()) Visit(*child, rect, below, owner);
  }

  // Adds at most one item per object. The pressable test comes first, so a button's own image or
  // text is not listed beside it.
  void Classify(const eng::Node& o, const eng::Rect& rect, const eng::Node* control) {
    if (!control && IsPressable(o)) {
      items.push_back({&o, Kind::Pressable, rect, rect});
      return;
    }
    if (!control && On<eng::PagedScrollView>(o)) {
      items.push_back({&o, Kind::View, rect, rect});
      return;
    }
    if (const eng::Text* text = On<eng::Text>(o)) {
      if (text->text.empty() || text->color.a <= 0.0f) return;
      eng::Rect ink = rect;
      // Without a measuring function the whole rectangle stands for the ink, and clipping cannot
      // be noticed.
      if (measure) {
        const eng::TextFit fit = measure(*text, rect);
        if (fit.blank()) return;
        ink = fit.ink;
        if (fit.Clipped(rect)) {
          const std::string why = fit.lines > fit.writtenLines ? "breaks into " + std::to_string(fit.lines) + " lines"
                                                               : "reaches " + Box(ink) + " out of its box " + Box(rect);
          // Put down to the owning control when there is one, because SurveyLayout lists controls
          // and not their captions.
          clipped.emplace_back(control ? control : &o, o.name() + " \"" + text->text + "\" " + why);
        }
      }
      items.push_back({&o, Kind::Label, rect, ink, control});
      return;
    }
    if (const eng::Image* image = On<eng::Image>(o)) {
      const eng::Sprite* sprite = image->shownSprite();
      if (!sprite) return;
      // A face counts as seen only if neither the sprite's colour nor the tint is fully
      // transparent.
      const bool filled = sprite->color.a * image->tint.a > 0.0f;
      if (!sprite->icon.empty()) {
        // An icon on a coloured face (a badge) is seen as the whole face.
        items.push_back({&o, Kind::Icon, rect, filled ? rect : IconGlyph(rect), control});
      } else if (!control && filled) {
        items.push_back({&o, Kind::Panel, rect, rect});
      }
    }
  }
};

bool Related(const eng::Node& a, const eng::Node& b) { return a.IsDescendantOf(&b) || b.IsDescendantOf(&a); }

// Names for the state line: the object's own, or its parents' path where
// the name repeats on screen ("RowHold/Label").
std::vector<std::string> UniqueNames(const std::vector<const eng::Node*>& nodes) {
  std::vector<std::string> names(nodes.size());
  std::vector<const eng::Node*> at(nodes.begin(), nodes.end());
  for (size_t i = 0; i < nodes.size(); ++i) names[i] = nodes[i]->name();
  for (int round = 0; round < 4; ++round) {
    std::map<std::string, int> count;
    for (const auto& n : names) ++count[n];
    bool repeated = false;
    for (size_t i = 0; i < names.size(); ++i) {
      if (count[names[i]] < 2 || !at[i]->parent()) continue;
      at[i] = at[i]->parent();
      names[i] = at[i]->name() + "/" + names[i];
      repeated = true;
    }
    if (!repeated) break;
  }
  std::map<std::string, int> seen;
  for (auto& n : names)
    if (int k = seen[n]++; k > 0) n += "#" + std::to_string(k + 1);
  return names;
}

void CheckScreen(const std::vector<Item>& items, const eng::Rect& canvas, const std::string& screen,
                 std::vector<std::string>& faults) {
  auto units = [](float v) { return std::to_string(static_cast<int>(std::floor(v))); };
  auto fault = [&](const Item& a, const std::string& rule) {
    faults.push_back(screen + ": " + a.node->name() + " " + Box(a.drawn) + " " + rule);
  };
  for (const Item& a : items) {
    if (a.kind == Kind::Panel || a.kind == Kind::View) continue;
    // Inside the canvas; a thumb needs room from the edge as well.
    const float edge = a.kind == Kind::Pressable ? LayoutSurvey::kEdge : 0.0f;
    // Half a unit is tolerated, as in the distance checks below. A label or icon may touch the
    // canvas's edge, while a pressable control must keep kEdge away from it.
    if (a.drawn.min.x < canvas.min.x + edge - 0.5f || a.drawn.min.y < canvas.min.y + edge - 0.5f ||
        a.drawn.max.x > canvas.max.x - edge + 0.5f || a.drawn.max.y > canvas.max.y - edge + 0.5f)
      fault(a, "is not " + units(edge) + " units inside the canvas " + Box(canvas));
  }
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t k = i + 1; k < items.size(); ++k) {
      const Item& a = items[i];
      const Item& b = items[k];
      // An object inside another is meant to lie on it, so such pairs are left out.
      if (a.kind == Kind::View || b.kind == Kind::View || Related(*a.node, *b.node)) continue;
      const float between = Gap(a.drawn, b.drawn);
      const bool iconAndText = (a.kind == Kind::Icon && b.kind == Kind::Label) ||
                               (a.kind == Kind::Label && b.kind == Kind::Icon);
      if (a.control || b.control) {
        // A caption and an icon belong to their control: only their distance
        // from each other counts; the control itself meets the others.
        if (a.control == b.control && iconAndText && between < LayoutSurvey::kGap - 0.5f)
          fault(a, "is " + units(between) + " units from " + b.node->name() + " " + Box(b.drawn) + " in " +
                       a.control->name() + " (at least 12)");
        continue;
      }
      if (a.kind == Kind::Pressable || b.kind == Kind::Pressable) {
        const Item& p = a.kind == Kind::Pressable ? a : b;
        const Item& q = a.kind == Kind::Pressable ? b : a;
        // Only a panel that encloses the control on all sides counts as its tray. One that covers
        // just part of it must keep the distance.
        const bool tray = q.kind == Kind::Panel && q.drawn.min.x <= p.drawn.min.x && q.drawn.min.y <= p.drawn.min.y &&
                          q.drawn.max.x >= p.drawn.max.x && q.drawn.max.y >= p.drawn.max.y;
        if (tray) continue;  // the bar it sits on
        if (between < LayoutSurvey::kGap - 0.5f)
          fault(p, "is " + units(between) + " units from " + q.node->name() + " " + Box(q.drawn) + " (at least 12)");
        continue;
      }
      if (a.kind == Kind::Panel || b.kind == Kind::Panel) continue;  // texts and icons sit on panels
      // An icon and a text under the same parent are taken as icon and caption and need the full
      // gap. Other texts and icons only must not overlap.
      if (iconAndText && a.node->parent() == b.node->parent()) {
        if (between < LayoutSurvey::kGap - 0.5f)
          fault(a, "is " + units(between) + " units from its caption " + b.node->name() + " " + Box(b.drawn) +
                       " (at least 12)");
      } else if (Intersects(a.drawn, b.drawn)) {
        fault(a, "overlaps " + b.node->name() + " " + Box(b.drawn));
      }
    }
}

}  // namespace

LayoutSurvey SurveyLayout(eng::Engine& engine) {
  LayoutSurvey survey;
  const eng::TextMeasure* measure = nullptr;
  if (auto* ui = engine.FindSystem<eng::UISystem>(); ui && ui->measureText) measure = &ui->measureText;
  // Static because a Walker keeps a reference to it when there is no measuring function.
  static const eng::TextMeasure kNone;
  std::vector<const eng::Node*> canvases;
  const eng::Scene* scenes[] = {&engine.activeScene(), &engine.keptObjects()};
  for (const eng::Scene* scene : scenes)
    for (const auto& root : scene->roots())
      if (root->isLive() && On<eng::Canvas>(*root)) canvases.push_back(root.get());
  // Canvases with equal sortOrder keep the order in which they were found, so the result is the
  // same from run to run.
  eng::StableSort(canvases.begin(), canvases.end(), [](const eng::Node* a, const eng::Node* b) {
    return a->GetComponent<eng::Canvas>()->sortOrder < b->GetComponent<eng::Canvas>()->sortOrder;
  });
  const eng::Rect whole = eng::UIRect::FullCanvas();
  std::vector<const eng::Node*> listed;
  std::vector<eng::Rect> rects;
  std::vector<const eng::Node*> clippedControls;
  for (const eng::Node* canvas : canvases)
    for (const auto& screen : canvas->children()) {
      Walker walker{measure ? *measure : kNone, {}, {}};
      // Starts without a clip or an owner, on the full canvas.
      walker.Visit(*screen, whole, nullptr, nullptr);
      for (const Item& item : walker.items)
        if (item.kind != Kind::Panel && !item.control) {
          listed.push_back(item.node);
          rects.push_back(item.rect);
        }
      for (const auto& [control, why] : walker.clipped) {
        clippedControls.push_back(control);
        survey.faults.push_back(screen->name() + ": " + why);
      }
      CheckScreen(walker.items, whole, screen->name(), survey.faults);
    }
  // Done after all screens, so that a name repeated on two of them is told apart as well.
  const std::vector<std::string> names = UniqueNames(listed);
  for (size_t i = 0; i < listed.size(); ++i) {
    survey.controls.push_back({names[i], rects[i]});
    // Asked once per listed control, so one with several clipped texts appears once in `clipped`,
    // though each text has its own fault.
    if (std::find(clippedControls.begin(), clippedControls.end(), listed[i]) != clippedControls.end())
      survey.clipped.push_back(names[i]);
  }
  return survey;
}

}  // namespace content
