// The traffic light's lamp cycle, frame by frame: the steps' odd pairs of
// lamps, the first pass leaving yellow as built, a zero time lasting one
// frame, a pause holding the lamps, and the cycle ending with its light.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Harness.h"
#include "track/LightTrafficController.h"

namespace {

struct Times {
  float green, yellow, red;
};

class TrafficLightTest : public ::testing::Test {
 protected:
  test::Harness h;
  LightTrafficController* light = nullptr;

  LightTrafficController& Build(Times t, bool yellowBuiltOn) {
    eng::Node& pole = eng::NewObject("Light");
    light = &pole.AddComponent<LightTrafficController>();
    light->green = &eng::NewObject("Green", &pole);
    light->yellow = &eng::NewObject("Yellow", &pole);
    light->red = &eng::NewObject("Red", &pole);
    light->yellow->SetOn(yellowBuiltOn);
    light->timeGreen = t.green;
    light->timeYellow = t.yellow;
    light->timeRed = t.red;
    return *light;
  }
  std::string Lamps() const {
    return std::string(light->green->isOn() ? "G" : "-") + (light->yellow->isOn() ? "Y" : "-") +
           (light->red->isOn() ? "R" : "-");
  }
  // Runs `frames` frames and lists (frame, lamps) wherever the lamps change,
  // frames counted from 1.
  std::vector<std::pair<int, std::string>> Changes(int frames, int first = 1) {
    std::vector<std::pair<int, std::string>> out;
    for (int f = first; f < first + frames; ++f) {
      h.Frames(1);
      if (out.empty() || out.back().second != Lamps()) out.emplace_back(f, Lamps());
    }
    return out;
  }
};

using Timeline = std::vector<std::pair<int, std::string>>;

TEST_F(TrafficLightTest, ASteadyCycleOfThreeOneAndTwoLastsSevenAndAHalfSecondsInThreePhases) {
  Build({3, 1, 2}, false);
  // Frame 1: the first pass leaves yellow off as built, for timeYellow (1 s);
  // then green+red 2 s, green+yellow 1.5 s, and from there every 7.5 s
  // (450 frames): yellow+red 3 + 1 s, green+red 2 s, green+yellow 1.5 s.
  const Timeline expected = {{1, "--R"},   {61, "G-R"},  {181, "GY-"}, {271, "-YR"},  {511, "G-R"},
                             {631, "GY-"}, {721, "-YR"}, {961, "G-R"}, {1081, "GY-"}, {1171, "-YR"}};
  EXPECT_EQ(Changes(1200), expected);
}

TEST_F(TrafficLightTest, TheFirstPassLeavesYellowAsTheLightWasBuilt) {
  Build({3, 1, 2}, true);
  const Timeline expected = {{1, "-YR"}, {61, "G-R"}, {181, "GY-"}, {271, "-YR"}, {511, "G-R"}};
  EXPECT_EQ(Changes(600), expected);
}

TEST_F(TrafficLightTest, ATimeOfZeroMakesItsPhaseLastASingleFrame) {
  struct Case {
    const char* what;
    Times times;
    Timeline expected;
  };
  const Case cases[] = {
      // green+red lasts one frame each pass.
      {"red 0", {3, 1, 0}, {{1, "--R"}, {61, "G-R"}, {62, "GY-"}, {152, "-YR"}, {392, "G-R"}, {393, "GY-"}}},
      // steps 5 and 2 each wait a frame: yellow+red lasts two.
      {"green and yellow 0",
       {0, 0, 2},
       {{1, "--R"}, {2, "G-R"}, {122, "GY-"}, {212, "-YR"}, {214, "G-R"}, {334, "GY-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (light) h.engine().DestroyNow(light->node());
    Build(c.times, false);
    const int first = static_cast<int>(h.engine().clock.frameCount()) + 1;
    Timeline got = Changes(400, first);
    for (auto& [frame, lamps] : got) frame -= first - 1;
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(TrafficLightTest, APausedRaceHoldsTheLampsAndTheCycleGoesOnWhereItStopped) {
  Build({3, 1, 2}, false);
  h.Frames(90);  // green+red since frame 61, until frame 181
  ASSERT_EQ(Lamps(), "G-R");
  h.engine().clock.SetGameTimeScale(0.0f);
  h.Frames(600);
  EXPECT_EQ(Lamps(), "G-R");
  h.engine().clock.SetGameTimeScale(1.0f);
  const Timeline expected = {{91, "G-R"}, {181, "GY-"}, {271, "-YR"}};
  Timeline got = Changes(200, 91);
  EXPECT_EQ(got, expected);
}

TEST_F(TrafficLightTest, TheCycleEndsWithItsLight) {
  eng::Node& segment = eng::NewObject("Segment");
  Build({3, 1, 2}, false);
  light->node().SetParent(&segment);
  h.Frames(100);
  EXPECT_EQ(h.engine().routineCount(), 1u);
  eng::Destroy(segment);
  h.Frames(1);
  EXPECT_EQ(h.engine().routineCount(), 0u);
  h.Frames(600);  // nothing is left to resume
}

}  // namespace
