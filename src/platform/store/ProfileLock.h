// One game per profile: a lock on "<profile>.lock", held for the life of
// this object (the system drops it when the process ends, however it ends).
// The lock file keeps the holder's process id for the message of the next one.
#pragma once

#include <string>

namespace eng {

class ProfileLock {
 public:
  explicit ProfileLock(const std::string& profilePath);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // Another process holds the lock: this one must not use the profile.
  bool heldElsewhere() const { return heldElsewhere_; }
  // The holder's process id as it wrote it, or "" when unknown.
  const std::string& holder() const { return holder_; }
  // The lock could not be taken for another reason (no rights to the folder):
  // the game runs unlocked, which is no worse than the profile itself failing.
  const std::string& problem() const { return problem_; }
  const std::string& lockPath() const { return lockPath_; }

 private:
  std::string lockPath_;
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string holder_;
  std::string problem_;
};

}  // namespace eng
