// The page's files: the bundle it downloaded (web/pack-data.mjs), unpacked
// by web/unpack-data.js into Module.crFiles before the game starts. Read
// from there, the glue carries no file system (a twentieth of its script).
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/BundleIndex.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FolderLook.h"

namespace {

// A copy of one file's bytes in one malloc'ed block the caller frees; 0 when
// the bundle has no such file.
EM_JS(char*, cr_bundle_file, (const char* path, int* size), {
  var file = Module['crFiles'] && Module['crFiles'].get(UTF8ToString(path));
  if (!file) return 0;
  var out = _malloc(file.length + 1);
  HEAPU8.set(file, out);
  HEAP32[size >> 2] = file.length;
  return out;
});

// Every path in the bundle, one a line, in one malloc'ed string.
EM_JS(char*, cr_bundle_paths, (), {
  var all = Module['crFiles'] ? Array.from(Module['crFiles'].keys()).join("\n") : "";
  var size = lengthBytesUTF8(all) + 1;
  var out = _malloc(size);
  stringToUTF8(all, out, size);
  return out;
});

const eng::BundleIndex& Index() {
  static const eng::BundleIndex index = [] {
    std::vector<std::string> paths;
    char* all = cr_bundle_paths();
    std::string_view rest = all ? all : "";
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      paths.emplace_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::free(all);
    return eng::BundleIndex(std::move(paths));
  }();
  return index;
}

}  // namespace

namespace eng {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  int size = 0;
  char* bytes = cr_bundle_file(BundleIndex::Clean(path).c_str(), &size);
  if (!bytes) return std::nullopt;
  std::string out(bytes, static_cast<size_t>(size));
  std::free(bytes);
  return out;
}

// The bundle holds no links: a link's own look is the file's.
PathLook LookAt(const std::string& path, bool) { return Index().Look(path); }

std::optional<std::vector<std::string>> FolderNames(const std::string& path, std::string& error) {
  return Index().Names(path, error);
}

}  // namespace eng
