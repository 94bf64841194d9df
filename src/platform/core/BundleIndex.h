// The paths of a bundle of files held in memory (the page's download), seen
// as the folders they make: what the C library's stat and folder listing say
// of a real tree, for the readers that look before they read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/FolderLook.h"

namespace eng {

class BundleIndex {
 public:
  explicit BundleIndex(std::vector<std::string> paths);

  // A path as the bundle names it: absolute, one slash between names, no
  // "." and no slash at the end ("/" for the top).
  static std::string Clean(const std::string& path);

  PathLook Look(const std::string& path) const;
  // The names right under a folder, once each, in name order; nothing, with
  // the reason a folder listing would give, for a file or a missing path.
  std::optional<std::vector<std::string>> Names(const std::string& path, std::string& error) const;

 private:
  std::vector<std::string> paths_;  // cleaned, sorted, once each
};

}  // namespace eng
