/*
 * Resolves state names to indices by linear search; among states sharing a name the first wins,
 * and -1 means none.
 */
#include "platform/anim/AnimGraph.h"

namespace eng {

int AnimGraph::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimGraph::DefaultState() const {
  if (states.empty()) return -1;
  const int named = defaultState.empty() ? -1 : FindState(defaultState);
  return named >= 0 ? named : 0;
}

}  // namespace eng
