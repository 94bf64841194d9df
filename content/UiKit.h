// Small builders for the race scene's screens: panels, labels, buttons,
// sliders, text entries on the 1080 × 1920 canvas. Layout values are canvas
// units; anchors are fractions of the parent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"

namespace content::ui {

// The palette of the screens.
namespace palette {
inline const eng::Color kBackdrop = eng::Color::Hex(0x0B1A33, 0.55f);
inline const eng::Color kPanel = eng::Color::Hex(0xFFFFFF);
inline const eng::Color kPanelEdge = eng::Color::Hex(0xFFD54A);
inline const eng::Color kPrimary = eng::Color::Hex(0x2FB84F);
inline const eng::Color kSecondary = eng::Color::Hex(0x2E8BEA);
inline const eng::Color kWarning = eng::Color::Hex(0xF2A33A);
inline const eng::Color kDanger = eng::Color::Hex(0xE5484D);
inline const eng::Color kInk = eng::Color::Hex(0x1B2433);
inline const eng::Color kWhite = eng::Color::Hex(0xFFFFFF);
inline const eng::Color kGold = eng::Color::Hex(0xFFC928);
inline const eng::Color kSky = eng::Color::Hex(0x7FD3FF);
}  // namespace palette

std::shared_ptr<const eng::Sprite> RoundRect(eng::Color color, float radius, std::string icon = {},
                                             eng::Color iconColor = palette::kWhite);

eng::Node& Canvas(const std::string& name, int sortOrder);

// A rectangle under `parent`, anchored at `anchor` (fractions of the parent),
// at `position` from that anchor, of `size`.
eng::Node& Rect(const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size);
// A rectangle stretched over its parent.
eng::Node& Fill(const std::string& name, eng::Node& parent, float margin = 0.0f);

eng::Image& Paint(eng::Node& o, std::shared_ptr<const eng::Sprite> sprite, bool blocksPointer = true);

eng::Text& Label(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size, const std::string& text, float fontSize, eng::Color color = palette::kInk,
                 eng::TextAlign align = eng::TextAlign::Center);

// A button with a caption (and an optional icon), calling `whenClicked`.
eng::Button& MakeButton(const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size, const std::string& caption, eng::Color color,
                        std::function<void()> whenClicked, std::string icon = {}, float fontSize = 64.0f);

eng::Slider& MakeSlider(const std::string& name, eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position,
                        eng::Vec2 size);

eng::TextInput& MakeTextInput(const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                              eng::Vec2 position, eng::Vec2 size, const std::string& placeholder);

// A modal window: white rounded card with a title, hidden until shown.
eng::Node& Card(const std::string& name, eng::Node& parent, eng::Vec2 size, const std::string& title);

}  // namespace content::ui
