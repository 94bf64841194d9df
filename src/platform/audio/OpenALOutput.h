// Sound through OpenAL: each clip becomes a 16-bit buffer the first time it
// plays (and stays cached while the clip lives); voices play on a pool of
// sources. A machine without a sound device plays silently: voices then
// run for their clip's length as if they were heard, and one log line says so.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "platform/audio/AudioOutput.h"

namespace eng {

class OpenALOutput : public AudioOutput {
 public:
  static constexpr int kMaxSources = 32;

  // Opens the named device, or the system's default one.
  explicit OpenALOutput(const char* deviceName = nullptr);
  ~OpenALOutput() override;
  OpenALOutput(const OpenALOutput&) = delete;
  OpenALOutput& operator=(const OpenALOutput&) = delete;

  int StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool Playing(int voice) const override;
  void Tick(float seconds) override;
  void Resume() override;

  bool hasDevice() const { return context_ != nullptr; }
  size_t cachedBuffers() const { return buffers_.size(); }

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<const SoundClip> clip;
    unsigned source = 0;  // 0 on a silent output
    bool loop = false;
    float elapsed = 0;  // silent output: how far it has played
  };
  struct Buffer {
    std::weak_ptr<const SoundClip> clip;
    unsigned buffer = 0;
  };

  void MakeCurrent() const;
  unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip);
  unsigned FreeSource();
  Voice* Find(int voice);
  const Voice* Find(int voice) const;
  void Release(Voice& voice);
  bool IsPlaying(const Voice& voice) const;

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<unsigned> idleSources_;
  int sourceCount_ = 0;
  std::vector<Voice> voices_;
  std::unordered_map<const SoundClip*, Buffer> buffers_;
  int next_ = 1;
};

}  // namespace eng
