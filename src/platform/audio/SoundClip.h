// A sound: mono PCM samples at a sample rate. A clip can also be made on
// first use from its recipe: a run that never plays it (every headless run
// with its music) never pays for making it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  // -1 … 1. Empty until first use for a clip with a recipe: read them
  // through Samples().
  mutable std::vector<float> samples;
  // Makes the samples (at `sampleRate`); run once, by the first Samples().
  mutable std::function<std::vector<float>()> recipe;

  const std::vector<float>& Samples() const {
    if (recipe) {
      auto make = std::move(recipe);
      recipe = nullptr;
      samples = make();
    }
    return samples;
  }
  float length() const {
    return sampleRate > 0 ? static_cast<float>(Samples().size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace eng
