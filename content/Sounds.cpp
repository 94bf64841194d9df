/*
 * Makes the game's sounds by synthesis. A maker renders a single tone, or mixes several rendered
 * clips with a level and a start time for each layer. SoundBank::Shared does not run the makers.
 * It wraps them in clips that carry a name, a sample rate and a recipe, and samples are computed
 * only when a recipe is called. The names given inside the makers therefore never reach the bank's
 * clips.
 */
#include "content/Sounds.h"

#include <functional>
#include <string>

#include "platform/audio/Synth.h"

namespace content {

namespace {

using namespace eng::synth;

// Made on first use: the music of a headless run, which loops, is never made.
std::shared_ptr<const eng::SoundClip> Keep(std::string name, std::function<eng::SoundClip()> make) {
  auto clip = std::make_shared<eng::SoundClip>();
  clip->name = std::move(name);
  clip->sampleRate = kSampleRate;
  // Only the samples leave the clip that the maker returns, which is why the name and the rate are
  // set above. The recipe owns the maker, so the maker lives as long as the recipe does.
  clip->recipe = [make = std::move(make)] { return make().samples; };
  return clip;
}

eng::SoundClip CarBreak() {
  // A tyre squeal gliding down over a short rumble.
  Tone squeal{Wave::Saw, 1400, 700, 0.45f, 0.35f, {0.01f, 0.1f, 0.6f, 0.2f}, 1};
  Tone rumble{Wave::Noise, 900, 0, 0.5f, 0.5f, {0.005f, 0.15f, 0.3f, 0.25f}, 7};
  Tone thump{Wave::Sine, 120, 50, 0.25f, 0.8f, {0.002f, 0.08f, 0.2f, 0.1f}, 1};
  auto a = Render(squeal), b = Render(rumble), c = Render(thump);
  // The last number of a layer is its start in seconds: the rumble enters at 0.02 and the thump at
  // 0.25. The layers point at the local clips, which must stay alive until Mix returns.
  return Mix({{&a, 0.6f, 0}, {&b, 0.5f, 0.02f}, {&c, 0.9f, 0.25f}}, "carbreak");
}

eng::SoundClip Click() {
  Tone tick{Wave::Triangle, 1800, 1200, 0.06f, 0.7f, {0.001f, 0.02f, 0.3f, 0.03f}, 1};
  return Render(tick, "click");
}

// Two tones started together, each at its own level.
eng::SoundClip Together(const Tone& a, float levelA, const Tone& b, float levelB, const char* name) {
  auto x = Render(a), y = Render(b);
  return Mix({{&x, levelA, 0}, {&y, levelB, 0}}, name);
}

// The countdown: a wood-block tick for each digit, a bright chord for GO.
eng::SoundClip Tick() {
  return Together({Wave::Sine, 1100, 900, 0.08f, 0.8f, {0.001f, 0.02f, 0.2f, 0.05f}, 1}, 0.8f,
                  {Wave::Triangle, 2400, 2000, 0.03f, 0.4f, {0.001f, 0.01f, 0.2f, 0.02f}, 1}, 0.4f, "tick");
}

eng::SoundClip Go() {
  // 1175 to 784 is a ratio of about 3 to 2, a perfect fifth, which gives the chord its open sound.
  return Together({Wave::Square, 784, 0, 0.3f, 0.3f, {0.003f, 0.05f, 0.6f, 0.15f}, 1}, 0.5f,
                  {Wave::Triangle, 1175, 0, 0.3f, 0.5f, {0.003f, 0.05f, 0.6f, 0.15f}, 1}, 0.6f, "go");
}

eng::SoundClip Jump() {
  // Both voices rise over the same stretch, the square from 330 to 880 and the sine from 220 to
  // 660.
  Tone boing{Wave::Square, 330, 880, 0.28f, 0.35f, {0.005f, 0.05f, 0.7f, 0.1f}, 1};
  Tone body{Wave::Sine, 220, 660, 0.28f, 0.6f, {0.005f, 0.05f, 0.7f, 0.1f}, 1};
  auto a = Render(boing), b = Render(body);
  return Mix({{&a, 0.5f, 0}, {&b, 0.8f, 0}}, "jump");
}

eng::SoundClip Water() {
  Tone splash{Wave::Noise, 4000, 0, 0.6f, 0.6f, {0.003f, 0.2f, 0.25f, 0.3f}, 3};
  Tone plop{Wave::Sine, 600, 140, 0.18f, 0.8f, {0.002f, 0.05f, 0.4f, 0.08f}, 1};
  auto a = Render(splash), b = Render(plop);
  // The plop leads and the splash follows 0.04 s later.
  return Mix({{&b, 0.9f, 0}, {&a, 0.5f, 0.04f}}, "water");
}

eng::SoundClip Win() {
  Tone lead{Wave::Square, 440, 0, 0.2f, 0.3f, {0.005f, 0.05f, 0.7f, 0.08f}, 1};
  Tone pad{Wave::Triangle, 440, 0, 0.2f, 0.5f, {0.01f, 0.1f, 0.6f, 0.2f}, 1};
  // Melody and bass both add up to three beats (0.5 + 0.5 + 0.5 + 1.5 and 1.5 + 1.5), or 3 * 60 /
  // 160 = 1.125 s, so the two lines stay together.
  auto melody = Sequence(ParseNotes("C5/0.5 E5/0.5 G5/0.5 C6/1.5"), 160, lead, "win-lead");
  auto bass = Sequence(ParseNotes("C4/1.5 G4/1.5"), 160, pad, "win-bass");
  return Mix({{&melody, 0.8f, 0}, {&bass, 0.6f, 0}}, "win");
}

// Builds a tune from two strings of notes played at the same tempo, with a hat tick on each half
// beat. The melody's length decides how far the ticks run.
eng::SoundClip Track(const char* name, const char* lead, const char* bass, float bpm) {
  Tone voice{Wave::Triangle, 440, 0, 0.2f, 0.35f, {0.01f, 0.08f, 0.55f, 0.08f}, 1};
  Tone low{Wave::Sine, 110, 0, 0.2f, 0.6f, {0.01f, 0.05f, 0.7f, 0.06f}, 1};
  Tone hat{Wave::Noise, 6000, 0, 0.05f, 0.15f, {0.001f, 0.02f, 0.1f, 0.02f}, 9};
  auto melody = Sequence(ParseNotes(lead), bpm, voice, "lead");
  auto bassline = Sequence(ParseNotes(bass), bpm, low, "bass");
  // Rendered once; the tick layers below share this clip and differ only in their start.
  auto tick = Render(hat);
  std::vector<Layer> layers{{&melody, 0.7f, 0}, {&bassline, 0.8f, 0}};
  const float beat = 60.0f / bpm;
  // At 132 beats a minute the step is 0.5 * 60 / 132, about 0.227 s. The test looks one step
  // ahead, so no tick starts in the melody's last half beat.
  for (float t = 0; t + beat * 0.5f < melody.length(); t += beat * 0.5f) layers.push_back({&tick, 0.5f, t});
  return Mix(layers, name);
}

}  // namespace

const SoundBank& SoundBank::Shared() {
  // A function-local static is built once, on the first call, even when threads race to it. This
  // is cheap, since only recipes are stored.
  static const SoundBank bank = [] {
    SoundBank b;
    b.carbreak = Keep("carbreak", CarBreak);
    b.click = Keep("click", Click);
    b.jump = Keep("jump", Jump);
    b.tick = Keep("tick", Tick);
    b.go = Keep("go", Go);
    b.water = Keep("water", Water);
    b.win = Keep("win", Win);
    // Track takes arguments and a recipe takes none, hence the lambda. This outer name is the one
    // the state dump reports as the music clip.
    b.music.push_back(Keep("Sunny Crossing", [] {
      return Track("Sunny Crossing",
                   "C5/0.5 E5/0.5 G5 E5/0.5 C5/0.5 D5 F5/0.5 A5/0.5 G5 E5 "
                   "C5/0.5 E5/0.5 G5 A5/0.5 G5/0.5 F5 E5/0.5 D5/0.5 C5/2 "
                   "A4/0.5 C5/0.5 F5 E5/0.5 D5/0.5 C5 G4/0.5 B4/0.5 D5 C5 "
                   "E5/0.5 G5/0.5 C6 B5/0.5 A5/0.5 G5 F5/0.5 D5/0.5 C5/2",
                   "C3/2 C3/2 F3/2 G3/2 C3/2 A2/2 F3/2 C3/2 F3/2 C3/2 G3/2 C3/2 C3/2 A2/2 G2/2 C3/2", 132);
    }));
    b.music.push_back(Keep("Rush Hour", [] {
      return Track("Rush Hour",
                   "G4/0.5 B4/0.5 D5/0.5 G5/0.5 F#5 D5 E5/0.5 C5/0.5 A4 B4 G4 "
                   "G4/0.5 B4/0.5 D5/0.5 B5/0.5 A5 F#5 G5/0.5 E5/0.5 C5 D5/2 "
                   "E5/0.5 D5/0.5 C5/0.5 B4/0.5 A4 C5 B4/0.5 A4/0.5 G4 A4/2 "
                   "D5/0.5 E5/0.5 F#5/0.5 G5/0.5 A5 F#5 G5/2 r/2",
                   "G2/2 E2/2 C3/2 D3/2 G2/2 E2/2 C3/2 D3/2 C3/2 G2/2 A2/2 D3/2 G2/2 D3/2 G2/4", 144);
    }));
    return b;
  }();
  return bank;
}

}  // namespace content
