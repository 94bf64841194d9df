// What the game does, byte for byte: the state lines of every example script
// and the lines of five autoplay races match the stored copies in
// tests/golden. A change meant to alter play refreshes them with
// scripts/update-golden (and its diff is read); any other change must not.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Stdout(const std::string& args, int& code) {
  const std::string cmd = std::string(CR_GAME_BINARY) + " " + args + " 2>/dev/null";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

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
    int code = -1;
    const std::string got = Stdout(args + " --profile " + (dir / (golden + ".db")).string(), code);
    EXPECT_EQ(code, 0) << args;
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
