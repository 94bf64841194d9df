#include "platform/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

ProfileLock::ProfileLock(const std::string& profilePath) : lockPath_(profilePath + ".lock") {
  std::error_code ec;
  if (auto dir = std::filesystem::path(profilePath).parent_path(); !dir.empty())
    std::filesystem::create_directories(dir, ec);
  fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    problem_ = std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      heldElsewhere_ = true;
      char buf[32] = {};
      const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
      for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder_ += buf[i];
    } else {
      problem_ = std::strerror(err);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    // The id is only for the next one's message.
  }
}

ProfileLock::~ProfileLock() {
  // Unlocked by closing; the file stays, removing it would race the next game.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
