// The synthesizer: lengths, range, pitch and glide, envelopes, melodies, mixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/Synth.h"

namespace {

using namespace eng::synth;
using eng::SoundClip;

// Renders tones, note sequences and mixes and judges the raw samples by measurement, with no
// stored audio to compare against. Peak finds the largest absolute sample in an index range, and
// Frequency counts cycles in a time range, so level and pitch are read from chosen windows of a
// clip. Tones, a sequence and mixes all go through ExpectInRange. Each test renders its own clips,
// so the tests share no state.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Upward zero crossings per second over [from, to) seconds.
float Frequency(const SoundClip& c, float from, float to) {
  // Both bounds must lie inside the clip: unlike Peak, nothing here cuts them to the buffer's
  // size.
  const size_t a = static_cast<size_t>(from * c.sampleRate), b = static_cast<size_t>(to * c.sampleRate);
  int crossings = 0;
  // Only a step from below zero to zero or above counts, so a run of zeros adds nothing. 330 Hz
  // over 0.3 s gives about 99 crossings, and one lost at an edge shifts the result by 3.3 Hz.
  for (size_t i = a + 1; i < b; ++i) crossings += (c.samples[i - 1] < 0.0f && c.samples[i] >= 0.0f) ? 1 : 0;
  return static_cast<float>(crossings) / (to - from);
}

void ExpectInRange(const SoundClip& c) {
  for (float s : c.samples) {
    ASSERT_LE(std::abs(s), 1.0f);
    ASSERT_FALSE(std::isnan(s));
  }
}

TEST(SynthTest, TonesHaveTheirLengthPitchAndShape) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
    SCOPED_TRACE(static_cast<int>(wave));
    Tone t;
    t.wave = wave;
    t.frequency = wave == Wave::Noise ? 8000.0f : 330.0f;
    t.seconds = 0.4f;
    t.volume = 1.0f;
    const SoundClip c = Render(t, "tone");
    EXPECT_EQ(c.name, "tone");
    EXPECT_EQ(c.sampleRate, kSampleRate);
    // The length may be off by one sample, as 0.4 s has to become a whole number of samples.
    EXPECT_NEAR(c.length(), 0.4f, 1.0f / kSampleRate);
    ExpectInRange(c);
    EXPECT_GT(Peak(c.samples), 0.5f);
    EXPECT_LT(std::abs(c.samples.front()), 0.01f) << "attack starts from silence";
    EXPECT_LT(std::abs(c.samples.back()), 0.01f) << "release ends in silence";
    // Noise has no steady pitch to count, so only the other waves are measured, away from the
    // quiet ends.
    if (wave != Wave::Noise) {
      EXPECT_NEAR(Frequency(c, 0.05f, 0.35f), 330.0f, 10.0f);
    }
  }

  Tone glide;
  glide.frequency = 200.0f;
  glide.endFrequency = 800.0f;
  glide.seconds = 1.0f;
  const SoundClip g = Render(glide);
  // The glide multiplies by 4 (800 / 200) over its length, so the middle of the first tenth is 200
  // * 4^0.05, about 214 Hz. One crossing more or less in 0.1 s is worth 10 Hz, hence the wide
  // tolerances.
  EXPECT_NEAR(Frequency(g, 0.0f, 0.1f), 200.0f * std::pow(4.0f, 0.05f), 20.0f);
  EXPECT_NEAR(Frequency(g, 0.9f, 1.0f), 200.0f * std::pow(4.0f, 0.95f), 40.0f);

  // Level follows the envelope: full after the attack, then the sustain.
  Tone square;
  square.wave = Wave::Square;
  square.frequency = 100.0f;
  square.seconds = 1.0f;
  square.volume = 0.5f;
  // Attack 0.1 s, decay 0.1 s, sustain at half the volume, release 0.2 s. A square wave's size is
  // constant, so its peak reads the envelope directly.
  square.envelope = {0.1f, 0.1f, 0.5f, 0.2f};
  const SoundClip s = Render(square);
  const size_t r = static_cast<size_t>(kSampleRate);
  EXPECT_NEAR(Peak(s.samples, r * 9 / 100, r * 11 / 100), 0.5f, 0.02f);
  EXPECT_NEAR(Peak(s.samples, r * 3 / 10, r * 7 / 10), 0.25f, 0.01f);
  // The release lies inside the tone's one second, from 0.8 to 1.0, so at 0.9 it has halved the
  // sustain of 0.25.
  EXPECT_NEAR(Peak(s.samples, r * 9 / 10, r * 91 / 100), 0.25f * 0.5f, 0.02f);

  // Noise is the same for the same seed, and different for another.
  Tone n;
  n.wave = Wave::Noise;
  n.frequency = 22050.0f;
  n.seed = 5;
  const SoundClip n1 = Render(n), n2 = Render(n);
  n.seed = 6;
  const SoundClip n3 = Render(n);
  EXPECT_EQ(n1.samples, n2.samples);
  EXPECT_NE(n1.samples, n3.samples);
}

