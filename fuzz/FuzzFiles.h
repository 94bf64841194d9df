// What the harnesses share: a scratch folder of their own (one per process,
// under TMPDIR, so parallel jobs never meet) holding a copy of the shipped
// data, into which each input is written as the file under test.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/Settings.h"

namespace fuzz {

inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cr-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path made(pattern);
    std::filesystem::copy(content::DataDir(), made / "data", std::filesystem::copy_options::recursive);
    // fuzz/run gives the harnesses a TMPDIR of their own and removes it.
    return made;
  }();
  return dir;
}

inline std::string DataCopy() { return (Scratch() / "data").string(); }

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace fuzz
