// When every level is won there is no track to race, and the popup that says
// so stood over an empty world. This lays the finish segment's looks (the
// arch, the crowd, the houses and trees) in front of the menu's camera as
// plain scenery: shapes only, nothing that moves or takes part in a race.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
}

class FinishedScenery : public eng::ComponentT<FinishedScenery> {
 public:
  eng::Vec3 at{0.0f, 0.0f, 6.0f};  // where the finish segment's origin goes

  // On the every-level-finished popup: runs as it is shown.
  void OnSwitchOn() override;

 private:
  eng::Ref<eng::Node> built_;
};

namespace content {
// Copies the shapes of `from` and of everything below it onto new nodes under
// `to`, placed as they are below `from`; no other component comes along.
void CopyLooks(const eng::Node& from, eng::Node& to);
}  // namespace content
