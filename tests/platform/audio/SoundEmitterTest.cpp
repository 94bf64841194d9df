// Audio sources through the frame loop, heard through the silent output's
// books: one-shots on top, restarts, volume at once, voices that run out.
#include <gtest/gtest.h>

#include "platform/audio/LateOutput.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Engine.h"
#include "support/Harness.h"

namespace {

using eng::SilentOutput;
using eng::SoundClip;
using eng::SoundEmitter;

// Builds a silent clip whose length is easy to reckon: at 1000 samples a second, 0.3 seconds gives
// 300 samples. The tests look at timing and records, so the zeros themselves don't matter.
std::shared_ptr<const SoundClip> Clip(const std::string& name, float seconds) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->sampleRate = 1000;
  clip->samples.assign(static_cast<size_t>(seconds * 1000.0f), 0.0f);
  return clip;
}

// Looks the output up through the current engine on each call, so a test needs a live Harness
// first. The cast to a reference throws std::bad_cast if the audio system holds another kind of
// output.
SilentOutput& Silent() {
  return dynamic_cast<SilentOutput&>(eng::Engine::Get().GetSystem<eng::AudioSystem>().output());
}

// Names come in the order the sounds were started, and voices that have since ended are still
// listed.
std::vector<std::string> PlayedClips() {
  std::vector<std::string> names;
  for (const auto& p : Silent().plays()) names.push_back(p.clip);
  return names;
}

// The order of the members matters: the harness is built first, then the object, then the emitter
// added to that object. The two references own nothing.
struct Fixture {
  test::Harness h;
  eng::Node& object = eng::NewObject("speaker");
  SoundEmitter& source = object.AddComponent<SoundEmitter>();
};

TEST(SilentOutputTest, RecordsPlaysAndEndsVoicesThatRunOut) {
  SilentOutput out;
  const int music = out.StartVoice(Clip("music", 0.5f), 0.5f, true);
  const int jump = out.StartVoice(Clip("jump", 0.3f), 0.25f, false);
  // Zero is the id for no voice. The refused call leaves no record either, which is why two plays
  // are expected after three calls.
  EXPECT_EQ(out.StartVoice(nullptr, 1.0f, false), 0) << "nothing to play starts nothing";
  ASSERT_EQ(out.plays().size(), 2u);
  EXPECT_EQ(out.plays()[0].clip, "music");
  EXPECT_EQ(out.plays()[0].volume, 0.5f);
  EXPECT_TRUE(out.plays()[0].loop);
  EXPECT_EQ(out.plays()[0].voice, music);
  EXPECT_EQ(out.plays()[1].clip, "jump");
  EXPECT_FALSE(out.plays()[1].loop);
  EXPECT_NE(music, jump);
  EXPECT_NE(jump, 0);

  out.SetVolume(jump, 0.1f);
  EXPECT_EQ(out.VolumeOf(jump), 0.1f);
  EXPECT_EQ(out.plays()[1].volume, 0.25f) << "the record keeps the starting volume";

  // The jump lasts 0.3 s: 0.29 s leaves it sounding, and 0.02 s more brings it to 0.31 s, past its
  // end.
  out.Tick(0.29f);
  EXPECT_TRUE(out.Playing(jump));
  out.Tick(0.02f);
  EXPECT_FALSE(out.Playing(jump)) << "a clip played once ends after its length";
  // An ended voice answers -1, which can't be confused with 0, the volume of a voice that is muted
  // but still playing.
  EXPECT_EQ(out.VolumeOf(jump), -1.0f);
  out.Tick(5.0f);
  EXPECT_TRUE(out.Playing(music)) << "a looping voice never runs out";
  out.Stop(music);
  EXPECT_FALSE(out.Playing(music));
}

