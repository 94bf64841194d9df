/*
 * Plays music and effects through two emitters, with volumes taken from the profile at the first
 * frame and again when a change method is called.
 */
#include "menus/SoundController.h"

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "profile/GameData.h"

void SoundController::OnBeforeFirstFrame() {
  // Without a profile the volume counts as full, so the emitter gets 1.0 × 0.5 = 0.5.
  const float s = GameData::Instance ? profile::PlayableVolume(GameData::Instance->GetSound()) : 1.0f;
  const float m = GameData::Instance ? profile::PlayableVolume(GameData::Instance->GetMusic()) : 1.0f;
  // The effects emitter must sit on this node; the music emitter is assigned from outside.
  audioSound = node().GetComponent<eng::SoundEmitter>();
  RandomBG();
  if (audioMusic) audioMusic->SetVolume(m * 0.5f);
  if (audioSound) audioSound->SetVolume(s * 0.5f);
}

void SoundController::RandomBG() {
  if (!enableMusic || listClipBG.empty() || !audioMusic) return;
  const int r = eng::RandomBetween(0, static_cast<int>(listClipBG.size()));
  audioMusic->clip = listClipBG[static_cast<size_t>(r)];
  audioMusic->Play();
}

void SoundController::OneShot(const std::shared_ptr<const eng::SoundClip>& clip) {
  // A missing clip or emitter makes the effect silent, so callers need no check.
  if (!enableSound || !clip || !audioSound) return;
  audioSound->PlayOnce(clip);
}

void SoundController::ChangeVolumeSound() {
  if (audioSound && GameData::Instance)
    audioSound->SetVolume(profile::PlayableVolume(GameData::Instance->GetSound()) * 0.5f);
}

void SoundController::ChangeVolumeMusic() {
  if (audioMusic && GameData::Instance)
    audioMusic->SetVolume(profile::PlayableVolume(GameData::Instance->GetMusic()) * 0.5f);
}
