// The track's part of the race scene: the catalogue that builds the level,
// with the library's levels and segment templates, and the parent object its
// segments are laid under.
#pragma once

#include "content/RaceScene.h"
#include "content/TrackLibrary.h"

class LevelController;

namespace eng {
class Node;
}

namespace content {

// The library's levels and segment templates, as a scene's track source.
TrackSource SourceOf(const TrackLibrary& library);
// The shipped track (TrackLibrary::Shared), loaded on first use.
TrackProvider ShippedTrack();

// Adds a "Roads" object (the parent of the laid segments) and a
// "LevelController" object holding the library's levels and segment
// templates, under `parent` or at the root of the scene being built. The
// catalogue builds the track in its start step; for that it needs the
// profile's defaults written and the director (GameManager) created, and its
// start must come before the director's start.
LevelController& AddTrack(TrackSource source, eng::Node* parent = nullptr);
LevelController& AddTrack(const TrackLibrary& library = TrackLibrary::Shared(), eng::Node* parent = nullptr);
// Connects the catalogue to the live director (AddTrack does it): the built
// track goes to GameManager::LayField, a level past the last to its
// every-level-won popup. Without a live director both are dropped.
void HandTrackToDirector(LevelController& catalogue);

}  // namespace content
