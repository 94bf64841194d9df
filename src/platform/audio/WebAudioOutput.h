// Sound in a browser, straight through the page's Web Audio: each clip
// becomes an audio buffer the first time it plays (kept while the clip
// lives), each voice a buffer source through its own gain. No OpenAL layer
// between: its script is a larger download than this whole output.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace eng {

class WebAudioOutput : public AudioOutput {
 public:
  // Makes the page's audio context; without one (no Web Audio) every voice
  // runs silently for its clip's length, and one log line says so.
  WebAudioOutput();
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  int StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void Tick(float seconds) override;
  void Resume() override;

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<const SoundClip> clip;
    bool loop = false;
    float elapsed = 0;  // silent: how far it has played
  };
  struct Buffer {
    std::weak_ptr<const SoundClip> clip;
    int id = 0;
  };

  int BufferFor(const std::shared_ptr<const SoundClip>& clip);
  bool IsPlaying(const Voice& voice) const;

  bool live_ = false;
  std::vector<Voice> voices_;
  std::unordered_map<const SoundClip*, Buffer> buffers_;
  int next_ = 1;
  int nextBuffer_ = 1;
};

}  // namespace eng
