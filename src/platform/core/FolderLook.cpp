/*
 * Answers what is at a path and what a folder lists through the POSIX calls, turning errno into
 * either a plain Missing or the system's own words.
 */
#include "platform/core/FolderLook.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace eng {

PathLook LookAt(const std::string& path, bool followLinks) {
  struct stat info {};
  const int failed = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (failed != 0) {
    // A missing folder on the way is as missing as the file itself.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {PathKind::Unreadable, std::strerror(errno)};
  }
  if (S_ISREG(info.st_mode)) return {PathKind::File, {}};
  if (S_ISDIR(info.st_mode)) return {PathKind::Folder, {}};
  return {PathKind::Other, {}};
}

std::optional<std::vector<std::string>> FolderNames(const std::string& path, std::string& error) {
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::string> names;
  // readdir() returns null both at the end and on failure; only errno tells them apart, so it must
  // start at zero.
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Saved before closedir(), which may change errno. A failure part way discards the names already
  // gathered.
  const int readError = errno;
  ::closedir(folder);
  if (readError != 0) {
    error = std::strerror(readError);
    return std::nullopt;
  }
  return names;
}

}  // namespace eng
