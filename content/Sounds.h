// The game's sounds, each synthesized once per process on first use: five effects (car brakes,
// click, jump, splash, win fanfare) and two cheerful background tracks.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace content {

struct SoundBank {
  std::shared_ptr<const eng::SoundClip> carbreak, click, jump, water, win;
  std::shared_ptr<const eng::SoundClip> tick, go;  // the countdown's
  std::vector<std::shared_ptr<const eng::SoundClip>> music;
  static const SoundBank& Shared();
};

}  // namespace content
