/*
 * Builds the scene's controls from layout data and keeps them findable by name. BuildScreens sorts
 * the controls into a tree, makes each through MakeControl with parents before children, and
 * registers it in Screens. Paged views are completed once the whole tree stands, then the caller's
 * wiring runs, and only then are hidden controls switched off. Lookups that fail end in Refuse,
 * which throws.
 */
#include "content/UiKit.h"

#include <algorithm>
#include <functional>

#include "content/TrackLibrary.h"
#include "content/track/JsonFields.h"
#include "platform/core/Engine.h"
#include "platform/core/StableOrder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"

namespace content {

namespace {

std::shared_ptr<const eng::Sprite> RoundRect(const Look& look) {
  auto s = std::make_shared<eng::Sprite>();
  s->color = look.color;
  s->cornerRadius = look.radius;
  s->icon = look.icon;
  s->iconColor = look.iconColor;
  s->edgeColor = look.edge;
  s->edgeWidth = look.edgeWidth;
  return s;
}

eng::Image& Paint(eng::Node& o, const Look& look, bool catchesPointer = true) {
  auto& image = o.AddComponent<eng::Image>();
  image.sprite = RoundRect(look);
  image.catchesPointer = catchesPointer;
  return image;
}

eng::Node& MakeCanvas(const std::string& name, int sortOrder) {
  auto& o = eng::NewObject(name);
  o.AddComponent<eng::Canvas>().sortOrder = sortOrder;
  o.AddComponent<eng::UIRect>().Stretch();
  return o;
}

}  // namespace

void Screens::Refuse(const std::string& name, const std::string& why, const std::string& what) {
  track::Fail("layout", "control " + track::Quoted(name) + " (" + why + ") " + what);
}

// An empty range means the name was never added, a second entry means it is ambiguous, and an
// empty reference means the object no longer exists. Names are not checked when added, so a
// repeated name is refused only when it is asked for here.
eng::Node& Screens::Get(const std::string& name, const std::string& why) const {
  const auto [from, to] = byName_.equal_range(name);
  if (from == to) Refuse(name, why, "is missing");
  if (std::next(from) != to) Refuse(name, why, "is not the only control of that name");
  if (!from->second) Refuse(name, why, "is gone");
  return *from->second;
}

// Only the outer name has to be unique. With two rows that each hold a "Label", Get("Label") is
// refused, but Below with a row's own name finds that row's label.
eng::Node& Screens::Below(const std::string& name, const std::string& child, const std::string& why) const {
  eng::Node* found = Get(name, why).FindDescendant(child);
  if (!found) Refuse(name + "/" + child, why, "is missing");
  return *found;
}

namespace {

constexpr float kIconGap = 18.0f;  // between a button's icon and its caption, canvas units

void Place(eng::Node& o, const ControlLayout& c) {
  auto& rect = o.AddComponent<eng::UIRect>();
  // A filling control takes its margin alone; its anchors, pivot, offset, extent and wide
  // placement are ignored.
  if (c.fill) {
    rect.Stretch(c.margin);
    return;
  }
  rect.anchorFrom = c.anchorFrom;
  rect.anchorTo = c.anchorTo;
  rect.pivot = c.pivot;
  rect.offset = c.offset;
  rect.extent = c.extent;
  if (c.hasWide) rect.wide = c.wide;
}

eng::Text& AddText(eng::Node& o, const std::string& text, float fontSize, eng::Color color, eng::TextAlign align,
                   bool bold) {
  auto& t = o.AddComponent<eng::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.align = align;
  t.bold = bold;
  return t;
}

eng::Node& Child(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 extent) {
  auto& o = eng::NewObject(name, &parent);
  o.AddComponent<eng::UIRect>().Place(anchor, offset, extent);
  return o;
}

// The button's face, with the icon at the left end beside a caption (alone,
// it sits in the middle of the face) and the caption beside it.
void MakeButtonFace(eng::Node& o, const ControlLayout& c) {
  const bool iconBeside = !c.text.empty() && !c.look.icon.empty();
  Look face = c.look;
  // The face must lose the icon here, or it would be drawn a second time in the middle, behind the
  // caption.
  if (iconBeside) face.icon.clear();
  auto& image = Paint(o, face);
  auto& button = o.AddComponent<eng::Button>();
  button.faceImage = &image;
  const eng::Vec2 size = c.extent;
  if (iconBeside) {
    // The icon at the left end, the caption centred in the room right of it,
    // a clear gap between them whatever the caption's length.
    const float side = size.y * 0.62f;
    const float glyph = side * 0.62f;  // what the renderer draws of an icon's square
    const float iconCentre = size.y * 0.42f;
    Look mark;
    mark.icon = c.look.icon;
    // The icon does not catch the pointer, so a press on it is left to the button's face.
    Paint(Child("Icon", o, {0.0f, 0.5f}, {iconCentre, 0}, {side, side}), mark, false);
    // For a 400 by 100 button the icon's square is 62, its drawn part 38.44 and its centre at 42,
    // so the caption starts at 42 + 19.22 + 18 = 79.22. With 18 kept free on the right, the
    // caption is 302.78 wide and centred at 230.61.
    const float left = iconCentre + glyph * 0.5f + kIconGap;
    const float right = size.y * 0.18f;
    AddText(Child("Label", o, {0.0f, 0.5f}, {(left + size.x - right) * 0.5f, 0}, {size.x - left - right, size.y}),
            c.text, c.fontSize, c.textColor, eng::TextAlign::Center, c.bold);
  } else if (!c.text.empty()) {
    AddText(Child("Label", o, {0.5f, 0.5f}, {0, 0}, size), c.text, c.fontSize, c.textColor, eng::TextAlign::Center,
            c.bold);
  }
}

void MakeTextEntry(eng::Node& o, const ControlLayout& c) {
  Paint(o, c.look);
  auto& input = o.AddComponent<eng::TextInput>();
  // The text area is centred and 48 narrower than the control, which leaves 24 units at each side;
  // the typed text and the placeholder share it.
  const eng::Vec2 inner = c.extent - eng::Vec2(48, 0);
  input.textLabel = &AddText(Child("Text", o, {0.5f, 0.5f}, {0, 0}, inner), "", c.fontSize, c.textColor,
                             eng::TextAlign::Left, c.bold);
  input.placeholderLabel = &AddText(Child("Placeholder", o, {0.5f, 0.5f}, {0, 0}, inner), c.placeholder,
                                    c.placeholderFontSize, c.placeholderColor, eng::TextAlign::Left, c.bold);
  input.maxLength = c.maxLength;
}

}  // namespace

eng::Node& MakeControl(const ControlLayout& c, eng::Node* parent) {
  // A canvas leaves before the switch and ignores `parent`; its case below only completes the list
  // of types.
  if (c.type == ControlType::Canvas) return MakeCanvas(c.name, c.sortOrder);
  auto& o = eng::NewObject(c.name, parent);
  Place(o, c);
  switch (c.type) {
    case ControlType::Canvas: break;
    case ControlType::Panel:
    case ControlType::Image:
    case ControlType::PagedView:
      // An unpainted control is just a rectangle that places its children. A paged view gets its
      // scrolling part later, in BuildScreens, because that needs the pages to exist.
      if (c.painted) Paint(o, c.look, c.catchesPointer);
      break;
    case ControlType::Label: {
      eng::Text& text = AddText(o, c.text, c.fontSize, c.textColor, c.align, c.bold);
      text.outline = c.outline;
      text.outlineWidth = c.outlineWidth;
      break;
    }
    case ControlType::Button: MakeButtonFace(o, c); break;
    case ControlType::Slider:
      Paint(o, c.look);
      o.AddComponent<eng::Slider>().SetValueQuietly(c.value);
      break;
    case ControlType::TextEntry: MakeTextEntry(o, c); break;
  }
  return o;
}

Screens BuildScreens(const Layout& layout, const std::function<void(const Screens&)>& wire) {
  const auto& all = layout.controls;
  // Children of each control (and the canvases) in drawing order.
  std::vector<std::vector<size_t>> children(all.size());
  std::vector<size_t> roots;
  // Parents are indices into `all`, so every control but a canvas lands in its parent's list, in
  // layout order.
  for (size_t i = 0; i < all.size(); ++i)
    (all[i].type == ControlType::Canvas ? roots : children[all[i].parent]).push_back(i);
  auto byLayer = [&](size_t a, size_t b) { return all[a].layer < all[b].layer; };
  // The sort must be stable so that equal layers keep the layout's order: A, B, C with layers 1,
  // 0, 1 are built as B, A, C. Canvases are not sorted here; they carry their own sortOrder.
  for (auto& list : children) eng::StableSort(list.begin(), list.end(), byLayer);

  Screens screens;
  std::vector<eng::Node*> built(all.size(), nullptr);
  // Makes a control, then its children in sorted order, so a parent always exists before anything
  // is put under it. `built` keeps the layout's index, which the later passes use to match objects
  // to their data.
  std::function<void(size_t, eng::Node*)> build = [&](size_t i, eng::Node* parent) {
    eng::Node& o = MakeControl(all[i], parent);
    built[i] = &o;
    screens.Add(all[i].name, o);
    for (size_t k : children[i]) build(k, &o);
  };
  for (size_t i : roots) build(i, nullptr);

  // Runs after the whole tree is built, since the content and indicators are looked up by name
  // among the view's descendants.
  for (size_t i = 0; i < all.size(); ++i) {
    const ControlLayout& c = all[i];
    if (c.type == ControlType::PagedView) {
      auto& view = built[i]->AddComponent<eng::PagedScrollView>();
      view.content = built[i]->FindDescendant(c.content);
      if (!c.indicators.empty()) view.indicators = built[i]->FindDescendant(c.indicators);
      view.selected = RoundRect(c.selected);
      view.unselected = RoundRect(c.unselected);
      view.pageWidth = c.pageWidth;
      view.widePageWidth = c.widePageWidth;
      view.snapSeconds = c.snapSeconds;
    }
  }
  // `wire` is empty by default, and calling an empty std::function would throw.
  if (wire) wire(screens);
  // Hidden last: the wiring finds every control live, as a designer sees it.
  for (size_t i = 0; i < all.size(); ++i)
    if (!all[i].shown) built[i]->SetOn(false);
  return screens;
}

}  // namespace content
