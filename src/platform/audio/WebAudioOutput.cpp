/*
 * Plays clips through the page's Web Audio, with the C++ side and the page each keeping a table of
 * voices under the same ids. StartVoice hands a clip's samples over once, then starts a source on
 * that buffer; the page drops a voice when its source ends, and Tick asks the page which ones are
 * left. Without an audio context no page call is made for voices, and Tick adds up elapsed time
 * instead. Voices hold their clips strongly and the buffer cache holds them weakly, so the voices
 * decide how long a buffer stays.
 */
#include "platform/audio/WebAudioOutput.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// The page's side: one audio context, the clips' buffers by id, the voices
// by id (a voice leaves the table when it ends). The page's tests reach the
// context and count the voices through Module.crAudioContexts and
// Module.crAudioPlaying.
EM_JS(int, cr_audio_open, (), {
  var Context = typeof window !== 'undefined' && (window['AudioContext'] || window['webkitAudioContext']);
  if (!Context) return 0;
  try {
    var audio = {context : new Context(), buffers : {}, voices : {}};
  } catch (e) {
    return 0;
  }
  Module['crAudio'] = audio;
  Module['crAudioContexts'] = function() { return [audio.context]; };
  Module['crAudioPlaying'] = function() { return Object.keys(audio.voices).length; };
  return 1;
});

EM_JS(void, cr_audio_close, (), {
  var audio = Module['crAudio'];
  if (!audio) return;
  for (var id in audio.voices) audio.voices[id].source.stop();
  audio.context.close();
  delete Module['crAudio'];
  Module['crAudioContexts'] = function() { return []; };
});

// The heap is viewed as floats, so the byte address is divided by four: address 4096 is index
// 1024. set() copies the samples, so the page's buffer does not depend on the clip's memory
// afterwards.
EM_JS(void, cr_audio_buffer, (int id, const float* samples, int count, int rate), {
  var audio = Module['crAudio'];
  var buffer = audio.context.createBuffer(1, count, rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  audio.buffers[id] = buffer;
});

EM_JS(void, cr_audio_forget, (int id), { delete Module['crAudio'].buffers[id]; });

EM_JS(void, cr_audio_play, (int voice, int buffer, float volume, int loop), {
  var audio = Module['crAudio'];
  var source = audio.context.createBufferSource();
  var gain = audio.context.createGain();
  source.buffer = audio.buffers[buffer];
  source.loop = !!loop;
  gain.gain.value = volume;
  source.connect(gain);
  gain.connect(audio.context.destination);
  source.onended = function() {
    gain.disconnect();
    // The entry goes only if it still belongs to this source, so a late end event cannot remove
    // another voice under the same id.
    if (audio.voices[voice] && audio.voices[voice].source === source) delete audio.voices[voice];
  };
  audio.voices[voice] = {source : source, gain : gain};
  source.start();
});

EM_JS(void, cr_audio_volume, (int voice, float volume), {
  var v = Module['crAudio'].voices[voice];
  if (v) v.gain.gain.value = volume;
});

// The entry and the end handler go before stop(), which would otherwise fire the handler later;
// the gain is therefore disconnected here. A voice that has already ended is ignored.
EM_JS(void, cr_audio_stop, (int voice), {
  var audio = Module['crAudio'];
  var v = audio.voices[voice];
  if (!v) return;
  delete audio.voices[voice];
  v.source.onended = null;
  v.source.stop();
  v.gain.disconnect();
});

EM_JS(int, cr_audio_playing, (int voice), { return Module['crAudio'].voices[voice] ? 1 : 0; });

// A context made outside the player's tap starts suspended; the tap wakes it.
EM_JS(void, cr_audio_resume, (), {
  var audio = Module['crAudio'];
  if (audio && audio.context.state !== 'running') audio.context.resume();
});

}  // namespace

WebAudioOutput::WebAudioOutput() : live_(cr_audio_open() != 0) {
  if (!live_ && Engine::Current()) Notice("audio: no sound device, playing silently");
}

WebAudioOutput::~WebAudioOutput() {
  if (live_) cr_audio_close();
}

// The cache is keyed by the clip's address, which the allocator may reuse; the weak pointer tells
// whether the clip that filled the entry still lives.
int WebAudioOutput::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (!it->second.clip.expired()) return it->second.id;
    // A new clip where a freed one lived.
    cr_audio_forget(it->second.id);
    buffers_.erase(it);
  }
  const std::vector<float>& samples = clip->Samples();
  const int id = nextBuffer_++;
  cr_audio_buffer(id, samples.data(), static_cast<int>(samples.size()), clip->sampleRate);
  buffers_[clip.get()] = {clip, id};
  return id;
}

int WebAudioOutput::StartVoice(std::shared_ptr<const SoundClip> clip, float volume, bool loop) {
  // Ids count up from 1, so 0 can stand for "nothing started".
  if (!clip || clip->Samples().empty() || clip->sampleRate <= 0) return 0;
  Voice v;
  v.id = next_++;
  v.clip = std::move(clip);
  v.loop = loop;
  // Reads v.clip because `clip` has been moved from. BufferFor runs as an argument, so the page
  // has the buffer before the source asks for it.
  if (live_) cr_audio_play(v.id, BufferFor(v.clip), std::clamp(volume, 0.0f, 1.0f), loop ? 1 : 0);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void WebAudioOutput::SetVolume(int voice, float volume) {
  if (live_) cr_audio_volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioOutput::Stop(int voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
  if (it == voices_.end()) return;
  if (live_) cr_audio_stop(voice);
  voices_.erase(it);
}

bool WebAudioOutput::IsPlaying(const Voice& v) const {
  // Silent voices end by the clock: a 0.5 s clip ticked by 0.2 s is still playing at 0.4 and over
  // at 0.6. A looping one lasts until Stop.
  if (!live_) return v.loop || v.elapsed < v.clip->length();
  return cr_audio_playing(v.id) != 0;
}

bool WebAudioOutput::Playing(int voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return IsPlaying(v);
  return false;
}

void WebAudioOutput::Tick(float seconds) {
  for (Voice& v : voices_)
    if (!live_) v.elapsed += seconds;
  // Ended voices go first: one may hold the last reference to its clip, whose buffer can then be
  // freed in the same Tick.
  std::erase_if(voices_, [&](const Voice& v) { return !IsPlaying(v); });
  if (!live_) return;
  // Clips nobody holds any more give their buffers back.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      cr_audio_forget(it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void WebAudioOutput::Resume() {
  if (live_) cr_audio_resume();
}

}  // namespace eng
