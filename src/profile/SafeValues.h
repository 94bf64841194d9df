// Profile values as the game may use them. The profile can hold anything (an
// old build, a hand edit, a damaged disk): arithmetic on coins and levels
// saturates instead of wrapping, volumes play inside 0 … 1, and a name is shown
// cut and cleaned. None of these rewrites the profile.
#pragma once

#include <cstdint>
#include <string>

namespace profile {

// a + b, held at the int limits.
int32_t SaturatingAdd(int32_t a, int32_t b);

// A stored volume as it plays: clamped to 0 … 1; not a number plays as 1,
// the volume of a fresh profile.
float PlayableVolume(float stored);

// The longest name shown, in characters.
constexpr size_t kShownNameLength = 16;
// A stored name as shown: control characters and broken UTF-8 dropped, cut to
// kShownNameLength characters.
std::string ShownName(const std::string& stored);

}  // namespace profile