TEST(SynthTest, NotesParseIntoPitchesAndBeats) {
  EXPECT_NEAR(PitchToHz(69), 440.0f, 1e-3f);
  EXPECT_NEAR(PitchToHz(57), 220.0f, 1e-3f);
  EXPECT_NEAR(PitchToHz(60), 261.63f, 0.01f);
  const auto notes = ParseNotes("C4 A4/2  r/0.5\nF#3 Bb3/1.5");
  // No "/" means one beat, "#" adds a semitone and "b" takes one away: Bb3 is 59 - 1 = 58.
  const std::vector<std::pair<int, float>> expected = {{60, 1}, {69, 2}, {kRest, 0.5f}, {54, 1}, {58, 1.5f}};
  ASSERT_EQ(notes.size(), expected.size());
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].pitch, expected[i].first) << i;
    EXPECT_EQ(notes[i].beats, expected[i].second) << i;
  }
  for (const char* broken : {"H4", "C", "C4/", "C4/x", "C4/-1", "C#", "r/0", "C44"}) {
    EXPECT_THROW(ParseNotes(broken), std::invalid_argument) << broken;
  }
}

TEST(SynthTest, SequencesLastTheirBeatsAndRestsAreSilent) {
  Tone voice;
  voice.wave = Wave::Triangle;
  voice.volume = 0.8f;
  // 120 bpm: a beat is half a second; 1 + 2 + 1 (rest) + 0.5 beats.
  const SoundClip c = Sequence(ParseNotes("A4 E5/2 r C5/0.5"), 120.0f, voice, "tune");
  EXPECT_EQ(c.name, "tune");
  EXPECT_NEAR(c.length(), 2.25f, 1.0f / kSampleRate);
  ExpectInRange(c);
  const size_t r = static_cast<size_t>(kSampleRate);
  EXPECT_NEAR(Frequency(c, 0.1f, 0.4f), 440.0f, 15.0f);
  EXPECT_NEAR(Frequency(c, 0.7f, 1.3f), PitchToHz(76), 15.0f);
  // Exactly zero, so the release of the note before must be over by 1.5 s and not ring into the
  // rest.
  EXPECT_EQ(Peak(c.samples, r * 3 / 2, r * 2), 0.0f) << "the rest";
  EXPECT_GT(Peak(c.samples, r * 2, r * 9 / 4), 0.3f);
}

TEST(SynthTest, MixesLayerClipsAndStayInRange) {
  Tone a;
  a.seconds = 0.5f;
  const SoundClip low = Render(a, "low");
  a.frequency = 660.0f;
  a.seconds = 0.3f;
  const SoundClip high = Render(a, "high");

  // Each layer is a clip, its gain and its start in seconds: high starts at 0.4 and lasts 0.3, so
  // the mix ends at 0.7.
  const SoundClip quiet = Mix({{&low, 0.4f, 0.0f}, {&high, 0.4f, 0.4f}}, "quiet");
  EXPECT_NEAR(quiet.length(), 0.7f, 2.0f / kSampleRate) << "as long as the last layer to end";
  ExpectInRange(quiet);
  const size_t r = static_cast<size_t>(kSampleRate);
  // Where one layer plays alone it is just that layer, scaled.
  EXPECT_NEAR(quiet.samples[r / 10], low.samples[r / 10] * 0.4f, 1e-6f);
  // At 0.6 s low has ended (0.5 s) and high is 0.2 s into its own samples.
  EXPECT_NEAR(quiet.samples[r * 6 / 10], high.samples[r * 2 / 10] * 0.4f, 1e-6f);

  // Loud layers are scaled down as a whole, keeping their shape.
  const SoundClip loud = Mix({{&low, 1.0f, 0.0f}, {&low, 1.0f, 0.0f}, {&low, 1.0f, 0.0f}}, "loud");
  ExpectInRange(loud);
  EXPECT_NEAR(Peak(loud.samples), 1.0f, 1e-5f);
  // One factor for the whole clip gives the same ratio at 0.1 s and 0.2 s; clipping single samples
  // would not.
  EXPECT_NEAR(loud.samples[r / 10] / low.samples[r / 10], loud.samples[r / 5] / low.samples[r / 5], 1e-3f);
}

}  // namespace