TEST(SoundEmitterTest, OneShotsOverlapAndLeaveTheMainVoiceAlone) {
  Fixture f;
  f.source.clip = Clip("music", 2.0f);
  f.source.loop = true;
  f.source.Play();
  // The newest record belongs to the main voice only because it is read before the next sound
  // starts.
  const int music = Silent().plays().back().voice;
  f.source.PlayOnce(Clip("jump", 0.5f));
  f.h.Frames(6);  // 0.1 s
  f.source.PlayOnce(Clip("car", 0.5f));
  // The same name twice gives two records and two voices; a second one-shot neither replaces nor
  // merges with the first.
  f.source.PlayOnce(Clip("car", 0.5f));

  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"music", "jump", "car", "car"}));
  for (const auto& p : Silent().plays()) EXPECT_TRUE(Silent().Playing(p.voice)) << p.clip;
  const int jump = Silent().plays()[1].voice;
  const int car = Silent().plays()[2].voice;

  // 33 frames have run since the jump began, which is 0.55 s against its 0.5 s. The cars began 6
  // frames later and are only 0.45 s in.
  f.h.Frames(27);  // 0.55 s in: the jump has run out, the cars have not
  EXPECT_FALSE(Silent().Playing(jump));
  EXPECT_TRUE(Silent().Playing(car));
  EXPECT_TRUE(Silent().Playing(music));
  f.h.Seconds(1.0);
  EXPECT_FALSE(Silent().Playing(car));
  EXPECT_TRUE(Silent().Playing(music));
  EXPECT_TRUE(f.source.isSounding());
}

TEST(SoundEmitterTest, PlayRestartsTheMainVoiceOnly) {
  Fixture f;
  f.source.clip = Clip("track", 3.0f);
  f.source.Play();
  f.source.PlayOnce(Clip("win", 1.0f));
  const int first = Silent().plays()[0].voice;
  const int win = Silent().plays()[1].voice;
  f.h.Seconds(0.5);
  // The new clip and loop flag are set while the old track still sounds; the Play below starts a
  // voice with both and ends the old one.
  f.source.clip = Clip("other", 3.0f);
  f.source.loop = true;
  f.source.Play();

  ASSERT_EQ(Silent().plays().size(), 3u);
  // Refers into the output's record, so no sound is started while it is in use.
  const auto& restart = Silent().plays()[2];
  EXPECT_EQ(restart.clip, "other");
  EXPECT_TRUE(restart.loop);
  EXPECT_FALSE(Silent().Playing(first));
  EXPECT_TRUE(Silent().Playing(restart.voice));
  // The win clip is 0.5 s into its 1 s here, so it could only be silent if the restart had cut it.
  EXPECT_TRUE(Silent().Playing(win)) << "a restart leaves one-shots sounding";

  // Unlike Play, Stop ends the one-shots along with the main voice.
  f.source.Stop();
  EXPECT_FALSE(Silent().Playing(restart.voice));
  EXPECT_FALSE(Silent().Playing(win));
  EXPECT_FALSE(f.source.isSounding());
}

TEST(SoundEmitterTest, VolumeAppliesAtOnceToEverythingTheSourcePlays) {
  Fixture f;
  f.source.clip = Clip("music", 5.0f);
  f.source.loop = true;
  f.source.SetVolume(0.5f);
  f.source.Play();
  f.source.PlayOnce(Clip("click", 2.0f));
  const int music = Silent().plays()[0].voice;
  const int click = Silent().plays()[1].voice;
  EXPECT_EQ(Silent().plays()[0].volume, 0.5f);
  EXPECT_EQ(Silent().plays()[1].volume, 0.5f) << "one-shots start at the source's volume";

  f.source.SetVolume(0.2f);  // no frame in between
  EXPECT_EQ(Silent().VolumeOf(music), 0.2f);
  EXPECT_EQ(Silent().VolumeOf(click), 0.2f);
  f.source.PlayOnce(Clip("click", 2.0f));
  EXPECT_EQ(Silent().plays().back().volume, 0.2f);

  // Volume is held to the range 0 to 1: 1.5 is stored as 1, and -1 reaches the voice as 0 without
  // stopping it.
  f.source.SetVolume(1.5f);
  EXPECT_EQ(f.source.volume(), 1.0f);
  f.source.SetVolume(-1.0f);
  EXPECT_EQ(Silent().VolumeOf(music), 0.0f) << "silent, still playing";
  EXPECT_TRUE(Silent().Playing(music));
}

