// Moves tests make in a race that no player could: every runner held still,
// one runner set down past the finish line. With them a test reaches a won or
// lost race in a few frames, whatever the track.
#pragma once

class CharMovement;

namespace test {

class Harness;

// START pressed and the countdown played out, then every runner held.
void StartAndHoldRunners(Harness& h);
// Every runner of the race stops and no bot takes over again.
void HoldRunners();
// The runner set down where it counts as past the last segment's finish.
void PutPastFinish(CharMovement& runner);

}  // namespace test
