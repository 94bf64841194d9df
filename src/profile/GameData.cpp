#include "profile/GameData.h"

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace {
eng::KeyValueStore& Store() { return eng::Engine::Get().store(); }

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

void GameData::Awake() { Instance = this; }

void GameData::Start() { _FirstTime(); }

void GameData::_FirstTime() {
  auto& store = Store();
  if (store.HasKey("_FirstTime")) return;
  for (const auto* list : {&listItemClothes, &listItemFace, &listItemHat, &listItemGlass,
                           &listItemCelebration, &listItemColor})
    for (const auto& id : *list) store.SetInt(id, 0);
  store.SetString(Name, "");
  store.SetInt("_FirstTime", 0);
  store.SetInt(listItemColor.front(), 1);
  store.SetInt(listItemCelebration.front(), 1);
  store.SetInt(Coin, 0);
  store.SetInt(Level, 0);
  store.SetInt(LevelChoose, 0);
  store.SetInt(Clothes, -1);
  store.SetInt(Glass, -1);
  store.SetInt(Face, -1);
  store.SetInt(Hat, -1);
  store.SetInt(Color, 0);
  store.SetFloat(Sound, 1.0f);
  store.SetFloat(Music, 1.0f);
  store.SetInt(WinCelebration, 0);
}

void GameData::Restore() { Store().SetInt(Level, 0); }

std::string GameData::GetName() const { return Store().GetString(Name); }
void GameData::SetName(const std::string& v) { Store().SetString(Name, v); }
int GameData::GetLevel() const { return Store().GetInt(Level); }
void GameData::SetLevel(int v) { Store().SetInt(Level, v); }
int GameData::GetLevelChoose() const { return Store().GetInt(LevelChoose); }
void GameData::SetLevelChoose(int v) { Store().SetInt(LevelChoose, v); }
int GameData::GetShowTut() const { return Store().GetInt(ShowTut); }
void GameData::SetShowTut(int v) { Store().SetInt(ShowTut, v); }
int GameData::GetCoin() const { return Store().GetInt(Coin); }
void GameData::SetCoin(int v) { Store().SetInt(Coin, v); }
int GameData::GetClothes() const { return Store().GetInt(Clothes); }
void GameData::SetClothes(int v) { Store().SetInt(Clothes, v); }
int GameData::GetGlass() const { return Store().GetInt(Glass); }
void GameData::SetGlass(int v) { Store().SetInt(Glass, v); }
int GameData::GetFace() const { return Store().GetInt(Face); }
void GameData::SetFace(int v) { Store().SetInt(Face, v); }
int GameData::GetHat() const { return Store().GetInt(Hat); }
void GameData::SetHat(int v) { Store().SetInt(Hat, v); }
int GameData::GetColor() const { return Store().GetInt(Color); }
void GameData::SetColor(int v) { Store().SetInt(Color, v); }
int GameData::GetCelebration() const { return Store().GetInt(WinCelebration); }
void GameData::SetCelebration(int v) { Store().SetInt(WinCelebration, v); }
float GameData::GetSound() const { return Store().GetFloat(Sound); }
void GameData::SetSound(float v) { Store().SetFloat(Sound, v); }
float GameData::GetMusic() const { return Store().GetFloat(Music); }
void GameData::SetMusic(float v) { Store().SetFloat(Music, v); }

bool GameData::IsOwned(const std::string& itemId) const { return Store().GetInt(itemId) == 1; }
void GameData::SetOwned(const std::string& itemId) { Store().SetInt(itemId, 1); }
