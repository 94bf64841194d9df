#include "platform/core/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace eng {

int SpawnWithArgument(const std::string& program, const std::string& argument) {
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                          nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void AppServices::OpenAddress(const std::string& address) {
  lastOpened_ = address;
  if (headless_) {
    Log("open address: " + address);
    return;
  }
  if (SpawnWithArgument(opener_, address) < 0) Log("could not start " + opener_ + " for " + address);
}

}  // namespace eng
