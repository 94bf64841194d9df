// A copy of the shipped data in a folder of the test's own, to break a file
// of it and see the loader refuse it: read, edit and write its JSON files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/Settings.h"
#include "content/TrackLibrary.h"

namespace test {

class DataCopyTest : public ::testing::Test {
 public:
  std::filesystem::path dir;

  void SetUp() override {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("cr-data-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::copy(content::DataDir(), dir, fs::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Paths relative to the copy's top ("levels.json", "layout/menu.json").
  nlohmann::json Read(const std::string& rel) const {
    std::ifstream in(dir / rel);
    return nlohmann::json::parse(in);
  }
  void Write(const std::string& rel, const nlohmann::json& j) const { std::ofstream(dir / rel) << j.dump(2); }
  void WriteText(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
  void Edit(const std::string& rel, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json j = Read(rel);
    change(j);
    Write(rel, j);
  }

  // What `load` refuses the copy with, or "(loaded)".
  template <class Load>
  static std::string Refusal(Load load) {
    try {
      load();
    } catch (const content::ContentError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  // Each case breaks a fresh copy (`what`, `breakIt`); the fixture's
  // LoadError must start with the case's `message`, and stay shorter than
  // `most` characters when a bound is given.
  template <class Fixture, class Case, size_t N>
  void ExpectEachRefused(Fixture& self, const Case (&cases)[N], size_t most = std::string::npos) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      TearDown();
      SetUp();
      c.breakIt(self);
      const std::string error = self.LoadError();
      EXPECT_EQ(error.rfind(c.message, 0), 0u) << error.substr(0, 400);
      if (most != std::string::npos) {
        EXPECT_LT(error.size(), most);
      }
    }
  }
};

}  // namespace test
