// Tracks that exist only for benchmarks (bench/data): the shipped cars and
// props with a level list, and sometimes segments, of their own.
//   heavy  the longest shipped level with the dense lanes of before the
//          traffic was thinned (about 180 live cars)
//   long   the longest shipped level's segments four times over
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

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

}  // namespace bench
