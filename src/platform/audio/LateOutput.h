// An output that stands in for one opened later: until Open() it keeps the
// books of the silent output, and from then on it hands everything to the
// real one, where the voices still sounding start again. A window opens its
// sound device after its first picture is on the screen, not before.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace eng {

class LateOutput : public AudioOutput {
 public:
  void Open(std::unique_ptr<AudioOutput> real);
  bool opened() const { return real_ != nullptr; }

  int StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void Tick(float seconds) override;
  void Resume() override;

 private:
  struct Voice {
    int id;       // ours, as the sources know it
    int current;  // the silent books' id, then the real output's
    std::shared_ptr<const SoundClip> clip;
    float volume;
    bool loop;
  };
  AudioOutput& Current();
  const AudioOutput& Current() const;
  Voice* Find(int id);
  const Voice* Find(int id) const;

  SilentOutput books_;
  std::unique_ptr<AudioOutput> real_;
  std::vector<Voice> voices_;
  int next_ = 1;
  bool resumed_ = false;
};

}  // namespace eng
