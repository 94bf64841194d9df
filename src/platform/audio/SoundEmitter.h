// An audio source: a clip played from the start (Play), clips played once on
// top of whatever plays (PlayOnce), a volume that applies at once, looping.
//
// The volume applies to everything the source plays, one-shots included. A
// source that is not active and enabled starts nothing; switching it off stops
// all it plays.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace eng {

class SoundEmitter : public ComponentT<SoundEmitter> {
 public:
  SoundEmitter() = default;
  // A copy has the clip, loop flag and volume, but none of the voices: those
  // keep sounding for the original.
  SoundEmitter(const SoundEmitter& other);

  std::shared_ptr<const SoundClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  // Clamped to 0 … 1.
  void SetVolume(float volume);
  // Stops the main voice and starts `clip` from its beginning.
  void Play();
  // Plays once alongside whatever sounds, never stopping or replacing it.
  void PlayOnce(std::shared_ptr<const SoundClip> clip);
  // Silences the main voice and the one-shots.
  void Stop();
  // True while the main voice or any one-shot still sounds.
  bool isSounding() const;

  void OnSwitchOff() override;

 private:
  float volume_ = 1.0f;
  int voice_ = 0;
  std::vector<int> oneShots_;
};

// The engine's sound output: silent until a window installs a real one.
class AudioSystem : public System {
 public:
  AudioSystem();
  AudioOutput& output() { return *output_; }
  // Installed before anything plays: voices of the old output are not moved.
  void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
  void AfterRoutines() override;

  // The one-shots started so far, by clip name: what a scenario script saw
  // played. Only the latest kOneShotsKept are kept.
  static constexpr size_t kOneShotsKept = 256;
  void NoteOneShot(const std::string& clipName);
  size_t oneShotCount() const { return oneShotBase_ + oneShots_.size(); }
  // Names of the one-shots numbered `first` (counted from 0) onwards.
  std::vector<std::string> OneShotsSince(size_t first) const;

 private:
  std::unique_ptr<AudioOutput> output_;
  std::deque<std::string> oneShots_;
  size_t oneShotBase_ = 0;
};

}  // namespace eng
