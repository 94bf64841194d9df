#include "platform/core/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace eng {

#ifdef __EMSCRIPTEN__
namespace {
// A new tab, cut off from the game's page (no opener, no referrer); false
// when the browser would block it. A tab opened with noopener is never handed
// back, so a block is told by the missing tap instead.
EM_JS(int, OpenTab, (const char* address), {
  if (navigator.userActivation && !navigator.userActivation.isActive) return 0;
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  return 1;
});
}  // namespace
#endif

pid_t SpawnWithArgument(const std::string& program, const std::string& argument) {
#ifdef __EMSCRIPTEN__
  // A browser starts no programs; its addresses open in tabs.
  (void)program;
  (void)argument;
  return -1;
#else
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                          nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
#endif
}

void AppServices::OpenAddress(const std::string& address) {
  lastOpened_ = address;
  if (headless_) {
    Log("open address: " + address);
    return;
  }
#ifdef __EMSCRIPTEN__
  if (!OpenTab(address.c_str())) waitingAddress_ = address;
#else
  const pid_t pid = SpawnWithArgument(opener_, address);
  if (pid < 0) {
    Notice("could not start " + opener_ + " for " + address);
    return;
  }
  openers_.push_back({pid, opener_, address});
#endif
}

size_t AppServices::ReapOpeners() {
#ifdef __EMSCRIPTEN__
  return 0;  // tabs, not programs: nothing to collect
#else
  std::erase_if(openers_, [](const Opener& o) {
    int status = 0;
    const pid_t done = waitpid(o.pid, &status, WNOHANG);
    if (done == 0) return false;  // still running
    if (done < 0) return true;    // nothing left to collect
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Notice(o.program + " failed for " + o.address + " (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
    else if (WIFSIGNALED(status))
      Notice(o.program + " failed for " + o.address + " (killed by signal " + std::to_string(WTERMSIG(status)) + ")");
    return true;
  });
  return openers_.size();
#endif
}

}  // namespace eng
