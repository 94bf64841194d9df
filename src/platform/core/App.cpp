#include "platform/core/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace eng {

pid_t SpawnWithArgument(const std::string& program, const std::string& argument) {
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                          nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

void AppServices::OpenAddress(const std::string& address) {
  lastOpened_ = address;
  if (headless_) {
    Log("open address: " + address);
    return;
  }
  const pid_t pid = SpawnWithArgument(opener_, address);
  if (pid < 0) {
    Log("could not start " + opener_ + " for " + address);
    return;
  }
  openers_.push_back({pid, opener_, address});
}

size_t AppServices::ReapOpeners() {
  std::erase_if(openers_, [](const Opener& o) {
    int status = 0;
    const pid_t done = waitpid(o.pid, &status, WNOHANG);
    if (done == 0) return false;  // still running
    if (done < 0) return true;    // nothing left to collect
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log(o.program + " failed for " + o.address + " (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
    else if (WIFSIGNALED(status))
      Log(o.program + " failed for " + o.address + " (killed by signal " + std::to_string(WTERMSIG(status)) + ")");
    return true;
  });
  return openers_.size();
}

}  // namespace eng
