#include "content/UiKit.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace content::ui {

std::shared_ptr<const eng::Sprite> RoundRect(eng::Color color, float radius, std::string icon,
                                             eng::Color iconColor) {
  auto s = std::make_shared<eng::Sprite>();
  s->color = color;
  s->cornerRadius = radius;
  s->icon = std::move(icon);
  s->iconColor = iconColor;
  return s;
}

eng::Node& Canvas(const std::string& name, int sortOrder) {
  auto& o = eng::NewObject(name);
  o.AddComponent<eng::Canvas>().sortOrder = sortOrder;
  o.AddComponent<eng::UIRect>().Stretch();
  return o;
}

eng::Node& Rect(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                      eng::Vec2 size) {
  auto& o = eng::NewObject(name, &parent);
  o.AddComponent<eng::UIRect>().Place(anchor, position, size);
  return o;
}

eng::Node& Fill(const std::string& name, eng::Node& parent, float margin) {
  auto& o = eng::NewObject(name, &parent);
  o.AddComponent<eng::UIRect>().Stretch(margin);
  return o;
}

eng::Image& Paint(eng::Node& o, std::shared_ptr<const eng::Sprite> sprite, bool blocksPointer) {
  auto& image = o.AddComponent<eng::Image>();
  image.sprite = std::move(sprite);
  image.catchesPointer = blocksPointer;
  return image;
}

eng::Text& Label(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size, const std::string& text, float fontSize, eng::Color color, eng::TextAlign align) {
  auto& o = Rect(name, parent, anchor, position, size);
  auto& t = o.AddComponent<eng::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.align = align;
  return t;
}

eng::Button& MakeButton(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                        eng::Vec2 size, const std::string& caption, eng::Color color,
                        std::function<void()> whenClicked, std::string icon, float fontSize) {
  auto& o = Rect(name, parent, anchor, position, size);
  // An icon alone sits in the middle; beside a caption it takes the left end.
  const bool iconBeside = !caption.empty() && !icon.empty();
  auto& image = Paint(o, RoundRect(color, size.y * 0.3f, iconBeside ? std::string() : icon));
  auto& button = o.AddComponent<eng::Button>();
  button.faceImage = &image;
  if (whenClicked) button.whenClicked.push_back(std::move(whenClicked));
  float captionShift = 0;
  if (iconBeside) {
    const float side = size.y * 0.62f;
    auto& mark = Rect("Icon", o, {0.0f, 0.5f}, {size.y * 0.55f, 0}, {side, side});
    Paint(mark, RoundRect(eng::Color{0, 0, 0, 0}, 0, icon), false);
    captionShift = side * 0.45f;
  }
  if (!caption.empty()) {
    auto& label = Label("Label", o, {0.5f, 0.5f}, {captionShift, 0}, size - eng::Vec2(captionShift * 2, 0),
                        caption, fontSize, palette::kWhite);
    (void)label;
  }
  return button;
}

eng::Slider& MakeSlider(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                        eng::Vec2 size) {
  auto& o = Rect(name, parent, anchor, position, size);
  Paint(o, RoundRect(eng::Color::Hex(0xD9E2EC), size.y * 0.5f));
  auto& slider = o.AddComponent<eng::Slider>();
  slider.SetValueQuietly(1.0f);
  return slider;
}

eng::TextInput& MakeTextInput(const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                              eng::Vec2 position, eng::Vec2 size, const std::string& placeholder) {
  auto& o = Rect(name, parent, anchor, position, size);
  Paint(o, RoundRect(eng::Color::Hex(0xEEF3F8), 24.0f));
  auto& input = o.AddComponent<eng::TextInput>();
  auto& text = Label("Text", o, {0.5f, 0.5f}, {0, 0}, size - eng::Vec2(48, 0), "", 64.0f, palette::kInk,
                     eng::TextAlign::Left);
  auto& hint = Label("Placeholder", o, {0.5f, 0.5f}, {0, 0}, size - eng::Vec2(48, 0), placeholder, 56.0f,
                     eng::Color::Hex(0x8A97A8), eng::TextAlign::Left);
  input.textLabel = &text;
  input.placeholderLabel = &hint;
  input.maxLength = 16;
  return input;
}

eng::Node& Card(const std::string& name, eng::Node& parent, eng::Vec2 size, const std::string& title) {
  auto& card = Rect(name, parent, {0.5f, 0.5f}, {0, 0}, size);
  Paint(card, RoundRect(palette::kPanel, 48.0f));
  auto& band = Rect("Title", card, {0.5f, 1.0f}, {0, -90}, {size.x - 80, 120});
  Paint(band, RoundRect(palette::kPanelEdge, 36.0f), false);
  Label("Caption", band, {0.5f, 0.5f}, {0, 0}, {size.x - 120, 110}, title, 68.0f, palette::kInk);
  card.SetOn(false);
  return card;
}

}  // namespace content::ui
