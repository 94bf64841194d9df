// The level select screen of the race scene: the LEVELS button on the menu,
// the panel with its paged view of level buttons, the page points and the
// close button, wired to LevelScreenShow.
#pragma once

namespace eng {
class Node;
}

namespace content {

// Builds the screen under `canvas` and puts its opening button on `menu`.
void BuildLevelScreen(eng::Node& canvas, eng::Node& menu);

}  // namespace content
