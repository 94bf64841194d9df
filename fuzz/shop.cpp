// shop.json: the catalogue of cosmetics, their prices and looks.
#include "content/ShopCatalogue.h"
#include "content/TrackLibrary.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Scratch() / "data/shop.json", data, size);
  try {
    content::ShopCatalogue::Load(fuzz::DataCopy());
  } catch (const content::ContentError&) {
  }
  return 0;
}
