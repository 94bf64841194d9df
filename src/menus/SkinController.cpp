/*
 * Turns the item indices in the profile into what one model shows. At the first frame a bot
 * outside the shop draws a random body look, and any other model loads the stored one; later
 * changes come through the setters, slot by slot. Clothes and colour write to the same renderer,
 * so the one set last is what shows.
 */
#include "menus/SkinController.h"

#include "platform/core/Random.h"
#include "profile/GameData.h"
#include "runners/CharMovement.h"

namespace {
template <class List>
bool Inside(const List& list, int id) {
  return id >= 0 && static_cast<size_t>(id) < list.size();
}
}  // namespace

void SkinController::OnBeforeFirstFrame() {
  if (!inShop) {
    CharMovement* runner = node().GetComponent<CharMovement>();
    if (runner && runner->typeChar == TypeCharacter::Bot) {
      // A bot leaves before the holders are attached and LoadSkin runs, so it never puts on the
      // player's stored items.
      RandomSkinBot();
      return;
    }
  }
  // The holders follow the animated head from now on, where they stand now.
  if (skinTransform) {
    if (glassTransform) glassTransform->SetParent(skinTransform.get(), true);
    if (hatTransform) hatTransform->SetParent(skinTransform.get(), true);
  }
  LoadSkin();
}

// An index outside the list leaves the body as it is; to take clothes off, a caller must set a
// colour.
void SkinController::SetClothes(int id) {
  if (!Inside(listClothes, id) || !Clothes) return;
  Clothes->SetMaterial(listClothes[static_cast<size_t>(id)]);
}

void SkinController::SetColor(int id) {
  if (!Clothes || listColor.empty()) return;
  Clothes->SetMaterial(listColor[Inside(listColor, id) ? static_cast<size_t>(id) : 0]);
}

void SkinController::SetFace(int id) {
  if (ownFace) {
    const bool worn = Inside(listFace, id);
    if (ownFace->isOn() == worn) ownFace->SetOn(!worn);
  }
  if (!Face) return;
  // Index 0 is a valid face with nothing drawn: −1 shows the model's own eyes, 0 hides both, and 2
  // hides the eyes and shows the third material.
  if (id <= 0 || !Inside(listFace, id)) {
    Face->node().SetOn(false);
    return;
  }
  Face->node().SetOn(true);
  Face->SetMaterial(listFace[static_cast<size_t>(id)]);
}

// Switching all off first keeps at most one on; −1 simply leaves the slot empty.
void SkinController::ShowOne(std::vector<eng::Ref<eng::Node>>& list, int id) {
  for (auto& o : list)
    if (o && o->isOn()) o->SetOn(false);
  if (Inside(list, id) && list[static_cast<size_t>(id)]) list[static_cast<size_t>(id)]->SetOn(true);
}

void SkinController::SetHat(int id) { ShowOne(listHat, id); }
void SkinController::SetGlass(int id) { ShowOne(listGlass, id); }

void SkinController::RandomSkinBot() {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  const int c = data->GetClothes();
  const int k = data->GetColor();
  // Clothes the player's model cannot show count as none: the player then
  // shows a colour, and so must the bots.
  const bool wearsClothes = Inside(listClothes, c);
  const size_t n = wearsClothes ? listClothes.size() : listColor.size();
  const int avoid = wearsClothes ? c : k;
  std::vector<int> candidates;
  // With four entries and the player on 2, the candidates are 1 and 3.
  for (int id = 1; static_cast<size_t>(id) < n; ++id)
    if (id != avoid) candidates.push_back(id);
  if (candidates.empty()) return;
  // The size is passed as the upper bound, so this lookup relies on RandomBetween leaving that
  // bound out.
  const int id = candidates[static_cast<size_t>(eng::RandomBetween(0, static_cast<int>(candidates.size())))];
  if (wearsClothes)
    SetClothes(id);
  else
    SetColor(id);
}

void SkinController::LoadSkin() {
  GameData* data = GameData::Instance.get();
  if (!data) return;
  const int c = data->GetClothes();
  const int h = data->GetHat();
  const int g = data->GetGlass();
  const int k = data->GetColor();
  const int f = data->GetFace();
  SetClothes(c);
  SetHat(h);
  SetGlass(g);
  SetFace(f);
  // No clothes, or clothes this model cannot show: the body shows the colour.
  if (!Inside(listClothes, c)) SetColor(k);
}

int SkinController::IndexOf(const std::vector<std::shared_ptr<const SkinMaterial>>& list,
                            const std::shared_ptr<const SkinMaterial>& m) {
  // No material must not match an empty list entry.
  if (!m) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == m) return static_cast<int>(i);
  return -1;
}

SkinController::Shown SkinController::shown() const {
  Shown s;
  if (Clothes) {
    s.clothes = IndexOf(listClothes, Clothes->material());
    s.color = IndexOf(listColor, Clothes->material());
  }
  // A hidden face keeps its last material, so the node's state is checked first.
  if (Face && Face->node().isOn()) s.face = IndexOf(listFace, Face->material());
  auto active = [](const std::vector<eng::Ref<eng::Node>>& list) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->isOn()) return static_cast<int>(i);
    return -1;
  };
  s.hat = active(listHat);
  s.glass = active(listGlass);
  return s;
}
