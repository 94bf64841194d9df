// Content, scripts and the text atlas are read whole through one call: every
// byte comes back (none taken for an end, no newline translated), and a file
// that is not there is told apart from an empty one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/FileBytes.h"

namespace {

TEST(FileBytesTest, AFileIsReadWholeAndAMissingOneIsNothing) {
  const std::string path = testing::TempDir() + "/text-out-bytes";
  std::string bytes(40000, 'a');
  bytes[20000] = '\0';
  bytes += "\r\nend";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(eng::ReadFileBytes(path), bytes);
  std::remove(path.c_str());
  EXPECT_FALSE(eng::ReadFileBytes(path));
}

}  // namespace
