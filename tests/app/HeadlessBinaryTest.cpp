// The game binary in headless mode: runs and exits 0; a bad flag is a usage
// error with exit code 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/SqliteStore.h"
#include "support/GameBinary.h"

namespace {

using Result = test::GameRun;

// Starts the built game as a separate process and judges it from outside, by its exit code, its
// printed text and the files it leaves. Arguments reach a shell, so a test can quote them or add a
// redirection, and `env` goes in front of the command, where it sets variables, changes folder or
// sets a limit. Runs that need files use a temporary folder named after the test process and
// remove it at the end. Across the tests, 0 means that the game ran, 1 that its content is broken
// and 2 that a flag, path or script was refused.
Result RunBinary(const std::string& args, const std::string& env = "") { return test::RunGameBinary(args, env); }

TEST(HeadlessBinaryTest, RunsTheFrameLoopAndExitsZero) {
  // The process id keeps test processes that run side by side out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("cr-headless-bin-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto profile = (dir / "p.db").string();
  auto log = (dir / "log.txt").string();
  Result r = RunBinary("--headless --seconds 2 --seed 3 --profile " + profile + " --log " + log);
  EXPECT_EQ(r.code, 0) << r.output;
  // Even a run of two seconds without any input leaves a profile file behind.
  EXPECT_TRUE(std::filesystem::exists(profile));
  std::filesystem::remove_all(dir);
}

// The system's own lines go to the log; the terminal gets them only with
// --verbose, while a notice about the profile always reaches it.
TEST(HeadlessBinaryTest, TheTerminalHearsTheLogOnlyWhenVerboseButAlwaysHearsProfileNotices) {
  const auto dir = std::filesystem::temp_directory_path() / ("cr-quiet-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto log = (dir / "log.txt").string();
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    // Without this, the log left by the quiet run could satisfy the check on the verbose run's
    // log.
    std::filesystem::remove(log);
    const Result r = RunBinary(std::string("--headless --autoplay --races 1 --log ") + log +
                               (verbose ? " --verbose" : ""));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("race: level 1"), std::string::npos) << r.output;
    // Comparing with `verbose` tests both directions: the line must be missing in the quiet run
    // and present in the verbose one.
    EXPECT_EQ(r.output.find("load done") != std::string::npos, verbose) << r.output;
    EXPECT_EQ(r.output.find("event received") != std::string::npos, verbose) << r.output;
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked in both rounds, since the log file gets the line whatever the terminal shows.
    EXPECT_NE(logged.find("load done\n"), std::string::npos) << logged.substr(0, 400);
  }
  const auto profile = (dir / "p.db").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // game opens the file.
  std::ofstream(profile) << "not a profile at all";
  const Result r = RunBinary("--headless --seconds 1 --profile " + profile);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("profile " + profile + " is not a profile"), std::string::npos) << r.output;
  // The run is quiet, so the notice above did not get through merely because the whole log was
  // printed.
  EXPECT_EQ(r.output.find("load done"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

TEST(HeadlessBinaryTest, VersionNamesTheGameAndItsCommitAndDashHIsHelp) {
  const Result version = RunBinary("--version");
  EXPECT_EQ(version.code, 0);
  // A search backwards from position 0 can match only at the start, so this asks whether the
  // output begins with the name.
  EXPECT_EQ(version.output.rfind("Crossing Rush ", 0), 0u) << version.output;
  EXPECT_NE(version.output.find(" (commit "), std::string::npos) << version.output;
  const Result shortHelp = RunBinary("-h"), help = RunBinary("--help");
  EXPECT_EQ(shortHelp.code, 0);
  EXPECT_EQ(shortHelp.output, help.output);
  EXPECT_NE(help.output.find("usage: crossing-rush"), std::string::npos);
  EXPECT_NE(help.output.find("-h, --help"), std::string::npos);
}

TEST(HeadlessBinaryTest, BadFlagsGetUsageAndExitTwo) {
  // In order: an unknown flag, a flag without its value, a negative time, a race count of zero and
  // a size that is not two numbers joined by an x.
  for (const char* args :
       {"--headless --bogus", "--headless --seconds", "--seconds -1", "--races 0", "--size 12by10"}) {
    Result r = RunBinary(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.output.find("usage: crossing-rush"), std::string::npos) << args;
  }
}

TEST(HeadlessBinaryTest, AScriptDrivesTheControlsAndPrintsState) {
  auto dir = std::filesystem::temp_directory_path() / ("cr-script-bin-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto script = (dir / "s.txt").string();
  const auto profile = (dir / "p.db").string();
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs(
        "# open the settings from the menu and leave again\nframes 2\nclick BtnSettings\nstate\n"
        "click BtnResume\nstate\n",
        f);
    std::fclose(f);
  }
  // Dropping stderr leaves only the state lines in the output, which the split at the first
  // newline relies on.
  Result r = RunBinary("--headless --script " + script + " --profile " + profile + " 2>/dev/null");
  EXPECT_EQ(r.code, 0) << r.output;
  const auto first = r.output.find('\n');
  ASSERT_NE(first, std::string::npos) << r.output;
  // `a` is the state with the settings open and `b` the one after resuming; the time scale goes
  // from 0 to 1 between them.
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
  // No redirection this time, because the message under test has to be in the output.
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

// Values that would run for ever, overflow a frame count or set what the
// settings file refuses: each is refused before anything starts, naming the
// value (cut short when it is long).
TEST(HeadlessBinaryTest, OutOfRangeValuesAreRefusedNamingTheValue) {
  const auto dir = std::filesystem::temp_directory_path() / ("cr-refusals-bin-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Far longer than a message should repeat: 80 digits and an ellipsis are expected back.
  const std::string longSeed(5000, '7');
  struct Case {
    std::string args;
    std::string message;
  };
  // The messages are matched as substrings, so several stop before the explanation. The seed
  // 18446744073709551616 is 2^64, one more than 64 unsigned bits hold, and 1e999 is beyond the
  // range of a double. Hexadecimal forms are listed because C's own number parsing would accept
  // them, reading 0x10 as 16. The address with a space is in single quotes so that the shell
  // passes it as one argument.
  const Case cases[] = {
      {"--headless --seconds inf", "bad value for --seconds: \"inf\" (a number of seconds"},
      {"--headless --seconds 1e300", "bad value for --seconds: \"1e300\""},
      {"--headless --seconds nan", "bad value for --seconds: \"nan\""},
      {"--headless --seconds 0x10", "bad value for --seconds: \"0x10\" (a number of seconds"},
      {"--headless --set adLoadSeconds=0x1", "--set adLoadSeconds: \"0x1\" must be a number of seconds"},
      {"--headless --seed 18446744073709551616", "bad value for --seed: \"18446744073709551616\""},
      {"--headless --seed " + longSeed, "bad value for --seed: \"" + std::string(80, '7') + "…\" (a whole number"},
      {"--headless --set adLoadSeconds=nan", "--set adLoadSeconds: \"nan\" must be a number of seconds"},
      {"--headless --set adVideoSeconds=1e999", "--set adVideoSeconds: \"1e999\" must be a number of seconds"},
      {"--headless --set adsAppIdentifier=", "--set adsAppIdentifier: \"\" must be a non-empty string"},
      {"--headless --set noSuchSetting=1", "--set: unknown setting \"noSuchSetting\""},
      {"--headless --set storePagePrefix=--help", "--set storePagePrefix: \"--help\" must be an https: address"},
      {"--headless --set 'storePagePrefix=https://x y'", "--set storePagePrefix: \"https://x y\" must be an https:"},
      {"--size 100000x100000", "bad value for --size: \"100000x100000\" (WIDTHxHEIGHT, each 16 … 8192)"},
      {"--headless --script " + dir.string(),
       "bad value for --script: \"" + dir.string() + "\" (a script file, not a folder)"},
  };
  for (const Case& c : cases) {
    Result r = RunBinary(c.args);
    EXPECT_EQ(r.code, 2) << c.args.substr(0, 100);
    EXPECT_NE(r.output.find("crossing-rush: " + c.message), std::string::npos) << r.output.substr(0, 400);
    EXPECT_NE(r.output.find("usage: crossing-rush"), std::string::npos) << c.args.substr(0, 100);
    // 81 sevens in a row would mean that the long seed was printed beyond its cut, in the message
    // or elsewhere.
    EXPECT_EQ(r.output.find(std::string(81, '7')), std::string::npos);
  }

  const auto script = (dir / "s.txt").string();
  const auto profile = (dir / "p.db").string();
  // Only the first entry names the pair type; bare braces alone would give the list no element
  // type to deduce.
  for (const auto& [line, message] :
       {std::pair<std::string, std::string>{"frames 1e300", ":2: \"frames\" needs a number 0 … "},
        {"seconds inf", ":2: \"seconds\" needs a number 0 … "},
        {"seconds -1", ":2: \"seconds\" needs a number 0 … "},
        {"frames 0x10", ":2: \"frames\" needs a number 0 … "}}) {
    {
      std::FILE* f = std::fopen(script.c_str(), "w");
      std::fputs(("frames 1\n" + line + "\n").c_str(), f);
      std::fclose(f);
    }
    Result r = RunBinary("--headless --script " + script + " --profile " + profile);
    EXPECT_EQ(r.code, 2) << line;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

// A broken data file stops the game with the file, the entry and the rule,
// and exit code 1. A windowed start reads the content while it opens the
// window; without a display both fail, and the content is still what is told.
TEST(HeadlessBinaryTest, BrokenContentStopsTheGameWithTheFileAndExitOne) {
  const auto dir = std::filesystem::temp_directory_path() / ("cr-broken-data-bin-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, so that the copy starts from
  // nothing.
  std::filesystem::remove_all(dir);
  std::filesystem::copy(std::string(CR_SOURCE_DIR) + "/content/data", dir, std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir / "roads/RoadTrain.json");
  // A folder under the file's name makes the path exist and still be unreadable as a file, which
  // is a different case from a missing one.
  std::filesystem::create_directory(dir / "roads/RoadTrain.json");
  // The trailing space separates the assignment from the command that follows it.
  const std::string data = "CROSSING_RUSH_DATA=" + dir.string() + " ";
  for (const std::string run : {"--headless --seconds 1", "--seconds 1"}) {
    // Without the two display variables the windowed run has no display to open, even on a
    // desktop. The data assignment comes after the options of `env`, which passes it on to the
    // game.
    const Result r = RunBinary(run + " --profile " + (dir / "p.db").string(),
                               "env -u DISPLAY -u WAYLAND_DISPLAY " + data);
    EXPECT_EQ(r.code, 1) << run << ": " << r.output;
    EXPECT_NE(r.output.find("crossing-rush: roads/RoadTrain.json: cannot be opened (it is a folder, not a file)"),
              std::string::npos)
        << run << ": " << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A profile path is a file name, whatever it looks like, and what cannot be a
// profile file is refused before anything is made beside it.
TEST(HeadlessBinaryTest, TheProfileIsAPlainFileAndWhatIsNoFileIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("cr-profile-path-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The name has the form of an SQLite URI for a database in memory; taken as one, it would leave
  // no file. The quotes keep the question mark from the shell, and the change of folder makes the
  // relative name land in `dir`.
  Result r = RunBinary("--headless --seconds 1 --profile 'file:p.db?mode=memory'", "cd " + dir.string() + " && ");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "file:p.db?mode=memory")) << r.output;
  // The lock file takes the profile's whole literal name and adds its suffix.
  EXPECT_TRUE(std::filesystem::exists(dir / "file:p.db?mode=memory.lock"));

  const auto fifo = dir / "fifo";
  // Opening a FIFO can block until the other end is opened, and nothing here opens it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, what] : {std::pair<std::string, std::string>{fifo.string(), "is a FIFO"},
                                   {dir.string(), "is a folder"},
                                   {"/dev/null", "is a device"}}) {
    // Bounded, so that a game that hangs on it fails instead of stalling the tests.
    r = RunBinary("--headless --seconds 1 --profile " + path, "timeout 10 ");
    // `timeout` exits with 124 when it has to stop the game, so a hang cannot pass for a refusal.
    EXPECT_EQ(r.code, 2) << path << ": " << r.output;
    EXPECT_NE(r.output.find("crossing-rush: the profile " + path + " " + what + "; it must be a file"),
              std::string::npos)
        << r.output;
  }
  // The refusal comes before the lock is taken, so nothing is left beside the path.
  EXPECT_FALSE(std::filesystem::exists(fifo.string() + ".lock"));
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// What the environment limits or a profile holds never ends the game: a
// file-size limit is a full disk, a name that is not UTF-8 shows replaced.
// A log that was asked for and cannot be written is refused at once.
TEST(HeadlessBinaryTest, LimitsAndBadBytesAreSurvivedAndAnUnwritableLogIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("cr-limits-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string profile = (dir / "p.db").string();
  {
    // The block ends the store's life before the game opens the same profile.
    eng::SqliteStore store(profile);
    store.WriteInt("_FirstTime", 0);
    store.WriteInt("coin", 300);
    // Two kinds of bad bytes: FF never occurs in UTF-8, and E2 82 is a three-byte character cut
    // off after two.
    store.WriteText("name", "Ro\xFFwan\xE2\x82");
  }
  const auto script = dir / "s.txt";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("frames 1\nstate\n", f);
    std::fclose(f);
  }
  Result r = RunBinary("--headless --script " + script.string() + " --profile " + profile);
  EXPECT_EQ(r.code, 0) << r.output;
  // EF BF BD is the replacement character U+FFFD. Each of the three bad bytes gets its own, one
  // after "Ro" and two after "wan", and the letters between stay.
  EXPECT_NE(r.output.find("\"name\":\"Ro\xEF\xBF\xBDwan\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << r.output;

  // No file may grow past a block: every save fails, the game plays on.
  r = RunBinary("--headless --autoplay --races 1 --profile " + profile, "ulimit -f 1 && ");
  // The limit holds only for the shell that ran this command, not for the test process that
  // reopens the profile below.
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("race: level 1"), std::string::npos) << r.output;
  // The win's level and coins, its best time and run, and the tutorial mark.
  EXPECT_NE(r.output.find("profile " + profile + ": 5 changes could not be saved on exit"), std::string::npos)
      << r.output;
  {
    eng::SqliteStore store(profile);
    // The failed saves must leave a profile that still opens as one and is not set aside, with the
    // coins it had before the race.
    EXPECT_TRUE(store.setAside().empty());
    EXPECT_EQ(store.ReadInt("coin"), 300);
  }

  // A folder given as the log path cannot be opened for writing, whatever the user's permissions.
  r = RunBinary("--headless --seconds 1 --profile " + profile + " --log " + dir.string());
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("crossing-rush: cannot write the log file " + dir.string()), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
