// Sound through OpenAL, on OpenAL Soft's null device (mixes in real time
// into nowhere) so that the tests need no sound card, and without any
// device, where voices still last as long as their clips.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/OpenALOutput.h"
#include "support/Harness.h"

namespace {

// Before OpenAL first reads its configuration; a driver the user chose wins.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

std::shared_ptr<eng::SoundClip> Tone(float seconds) {
  auto clip = std::make_shared<eng::SoundClip>();
  clip->name = "tone";
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<size_t>(seconds * clip->sampleRate));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = (i / 25 % 2) ? 0.5f : -0.5f;
  return clip;
}

void WaitReal(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST(OpenALOutputTest, WithoutADeviceVoicesLastAsLongAsTheirClips) {
  test::Harness h;
  eng::OpenALOutput out("no such device");
  EXPECT_FALSE(out.hasDevice());
  EXPECT_EQ(h.LoggedCount("audio: no sound device, playing silently"), 1u);

  const auto clip = Tone(0.5f);
  const int once = out.StartVoice(clip, 1.0f, false);
  const int looped = out.StartVoice(clip, 0.5f, true);
  EXPECT_NE(once, 0);
  EXPECT_NE(looped, once);
  EXPECT_EQ(out.StartVoice(nullptr, 1.0f, false), 0);
  out.Tick(0.3f);
  EXPECT_TRUE(out.Playing(once));
  out.Tick(0.3f);
  EXPECT_FALSE(out.Playing(once));
  out.Tick(10.0f);
  EXPECT_TRUE(out.Playing(looped));
  out.Stop(looped);
  EXPECT_FALSE(out.Playing(looped));
}

TEST(OpenALOutputTest, PlaysOnTheDeviceWithOneBufferPerClip) {
  ASSERT_TRUE(kNullDriver);
  eng::OpenALOutput out;
  if (!out.hasDevice()) GTEST_SKIP() << "OpenAL opened no device here";
  auto clip = Tone(0.15f);
  const int a = out.StartVoice(clip, 1.0f, false);
  const int b = out.StartVoice(clip, 0.2f, false);
  const int loop = out.StartVoice(Tone(0.05f), 1.0f, true);
  EXPECT_EQ(out.cachedBuffers(), 2u);
  EXPECT_TRUE(out.Playing(a) && out.Playing(b) && out.Playing(loop));
  out.SetVolume(b, 0.0f);
  out.Stop(a);
  EXPECT_FALSE(out.Playing(a));
  EXPECT_TRUE(out.Playing(b));

  // The device mixes on its own clock, later on a loaded machine: wait for
  // the short clip to end, up to a minute.
  for (int i = 0; i < 1200 && out.Playing(b); ++i) {
    WaitReal(0.05);
    out.Tick(0.05f);
  }
  EXPECT_FALSE(out.Playing(b));
  EXPECT_TRUE(out.Playing(loop));
  // A clip nobody holds gives its buffer back.
  clip.reset();
  out.Tick(0.0f);
  EXPECT_EQ(out.cachedBuffers(), 1u);
  out.Stop(loop);
  out.Tick(0.0f);
  EXPECT_EQ(out.cachedBuffers(), 0u);
}

TEST(OpenALOutputTest, WhenEverySourceIsBusyTheOldestOneShotGivesWay) {
  eng::OpenALOutput out, loops;
  if (!out.hasDevice()) GTEST_SKIP() << "OpenAL opened no device here";
  const auto clip = Tone(2.0f);
  std::vector<int> voices;
  for (int i = 0; i < eng::OpenALOutput::kMaxSources + 3; ++i) voices.push_back(out.StartVoice(clip, 1.0f, false));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(out.Playing(voices[static_cast<size_t>(i)])) << i;
  for (size_t i = 3; i < voices.size(); ++i) EXPECT_TRUE(out.Playing(voices[i])) << i;

  // Loops never give way: with every source looping, nothing more starts.
  for (int i = 0; i < eng::OpenALOutput::kMaxSources; ++i) EXPECT_NE(loops.StartVoice(clip, 1.0f, true), 0);
  EXPECT_EQ(loops.StartVoice(clip, 1.0f, false), 0);
  // Each output keeps to its own sources.
  EXPECT_TRUE(out.Playing(voices.back()));
}

}  // namespace

#endif  // CR_HAVE_WINDOW
