/*
 * Reads in binary chunks until one comes back short, so a file of exactly 16384 bytes takes a
 * second, empty read.
 */
#include "platform/core/FileBytes.h"

#include <cstdio>

namespace eng {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char chunk[16384];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f);
    bytes.append(chunk, n);
    if (n < sizeof chunk) break;
  }
  std::fclose(f);
  return bytes;
}

}  // namespace eng
