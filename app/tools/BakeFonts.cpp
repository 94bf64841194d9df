// crossing-rush-bake-fonts FONT_DIR OUT: bakes the UI's text atlas from the
// shipped fonts into the file the game loads (the build runs it once, for the
// native and the web game alike).
#include <cstdio>
#include <exception>
#include <fstream>

#include "platform/render/Font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: crossing-rush-bake-fonts FONT_DIR OUT\n");
    return 2;
  }
  try {
    const std::string bytes = eng::FontAtlas::Bake(argv[1])->Serialize();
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
