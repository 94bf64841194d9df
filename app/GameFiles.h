// Where the game finds its files, so that an installed copy runs from any
// folder: PREFIX/bin/crossing-rush beside PREFIX/share/crossing-rush/ with
// data/ (the content files) and fonts/ui-font.atlas (the baked text atlas).
// A build tree has the same share/ folder for the atlas; its data stay in the
// source tree, whose path the build compiles in as the last resort.
#pragma once

#include <string>

struct GameFiles {
  std::string data;       // the content/data folder
  std::string fontAtlas;  // the baked atlas file
};

// `dataFlag` is --data's value ("" when not given): it wins, then the
// CROSSING_RUSH_DATA variable, then an installed copy's folder, then the
// source tree's. `executable` is this program's path ("" = ask the system).
GameFiles FindGameFiles(const std::string& dataFlag, const std::string& executable = "");
