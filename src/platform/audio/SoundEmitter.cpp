// A source is one speaker: its main voice (Play) and any number of one-shots on
// top. Its volume knob turns everything it is playing at once, one-shots
// included, so moving the effects slider also quietens an effect in flight.
#include "platform/audio/SoundEmitter.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

namespace {
// The engine's output, or none once the engine is gone (sources destroyed
// after it have nothing left to stop).
AudioOutput* Output() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetSystem<AudioSystem>().output() : nullptr;
}
}  // namespace

SoundEmitter::SoundEmitter(const SoundEmitter& other)
    : ComponentT<SoundEmitter>(other), clip(other.clip), loop(other.loop), volume_(other.volume_) {}

void SoundEmitter::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioOutput* out = Output();
  if (!out) return;
  if (voice_) out->SetVolume(voice_, volume_);
  for (int v : oneShots_) out->SetVolume(v, volume_);
}

void SoundEmitter::Play() {
  AudioOutput* out = Output();
  if (!out) return;
  if (voice_) out->Stop(voice_);
  voice_ = 0;
  // A switched-off speaker stays silent.
  if (!clip || !isRunning()) return;
  voice_ = out->StartVoice(clip, volume_, loop);
}

void SoundEmitter::PlayOnce(std::shared_ptr<const SoundClip> oneShot) {
  AudioOutput* out = Output();
  if (!out || !oneShot || !isRunning()) return;
  std::erase_if(oneShots_, [out](int v) { return !out->Playing(v); });
  const std::string name = oneShot->name;
  if (const int v = out->StartVoice(std::move(oneShot), volume_, false)) {
    oneShots_.push_back(v);
    Engine::Get().GetSystem<AudioSystem>().NoteOneShot(name);
  }
}

void SoundEmitter::Stop() {
  AudioOutput* out = Output();
  if (out) {
    if (voice_) out->Stop(voice_);
    for (int v : oneShots_) out->Stop(v);
  }
  voice_ = 0;
  oneShots_.clear();
}

bool SoundEmitter::isSounding() const {
  AudioOutput* out = Output();
  if (!out) return false;
  if (voice_ && out->Playing(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [out](int v) { return out->Playing(v); });
}

void SoundEmitter::OnSwitchOff() { Stop(); }

AudioSystem::AudioSystem() : output_(std::make_unique<SilentOutput>()) {}

void AudioSystem::AfterRoutines() {
  // Sound runs on the wall clock: a paused game does not freeze an effect.
  output_->Tick(Engine::Get().clock.realFrameSeconds());
}

void AudioSystem::NoteOneShot(const std::string& clipName) {
  oneShots_.push_back(clipName);
  if (oneShots_.size() > kOneShotsKept) {
    oneShots_.pop_front();
    ++oneShotBase_;
  }
}

std::vector<std::string> AudioSystem::OneShotsSince(size_t first) const {
  const size_t from = first > oneShotBase_ ? first - oneShotBase_ : 0;
  if (from >= oneShots_.size()) return {};
  return {oneShots_.begin() + static_cast<std::ptrdiff_t>(from), oneShots_.end()};
}

}  // namespace eng
