// Scripts in a real window: the same commands as headless, real frames, and
// a `screenshot` command that writes what the window shows. Headless, the
// command is refused with the line that asked for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Display.h"
#include "support/GameBinary.h"

namespace {

namespace fs = std::filesystem;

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
  REQUIRE_DISPLAY();
  const fs::path picture = dir / "pause.png";
  char text[512];
  std::snprintf(text, sizeof text, kPauseAndShoot, picture.c_str());
  const auto [code,
              out] = test::RunGameBinary("--script " + Script(text).string() + " --profile " + (dir / "p.db").string());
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
  const auto [code, out] = test::RunGameBinary("--headless --script " +
                                               Script("frames 1\nscreenshot x.png\n").string() + " --profile " +
                                               (dir / "p.db").string());
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("script.txt:2: \"screenshot\" needs a window"), std::string::npos) << out;
}

}  // namespace
