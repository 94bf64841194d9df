// A sound: mono PCM samples at a sample rate.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // -1 … 1
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

}  // namespace eng
