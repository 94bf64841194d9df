// settings.json, and the same text split at '=' as one --set override.
#include <stdexcept>

#include "content/Settings.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = fuzz::Scratch() / "settings.json";
  fuzz::WriteFile(path, data, size);
  content::Settings settings;
  try {
    // When loading throws, the assignment never happens and `settings` keeps its defaults, so the
    // override below still has an object to work on.
    settings = content::Settings::Load(path.string());
  } catch (const std::runtime_error&) {
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
  const auto eq = text.find('=');
  if (eq != std::string::npos) {
    try {
      settings.Override(text.substr(0, eq), text.substr(eq + 1));
    } catch (const std::invalid_argument&) {
    }
  }
  return 0;
}
