// The silent output keeps the books a sound card would: which voices sound, at
// what volume, and when a clip played once has run out. Headless runs and tests
// read those books instead of listening.
#include "platform/audio/AudioOutput.h"

#include <algorithm>

namespace eng {

int SilentOutput::StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  const int id = next_++;
  plays_.push_back({clip->name, volume, loop, id});
  // Dropped in batches: the cost per play stays constant.
  if (plays_.size() >= 2 * kKeptPlays)
    plays_.erase(plays_.begin(), plays_.end() - static_cast<std::ptrdiff_t>(kKeptPlays));
  voices_.push_back({id, std::move(clip), volume, loop, 0.0f});
  return id;
}

void SilentOutput::SetVolume(int voice, float volume) {
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void SilentOutput::Stop(int voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool SilentOutput::Playing(int voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentOutput::Tick(float seconds) {
  for (Voice& v : voices_) v.elapsed += seconds;
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed >= v.clip->length(); });
}

float SilentOutput::VolumeOf(int voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return v.volume;
  return -1.0f;
}

}  // namespace eng
