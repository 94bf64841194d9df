// levels.json: the levels in order, each a bot count and its segments.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/track/RoadTemplates.h"
#include "track/LevelDetail.h"

namespace content::track {

// `roadTemplates` and `roads` are indexed by RoadType − 1; an empty template
// is a kind that has no file, which no level may use.
std::vector<LevelDetail> ReadLevels(const std::string& dir,
                                    const std::vector<std::shared_ptr<eng::Node>>& roadTemplates,
                                    const std::vector<RoadInfo>& roads);

}  // namespace content::track
