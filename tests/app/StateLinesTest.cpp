// What the game does, byte for byte: the state lines of every example script
// and the lines of five autoplay races match the stored copies in
// tests/golden. A change meant to alter play refreshes them with
// scripts/update-golden (and its diff is read); any other change must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GameBinary.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line where the two differ, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::istringstream a(got), b(want);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "same";
    if (la != lb || ha != hb)
      return "line " + std::to_string(line) + "\n  got:  " + la.substr(0, 400) + "\n  want: " + lb.substr(0, 400);
  }
}

class StateLinesTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("cr-golden-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  void Expect(const std::string& args, const std::string& golden) {
    const fs::path stored = fs::path(CR_SOURCE_DIR) / "tests/golden" / golden;
    ASSERT_TRUE(fs::exists(stored)) << stored;
    // Only stdout: the state lines, without the log.
    const test::GameRun run = test::RunCommandLine(std::string(CR_GAME_BINARY) + " " + args + " --profile " +
                                                   (dir / (golden + ".db")).string() + " 2>/dev/null");
    const std::string& got = run.output;
    EXPECT_EQ(run.code, 0) << args;
    const std::string want = ReadFile(stored);
    EXPECT_TRUE(got == want) << golden << " differs at " << FirstDifference(got, want)
                             << "\n(a change meant to alter play refreshes it with scripts/update-golden)";
  }
};

TEST_F(StateLinesTest, EveryExampleScriptPrintsItsStoredStateLines) {
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(CR_SOURCE_DIR) / "scripts/examples")) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    Expect("--headless --script " + entry.path().string(), entry.path().stem().string() + ".out");
  }
  EXPECT_GT(scripts, 0);
}

TEST_F(StateLinesTest, FiveAutoplayRacesPrintTheirStoredLines) {
  Expect("--headless --autoplay --races 5 --seed 3", "autoplay-seed3.out");
}

}  // namespace
