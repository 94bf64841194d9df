// props.json: the named shape lists.
#include "content/TrackLibrary.h"
#include "content/track/ShapeLists.h"
#include "fuzz/FuzzFiles.h"

// Reads the input as the whole prop table; a ContentError is an accepted refusal, any other
// exception escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Scratch() / "data/props.json", data, size);
  try {
    content::track::ReadProps(fuzz::DataCopy());
  } catch (const content::ContentError&) {
  }
  return 0;
}
