// The level select screen of the race scene (content/data/layout/levels.json):
// the LEVELS button on the menu opens it, the close button shuts it, and
// LevelScreenShow fills its paged view from the templates.
#pragma once

namespace content {

class Screens;

// Wires the screen. Runs once the layout has hidden what starts hidden, so
// the screen builds its buttons when it is first shown, after the start
// steps have settled the profile's progress.
void WireLevelScreen(const Screens& ui);

}  // namespace content
