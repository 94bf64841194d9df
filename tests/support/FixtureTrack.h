// A small track built in code for tests of the race flow: a straight road and
// the end road, as templates, and a few short levels over them.
#pragma once

#include "content/RaceScene.h"
#include "support/Harness.h"

namespace test {

// Levels: 0 = straight + end with 1 bot; 1 = straight ×2 + end with 4 bots;
// 2 = end only, no bots.
content::TrackProvider FixtureTrack();

// The race scene on the fixture track, for a returning player named Rowan.
Harness::Options FixtureRace();

}  // namespace test
