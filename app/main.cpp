// Crossing Rush: the executable. Parses the command line and runs the game in
// a window, headless, or to render one screenshot.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ProfilePlace.h"
#include "app/Runner.h"
#include "app/Version.h"
#include "platform/store/ProfileLock.h"

int main(int argc, char** argv) {
  Options options;
  if (auto error = ParseCommandLine(argc, argv, options)) {
    std::fprintf(stderr, "crossing-rush: %s\n%s", error->c_str(), Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionLine().c_str(), stdout);
    return 0;
  }
  // One game per profile: a second one would overwrite the first one's
  // progress. The lock is held until the process ends. A throwaway profile
  // is nobody's to share.
  const ProfilePlace profile = ChooseProfile(options);
  std::optional<eng::ProfileLock> lock;
  if (!profile.throwaway()) {
    lock.emplace(profile.path);
    if (lock->heldElsewhere()) {
      std::fprintf(stderr,
                   "crossing-rush: another game is already running with the profile %s%s; close it first, "
                   "or give this one a profile of its own with --profile\n",
                   profile.path.c_str(), lock->holder().empty() ? "" : (" (process " + lock->holder() + ")").c_str());
      return 1;
    }
    if (!lock->problem().empty())
      std::fprintf(stderr, "crossing-rush: cannot lock %s (%s); running without the one-game-per-profile lock\n",
                   lock->lockPath().c_str(), lock->problem().c_str());
  }
  try {
    return RunGame(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crossing-rush: %s\n", e.what());
    return 1;
  }
}
