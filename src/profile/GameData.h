// The player's profile: one flat set of keys in the engine's key-value store.
// Every getter reads the store and every setter writes it at once; nothing is
// cached here. On the very first launch `_FirstTime` writes a complete set of
// defaults, guarded by a marker key.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/store/KeyValueStore.h"
// The game uses profile values through these (saturating, clamped, cleaned).
#include "profile/SafeValues.h"

class GameData : public eng::ComponentT<GameData> {
 public:
  static inline eng::Ref<GameData> Instance;

  // Item ids of each cosmetic catalogue, in shop order: an item's position
  // here is its index everywhere else.
  std::vector<std::string> listItemClothes;
  std::vector<std::string> listItemFace;
  std::vector<std::string> listItemHat;
  std::vector<std::string> listItemGlass;
  std::vector<std::string> listItemCelebration;
  std::vector<std::string> listItemColor;

  GameData();

  void OnCreate() override;
  void OnBeforeFirstFrame() override;

  // First-launch initialisation; writes nothing once the marker exists.
  void _FirstTime();
  // Writes that belong together are saved together: the profile on disk
  // holds all of them or none, however the game ends. Hold the group while
  // writing, e.g. a purchase:
  //   { auto purchase = GameData::Instance->GroupWrites();
  //     data.SetCoin(profile::SaturatingAdd(data.GetCoin(), -price));
  //     data.SetOwned(itemId); }
  // Groups nest; reads inside one already see its writes.
  eng::WriteGroup GroupWrites();
  // Restarts the progress at the first level ("levelChoose", coins and items stay).
  void Restore();

  std::string GetName() const;
  void SetName(const std::string& v);
  int GetLevel() const;
  void SetLevel(int v);
  int GetLevelChoose() const;
  void SetLevelChoose(int v);
  int GetShowTut() const;
  void SetShowTut(int v);
  int GetCoin() const;
  void SetCoin(int v);
  int GetClothes() const;
  void SetClothes(int v);
  int GetGlass() const;
  void SetGlass(int v);
  int GetFace() const;
  void SetFace(int v);
  int GetHat() const;
  void SetHat(int v);
  int GetColor() const;
  void SetColor(int v);
  int GetCelebration() const;
  void SetCelebration(int v);
  float GetSound() const;
  void SetSound(float v);
  float GetMusic() const;
  void SetMusic(float v);

  // The best finishing time of a level (0-based index), in seconds; 0: none yet.
  float GetBest(int level) const;
  void SetBest(int level, float seconds);
  // The stored run of that best, as the ghost replays it; "" when none.
  std::string GetBestRun(int level) const;
  void SetBestRun(int level, const std::string& run);
  void EraseBestRun(int level);

  // The player's settings beside the volumes. A key never written reads as
  // its default: profiles from before these settings keep working.
  bool GetGhost() const;  // default on
  void SetGhost(bool on);
  bool GetHaptics() const;  // default on
  void SetHaptics(bool on);
  bool GetLeftHanded() const;
  void SetLeftHanded(bool on);
  bool GetReducedMotion() const;
  void SetReducedMotion(bool on);
  // The chosen language's code ("en", "es", ...); "" until the player picks one.
  std::string GetLanguage() const;
  void SetLanguage(const std::string& code);

  // Item ownership, read and written by item id: owned when it holds 1.
  bool IsOwned(const std::string& itemId) const;
  void SetOwned(const std::string& itemId);

 private:
  static inline const std::string Name = "name";
  static inline const std::string Level = "level";
  static inline const std::string LevelChoose = "levelChoose";
  static inline const std::string ShowTut = "showTut";
  static inline const std::string Coin = "coin";
  static inline const std::string Clothes = "clothes";
  static inline const std::string Glass = "glass";
  static inline const std::string Face = "face";
  static inline const std::string Hat = "hat";
  static inline const std::string Color = "color";
  static inline const std::string WinCelebration = "WinCelebration";
  static inline const std::string Sound = "sound";
  static inline const std::string Music = "music";
  static inline const std::string Ghost = "ghost";
  static inline const std::string Haptics = "haptics";
  static inline const std::string LeftHanded = "leftHanded";
  static inline const std::string ReducedMotion = "reducedMotion";
  static inline const std::string Language = "language";
};
