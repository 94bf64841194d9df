/*
 * Turns the frame's queued input into calls on buttons, sliders, text entries and paged views. A
 * press is hit-tested once, when the pointer goes down, and the result is kept per pointer id, so
 * later moves and the release go to what was pressed and not to what lies beneath by then. The one
 * change of mind is a button press under a paged view, which can become a drag of that view. Focus
 * is shared state too: text and keys go to the focused entry first, and a press elsewhere takes
 * the focus away.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StableOrder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIMotion.h"

namespace eng {

namespace {

// A disabled component counts as absent, so the object falls through to its next component or to
// what lies beneath it. The object's own state is not checked here; Visit does that.
template <class T>
T* Live(const Node& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// `object` is what the press belongs to, and `view` the paged view it drags or may come to drag.
// Under a view an inert element reports the view's own node as its object.
struct HitResult {
  UISystem::PressKind kind = UISystem::PressKind::None;
  Node* object = nullptr;
  PagedScrollView* view = nullptr;
};

// What an object itself does with a pointer inside its rectangle; `enclosing`
// is the paged view it lies under, if any.
HitResult SelfHit(Node& o, PagedScrollView* enclosing) {
  using K = UISystem::PressKind;
  // Not accepting input: a drag surface under a view, a lid elsewhere.
  const HitResult inert = enclosing ? HitResult{K::View, &enclosing->node(), enclosing}
                                    : HitResult{K::Blocked, &o, nullptr};
  // The order of these tests decides when an object has several components: a Button with an Image
  // on the same node is a button. Only the button carries `enclosing` along, so a press on a
  // slider or text entry never turns into a swipe.
  if (Button* b = Live<Button>(o)) return b->acceptsInput ? HitResult{K::Button, &o, enclosing} : inert;
  if (Slider* s = Live<Slider>(o)) return s->acceptsInput ? HitResult{K::Slider, &o, nullptr} : inert;
  if (Live<TextInput>(o)) return {K::Input, &o, nullptr};
  if (PagedScrollView* v = Live<PagedScrollView>(o)) return {K::View, &o, v};
  if (Image* img = Live<Image>(o); img && img->catchesPointer) return inert;
  return {};
}

// Depth first, topmost first: later children before earlier ones, children
// before their parent.
bool Visit(Node& o, const Rect& parentRect, PagedScrollView* enclosing, const Rect* clip, const Vec2& p,
           HitResult& out) {
  if (!o.isLive()) return false;
  const bool isCanvas = Live<Canvas>(o) != nullptr;
  const UIRect* r = o.GetComponent<UIRect>();
  const bool hasRect = isCanvas || r;
  // An object without a rectangle cannot be hit itself, but hands its parent's rectangle down so
  // that its children still lay out.
  const Rect rect = isCanvas ? UIRect::FullCanvas() : r ? r->RectIn(parentRect) : parentRect;

  PagedScrollView* view = Live<PagedScrollView>(o);
  Rect childClip;
  const Rect* clipBelow = clip;
  if (view && hasRect) {
    // Nested views clip to the overlap: an outer view spanning x 0 to 100 and an inner one
    // spanning 50 to 150 leave 50 to 100 for what is inside the inner one.
    childClip = rect;
    if (clip) {
      childClip.min = glm::max(childClip.min, clip->min);
      childClip.max = glm::min(childClip.max, clip->max);
    }
    clipBelow = &childClip;
  }
  PagedScrollView* enclosingBelow = view ? view : enclosing;

  const auto& children = o.children();
  for (size_t i = children.size(); i-- > 0;) {
    Node& child = *children[i];
    // Find visits canvases from its own list, in sortOrder. Descending here would test a nested
    // one twice and at its parent's depth.
    if (Live<Canvas>(child)) continue;
    if (Visit(child, rect, enclosingBelow, clipBelow, p, out)) return true;
  }

  // Checked after the children, because a child may reach outside its parent's rectangle and still
  // be hit; only paged views clip. A view is held to the outer clip here, not to its own.
  if (!hasRect || !rect.Contains(p) || (clip && !clip->Contains(p))) return false;
  HitResult self = SelfHit(o, enclosing);
  if (self.kind == UISystem::PressKind::None) return false;
  out = self;
  return true;
}

// Sorts a copy, so canvases_ keeps the order of registration. The sort is stable and walked from
// the end: with sortOrder 0, 0 and 5, the 5 is tested first, then the 0 added second, then the 0
// added first.
HitResult Find(const std::vector<Canvas*>& canvases, const Vec2& p) {
  std::vector<Canvas*> order = canvases;
  eng::StableSort(order.begin(), order.end(),
                  [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  HitResult hit;
  for (size_t i = order.size(); i-- > 0;) {
    Canvas* c = order[i];
    if (!c->isRunning()) continue;
    if (Visit(c->node(), UIRect::FullCanvas(), nullptr, nullptr, p, hit)) return hit;
  }
  return {};
}

// Only the horizontal position counts. With a rectangle from x 100 to 300, a pointer at 150 gives
// 0.25; one at 350 gives 1.25, which goes to SetValue as it is. The width check keeps the division
// from a zero divisor.
void SlideTo(Slider& slider, const Vec2& p) {
  const UIRect* r = slider.node().GetComponent<UIRect>();
  if (!r || !slider.acceptsInput) return;
  const Rect rect = r->CanvasRect();
  if (rect.size().x <= 0.0f) return;
  slider.SetValue((p.x - rect.min.x) / rect.size().x);
}

}  // namespace

// A blocker becomes nullptr, so PointerUp sees no match, and makes no click, when a lid covers the
// button by the time of the release.
Node* UISystem::HitTest(const Vec2& canvasPoint) const {
  const HitResult hit = Find(canvases_, canvasPoint);
  return hit.kind == PressKind::Blocked ? nullptr : hit.object;
}

// The position is queued in screen pixels like a real pointer's, and OnInput maps it back to
// canvas units. Whatever covers the control's centre will therefore take the press.
void UISystem::QueueAt(InputState& input, const Node& control, PointerPhase phase, int pointerId) {
  input.QueuePointer({phase, pointerId, ScreenCenter(control)});
}

Vec2 UISystem::ScreenCenter(const Node& object) {
  Rect rect;
  if (object.GetComponent<Canvas>())
    rect = UIRect::FullCanvas();
  else if (const UIRect* r = object.GetComponent<UIRect>())
    rect = r->CanvasRect();
  else
    rect = UIRect::ParentRectOf(object);
  return Canvas::CanvasToScreen(rect.center(), Engine::Get().input.screenSize);
}

// The list holds plain pointers, so a canvas has to be removed before it is destroyed. Adding one
// twice changes nothing.
void UISystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

TextInput* UISystem::focused() const { return focused_.get(); }

// The new entry is stored before the old one is told to let go. The old one's OnUnfocused then no
// longer matches focused_ and cannot clear the new focus.
void UISystem::OnFocused(TextInput& input) {
  TextInput* previous = focused_.get();
  focused_ = Ref<TextInput>(&input);
  if (previous && previous != &input) previous->Focus(false);
}

void UISystem::OnUnfocused(TextInput& input) {
  if (focused_.get() == &input) focused_.reset();
}

void UISystem::OnInput() {
  Engine& engine = Engine::Get();
  const InputState& in = engine.input;

  if (TextInput* input = focused_.get()) {
    // An entry that lost its focus or stopped running without reporting it is dropped here, before
    // it can receive text.
    if (!input->focused() || !input->isRunning()) {
      focused_.reset();
    } else {
      // Text goes in before Backspace and Enter, so characters typed in the same frame as Enter
      // still reach the entry before it gives up the focus.
      if (!in.text().empty()) input->Type(in.text());
      if (in.WentDown(Key::Backspace)) input->Backspace();
      if (in.WentDown(Key::Enter)) input->Focus(false);
    }
  }

  // A copy: actions run from here may queue or clear input.
  const std::vector<PointerEvent> events = in.pointerEvents();
  for (const PointerEvent& e : events) {
    const Vec2 p = Canvas::ScreenToCanvas(e.screen, in.screenSize);
    switch (e.phase) {
      case PointerPhase::Down: PointerDown(e.pointerId, p); break;
      case PointerPhase::Move: PointerMove(e.pointerId, p); break;
      case PointerPhase::Up: PointerUp(e.pointerId, p, false); break;
    }
  }
}

UISystem::Press* UISystem::FindPress(int pointerId) {
  for (Press& press : presses_)
    if (press.pointerId == pointerId) return &press;
  return nullptr;
}

// Each pointer id has at most one press: a leftover one is cancelled first, without a click.
void UISystem::PointerDown(int pointerId, const Vec2& p) {
  // A pointer that goes down again without having come up lost its up event.
  if (FindPress(pointerId)) PointerUp(pointerId, p, true);

  const HitResult hit = Find(canvases_, p);
  TextInput* input = hit.kind == PressKind::Input ? hit.object->GetComponent<TextInput>() : nullptr;
  // A press on anything else, empty space included, ends the focus; a press on the focused entry
  // itself keeps it.
  if (TextInput* current = focused_.get(); current && current != input) current->Focus(false);

  Press press{pointerId, Ref<Node>(hit.object), hit.kind, Ref<PagedScrollView>(hit.view), p};
  presses_.push_back(press);
  switch (hit.kind) {
    case PressKind::Button:
      if (Button* b = hit.object->GetComponent<Button>()) {
        b->PointerDown();
        if (hit.object->isLive()) Engine::Get().GetSystem<UIMotion>().Squash(*hit.object);
      }
      break;
    case PressKind::Slider:
      if (Slider* s = hit.object->GetComponent<Slider>()) SlideTo(*s, p);
      break;
    case PressKind::Input:
      if (input) input->Focus(true);
      break;
    case PressKind::View: hit.view->BeginDrag(p.x); break;
    case PressKind::None:
    case PressKind::Blocked: break;
  }
}

// Follows the press, not the pointer's surroundings: a slider keeps moving after the pointer has
// left its rectangle.
void UISystem::PointerMove(int pointerId, const Vec2& p) {
  Press* press = FindPress(pointerId);
  if (!press) return;
  Node* target = press->target.get();
  switch (press->kind) {
    case PressKind::Slider:
      if (Slider* s = target ? Live<Slider>(*target) : nullptr; s && target->isLive()) SlideTo(*s, p);
      break;
    case PressKind::Button: {
      PagedScrollView* view = press->view.get();
      // Measured from where the press began, sideways only: a press at x 100 is still a button's
      // at 120 and becomes a drag at 121.
      if (!view || !view->isRunning() || std::abs(p.x - press->start.x) <= kDragThreshold) break;
      // The press becomes a swipe of the pages: the button lets go without a click.
      if (Button* b = target ? target->GetComponent<Button>() : nullptr) b->PointerUp(false);
      // One way only: later moves and the release now go to the view, even if the pointer returns
      // to the button. The drag begins at the press's start, so the travel up to the threshold is
      // part of it.
      press->kind = PressKind::View;
      view->BeginDrag(press->start.x);
      view->Drag(p.x);
      break;
    }
    case PressKind::View:
      if (PagedScrollView* view = press->view.get()) view->Drag(p.x);
      break;
    case PressKind::Input:
    case PressKind::None:
    case PressKind::Blocked: break;
  }
}

void UISystem::PointerUp(int pointerId, const Vec2& p, bool cancel) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& press) { return press.pointerId == pointerId; });
  if (it == presses_.end()) return;
  // Copied and removed first, so that code run by the button or view below finds this press
  // already over.
  const Press press = *it;
  presses_.erase(it);
  Node* target = press.target.get();
  switch (press.kind) {
    case PressKind::Button:
      // The button hears of the release in either case; it is a click only if nothing cancelled it
      // and the same object is still the topmost hit.
      if (Button* b = target ? target->GetComponent<Button>() : nullptr) b->PointerUp(!cancel && HitTest(p) == target);
      break;
    case PressKind::View:
      if (PagedScrollView* view = press.view.get()) view->EndDrag();
      break;
    case PressKind::Slider:
    case PressKind::Input:
    case PressKind::None:
    case PressKind::Blocked: break;
  }
}

}  // namespace eng
