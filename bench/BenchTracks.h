// Tracks that exist only for benchmarks. From bench/data, the shipped cars
// and props with a level list, and sometimes segments, of their own:
//   heavy  the longest shipped level with the dense lanes of before the
//          traffic was thinned (about 180 live cars)
// and, made from the shipped levels as they stand, the longest level's
// segments four times over (LongestLevelFourTimes).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/RaceScene.h"
#include "content/TrackLibrary.h"
#include "content/TrackScene.h"

namespace bench {

// The library is read from a throwaway folder that links the shipped files
// with the bench ones; it lives in memory once read, so the folder goes.
inline const content::TrackLibrary& BenchLibrary(const std::string& name) {
  namespace fs = std::filesystem;
  static std::map<std::string, std::unique_ptr<content::TrackLibrary>> loaded;
  auto& slot = loaded[name];
  if (slot) return *slot;
  const fs::path shipped = fs::path(CR_SOURCE_DIR) / "content/data";
  const fs::path own = fs::path(CR_SOURCE_DIR) / "bench/data" / name;
  std::string pattern = (fs::temp_directory_path() / "crossing-rush-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the bench track");
  const fs::path dir(pattern);
  fs::create_directory_symlink(shipped / "cars", dir / "cars");
  fs::create_symlink(shipped / "props.json", dir / "props.json");
  fs::create_symlink(own / "levels.json", dir / "levels.json");
  fs::create_directory_symlink(fs::exists(own / "roads") ? own / "roads" : shipped / "roads", dir / "roads");
  try {
    slot = std::make_unique<content::TrackLibrary>(content::TrackLibrary::Load(dir.string()));
  } catch (...) {
    fs::remove_all(dir);
    throw;
  }
  fs::remove_all(dir);
  return *slot;
}

inline content::TrackProvider BenchTrack(const std::string& name) {
  const content::TrackLibrary* library = &BenchLibrary(name);
  return [library] { return content::SourceOf(*library); };
}

// The longest shipped level: the most segments, then the most bots, the
// first of equals.
inline int LongestLevel() {
  const auto& levels = content::TrackLibrary::Shared().levels;
  size_t best = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].listRoad.size() > levels[best].listRoad.size() ||
        (levels[i].listRoad.size() == levels[best].listRoad.size() && levels[i].numBot > levels[best].numBot))
      best = i;
  return static_cast<int>(best);
}

// The shipped track with the longest level's segments laid four times over
// and its last one, the finish, once at the end. It is made from the levels
// as they stand, so re-laying them cannot leave it four times some other
// level; and it keeps that level's place in the list and its bots, so that
// a race of it differs from one of the longest level by the track alone.
inline content::TrackProvider LongestLevelFourTimes() {
  return [] {
    content::TrackSource source = content::SourceOf(content::TrackLibrary::Shared());
    LevelDetail& level = source.levels.at(static_cast<size_t>(LongestLevel()));
    const std::vector<RoadType> once = level.listRoad;
    if (once.size() < 2) throw std::runtime_error("the longest level has no segment before its finish");
    level.listRoad.clear();
    for (int copy = 0; copy < 4; ++copy) level.listRoad.insert(level.listRoad.end(), once.begin(), once.end() - 1);
    level.listRoad.push_back(once.back());
    level.IDLevel = "Four times " + level.IDLevel;
    // The star times are the single track's; a race four times as long
    // would only ever earn none.
    level.stars.clear();
    return source;
  };
}

}  // namespace bench