TEST(SoundEmitterTest, VoicesRunOnRealTimeThroughTheFrame) {
  Fixture f;
  f.source.PlayOnce(Clip("jump", 0.5f));
  eng::SetGameTimeScale(0.0f);  // a paused game does not hold an effect
  // 29 frames are about 0.483 s and 31 about 0.517 s, on either side of the clip's 0.5 s. The
  // exact end at frame 30 is not tested, since rounding could tip it either way.
  f.h.Frames(29);
  EXPECT_TRUE(f.source.isSounding());
  f.h.Frames(2);
  EXPECT_FALSE(f.source.isSounding());
}

TEST(SoundEmitterTest, SwitchedOffSourcesAreSilent) {
  Fixture f;
  f.source.clip = Clip("music", 5.0f);
  f.source.Play();
  f.source.PlayOnce(Clip("jump", 1.0f));
  // Switching the object off ends the main voice and the one-shot at once, with no frame run in
  // between.
  f.object.SetOn(false);
  for (const auto& p : Silent().plays()) EXPECT_FALSE(Silent().Playing(p.voice)) << p.clip;

  const size_t before = Silent().plays().size();
  f.source.Play();
  f.source.PlayOnce(Clip("jump", 1.0f));
  EXPECT_EQ(Silent().plays().size(), before) << "an inactive source starts nothing";

  f.object.SetOn(true);
  f.source.Play();
  const int voice = Silent().plays().back().voice;
  // The clip lasts 5 s, so after one frame only the destruction can have ended the voice. The
  // fixture's object and source are not used again after this.
  eng::Destroy(f.object);
  f.h.Frames(1);
  EXPECT_FALSE(Silent().Playing(voice)) << "destroying the source ends its voices";
}

// A game that plays for days keeps a bounded record: the newest plays.
TEST(SilentOutputTest, KeepsOnlyTheNewestPlays) {
  SilentOutput out;
  const auto clip = Clip("jump", 0.1f);
  // Were kKeptPlays 10, this would make 53 plays, and the record would end up holding between 10
  // and 19 of them.
  const size_t n = 5 * SilentOutput::kKeptPlays + 3;
  int last = 0;
  for (size_t i = 0; i < n; ++i) {
    last = out.StartVoice(clip, 1.0f, false);
    // Each 0.1 s clip runs out before the next starts, so it is the record that grows and not the
    // number of sounding voices.
    out.Tick(0.2f);
  }
  EXPECT_GE(out.plays().size(), SilentOutput::kKeptPlays);
  EXPECT_LT(out.plays().size(), 2 * SilentOutput::kKeptPlays);
  EXPECT_EQ(out.plays().back().voice, last);
  // Ids rise by one per voice, so this shows the record has no gaps: with 4 plays kept and a last
  // id of 23, the first must be 20.
  EXPECT_EQ(out.plays().front().voice, last - static_cast<int>(out.plays().size()) + 1);
}

TEST(SoundEmitterTest, CopiesDoNotShareVoices) {
  Fixture f;
  f.source.clip = Clip("music", 5.0f);
  f.source.loop = true;
  f.source.SetVolume(0.4f);
  f.source.Play();
  const int music = Silent().plays().back().voice;

  // The copy takes over the clip and the volume but starts with no voice of its own, so its
  // SetVolume and Stop below can't reach the original's music.
  auto& copy = eng::Duplicate(f.object);
  auto* copied = copy.GetComponent<SoundEmitter>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->isSounding());
  EXPECT_EQ(copied->volume(), 0.4f);
  copied->SetVolume(0.1f);
  copied->Stop();
  EXPECT_TRUE(Silent().Playing(music));
  EXPECT_EQ(Silent().VolumeOf(music), 0.4f);
  copied->Play();
  EXPECT_EQ(Silent().plays().back().clip, "music");
  EXPECT_TRUE(Silent().Playing(music));
}

}  // namespace

