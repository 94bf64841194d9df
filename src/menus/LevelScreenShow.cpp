/*
 * Builds the level pages by duplicating a template page, page point and button, then marks each
 * button from the profile's progress. Later showings only refresh those marks. A click on an open
 * level stores the choice and starts the scene reload as a routine.
 */
#include "menus/LevelScreenShow.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "profile/GameData.h"
#include "profile/TimePlay.h"
#include "race/RaceDirector.h"
#include "track/LevelController.h"

namespace {
// Turns stored progress into the highest open level, counted from 1: a stored 4 opens level 5.
// Without a profile only level 1 is open, and the saturating add keeps the largest value from
// overflowing.
int UnlockedUpTo() {
  const GameData* data = GameData::Instance.get();
  return data ? profile::SaturatingAdd(data->GetLevel(), 1) : 1;
}
}  // namespace

void LevelScreenShow::LoadLevelScreen() {
  lv = LevelController::instance;
  const LevelController* catalogue = lv.get();
  // If any of these is unset nothing is built, and built() stays false.
  if (!catalogue || !btnLevel || !pagePoint || !listLV || !listLVContain || !pagePointContain) return;
  built_ = true;
  const int levels = static_cast<int>(catalogue->Level.size());
  // Rounded up: a last, partly filled page still offers its levels.
  pages_ = (levels + numLvPerPage - 1) / numLvPerPage;
  const int unlocked = UnlockedUpTo();
  eng::Ref<LevelScreenShow> self(this);
  for (int p = 0; p < pages_; ++p) {
    eng::Duplicate(*pagePoint, pagePointContain.get()).SetOn(true);
    eng::Node& page = eng::Duplicate(*listLV, listLVContain.get());
    page.SetName("LevelPage" + std::to_string(p + 1));
    page.SetOn(true);
    for (int k = 1; k <= numLvPerPage; ++k) {
      // With 16 a page, p = 1 and k = 3 give level 19.
      const int n = p * numLvPerPage + k;
      if (n > levels) break;
      eng::Node& copy = eng::Duplicate(btnLevel->node(), &page);
      copy.SetName("Level" + std::to_string(n));
      copy.SetOn(true);
      ButtonLevel* btn = copy.GetComponent<ButtonLevel>();
      if (!btn) continue;
      listBtnLV.emplace_back(btn);
      if (btn->txtLv) btn->txtLv->text = "LEVEL " + std::to_string(n);
      if (btn->txtNumber) btn->txtNumber->text = std::to_string(n);
      btn->idLV = n;
      // Lock comes first because MarkProgress reads the lock. With unlocked = 5, levels 1 to 4
      // show the tick, 5 the current look, 6 and up the padlock.
      if (n > unlocked) btn->Lock();
      btn->MarkProgress(n < unlocked, n == unlocked);
      eng::Ref<ButtonLevel> target(btn);
      if (eng::Button* b = btn->button())
        b->whenClicked.push_back([self, target] {
          if (self && target) self->OnClickLevel(*target);
        });
    }
  }
}

void LevelScreenShow::OnSwitchOn() {
  const int unlocked = UnlockedUpTo();
  for (const auto& btn : listBtnLV) {
    if (!btn) continue;
    if (btn->idLV > unlocked) btn->Lock();
    btn->MarkProgress(btn->idLV < unlocked, btn->idLV == unlocked);
  }
}

void LevelScreenShow::OnClickLevel(ButtonLevel& btn) {
  ScreenAsks* gm = RaceDirector::ForScreen();
  // A second pick before the new scene is in place would count a second race.
  if (btn.locked() || !gm || gm->ReloadUnderWay()) return;
  if (TimePlay* counter = TimePlay::instance.get()) {
    counter->isClickLevel = true;
    counter->time += 1;
  }
  // Button ids count from 1 and the stored choice from 0, so level 5 is stored as 4.
  if (GameData* data = GameData::Instance.get()) data->SetLevelChoose(btn.idLV - 1);
  StartRoutine(gm->LoadYourAsyncScene());
}
