// A one-line text entry. A click focuses it; typed text then goes to it,
// Backspace removes the last character, Enter or a click elsewhere ends the
// editing. `maxLength` characters (code points) at most, none when 0 or
// less; control characters, malformed UTF-8 and characters the UI font
// cannot draw are dropped as typed. Ending an edit
// (Enter, a press elsewhere, Focus(false)) runs `whenSubmitted`; switching the
// input off only drops the focus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace eng {

class TextInput : public ComponentT<TextInput> {
 public:
  int maxLength = 16;
  Ref<Text> textLabel;         // shows the text
  Ref<Text> placeholderLabel;  // shown while the text is empty
  std::vector<std::function<void(const std::string&)>> whenSubmitted;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  bool focused() const { return focused_; }
  void Focus(bool focused);
  // Appends typed UTF-8 text, keeping the limits.
  void Type(const std::string& utf8);
  void Backspace();

  void OnSwitchOn() override;
  void OnSwitchOff() override;
  void OnFrame() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace eng
