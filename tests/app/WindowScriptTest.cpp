// Scripts in a real window: the same commands as headless, real frames, and
// a `screenshot` command that writes what the window shows. Headless, the
// command is refused with the line that asked for it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int RunGameBinary(const std::string& args, std::string& output) {
  const std::string cmd = std::string(CR_GAME_BINARY) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowScriptTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("cr-window-script-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Script(const std::string& text) {
    const fs::path path = dir / "script.txt";
    std::ofstream(path) << text;
    return path;
  }
};

const char* kPauseAndShoot =
    "frames 2\nclick BtnStart\nclick BtnCloseTut\nclick InputName\ntype Rowan\nclick BtnConfirmName\n"
    "seconds 7\nclick BtnPause\nframes 2\nscreenshot %s\nstate\n";

// On screen (a suite named Shown…Window…: never beside another window on screen,
// which would take the focus and pause the race).
class ShownWindowScriptTest : public WindowScriptTest {};

TEST_F(ShownWindowScriptTest, AScriptInAWindowPhotographsThePausePanel) {
#ifndef CR_HAVE_WINDOW
  GTEST_SKIP() << "a build without a window";
#else
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  const fs::path picture = dir / "pause.png";
  char text[512];
  std::snprintf(text, sizeof text, kPauseAndShoot, picture.c_str());
  std::string out;
  const int code = RunGameBinary("--script " + Script(text).string() + " --profile " + (dir / "p.db").string(), out);
  ASSERT_EQ(code, 0) << out;
  ASSERT_TRUE(fs::exists(picture)) << out;
  std::ifstream png(picture, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(picture), 10000u);  // a picture, not a blank
  EXPECT_NE(out.find("\"gameTimeScale\":0.0"), std::string::npos) << "the race was paused when the state was taken";
#endif
}

TEST_F(WindowScriptTest, AHeadlessScriptRefusesScreenshotsNamingTheLine) {
  std::string out;
  const int code = RunGameBinary("--headless --script " + Script("frames 1\nscreenshot x.png\n").string() +
                                     " --profile " + (dir / "p.db").string(),
                                 out);
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("script.txt:2: \"screenshot\" needs a window"), std::string::npos) << out;
}

}  // namespace
