// Every screen of the race scene shown in turn, the way a player reaches it:
// the menu, the tutorial and name entry of a first launch, the countdown and
// the race, settings, the level screen's pages, every shop tab, the result of
// a win and a loss for one, two and five racers, and each popup. `visit` runs
// with the screen on show, named ("shop: hat"), and may look at the layout
// at any screen size (a survey needs no frame to follow a size change).
#pragma once

#include <functional>
#include <string>

#include "support/Harness.h"

namespace test {

using ScreenVisit = std::function<void(Harness& game, const std::string& screen)>;

// Ends the running race with racer `racer` (0: the player) at the finish,
// every racer standing still, and waits for the result screen.
void FinishRace(Harness& game, size_t racer);

// `options` change each launch before it starts (a language, a setting).
void TourScreens(const ScreenVisit& visit, const std::function<void(Harness::Options&)>& options = {});

}  // namespace test
