#include "app/GameFiles.h"

#include <filesystem>
#include <system_error>

#include "content/Settings.h"

namespace fs = std::filesystem;

namespace {

// The bundle of the web build has the installed layout at a fixed place.
#ifdef __EMSCRIPTEN__
constexpr const char* kBundleShare = "/game";
#endif

fs::path ShareBeside(const std::string& executable) {
#ifdef __EMSCRIPTEN__
  (void)executable;
  return kBundleShare;
#else
  std::error_code ec;
  fs::path exe = executable.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executable);
  if (ec || exe.empty()) return {};
  exe = fs::weakly_canonical(exe, ec);
  if (ec) return {};
  return exe.parent_path().parent_path() / "share" / "crossing-rush";
#endif
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

}  // namespace

GameFiles FindGameFiles(const std::string& dataFlag, const std::string& executable) {
  GameFiles files;
  const fs::path share = ShareBeside(executable);
  files.data = content::SearchDataDir(dataFlag, IsFolder(share / "data") ? (share / "data").string() : std::string());
  const fs::path atlas = share / "fonts" / "ui-font.atlas";
  if (IsFile(atlas)) files.fontAtlas = atlas.string();
  return files;
}
