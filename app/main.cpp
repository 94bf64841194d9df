// Crossing Rush: the executable. Parses the command line and runs the game in
// a window, headless, or to render one screenshot.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ProfilePlace.h"
#include "app/Runner.h"
#include "platform/store/ProfileLock.h"
#include "platform/store/SqliteStore.h"

int main(int argc, char** argv) {
  // A file-size limit is a full disk to the game: the write that passes it
  // fails and is kept for later, instead of the signal ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  if (const auto answered = ReadCommandLine(argc, argv, options)) return *answered;
  // One game per profile: a second one would overwrite the first one's
  // progress. The lock is held until the process ends. A throwaway profile
  // is nobody's to share.
  const ProfilePlace profile = ChooseProfile(options);
  std::optional<eng::ProfileLock> lock;
  if (!profile.throwaway()) {
    // Checked before anything is made beside it: a FIFO would hang the game,
    // and a device would get a lock file next to it.
    if (const std::string problem = eng::ProfilePathProblem(profile.path); !problem.empty()) {
      std::fprintf(stderr, "crossing-rush: the profile %s %s; it must be a file\n", profile.path.c_str(),
                   problem.c_str());
      return 2;
    }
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
  } catch (const CommandLineError& e) {
    std::fprintf(stderr, "crossing-rush: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crossing-rush: %s\n", e.what());
    return 1;
  }
}
