// The settings panel says what it is doing: "PAUSED" with a RESUME button
// when it pauses a race, "SETTINGS" with CLOSE when it was opened from the
// menu (or at the end of a race), where closing it resumes nothing.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Text;
}

class SettingsCaption : public eng::ComponentT<SettingsCaption> {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> closeCaption;  // the caption of the button that closes the panel

  void OnFrame() override;
};
