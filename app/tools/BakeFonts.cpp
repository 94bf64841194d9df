// crossing-rush-bake-fonts FONT_DIR OUT [PIXELS [compact]]: bakes the UI's
// text atlas from the shipped fonts into the file the game loads (the build
// runs it for the native game, and at fewer pixels and with the field rounded
// to few levels for the browser's smaller download).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "platform/render/Font.h"

int main(int argc, char** argv) {
  const bool compact = argc == 5 && std::string(argv[4]) == "compact";
  if ((argc != 3 && argc != 4 && argc != 5) || (argc == 5 && !compact)) {
    std::fprintf(stderr, "usage: crossing-rush-bake-fonts FONT_DIR OUT [PIXELS [compact]]\n");
    return 2;
  }
  try {
    float pixels = eng::FontAtlas::kBakePixels;
    if (argc >= 4) {
      char* end = nullptr;
      pixels = std::strtof(argv[3], &end);
      if (end == argv[3] || *end != '\0') {
        std::fprintf(stderr, "crossing-rush-bake-fonts: PIXELS is a number, not %s\n", argv[3]);
        return 2;
      }
    }
    const std::string bytes = eng::FontAtlas::Bake(argv[1], pixels, compact)->Serialize();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "crossing-rush-bake-fonts: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crossing-rush-bake-fonts: %s\n", e.what());
    return 1;
  }
  return 0;
}
