#include "content/SettingsCaption.h"

#include "platform/ui/Graphic.h"
#include "race/GameManager.h"

void SettingsCaption::OnFrame() {
  const GameManager* gm = GameManager::instance.get();
  // The director's isEnd: closing the panel needs no countdown back into a race.
  const bool settings = !gm || gm->isEnd;
  if (title) title->text = settings ? "SETTINGS" : "PAUSED";
  if (closeCaption) closeCaption->text = settings ? "CLOSE" : "RESUME";
}
