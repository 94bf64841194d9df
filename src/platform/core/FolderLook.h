// What is at a path and what a folder holds. The content readers list their
// folders (the levels, cars and screens are the files found there). The
// native build and the build for node look through the C library; the
// page's build, whose only files are the downloaded bundle, looks in it
// (BundleFiles.cpp) and carries no file system at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class PathKind { Missing, File, Folder, Other, Unreadable };

struct PathLook {
  PathKind kind = PathKind::Missing;
  std::string error;  // the system's reason, when the kind is Unreadable
};

// `followLinks` false looks at a link itself, so a dangling link is Other.
PathLook LookAt(const std::string& path, bool followLinks = true);

inline bool IsFolder(const std::string& path) { return !path.empty() && LookAt(path).kind == PathKind::Folder; }
inline bool IsFile(const std::string& path) { return !path.empty() && LookAt(path).kind == PathKind::File; }

// The names of a folder's entries, without "." and "..", in no set order;
// nothing, with the system's reason in `error`, when it cannot be read.
std::optional<std::vector<std::string>> FolderNames(const std::string& path, std::string& error);

// `folder` and `name` joined by one slash.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace eng
