// Dresses one character model with the cosmetic items: clothes or a plain
// body colour on the body renderer, a face, one hat and one pair of glasses.
// One sits on the player's runner, one on every bot and one on the shop's
// preview model (inShop). The player's runner and the preview wear what the
// profile records; a bot draws a look that never copies the player's.
//
// Every index is checked against its list: a stored index from an old or
// hand-edited profile shows nothing in its slot (colour: the first colour)
// instead of reading past the list.
#pragma once

#include <memory>
#include <vector>

#include "menus/SkinMaterial.h"
#include "menus/SkinRenderer.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

class SkinController : public eng::ComponentT<SkinController> {
 public:
  static inline eng::Ref<SkinController> instance;

  eng::Ref<eng::Node> skinTransform;
  bool inShop = false;
  eng::Ref<eng::Node> glassTransform;
  eng::Ref<eng::Node> hatTransform;
  eng::Ref<eng::Node> faceTransform;
  // The eyes the model is built with: shown only while no face is worn, so a
  // face (the bare "Plain" one too) replaces them instead of showing over them.
  eng::Ref<eng::Node> ownFace;
  eng::Ref<SkinRenderer> Clothes;
  std::vector<std::shared_ptr<const SkinMaterial>> listClothes;
  eng::Ref<SkinRenderer> Face;
  std::vector<std::shared_ptr<const SkinMaterial>> listFace;
  std::vector<eng::Ref<eng::Node>> listHat;
  std::vector<eng::Ref<eng::Node>> listGlass;
  std::vector<std::shared_ptr<const SkinMaterial>> listColor;

  void OnCreate() override { instance = this; }
  void OnBeforeFirstFrame() override;

  void SetClothes(int id);
  void SetColor(int id);
  void SetFace(int id);
  void SetHat(int id);
  void SetGlass(int id);
  // A random clothes (when the player wears clothes) or colour, never index
  // 0 and never the player's; with no such index the model stays as it is.
  void RandomSkinBot();
  void LoadSkin();

  // The indices the model shows now, read from what is drawn; −1 where its
  // slot shows nothing (clothes and colour share the body: one is −1).
  struct Shown {
    int clothes = -1, color = -1, face = -1, hat = -1, glass = -1;
  };
  Shown shown() const;

 private:
  static int IndexOf(const std::vector<std::shared_ptr<const SkinMaterial>>& list,
                     const std::shared_ptr<const SkinMaterial>& m);
  static void ShowOne(std::vector<eng::Ref<eng::Node>>& list, int id);
};
