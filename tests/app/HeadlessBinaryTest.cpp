// The game binary in headless mode: runs and exits 0; a bad flag is a usage
// error with exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Result {
  int code;
  std::string output;
};

Result RunBinary(const std::string& args) {
  std::string cmd = std::string(CR_GAME_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(HeadlessBinaryTest, RunsTheFrameLoopAndExitsZero) {
  auto dir = std::filesystem::temp_directory_path() / "cr-headless-bin";
  std::filesystem::create_directories(dir);
  auto profile = (dir / "p.db").string();
  auto log = (dir / "log.txt").string();
  Result r = RunBinary("--headless --seconds 2 --seed 3 --profile " + profile + " --log " + log);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(profile));
  std::filesystem::remove_all(dir);
}

TEST(HeadlessBinaryTest, BadFlagsGetUsageAndExitTwo) {
  for (const char* args : {"--headless --bogus", "--headless --seconds", "--seconds -1",
                           "--races 0", "--size 12by10"}) {
    Result r = RunBinary(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find("usage: crossing-rush"), std::string::npos) << args;
  }
}

TEST(HeadlessBinaryTest, AScriptDrivesTheControlsAndPrintsState) {
  auto dir = std::filesystem::temp_directory_path() / "cr-script-bin";
  std::filesystem::create_directories(dir);
  const auto script = (dir / "s.txt").string();
  const auto profile = (dir / "p.db").string();
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("# open the settings from the menu and leave again\nframes 2\nclick BtnSettings\nstate\n"
               "click BtnResume\nstate\n",
               f);
    std::fclose(f);
  }
  Result r = RunBinary("--headless --script " + script + " --profile " + profile + " 2>/dev/null");
  EXPECT_EQ(r.code, 0) << r.output;
  const auto first = r.output.find('\n');
  ASSERT_NE(first, std::string::npos) << r.output;
  const std::string a = r.output.substr(0, first), b = r.output.substr(first + 1);
  EXPECT_NE(a.find("\"PanelSetting\""), std::string::npos) << a;
  EXPECT_NE(a.find("\"gameTimeScale\":0.0"), std::string::npos) << a;
  EXPECT_NE(a.find("\"_FirstTime\":0"), std::string::npos) << a;
  EXPECT_EQ(b.find("\"PanelSetting\""), std::string::npos) << b;
  EXPECT_NE(b.find("\"gameTimeScale\":1.0"), std::string::npos) << b;

  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("frames 1\n\nclick NoSuchButton\n", f);
    std::fclose(f);
  }
  r = RunBinary("--headless --script " + script + " --profile " + profile);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find(":3: no control named \"NoSuchButton\""), std::string::npos) << r.output;
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("jump 3\n", f);
    std::fclose(f);
  }
  r = RunBinary("--headless --script " + script + " --profile " + profile);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find(":1: unknown command \"jump\""), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
