// The leaderboard's rows each show a dot in the colour of the racer they
// name: the colour of its rim and of its mini-map marker.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

class RaceBoard;

namespace content {

class RankSwatches : public eng::ComponentT<RankSwatches> {
 public:
  eng::Ref<RaceBoard> board;
  std::vector<eng::Ref<eng::Image>> swatches;  // by row

  void OnAfterFrame() override;
};

}  // namespace content
