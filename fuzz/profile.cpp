// A profile file as the game opens it: the SQLite store reads the fuzzed
// file, sets it aside if it is not a profile, and then serves reads and a
// write from whatever it kept.
#include "fuzz/FuzzFiles.h"
#include "platform/store/SqliteStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzz::Scratch() / "profile";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  const auto path = dir / "profile.db";
  fuzz::WriteFile(path, data, size);
  {
    eng::SqliteStore store(path.string());
    for (const auto& [key, value] : store.Entries()) {
      (void)value;
      (void)store.ReadInt(key);
      (void)store.ReadFloat(key);
      (void)store.ReadText(key);
    }
    store.WriteInt("coins", store.ReadInt("coins") + 1);
  }
  return 0;
}
