/*
 * Turns tones, note text and layers of clips into sample vectors. RenderInto does the synthesis
 * and adds into its target: Render calls it once at offset 0, Sequence once for each sounding note
 * at a growing offset. ParseNotes makes the note list that Sequence takes, and Mix sums clips that
 * already have their samples. Sums can pass full level, so Sequence and Mix finish with Limit,
 * while Render clamps its single tone.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/DecimalText.h"
#include "platform/core/Math.h"
#include "platform/core/Raise.h"

namespace eng::synth {

namespace {

float EnvelopeLevel(const Envelope& e, float t, float length) {
  float level = e.sustain;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    // With the default envelope, t = 0.03 is halfway through the decay: 1 - 0.2 * 0.025 / 0.05 =
    // 0.9. A zero attack or decay never reaches its division, as its branch cannot be taken.
    level = 1.0f + (e.sustain - 1.0f) * (t - e.attack) / e.decay;
  }
  // The release multiplies the level, so on a tone shorter than its stages it also scales the
  // attack or decay.
  if (e.release > 0.0f) level *= std::clamp((length - t) / e.release, 0.0f, 1.0f);
  return level;
}

// xorshift32: small, fast and the same everywhere.
struct Noise {
  // Must not be 0: the shifts would then give 0 for ever.
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

size_t SamplesFor(float seconds, int sampleRate) {
  return seconds > 0.0f ? static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate))) : 0;
}

// Adds `tone` into `out` from sample `offset` on.
void RenderInto(const Tone& tone, int sampleRate, std::vector<float>& out, size_t offset) {
  const size_t count = SamplesFor(tone.seconds, sampleRate);
  // Grows only, so samples already written by earlier notes stay.
  if (out.size() < offset + count) out.resize(offset + count, 0.0f);
  const float rate = static_cast<float>(sampleRate);
  const bool glide = tone.endFrequency > 0.0f && tone.frequency > 0.0f;
  const float ratio = glide ? tone.endFrequency / tone.frequency : 1.0f;
  Noise noise{tone.seed ? tone.seed : 1u};
  float held = noise.Next();
  double phase = 0.0;  // in cycles, 0 … 1
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    float value = 0.0f;
    switch (tone.wave) {
      case Wave::Sine: value = std::sin(2.0f * kPi * static_cast<float>(phase)); break;
      case Wave::Square: value = phase < 0.5 ? 1.0f : -1.0f; break;
      case Wave::Triangle: value = 1.0f - 4.0f * std::abs(static_cast<float>(phase) - 0.5f); break;
      case Wave::Saw: value = 2.0f * static_cast<float>(phase) - 1.0f; break;
      case Wave::Noise: value = held; break;
    }
    out[offset + i] += value * tone.volume * EnvelopeLevel(tone.envelope, t, tone.seconds);
    // The ratio is raised to the share of time passed, so equal times give equal intervals: 440 to
    // 880 Hz is at about 622 Hz halfway.
    const float f = glide ? tone.frequency * std::pow(ratio, t / tone.seconds) : tone.frequency;
    // Phase is summed step by step rather than computed from t, so a changing frequency bends the
    // wave without jumps.
    phase += f / rate;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      // Noise holds one value per cycle, which is how the frequency sets its coarseness.
      held = noise.Next();
    }
  }
}

void Limit(std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Quiet clips are left as they are, never raised to full level.
  if (peak <= 1.0f) return;
  for (float& s : samples) s /= peak;
}

}  // namespace

SoundClip Render(const Tone& tone, std::string name, int sampleRate) {
  SoundClip clip{std::move(name), sampleRate, {}, {}};
  RenderInto(tone, sampleRate, clip.samples, 0);
  for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
  return clip;
}

float PitchToHz(int pitch) { return 440.0f * std::pow(2.0f, static_cast<float>(pitch - 69) / 12.0f); }

std::vector<Note> ParseNotes(std::string_view text) {
  // Semitones above C of each letter A … G.
  static constexpr int kLetter[] = {9, 11, 0, 2, 4, 5, 7};
  std::vector<Note> notes;
  size_t at = 0;
  for (;;) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) break;
    const size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const std::string token(text.substr(start, at - start));
    const auto bad = [&token] { return std::invalid_argument("cannot read note \"" + token + "\""); };
    Note note;
    const size_t slash = token.find('/');
    const std::string head = token.substr(0, slash);
    if (slash != std::string::npos) {
      const std::string length = token.substr(slash + 1);
      // Written as a negation so that NaN is refused along with zero and negative lengths.
      if (ReadDecimal(length, note.beats) != DecimalFault::None || !(note.beats > 0.0f)) Raise(bad());
    }
    if (head == "r") {
      notes.push_back(note);
      continue;
    }
    if (head.size() < 2 || head[0] < 'A' || head[0] > 'G') Raise(bad());
    int pitch = kLetter[head[0] - 'A'];
    size_t i = 1;
    if (head[i] == '#' || head[i] == 'b') {
      pitch += head[i] == '#' ? 1 : -1;
      ++i;
    }
    // Exactly one octave digit must end the name. For "C#" the size test fails first, so head[i]
    // is not read past the end.
    if (i + 1 != head.size() || head[i] < '0' || head[i] > '9') Raise(bad());
    // F#3 gives 5 + 1 + 12 * 4 = 54. The lowest result is 11 (Cb0), so no named note can equal
    // kRest.
    note.pitch = pitch + 12 * (head[i] - '0' + 1);
    notes.push_back(note);
  }
  return notes;
}

SoundClip Sequence(const std::vector<Note>& notes, float bpm, const Tone& voice, std::string name, int sampleRate) {
  SoundClip clip{std::move(name), sampleRate, {}, {}};
  const float beat = bpm > 0.0f ? 60.0f / bpm : 0.0f;
  const float glide = voice.endFrequency > 0.0f && voice.frequency > 0.0f ? voice.endFrequency / voice.frequency : 0.0f;
  float at = 0.0f;  // seconds; summed in time, not samples, so long tracks do not drift
  for (const Note& n : notes) {
    const size_t offset = SamplesFor(at, sampleRate);
    at += n.beats * beat;
    // Both ends are rounded from the running time, so notes meet without gaps and rounding does
    // not add up: 13 beats at 130 bpm end at sample 132300, where 13 separately rounded beats
    // would reach 132301.
    const size_t end = SamplesFor(at, sampleRate);
    if (n.pitch == kRest) {
      // Lengthens the clip with silence, so a rest at the end still counts.
      clip.samples.resize(std::max(clip.samples.size(), end), 0.0f);
      continue;
    }
    Tone tone = voice;
    tone.frequency = PitchToHz(n.pitch);
    tone.endFrequency = tone.frequency * glide;
    tone.seconds = static_cast<float>(end - offset) / static_cast<float>(sampleRate);
    // The offset varies the seed, so repeated noise notes do not sound identical.
    tone.seed = voice.seed + static_cast<uint32_t>(offset);
    RenderInto(tone, sampleRate, clip.samples, offset);
  }
  Limit(clip.samples);
  return clip;
}

SoundClip Mix(const std::vector<Layer>& layers, std::string name, int sampleRate) {
  SoundClip clip{std::move(name), sampleRate, {}, {}};
  const float rate = static_cast<float>(sampleRate);
  for (const Layer& layer : layers) {
    if (!layer.clip || layer.clip->sampleRate <= 0) continue;
    const SoundClip& src = *layer.clip;
    const size_t offset = SamplesFor(layer.start, sampleRate);
    // Another rate is read at the nearest sample: these are sketches, not masters.
    const double step = static_cast<double>(src.sampleRate) / rate;
    // A 44100 Hz source in a 22050 Hz mix has step 2, so 1000 samples become 500.
    const size_t count = static_cast<size_t>(static_cast<double>(src.samples.size()) / step);
    if (clip.samples.size() < offset + count) clip.samples.resize(offset + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
      // The clamp keeps a rounded-up index inside the source. With no samples count is 0, so
      // size() - 1 is never evaluated.
      const size_t j = std::min(static_cast<size_t>(static_cast<double>(i) * step), src.samples.size() - 1);
      clip.samples[offset + i] += src.samples[j] * layer.gain;
    }
  }
  Limit(clip.samples);
  return clip;
}

}  // namespace eng::synth
