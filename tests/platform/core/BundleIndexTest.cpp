// The page's files are a list of paths: it must answer the content readers as
// a real folder tree would, or a level folder goes missing in the browser only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/BundleIndex.h"

namespace {

using eng::PathKind;

const eng::BundleIndex& Sample() {
  // Names that sort between a folder's own files ("a-b", "a.json" and "a0"
  // against "a/"), a repeat and untidy slashes as a packer might give them.
  static const eng::BundleIndex index({"/game/data/a/x.json", "/game/data/a-b", "game/data/a0", "/game/data/a.json",
                                       "/game/data//a/y.json", "/game/fonts/ui-font.atlas", "/game/data/a/x.json"});
  return index;
}

TEST(BundleIndexTest, TellsFilesFoldersAndMissingPathsApart) {
  const struct {
    const char* path;
    PathKind kind;
  } cases[] = {
      {"/game/data/a.json", PathKind::File},
      {"/game/data/a", PathKind::Folder},
      {"/game/data/a/", PathKind::Folder},
      {"/game//data/./a/x.json", PathKind::File},
      {"/game", PathKind::Folder},
      {"/", PathKind::Folder},
      {"/game/dat", PathKind::Missing},
      {"/game/data/a.json/inside", PathKind::Missing},
      {"/game/data/a/z.json", PathKind::Missing},
      {"/elsewhere", PathKind::Missing},
  };
  for (const auto& c : cases) EXPECT_EQ(Sample().Look(c.path).kind, c.kind) << c.path;
}

TEST(BundleIndexTest, ListsEachNameUnderAFolderOnceOrSaysWhyItCannot) {
  std::string error;
  EXPECT_EQ(Sample().Names("/game/data", error), (std::vector<std::string>{"a-b", "a.json", "a", "a0"}));
  EXPECT_EQ(Sample().Names("/game/data/a/", error), (std::vector<std::string>{"x.json", "y.json"}));
  EXPECT_EQ(Sample().Names("/", error), std::vector<std::string>{"game"});

  EXPECT_FALSE(Sample().Names("/game/data/missing", error).has_value());
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(Sample().Names("/game/data/a.json", error).has_value());
  EXPECT_EQ(error, "Not a directory");
  EXPECT_FALSE(eng::BundleIndex({}).Names("/game", error).has_value());
}

}  // namespace
