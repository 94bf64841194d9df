/*
 * Picks a run's profile in a fixed order: --profile comes first, so even a tool uses it, then
 * tools get the empty path, then the default place.
 */
#include "app/ProfilePlace.h"

#ifndef __EMSCRIPTEN__
#include "platform/store/SqliteStore.h"
#endif

ProfilePlace ChooseProfile(const Options& options) {
  if (!options.profile.empty()) return {options.profile};
  const bool tool = options.headless || !options.script.empty() || !options.screenshot.empty() || options.autoplay ||
                    options.balance || options.levelInfo > 0;
  if (tool) return {};
#ifdef __EMSCRIPTEN__
  return {"localStorage"};  // the page's own storage, which the page opens
#else
  return {eng::DefaultProfilePath()};
#endif
}
