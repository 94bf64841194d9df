// The track's authored content: the car templates, the 26 road-segment
// templates and the level list, read from content/data (cars/*.json,
// roads/<RoadTypeName>.json, props.json, levels.json; the formats are in
// content/data/README.md).
//
// Templates are objects outside every scene: a race scene copies them. They
// are built once per process (Shared) and shared by every scene load, so a
// reload costs the copies only. Loading checks the files against the limits
// the game relies on and refuses a broken one with a message that names the
// file, the entry and the rule. The readers are in content/track/.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Node.h"
#include "track/LevelDetail.h"
#include "track/RoadType.h"

class RoadController;

namespace content {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TrackLibrary {
  // One per file of cars/, sorted by name; each root is named after its file.
  std::vector<std::shared_ptr<eng::Node>> carTemplates;
  // kRoadTypeCount entries, index = RoadType − 1; the root carries the
  // RoadController. Empty for a kind that has no file (no level may use it).
  std::vector<std::shared_ptr<eng::Node>> roadTemplates;
  std::vector<LevelDetail> levels;

  const eng::Node* FindCar(std::string_view name) const;
  RoadController* Road(RoadType kind) const;

  // The shipped content (content::DataDir()), loaded on first use.
  static const TrackLibrary& Shared();
  // Reads and checks every file under `dataDir`; throws ContentError.
  static TrackLibrary Load(const std::string& dataDir);
};

}  // namespace content
