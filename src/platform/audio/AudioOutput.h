// Where sound goes. The silent output of headless runs records what was
// played and at which volume; the OpenAL output of windowed builds plays it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace eng {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts a voice; returns its id (0 when nothing could be started).
  virtual int StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool Playing(int voice) const = 0;
  // Called once a frame (the silent output ends finished voices here).
  virtual void Tick(float seconds) { (void)seconds; }
  // The player touched the page: a browser lets sound start only now.
  virtual void Resume() {}
};

struct PlayRecord {
  std::string clip;
  float volume;
  bool loop;
  int voice;
};

class SilentOutput : public AudioOutput {
 public:
  int StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void Tick(float seconds) override;

  // The latest plays, oldest first: at least the newest kKeptPlays, never
  // more than twice that (a game that runs for days plays without end).
  static constexpr size_t kKeptPlays = 512;
  const std::vector<PlayRecord>& plays() const { return plays_; }
  // The current volume of a voice (its last SetVolume), or -1 when unknown.
  float VolumeOf(int voice) const;

 private:
  struct Voice {
    int id;
    std::shared_ptr<const SoundClip> clip;
    float volume;
    bool loop;
    float elapsed;
  };
  std::vector<PlayRecord> plays_;
  std::vector<Voice> voices_;
  int next_ = 1;
};

}  // namespace eng
