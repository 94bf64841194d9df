// A vehicle template.
#include "content/TrackLibrary.h"
#include "content/track/CarTemplates.h"
#include "fuzz/FuzzFiles.h"

// Reads the input as the vehicle file of a car named "fuzzed"; a ContentError is an accepted
// refusal, any other exception escapes the harness.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Scratch() / "data/cars/fuzzed.json", data, size);
  content::track::CarInfo info;
  try {
    content::track::ReadCar(fuzz::DataCopy(), "fuzzed", info);
  } catch (const content::ContentError&) {
  }
  return 0;
}
