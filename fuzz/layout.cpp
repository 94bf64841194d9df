// layout/*.json: the screens. Each input stands in for the menu's file, the
// others staying as shipped, so parents, names and layers across files are
// checked together as the game does.
#include "content/Layout.h"
#include "content/TrackLibrary.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Scratch() / "data/layout/menu.json", data, size);
  try {
    content::Layout::Load(fuzz::DataCopy());
  } catch (const content::ContentError&) {
  }
  return 0;
}
