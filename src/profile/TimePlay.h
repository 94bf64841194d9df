// The race counter: survives every reload of the race scene for the whole
// launch. It tells a freshly loaded scene whether to show the menu (0) or go
// straight into the race, and whether the level came from level select.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class TimePlay : public eng::ComponentT<TimePlay> {
 public:
  static inline eng::Ref<TimePlay> instance;

  // Replays, next races and level picks since launch or the last return home.
  int time = 0;
  // A level was picked in level select during this launch.
  bool isClickLevel = false;

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
};
