/*
 * Animates the countdown labels through font size and alpha, and plays a sound as each appears.
 * OnFrame polls them: a changed digit or the sign going live stamps the unscaled time, and
 * PunchScale turns the age since then into a scale. The first font size seen is kept as the base,
 * so scaling never compounds.
 */
#include "content/CountdownPunch.h"

#include <algorithm>

#include "menus/SoundController.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"

namespace content {

float PunchScale(float t, float inSeconds, float from) {
  const float u = std::clamp(t / std::max(inSeconds, 1e-3f), 0.0f, 1.0f);
  // Cubic ease-out: halfway through, 0.875 of the way is done, so 1.6 has already dropped to
  // 1.075.
  const float eased = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
  return from + (1.0f - from) * eased;
}

void CountdownPunch::Play(const std::shared_ptr<const eng::SoundClip>& clip) {
  SoundController* sound = SoundController::instance.get();
  if (!clip || !sound || !sound->audioSound) return;
  sound->audioSound->PlayOnce(clip);
}

void CountdownPunch::OnFrame() {
  eng::Text* label = digits.get();
  eng::Text* sign = go.get();
  const bool counting = countDown && countDown->isLive() && label;
  // Between countdowns both labels rest at their own size, set once.
  const bool idle = !counting && !(sign && sign->node().isLive());
  if (idle && rested_) return;
  // Set only once both base sizes are known; this pass still writes the resting values before
  // later ones return early.
  rested_ = idle && label && digitSize_ > 0.0f && sign && goSize_ > 0.0f;
  const double now = eng::Engine::Get().clock.unscaledTime();
  if (label && digitSize_ <= 0.0f) digitSize_ = label->fontSize;
  if (counting && label->text != shown_) {
    shown_ = label->text;
    digitAt_ = now;
    Play(tick);
  }
  // Forgotten between countdowns, so that the next one punches even if it opens with the same
  // digit.
  if (!counting) shown_.clear();
  if (label && digitSize_ > 0.0f) {
    const float t = digitAt_ < 0.0 ? 1.0f : static_cast<float>(now - digitAt_);
    label->fontSize = digitSize_ * (counting ? PunchScale(t, inSeconds, fromScale) : 1.0f);
    // A digit lasts a second: it fades over the last part of it.
    const float fade = counting ? std::clamp((1.0f - t) / std::max(outSeconds, 1e-3f), 0.0f, 1.0f) : 1.0f;
    label->color.a = fade;
    label->outline.a = fade;
  }

  if (!sign) return;
  if (goSize_ <= 0.0f) goSize_ = sign->fontSize;
  const bool live = sign->node().isLive();
  if (live && !goLive_) {
    goAt_ = now;
    Play(goSound);
  }
  goLive_ = live;
  sign->fontSize = goSize_ * (live ? PunchScale(static_cast<float>(now - goAt_), inSeconds, fromScale) : 1.0f);
}

}  // namespace content
