// The level select screen: one button per level of the catalogue, sixteen to
// a page, on pages the player swipes through (the paged view around
// `listLVContain` does the swiping and marks the current page's point).
// Levels past the player's progress are locked. Picking an unlocked level
// records it as the chosen level and reloads the race scene, which then
// races that level straight away.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "menus/ButtonLevel.h"

class LevelController;

class LevelScreenShow : public eng::ComponentT<LevelScreenShow> {
 public:
  eng::Ref<eng::Node> listLVContain;
  eng::Ref<eng::Node> pagePointContain;
  eng::Ref<ButtonLevel> btnLevel;
  eng::Ref<eng::Node> pagePoint;
  eng::Ref<eng::Node> listLV;
  std::vector<eng::Ref<ButtonLevel>> listBtnLV;

  // A hidden screen builds itself the first time it is shown, before the
  // paged view counts its pages.
  void OnCreate() override { LoadLevelScreen(); }
  // Every showing locks what the profile no longer reaches.
  void OnSwitchOn() override;

  void LoadLevelScreen();
  void OnClickLevel(ButtonLevel& btn);

  int pageCount() const { return pages_; }
  // The pages and buttons are in place (the screen has been shown once).
  bool built() const { return built_; }

 private:
  int numLvPerPage = 16;
  eng::Ref<LevelController> lv;
  int pages_ = 0;
  bool built_ = false;
};
