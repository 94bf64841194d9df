// What the content readers learn of a path and of a folder's entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/FolderLook.h"

namespace {

namespace fs = std::filesystem;
using eng::PathKind;

// Checks path lookup and folder listing against a real directory, built afresh for each fixture
// test and removed after it. It holds a file, a subfolder, a link to that subfolder and a link to
// nothing. Joining paths touches no disk, so its test does without the fixture.
class FolderLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("cr-folder-look-" + std::to_string(::getpid()));
    // Leftovers of a run that was cut short would make create_symlink throw, as the links would
    // already exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.json") << "{}";
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_symlink(dir / "sub", dir / "to-sub");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string At(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(FolderLookTest, TellsFilesFoldersLinksAndMissingPathsApart) {
  const struct {
    const char* name;
    bool followLinks;
    PathKind kind;
  } cases[] = {
      {"a.json", true, PathKind::File},          {"sub", true, PathKind::Folder},
      {"to-sub", true, PathKind::Folder},        {"to-sub", false, PathKind::Other},
      {"dangling", true, PathKind::Missing},     {"dangling", false, PathKind::Other},
      {"missing.json", true, PathKind::Missing}, {"a.json/inside", true, PathKind::Missing},
  };
  // The same link gives two answers: to-sub is a Folder when followed and Other when not.
  for (const auto& c : cases) EXPECT_EQ(eng::LookAt(At(c.name), c.followLinks).kind, c.kind) << c.name;
  EXPECT_TRUE(eng::IsFile(At("a.json")));
  EXPECT_FALSE(eng::IsFolder(At("a.json")));
  EXPECT_FALSE(eng::IsFolder(""));
}

TEST_F(FolderLookTest, ListsAFolderOrSaysWhyItCannot) {
  std::string error;
  auto names = eng::FolderNames(dir.string(), error);
  ASSERT_TRUE(names.has_value());
  // The system lists a folder in no fixed order, so the names are sorted before comparing.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "dangling", "sub", "to-sub"}));
  // An empty folder is an empty list, which differs from the missing value of a failed listing.
  EXPECT_EQ(eng::FolderNames(At("sub"), error), std::vector<std::string>{});

  EXPECT_FALSE(eng::FolderNames(At("missing"), error).has_value());
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(eng::FolderNames(At("a.json"), error).has_value());
  EXPECT_EQ(error, "Not a directory");
}

TEST(FolderLookJoinTest, JoinsWithOneSlash) {
  EXPECT_EQ(eng::JoinPath("data", "cars"), "data/cars");
  EXPECT_EQ(eng::JoinPath("data/", "cars"), "data/cars");
  // An empty folder adds no slash, as "/cars" would point at the root.
  EXPECT_EQ(eng::JoinPath("", "cars"), "cars");
}

}  // namespace
