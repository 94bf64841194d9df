#include "profile/GameData.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace {
eng::KeyValueStore& Store() { return eng::Engine::Get().store(); }

std::string BestKey(int level) { return "best" + std::to_string(profile::SaturatingAdd(level, 1)); }
std::string BestRunKey(int level) { return "bestRun" + std::to_string(profile::SaturatingAdd(level, 1)); }

bool SwitchOr(const std::string& key, bool fallback) {
  return Store().Has(key) ? Store().ReadInt(key) != 0 : fallback;
}

std::vector<std::string> Ids(const std::string& prefix, int count) {
  std::vector<std::string> ids;
  for (int i = 1; i <= count; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}
}  // namespace

GameData::GameData()
    : listItemClothes(Ids("c", 9)),
      listItemFace(Ids("f", 6)),
      listItemHat(Ids("h", 6)),
      listItemGlass(Ids("g", 6)),
      listItemCelebration(Ids("w", 6)),
      listItemColor(Ids("cl", 9)) {}

void GameData::OnCreate() { Instance = this; }

void GameData::OnBeforeFirstFrame() { _FirstTime(); }

void GameData::_FirstTime() {
  auto& store = Store();
  if (store.Has("_FirstTime")) return;
  // All or nothing: a first launch cut short would leave the marker with half
  // the defaults (silent volumes, no colour owned) for good.
  eng::WriteGroup defaults(store);
  for (const auto* list : {&listItemClothes, &listItemFace, &listItemHat, &listItemGlass,
                           &listItemCelebration, &listItemColor})
    for (const auto& id : *list) store.WriteInt(id, 0);
  store.WriteText(Name, "");
  store.WriteInt("_FirstTime", 0);
  store.WriteInt(listItemColor.front(), 1);
  store.WriteInt(listItemCelebration.front(), 1);
  store.WriteInt(Coin, 0);
  store.WriteInt(Level, 0);
  store.WriteInt(LevelChoose, 0);
  store.WriteInt(Clothes, -1);
  store.WriteInt(Glass, -1);
  store.WriteInt(Face, -1);
  store.WriteInt(Hat, -1);
  store.WriteInt(Color, 0);
  store.WriteFloat(Sound, 1.0f);
  store.WriteFloat(Music, 1.0f);
  store.WriteInt(WinCelebration, 0);
}

eng::WriteGroup GameData::GroupWrites() { return eng::WriteGroup(Store()); }

void GameData::Restore() { Store().WriteInt(Level, 0); }

std::string GameData::GetName() const { return Store().ReadText(Name); }
void GameData::SetName(const std::string& v) { Store().WriteText(Name, v); }
int GameData::GetLevel() const { return Store().ReadInt(Level); }
void GameData::SetLevel(int v) { Store().WriteInt(Level, v); }
int GameData::GetLevelChoose() const { return Store().ReadInt(LevelChoose); }
void GameData::SetLevelChoose(int v) { Store().WriteInt(LevelChoose, v); }
int GameData::GetShowTut() const { return Store().ReadInt(ShowTut); }
void GameData::SetShowTut(int v) { Store().WriteInt(ShowTut, v); }
int GameData::GetCoin() const { return Store().ReadInt(Coin); }
void GameData::SetCoin(int v) { Store().WriteInt(Coin, v); }
int GameData::GetClothes() const { return Store().ReadInt(Clothes); }
void GameData::SetClothes(int v) { Store().WriteInt(Clothes, v); }
int GameData::GetGlass() const { return Store().ReadInt(Glass); }
void GameData::SetGlass(int v) { Store().WriteInt(Glass, v); }
int GameData::GetFace() const { return Store().ReadInt(Face); }
void GameData::SetFace(int v) { Store().WriteInt(Face, v); }
int GameData::GetHat() const { return Store().ReadInt(Hat); }
void GameData::SetHat(int v) { Store().WriteInt(Hat, v); }
int GameData::GetColor() const { return Store().ReadInt(Color); }
void GameData::SetColor(int v) { Store().WriteInt(Color, v); }
int GameData::GetCelebration() const { return Store().ReadInt(WinCelebration); }
void GameData::SetCelebration(int v) { Store().WriteInt(WinCelebration, v); }
float GameData::GetSound() const { return Store().ReadFloat(Sound); }
void GameData::SetSound(float v) { Store().WriteFloat(Sound, v); }
float GameData::GetMusic() const { return Store().ReadFloat(Music); }
void GameData::SetMusic(float v) { Store().WriteFloat(Music, v); }

bool GameData::IsOwned(const std::string& itemId) const { return Store().ReadInt(itemId) == 1; }
void GameData::SetOwned(const std::string& itemId) { Store().WriteInt(itemId, 1); }

float GameData::GetBest(int level) const {
  const float t = Store().ReadFloat(BestKey(level));
  // A damaged entry (negative, not a number) counts as no best.
  return t > 0.0f && std::isfinite(t) ? t : 0.0f;
}
void GameData::SetBest(int level, float seconds) { Store().WriteFloat(BestKey(level), seconds); }
std::string GameData::GetBestRun(int level) const { return Store().ReadText(BestRunKey(level)); }
void GameData::SetBestRun(int level, const std::string& run) { Store().WriteText(BestRunKey(level), run); }
void GameData::EraseBestRun(int level) { Store().Erase(BestRunKey(level)); }

bool GameData::GetGhost() const { return SwitchOr(Ghost, true); }
void GameData::SetGhost(bool on) { Store().WriteInt(Ghost, on ? 1 : 0); }
bool GameData::GetHaptics() const { return SwitchOr(Haptics, true); }
void GameData::SetHaptics(bool on) { Store().WriteInt(Haptics, on ? 1 : 0); }
bool GameData::GetLeftHanded() const { return SwitchOr(LeftHanded, false); }
void GameData::SetLeftHanded(bool on) { Store().WriteInt(LeftHanded, on ? 1 : 0); }
bool GameData::GetReducedMotion() const { return SwitchOr(ReducedMotion, false); }
void GameData::SetReducedMotion(bool on) { Store().WriteInt(ReducedMotion, on ? 1 : 0); }
std::string GameData::GetLanguage() const { return Store().ReadText(Language); }
void GameData::SetLanguage(const std::string& code) { Store().WriteText(Language, code); }
