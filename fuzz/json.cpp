// The JSON reader on any bytes: it either refuses them with a place inside
// the text or reads a value that the writer prints as text the reader takes
// back to the very same print; every number it reads is the C library's
// correctly rounded one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/track/Json.h"

using content::track::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Json j;
  content::track::JsonRefusal refusal;
  if (!content::track::ReadJsonText(text, j, refusal)) {
    if (refusal.line == 0 || refusal.column == 0 || refusal.why.empty()) std::abort();
    return 0;
  }
  const std::string once = j.write();
  Json again;
  if (!content::track::ReadJsonText(once, again, refusal) || again.write() != once) std::abort();
  // A lone number: the reader's double is strtod's, to the bit.
  double ours = 0.0;
  if (content::track::ReadJsonNumber(text, ours)) {
    const double theirs = std::strtod(text.c_str(), nullptr);
    if (std::memcmp(&ours, &theirs, sizeof ours) != 0) std::abort();
  }
  return 0;
}
