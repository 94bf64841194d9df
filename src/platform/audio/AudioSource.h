// An audio source: a clip played from the start (Play), clips played once on
// top of whatever plays (PlayOneShot), a volume that applies at once, looping.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace eng {

class AudioSource : public ComponentT<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);
  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> clip);
  void Stop();
  bool isPlaying() const;

  void OnDisable() override;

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
  void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
  void AfterRoutines() override;

 private:
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace eng
