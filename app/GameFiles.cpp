/*
 * Finds the data folder and the font atlas. ShareBeside derives the share folder from the
 * executable's path, and FindGameFiles offers its data folder to SearchDataDir only if it exists.
 * An empty atlas path means that none was found there.
 */
#include "app/GameFiles.h"

#ifndef __EMSCRIPTEN__
#include <filesystem>
#include <system_error>
#endif

#include "content/Settings.h"
#include "platform/core/FolderLook.h"

namespace {

// The bundle of the web build has the installed layout at a fixed place.
#ifdef __EMSCRIPTEN__
constexpr const char* kBundleShare = "/game";
#endif

std::string ShareBeside(const std::string& executable) {
#ifdef __EMSCRIPTEN__
  (void)executable;
  return kBundleShare;
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = executable.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executable);
  if (ec || exe.empty()) return {};
  // Follows symbolic links, so a link to the program still leads to its real folder.
  exe = fs::weakly_canonical(exe, ec);
  if (ec) return {};
  // From PREFIX/bin/crossing-rush the first parent is PREFIX/bin, the second PREFIX.
  return (exe.parent_path().parent_path() / "share" / "crossing-rush").string();
#endif
}

}  // namespace

GameFiles FindGameFiles(const std::string& dataFlag, const std::string& executable) {
  GameFiles files;
  const std::string share = ShareBeside(executable);
  const std::string data = eng::JoinPath(share, "data");
  files.data = content::SearchDataDir(dataFlag, eng::IsFolder(data) ? data : std::string());
  const std::string atlas = eng::JoinPath(eng::JoinPath(share, "fonts"), "ui-font.atlas");
  if (eng::IsFile(atlas)) files.fontAtlas = atlas;
  return files;
}
