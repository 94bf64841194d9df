// Sounds made from a few numbers, so the game ships no recordings: a tone is a
// wave with a pitch that may glide and an attack-decay-sustain-release
// envelope; a melody is notes at a tempo played by one such voice; layers mix
// effects and tracks together. Everything renders to mono clips in -1 … 1 and
// is deterministic (noise comes from the tone's own seed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace eng::synth {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Level over a tone's length, in seconds. The release fades the last
// `release` seconds of the tone, so a tone never sounds past its length.
struct Envelope {
  float attack = 0.005f;  // from silence to full level
  float decay = 0.05f;    // from full level down to `sustain`
  float sustain = 0.8f;   // held until the release
  float release = 0.05f;
};

struct Tone {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;   // Hz at the start; for noise, how often it changes value
  float endFrequency = 0.0f;  // Hz at the end, gliding there evenly in pitch; 0: no glide
  float seconds = 0.2f;
  float volume = 1.0f;
  Envelope envelope;
  uint32_t seed = 1;  // noise only
};

SoundClip Render(const Tone& tone, std::string name = "tone", int sampleRate = kSampleRate);

// A note in semitones, MIDI numbering (60 is middle C, 69 the A at 440 Hz),
// or a rest; its length in beats.
inline constexpr int kRest = -1;
struct Note {
  int pitch = kRest;
  float beats = 1.0f;
};
float PitchToHz(int pitch);

// "C4 E4 G4/2 r/0.5 F#3 Bb3": a name with sharp (#) or flat (b) and octave,
// or r for a rest, with an optional length in beats after a slash (default 1).
// Throws std::invalid_argument naming the token it cannot read.
std::vector<Note> ParseNotes(std::string_view text);

// The notes one after another at `bpm` beats a minute, each played by `voice`
// (its wave, volume and envelope; its pitch comes from the note and the glide
// is kept as a ratio) for the note's whole length.
SoundClip Sequence(const std::vector<Note>& notes, float bpm, const Tone& voice, std::string name = "sequence",
                   int sampleRate = kSampleRate);

// Clips laid over each other, each scaled by `gain` and starting `start`
// seconds in. The result is as long as the last layer to end; a sum that would
// leave -1 … 1 is scaled down as a whole rather than clipped.
struct Layer {
  const SoundClip* clip = nullptr;
  float gain = 1.0f;
  float start = 0.0f;
};
SoundClip Mix(const std::vector<Layer>& layers, std::string name = "mix", int sampleRate = kSampleRate);

}  // namespace eng::synth
