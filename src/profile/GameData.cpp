/*
 * Turns typed getters and setters into single reads and writes of the engine's key-value store,
 * which holds the only copy of the player's values. Before the first frame, _FirstTime looks for a
 * marker key and, without it, fills in whatever defaults are missing. Most getters then read their
 * key plainly, while volumes, switches and best times pass through a check that replaces absent or
 * unusable entries. The item lists built in the constructor serve both as shop order and as the
 * store keys of ownership.
 */
#include "profile/GameData.h"

#include <cmath>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
eng::KeyValueStore& Store() { return eng::Engine::Get().store(); }

// Level 0 is stored as "best1", level 1 as "best2". The saturating add keeps the highest int from
// overflowing; it then shares its key with the level just below it.
std::string BestKey(int level) { return "best" + std::to_string(profile::SaturatingAdd(level, 1)); }
std::string BestRunKey(int level) { return "bestRun" + std::to_string(profile::SaturatingAdd(level, 1)); }

// Has is asked first because a stored 0 means switched off and must not be mistaken for a key
// never written. Any number other than 0 reads as on.
bool SwitchOr(const std::string& key, bool fallback) { return Store().Has(key) ? Store().ReadInt(key) != 0 : fallback; }

// A volume is a float; one never written, or stored as text, plays at the
// fresh profile's volume instead of silencing the game.
float StoredVolume(const std::string& key) {
  // Value keeps the stored type, so a volume saved as the integer 1 still reads as 1.0. Nothing is
  // clamped here: a stored 5 comes back as 5, and profile::PlayableVolume is what limits it.
  const auto value = Store().Value(key);
  if (!value) return 1.0f;
  if (const auto* f = std::get_if<float>(&*value)) return *f;
  if (const auto* i = std::get_if<int32_t>(&*value)) return static_cast<float>(*i);
  return 1.0f;
}

// Numbers start at 1 while list positions start at 0: Ids("h", 6) puts "h1" at index 0 and "h6" at
// index 5.
std::vector<std::string> Ids(const std::string& prefix, int count) {
  std::vector<std::string> ids;
  for (int i = 1; i <= count; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}
}  // namespace

// These ids are store keys, so changing a prefix or the numbering would cut players off from items
// they own. Prefixes must also stay distinct: "c1" is a piece of clothing, "cl1" a colour.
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
  // Only what is missing gets its default: a profile that lost its marker (an
  // old build, a hand edit) still holds the player's coins and levels.
  std::set<std::string> stored;
  // The keys are copied before anything is written, so the test in fill sees the profile as it was
  // found and not the defaults added below.
  for (const auto& [key, value] : store.Entries()) stored.insert(key);
  std::set<std::string> filled;
  // Because stored is never updated, a key may be filled twice and the later value wins: "cl1"
  // gets 0 from the loop, then 1 further down. Asking the store instead would skip the second
  // write and leave the first colour unowned. As a set, filled still counts such a key once.
  auto fill = [&](const std::string& key, const eng::StoreValue& value) {
    if (stored.count(key)) return;
    filled.insert(key);
    if (const auto* i = std::get_if<int32_t>(&value))
      store.WriteInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
      store.WriteFloat(key, *f);
    else
      store.WriteText(key, std::get<std::string>(value));
  };
  // All or nothing: a first launch cut short would leave the marker with half
  // the defaults (silent volumes, no colour owned) for good.
  eng::WriteGroup defaults(store);
  for (const auto* list :
       {&listItemClothes, &listItemFace, &listItemHat, &listItemGlass, &listItemCelebration, &listItemColor})
    for (const auto& id : *list) fill(id, 0);
  fill(Name, std::string());
  // Only the marker's presence matters, not its 0. It is written directly because it is no default
  // to be counted, and inside the group so that it is saved together with the values it vouches
  // for.
  store.WriteInt("_FirstTime", 0);
  fill(listItemColor.front(), 1);
  fill(listItemCelebration.front(), 1);
  fill(Coin, 0);
  fill(Level, 0);
  fill(LevelChoose, 0);
  // Index 0 is a real item, so -1 stands for wearing nothing. Colour and celebration start at 0
  // instead, matching the first items given as owned above.
  fill(Clothes, -1);
  fill(Glass, -1);
  fill(Face, -1);
  fill(Hat, -1);
  fill(Color, 0);
  fill(Sound, 1.0f);
  fill(Music, 1.0f);
  fill(WinCelebration, 0);
  // An empty snapshot is an ordinary first launch and logs nothing.
  if (!stored.empty())
    eng::Log("profile: the first-launch marker was missing; kept " + std::to_string(stored.size()) +
             " stored values and gave " + std::to_string(filled.size()) + " missing ones their defaults");
}

// The caller must keep the result in a named variable; a discarded one is destroyed at the end of
// its statement, before the writes it should hold together.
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
float GameData::GetSound() const { return StoredVolume(Sound); }
void GameData::SetSound(float v) { Store().WriteFloat(Sound, v); }
float GameData::GetMusic() const { return StoredVolume(Music); }
void GameData::SetMusic(float v) { Store().WriteFloat(Music, v); }

bool GameData::IsOwned(const std::string& itemId) const { return Store().ReadInt(itemId) == 1; }
void GameData::SetOwned(const std::string& itemId) { Store().WriteInt(itemId, 1); }

float GameData::GetBest(int level) const {
  // Infinity is turned away too, as no finishing time could ever beat it. Returning 0 lets callers
  // use one test for both a missing and a damaged best.
  const float t = Store().ReadFloat(BestKey(level));
  // A damaged entry (negative, not a number) counts as no best.
  return t > 0.0f && std::isfinite(t) ? t : 0.0f;
}
void GameData::SetBest(int level, float seconds) { Store().WriteFloat(BestKey(level), seconds); }
std::string GameData::GetBestRun(int level) const { return Store().ReadText(BestRunKey(level)); }
void GameData::SetBestRun(int level, const std::string& run) { Store().WriteText(BestRunKey(level), run); }
// Time and run live under separate keys, so erasing the run leaves the best time and its stars in
// place.
void GameData::EraseBestRun(int level) { Store().Erase(BestRunKey(level)); }

// _FirstTime writes no entry for these switches; the default given here applies until the player
// changes one.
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
