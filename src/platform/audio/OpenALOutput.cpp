#include "platform/audio/OpenALOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// The OpenAL functions the output calls. The desktop game opens the library
// with the first output, after the first picture: a run that plays no sound
// (headless, the tools, most tests) never loads it, nor the sound libraries
// below it, nor runs their start-up. Without the library there is no device,
// and the game plays silently as it does without one.
struct OpenAL {
  bool loaded = false;
  decltype(&::alBufferData) alBufferData = nullptr;
  decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
  decltype(&::alDeleteSources) alDeleteSources = nullptr;
  decltype(&::alGenBuffers) alGenBuffers = nullptr;
  decltype(&::alGenSources) alGenSources = nullptr;
  decltype(&::alGetError) alGetError = nullptr;
  decltype(&::alGetSourcei) alGetSourcei = nullptr;
  decltype(&::alSourcePlay) alSourcePlay = nullptr;
  decltype(&::alSourceStop) alSourceStop = nullptr;
  decltype(&::alSourcef) alSourcef = nullptr;
  decltype(&::alSourcei) alSourcei = nullptr;
  decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
  decltype(&::alcCreateContext) alcCreateContext = nullptr;
  decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
  decltype(&::alcGetCurrentContext) alcGetCurrentContext = nullptr;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
  decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
};

#ifdef __EMSCRIPTEN__
const OpenAL& Al() {
  static const OpenAL al{true,
      &::alBufferData, &::alDeleteBuffers, &::alDeleteSources, &::alGenBuffers, &::alGenSources, &::alGetError,
      &::alGetSourcei, &::alSourcePlay, &::alSourceStop, &::alSourcef, &::alSourcei, &::alcCloseDevice,
      &::alcCreateContext, &::alcDestroyContext, &::alcGetCurrentContext, &::alcMakeContextCurrent, &::alcOpenDevice};
  return al;
}
#else
OpenAL LoadOpenAL() {
  OpenAL a;
  void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) return a;
  auto find = [library](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    return function != nullptr;
  };
  a.loaded = find(a.alBufferData, "alBufferData") &&
             find(a.alDeleteBuffers, "alDeleteBuffers") &&
             find(a.alDeleteSources, "alDeleteSources") &&
             find(a.alGenBuffers, "alGenBuffers") &&
             find(a.alGenSources, "alGenSources") &&
             find(a.alGetError, "alGetError") &&
             find(a.alGetSourcei, "alGetSourcei") &&
             find(a.alSourcePlay, "alSourcePlay") &&
             find(a.alSourceStop, "alSourceStop") &&
             find(a.alSourcef, "alSourcef") &&
             find(a.alSourcei, "alSourcei") &&
             find(a.alcCloseDevice, "alcCloseDevice") &&
             find(a.alcCreateContext, "alcCreateContext") &&
             find(a.alcDestroyContext, "alcDestroyContext") &&
             find(a.alcGetCurrentContext, "alcGetCurrentContext") &&
             find(a.alcMakeContextCurrent, "alcMakeContextCurrent") &&
             find(a.alcOpenDevice, "alcOpenDevice");
  return a;
}

const OpenAL& Al() {
  static const OpenAL al = LoadOpenAL();
  return al;
}
#endif

// OpenAL and the sound libraries below it print their own complaints when
// there is no device; the log line of the constructor says it once, plainly.
ALCdevice* OpenQuietly(const char* name) {
  if (!Al().loaded) return nullptr;
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = Al().alcOpenDevice(name);
  if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
  return device;
}

void Say(const std::string& line) {
  if (Engine::Current()) Notice(line);
}

#ifdef __EMSCRIPTEN__
// The browser's OpenAL plays through audio contexts that start suspended
// until a tap; the first touch's end wakes them.
EM_JS(void, cr_resume_audio, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var c = AL.contexts[id];
    if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
  }
});
// The page's tests hold and check the audio contexts, and count the sources
// playing; the compiled glue renames the library's own names, so they reach
// them through this.
EM_JS(void, cr_show_audio_contexts, (), {
  Module['crAudioContexts'] = function() {
    var out = [];
    for (var id in AL.contexts)
      if (AL.contexts[id] && AL.contexts[id].audioCtx) out.push(AL.contexts[id].audioCtx);
    return out;
  };
  Module['crAudioPlaying'] = function() {
    var playing = 0;
    for (var id in AL.contexts)
      for (var s in (AL.contexts[id] && AL.contexts[id].sources) || {})
        if (AL.contexts[id].sources[s].state === 0x1012 /* AL_PLAYING */) ++playing;
    return playing;
  };
});
#endif

}  // namespace

