/*
 * Answers file and folder questions from one sorted list of full paths. Folders are not stored:
 * one exists where some path starts with its name and a slash, so lookups clean the path, then
 * binary search for it or for that prefix.
 */
#include "platform/core/BundleIndex.h"

#include <algorithm>
#include <string_view>

namespace eng {

namespace {

// The closing slash keeps "/ab/x" from counting as part of "/a".
std::string FolderPrefix(const std::string& clean) { return clean == "/" ? clean : clean + "/"; }

}  // namespace

BundleIndex::BundleIndex(std::vector<std::string> paths) {
  // Cleaning comes before sorting because it can change the order and make two spellings equal.
  for (std::string& p : paths) p = Clean(p);
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  paths_ = std::move(paths);
}

// "data//./a/" becomes "/data/a"; ".." is kept like any other name.
std::string BundleIndex::Clean(const std::string& path) {
  std::string out;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + at, end - at);
    if (!part.empty() && part != ".") {
      out += '/';
      out += part;
    }
    at = end + 1;
  }
  return out.empty() ? "/" : out;
}

PathLook BundleIndex::Look(const std::string& path) const {
  const std::string clean = Clean(path);
  if (std::binary_search(paths_.begin(), paths_.end(), clean)) return {PathKind::File, {}};
  const std::string prefix = FolderPrefix(clean);
  const auto next = std::lower_bound(paths_.begin(), paths_.end(), prefix);
  // The first path not below the prefix settles it. With an empty bundle even "/" is missing.
  if (next != paths_.end() && next->starts_with(prefix)) return {PathKind::Folder, {}};
  return {};
}

std::optional<std::vector<std::string>> BundleIndex::Names(const std::string& path, std::string& error) const {
  switch (Look(path).kind) {
    case PathKind::Folder: break;
    case PathKind::File: error = "Not a directory"; return std::nullopt;
    default: error = "No such file or directory"; return std::nullopt;
  }
  const std::string prefix = FolderPrefix(Clean(path));
  std::vector<std::string> names;
  for (auto it = std::lower_bound(paths_.begin(), paths_.end(), prefix); it != paths_.end() && it->starts_with(prefix);
       ++it) {
    const size_t end = it->find('/', prefix.size());
    // Cuts out the part after the prefix up to the next slash: under "/a", "/a/b/c" gives "b".
    std::string name = it->substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
    // Sorted paths put a folder's files side by side: a repeat is the last one.
    if (names.empty() || names.back() != name) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace eng
