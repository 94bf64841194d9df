// What UI elements look like: colours, rounded rectangles, icons, text.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  bool operator==(const Color&) const = default;
};

// A look an image can show: a colour, rounded corners, an optional icon name
// drawn on top (the renderer knows the icons: "lock", "star", "coin", ...).
struct Sprite {
  std::string name;
  Color color;
  float cornerRadius = 0.0f;
  std::string icon;
  Color iconColor{0, 0, 0, 1};
  // A band of this colour and width (canvas units) just inside the edge, so
  // that a small coloured mark stays readable on a ground of any colour.
  Color edgeColor{0, 0, 0, 0};
  float edgeWidth = 0.0f;
};

class Image : public ComponentT<Image> {
 public:
  std::shared_ptr<const Sprite> sprite;
  std::shared_ptr<const Sprite> swapSprite;  // shown in place of `sprite` when set
  Color tint;                                // multiplies the sprite's colour
  bool catchesPointer = true;

  const Sprite* shownSprite() const { return swapSprite ? swapSprite.get() : sprite.get(); }
};

enum class TextAlign { Left, Center, Right };

class Text : public ComponentT<Text> {
 public:
  std::string text;
  float fontSize = 48.0f;  // canvas units
  Color color{0.1f, 0.1f, 0.12f, 1};
  TextAlign align = TextAlign::Center;
  bool bold = true;
  // Drawn round the glyphs when its alpha is above 0: text over the moving
  // scene (the HUD, the countdown) stays readable on light roads and buses.
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0.0f;  // canvas units
  // Drawn in place of `text` while set (a counter on its way to `text`);
  // everything that reads the text reads `text`.
  std::optional<std::string> shownText;

  const std::string& drawnText() const { return shownText ? *shownText : text; }
};

}  // namespace eng