OpenALOutput::OpenALOutput(const char* deviceName) {
  device_ = OpenQuietly(deviceName);
#ifdef __EMSCRIPTEN__
  cr_show_audio_contexts();
#endif
  if (device_) {
    context_ = Al().alcCreateContext(device_, nullptr);
    if (!context_ || !Al().alcMakeContextCurrent(context_)) {
      if (context_) Al().alcDestroyContext(context_);
      context_ = nullptr;
      Al().alcCloseDevice(device_);
      device_ = nullptr;
    }
  }
  if (!context_) Say("audio: no sound device, playing silently");
}

// Several outputs may live at once (tests do this); each call works in its own.
void OpenALOutput::MakeCurrent() const {
  if (context_ && Al().alcGetCurrentContext() != context_) Al().alcMakeContextCurrent(context_);
}

OpenALOutput::~OpenALOutput() {
  if (!context_) return;
  MakeCurrent();
  for (Voice& v : voices_) Release(v);
  voices_.clear();
  if (!idleSources_.empty()) Al().alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
  for (auto& [clip, b] : buffers_) Al().alDeleteBuffers(1, &b.buffer);
  Al().alcMakeContextCurrent(nullptr);
  Al().alcDestroyContext(context_);
  Al().alcCloseDevice(device_);
}

unsigned OpenALOutput::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (!it->second.clip.expired()) return it->second.buffer;
    // A new clip where a freed one lived.
    Al().alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  const std::vector<float>& samples = clip->Samples();
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
  });
  ALuint buffer = 0;
  Al().alGenBuffers(1, &buffer);
  Al().alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip->sampleRate);
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

unsigned OpenALOutput::FreeSource() {
  Tick(0.0f);  // hands back the sources of voices that ended
  if (!idleSources_.empty()) {
    const unsigned s = idleSources_.back();
    idleSources_.pop_back();
    return s;
  }
  if (sourceCount_ < kMaxSources) {
    ALuint s = 0;
    Al().alGenSources(1, &s);
    if (Al().alGetError() == AL_NO_ERROR && s) {
      ++sourceCount_;
      return s;
    }
  }
  // All busy: the oldest voice that would end anyway gives way.
  auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
  if (oldest == voices_.end()) return 0;
  Release(*oldest);
  voices_.erase(oldest);
  const unsigned s = idleSources_.back();
  idleSources_.pop_back();
  return s;
}

int OpenALOutput::StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) {
  if (!clip || clip->Samples().empty() || clip->sampleRate <= 0) return 0;
  MakeCurrent();
  Voice v;
  v.id = next_++;
  v.clip = std::move(clip);
  v.loop = loop;
  if (context_) {
    const ALuint buffer = BufferFor(v.clip);
    v.source = FreeSource();
    if (!v.source) return 0;
    Al().alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    Al().alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Al().alSourcef(v.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    Al().alSourcePlay(v.source);
  }
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

OpenALOutput::Voice* OpenALOutput::Find(int voice) {
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const OpenALOutput::Voice* OpenALOutput::Find(int voice) const {
  return const_cast<OpenALOutput*>(this)->Find(voice);
}

void OpenALOutput::SetVolume(int voice, float volume) {
  MakeCurrent();
  if (Voice* v = Find(voice); v && v->source) Al().alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenALOutput::Release(Voice& v) {
  if (!v.source) return;
  Al().alSourceStop(v.source);
  Al().alSourcei(v.source, AL_BUFFER, 0);
  idleSources_.push_back(v.source);
  v.source = 0;
}

void OpenALOutput::Stop(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  MakeCurrent();
  Release(*v);
  voices_.erase(voices_.begin() + (v - voices_.data()));
}

bool OpenALOutput::Playing(int voice) const {
  MakeCurrent();
  const Voice* v = Find(voice);
  return v && IsPlaying(*v);
}

bool OpenALOutput::IsPlaying(const Voice& v) const {
  if (!v.source) return v.loop || v.elapsed < v.clip->length();
  ALint state = 0;
  Al().alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenALOutput::Tick(float seconds) {
  MakeCurrent();
  for (Voice& v : voices_)
    if (!v.source) v.elapsed += seconds;
  std::erase_if(voices_, [&](Voice& v) {
    if (IsPlaying(v)) return false;
    Release(v);
    return true;
  });
  if (!context_) return;
  // Clips nobody holds any more give their buffers back.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      Al().alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenALOutput::Resume() {
#ifdef __EMSCRIPTEN__
  cr_resume_audio();
#endif
}

}  // namespace eng
