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
// A new tab, cut off from the game's page; false when the browser blocked it.
EM_JS(int, OpenTab, (const char* address), {
  var tab = window.open(UTF8ToString(address), '_blank');
  if (!tab) return 0;
  try {
    tab.opener = null;
  } catch (e) {
  }
  return 1;
});
}  // namespace
#endif

int SpawnWithArgument(const std::string& program, const std::string& argument) {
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
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  if (SpawnWithArgument(opener_, address) < 0) Log("could not start " + opener_ + " for " + address);
#endif
}

}  // namespace eng
