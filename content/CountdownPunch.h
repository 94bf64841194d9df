// The countdown's punch: each digit arrives big and settles (scale 1.6 → 1
// in 0.2 s, easing out), fades over its last 0.2 s, and ticks as it comes;
// "GO!" pops in the same way with a brighter note. Only how the labels look
// and sound: the countdown itself keeps its own time.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Node;
class Text;
struct SoundClip;
}  // namespace eng

namespace content {

class CountdownPunch : public eng::ComponentT<CountdownPunch> {
 public:
  eng::Ref<eng::Node> countDown;  // the countdown's panel
  eng::Ref<eng::Text> digits;
  eng::Ref<eng::Text> go;
  std::shared_ptr<const eng::SoundClip> tick, goSound;
  float inSeconds = 0.2f;
  float outSeconds = 0.2f;
  float fromScale = 1.6f;

  void OnFrame() override;

 private:
  void Play(const std::shared_ptr<const eng::SoundClip>& clip);
  std::string shown_;
  double digitAt_ = -1.0, goAt_ = -1.0;
  float digitSize_ = 0.0f, goSize_ = 0.0f;
  bool goLive_ = false;
  bool rested_ = false;
};

// The scale of a label `t` seconds after it came: from `from` down to 1.
float PunchScale(float t, float inSeconds, float from);

}  // namespace content
