/*
 * Callers hold ids from this class, not from the output underneath, so an id keeps its meaning
 * when Open() swaps outputs. Each entry in voices_ pairs that id with the current output's own,
 * and keeps the clip, volume and loop flag needed to start the voice again. The swap happens once;
 * later calls to Open() do nothing.
 */
#include "platform/audio/LateOutput.h"

#include <algorithm>

namespace eng {

AudioOutput& LateOutput::Current() { return real_ ? *real_ : books_; }
const AudioOutput& LateOutput::Current() const { return real_ ? *real_ : static_cast<const AudioOutput&>(books_); }

LateOutput::Voice* LateOutput::Find(int id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const LateOutput::Voice* LateOutput::Find(int id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void LateOutput::Open(std::unique_ptr<AudioOutput> real) {
  if (real_ || !real) return;
  real_ = std::move(real);
  if (resumed_) real_->Resume();
  for (Voice& v : voices_) v.current = real_->StartVoice(v.clip, v.volume, v.loop);
  // A voice the real output refused (0) is dropped, and Playing() is then false for its id.
  std::erase_if(voices_, [](const Voice& v) { return v.current == 0; });
}

int LateOutput::StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) {
  // Passed by copy, since the entry below still needs the clip.
  const int current = Current().StartVoice(clip, volume, loop);
  if (current == 0) return 0;
  const int id = next_++;
  voices_.push_back({id, current, std::move(clip), volume, loop});
  return id;
}

void LateOutput::SetVolume(int voice, float volume) {
  if (Voice* v = Find(voice)) {
    v->volume = volume;
    Current().SetVolume(v->current, volume);
  }
}

void LateOutput::Stop(int voice) {
  if (Voice* v = Find(voice)) Current().Stop(v->current);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool LateOutput::Playing(int voice) const {
  const Voice* v = Find(voice);
  return v && Current().Playing(v->current);
}

void LateOutput::Tick(float seconds) {
  AudioOutput& out = Current();
  out.Tick(seconds);
  // Ended voices leave here, so Open() does not start them again.
  std::erase_if(voices_, [&out](const Voice& v) { return !out.Playing(v.current); });
}

void LateOutput::Resume() {
  resumed_ = true;
  if (real_) real_->Resume();
}

}  // namespace eng
