// Text is kept as UTF-8; the length limit counts code points, so a name of
// sixteen accented letters fits as well as one of sixteen ASCII letters.
// Malformed bytes are dropped along with control characters and every
// character the UI font has no glyph for (it draws ASCII and Latin-1): a
// label never gets something the renderer cannot draw.
#include "platform/ui/TextInput.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Utf8.h"
#include "platform/ui/GlyphRanges.h"
#include "platform/ui/UISystem.h"

namespace eng {

namespace {

size_t CountCodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void TextInput::SetText(const std::string& text) {
  text_.clear();
  Type(text);
  Refresh();
}

void TextInput::Type(const std::string& utf8) {
  size_t count = CountCodePoints(text_);
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8At(utf8, i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    // Only what the UI font draws: anything else would show as '?'.
    if (glyphs::Drawable(cp) && (maxLength <= 0 || count < static_cast<size_t>(maxLength))) {
      text_.append(utf8, i, len);
      ++count;
    }
    i += len;
  }
  Refresh();
}

void TextInput::Backspace() {
  if (text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  Refresh();
}

void TextInput::Focus(bool focused) {
  if (focused == focused_) return;
  if (focused && !isRunning()) return;
  focused_ = focused;
  UISystem& ui = Engine::Get().GetSystem<UISystem>();
  if (focused) {
    ui.OnFocused(*this);
    return;
  }
  ui.OnUnfocused(*this);
  auto actions = whenSubmitted;
  const std::string text = text_;
  for (auto& action : actions)
    if (action) action(text);
}

void TextInput::OnSwitchOn() { Refresh(); }

// Switched off mid-edit (its panel closed): the focus goes quietly, since
// end-of-edit actions that show or hide objects must not run inside the
// engine's walk over the objects being switched off.
void TextInput::OnSwitchOff() {
  if (!focused_) return;
  focused_ = false;
  if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->OnUnfocused(*this);
}

// The labels may be assigned after the text was set; keep them in step.
void TextInput::OnFrame() { Refresh(); }

void TextInput::Refresh() {
  if (Text* label = textLabel.get()) label->text = text_;
  if (Text* placeholder = placeholderLabel.get()) placeholder->SetEnabled(text_.empty());
}

}  // namespace eng
