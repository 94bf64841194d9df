// The track's part of the race scene: the catalogue that builds the level
// and the parent object its segments are laid under. The scene builder calls
// AddTrack while it builds scene 0.
#pragma once

#include "content/TrackLibrary.h"

class LevelController;

namespace eng {
class GameObject;
}

namespace content {

// Adds a "Roads" object (the parent of the laid segments) and a
// "LevelController" object holding the library's levels and segment
// templates, under `parent` or at the root of the scene being built. The
// catalogue builds the track in its start step; for that it needs the
// profile's defaults written and the director (GameManager) created, and its
// start must come before the director's start.
LevelController& AddTrack(const TrackLibrary& library = TrackLibrary::Shared(), eng::GameObject* parent = nullptr);

}  // namespace content
