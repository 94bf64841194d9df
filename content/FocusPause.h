// Losing the window's focus pauses a running race as the player's pause
// button does: the settings panel opens and game time stands still. During
// the resume countdown it pauses again.
#pragma once

namespace eng {
class Engine;
}

namespace content {

void PauseOnFocusLost(eng::Engine& engine);

}  // namespace content
