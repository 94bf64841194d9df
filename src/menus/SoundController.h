// The single owner of the game's audio: one source for the background music,
// one for effects, the background tracks and the five effect clips. Volumes
// are always half the stored slider values.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundEmitter.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SoundController : public eng::ComponentT<SoundController> {
 public:
  static inline eng::Ref<SoundController> instance;

  eng::Ref<eng::SoundEmitter> audioSound;
  eng::Ref<eng::SoundEmitter> audioMusic;
  std::vector<std::shared_ptr<const eng::SoundClip>> listClipBG;
  std::shared_ptr<const eng::SoundClip> carbreak;
  std::shared_ptr<const eng::SoundClip> click;
  std::shared_ptr<const eng::SoundClip> jump;
  std::shared_ptr<const eng::SoundClip> water;
  std::shared_ptr<const eng::SoundClip> win;

  void OnCreate() override { instance = this; }
  void OnBeforeFirstFrame() override;

  void PlayAudioClick() { OneShot(click); }
  void PLayAudioJump() { OneShot(jump); }
  void PLayAudioCar() { OneShot(carbreak); }
  void PLayAudioWin() { OneShot(win); }
  void PLayAudioWater() { OneShot(water); }
  void ChangeVolumeSound();
  void ChangeVolumeMusic();
  void RandomBG();

 private:
  void OneShot(const std::shared_ptr<const eng::SoundClip>& clip);
  bool enableSound = true;
  bool enableMusic = true;
};