namespace {

// A clip made from a recipe: made once, on the first call that needs its
// samples; a looping voice never asks, a voice played once must, to end.
TEST(SilentOutputTest, MakesAClipFromItsRecipeOnlyWhenItsLengthMatters) {
  // Counts recipe runs for both clips below. The recipes hold a reference to it, so it must
  // outlive the clips.
  int made = 0;
  const auto lazy = [&made](const std::string& name) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->recipe = [&made] {
      ++made;
      // 500 samples at 1000 a second make a clip of 0.5 s.
      return std::vector<float>(500, 0.25f);
    };
    return clip;
  };
  SilentOutput out;
  const int music = out.StartVoice(lazy("music"), 1.0f, true);
  // One second in all, twice the clip's length, and the loop still hasn't needed its samples.
  for (int i = 0; i < 10; ++i) out.Tick(0.1f);
  EXPECT_TRUE(out.Playing(music));
  EXPECT_EQ(made, 0);

  const auto effect = lazy("effect");
  const int once = out.StartVoice(effect, 1.0f, false);
  // Ending a one-shot depends on its length, so the recipe has run by now. At 0.4 s the voice
  // still sounds; the next 0.2 s takes it past 0.5 s.
  out.Tick(0.4f);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(out.Playing(once));
  out.Tick(0.2f);
  EXPECT_FALSE(out.Playing(once));
  EXPECT_FLOAT_EQ(effect->length(), 0.5f);
  EXPECT_EQ(effect->Samples().size(), 500u);
  // Asking for the length and the samples reused what was already made.
  EXPECT_EQ(made, 1);
}

}  // namespace

namespace {

// Until the real output opens, the stand-in keeps the books; then the voices
// still sounding go over with their volume and loop, under the same ids.
TEST(LateOutputTest, MovesTheVoicesStillSoundingOntoTheOutputOpenedLater) {
  eng::LateOutput late;
  const int music = late.StartVoice(Clip("music", 10.0f), 0.5f, true);
  const int blip = late.StartVoice(Clip("blip", 0.1f), 1.0f, false);
  const int gone = late.StartVoice(Clip("gone", 5.0f), 1.0f, false);
  late.Stop(gone);
  late.SetVolume(music, 0.25f);
  late.Tick(0.2f);  // the blip has run out
  EXPECT_TRUE(late.Playing(music));
  EXPECT_FALSE(late.Playing(blip));

  auto real = std::make_unique<SilentOutput>();
  // Taken before the move, since the pointer is empty afterwards. The reference stays good while
  // the late output owns the object.
  SilentOutput& heard = *real;
  late.Open(std::move(real));
  // Only the music is started on the new output: the blip ran out and the other was stopped. Its
  // starting volume there is the current 0.25, not the original 0.5.
  ASSERT_EQ(heard.plays().size(), 1u);
  EXPECT_EQ(heard.plays()[0].clip, "music");
  EXPECT_FLOAT_EQ(heard.plays()[0].volume, 0.25f);
  EXPECT_TRUE(heard.plays()[0].loop);
  EXPECT_TRUE(late.Playing(music));

  late.SetVolume(music, 0.75f);
  // The opened output is asked by the id in its own record, while the caller goes on using the id
  // it got before the opening.
  EXPECT_FLOAT_EQ(heard.VolumeOf(heard.plays()[0].voice), 0.75f);
  const int jump = late.StartVoice(Clip("jump", 0.3f), 1.0f, false);
  EXPECT_NE(jump, music);
  EXPECT_EQ(heard.plays().back().clip, "jump");
  late.Stop(music);
  EXPECT_FALSE(late.Playing(music));
  EXPECT_FALSE(heard.Playing(heard.plays()[0].voice));
  EXPECT_TRUE(late.Playing(jump));
}

}  // namespace
