// Text is kept as UTF-8; the length limit counts code points, so a name of
// sixteen accented letters fits as well as one of sixteen ASCII letters.
// Malformed bytes are dropped along with control characters and every
// character the UI font has no glyph for (it draws ASCII and Latin-1): a
// label never gets something the renderer cannot draw.
#include "platform/ui/TextInput.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/ui/UISystem.h"

namespace eng {

namespace {

// Decodes the code point starting at `i`; returns its byte length, or 0 for a
// malformed sequence (the caller skips one byte).
size_t DecodeAt(const std::string& s, size_t i, uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode's range are not text.
  static constexpr uint32_t kMinForLen[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinForLen[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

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
    const size_t len = DecodeAt(utf8, i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    // Only what the UI font draws: anything else would show as '?'.
    const bool drawable = (cp >= FontAtlas::kAsciiFirst && cp <= FontAtlas::kAsciiLast) ||
                          (cp >= FontAtlas::kLatinFirst && cp <= FontAtlas::kLatinLast);
    if (drawable && (maxLength <= 0 || count < static_cast<size_t>(maxLength))) {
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
