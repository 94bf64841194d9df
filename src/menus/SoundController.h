// The single owner of the game's audio: one source for the background music,
// one for effects, the background tracks and the five effect clips. Volumes
// are always half the stored slider values.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SoundController : public eng::ComponentT<SoundController> {
 public:
  static inline eng::Ref<SoundController> instance;

  eng::Ref<eng::AudioSource> audioSound;
  eng::Ref<eng::AudioSource> audioMusic;
  std::vector<std::shared_ptr<const eng::AudioClip>> listClipBG;
  std::shared_ptr<const eng::AudioClip> carbreak;
  std::shared_ptr<const eng::AudioClip> click;
  std::shared_ptr<const eng::AudioClip> jump;
  std::shared_ptr<const eng::AudioClip> water;
  std::shared_ptr<const eng::AudioClip> win;

  void Awake() override { instance = this; }
  void Start() override;

  void PlayAudioClick() { OneShot(click); }
  void PLayAudioJump() { OneShot(jump); }
  void PLayAudioCar() { OneShot(carbreak); }
  void PLayAudioWin() { OneShot(win); }
  void PLayAudioWater() { OneShot(water); }
  void ChangeVolumeSound();
  void ChangeVolumeMusic();
  void RandomBG();

 private:
  void OneShot(const std::shared_ptr<const eng::AudioClip>& clip);
  bool enableSound = true;
  bool enableMusic = true;
};
