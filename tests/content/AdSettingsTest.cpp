// The simulated ad network's settings: read from settings.json, checked, and
// overridden one by one as --set does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "content/Settings.h"

namespace {

TEST(AdSettingsTest, TheShippedFileLoadsTheNetworksSettingsAndEachCanBeOverridden) {
  content::Settings s = content::Settings::Load(content::DataDir() + "/settings.json");
  EXPECT_DOUBLE_EQ(s.adLoadSeconds, 1.0);
  EXPECT_DOUBLE_EQ(s.adVideoSeconds, 5.0);
  EXPECT_FALSE(s.adLoadFails);
  s.Override("adLoadFails", "true");
  EXPECT_TRUE(s.adLoadFails);
  // The flag is true by now, so reading false proves that "0" was parsed and not that a default
  // was left in place.
  s.Override("adLoadFails", "0");
  EXPECT_FALSE(s.adLoadFails);
  s.Override("adVideoSeconds", "2.5");
  EXPECT_DOUBLE_EQ(s.adVideoSeconds, 2.5);
  // Three kinds of refusal: a word that is no boolean, a negative duration, and text that is no
  // number. The list's element type is deduced from the first entry, so that one spells out
  // std::pair.
  for (auto [key, value] : {std::pair{"adLoadFails", "yes"}, {"adLoadSeconds", "-1"}, {"adVideoSeconds", "soon"}}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(s.Override(key, value), std::invalid_argument);
  }
}

TEST(AdSettingsTest, AFileWithoutAYesOrNoForFailingLoadsIsRefusedNamingTheKey) {
  const auto path = std::filesystem::temp_directory_path() / ("cr-ad-settings-" + std::to_string(::getpid()) + ".json");
  {
    // The stream's scope ends before the load, which closes the file and flushes its text to disk.
    std::ofstream out(path);
    out << R"({"applicationIdentifier": "a", "storePagePrefix": "https://b", "adsAppIdentifier": "c",
               "rewardedAdUnitIdentifier": "d", "adLoadSeconds": 1, "adVideoSeconds": 5, "adLoadFails": "no"})";
  }
  try {
    content::Settings::Load(path.string());
    // Records the failure without leaving the test, so the file is still removed below.
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), path.string() + ": \"adLoadFails\" must be true or false");
  }
  std::filesystem::remove(path);
}

}  // namespace
