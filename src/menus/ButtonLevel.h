// One button of the level select screen: its caption, its level number
// (counted from 1) and the two looks. A locked button shows the locked look
// and the padlock, hides its caption and stops reacting to the pointer. Its
// big number shows in every state, so a locked level is still counted; a
// cleared level shows a tick, and the level to play next its own look.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace eng {
class Button;
}

class ButtonLevel : public eng::ComponentT<ButtonLevel> {
 public:
  eng::Ref<eng::Text> txtLv;
  int idLV = 0;
  std::shared_ptr<const eng::Sprite> open;
  std::shared_ptr<const eng::Sprite> unOpen;
  eng::Ref<eng::Node> iconLock;
  eng::Ref<eng::Text> txtNumber;                   // the big number
  eng::Ref<eng::Node> iconCleared;                 // the tick of a level won
  std::shared_ptr<const eng::Sprite> currentLook;  // the level to play next

  // Marks the progress the profile holds: cleared (won), or the next to play.
  void MarkProgress(bool cleared, bool current);
  bool current() const { return current_; }

  // Locking is one way: the screen never unlocks a button (a new scene does).
  void Lock();
  bool locked() const { return locked_; }
  // The clickable part: the button on this object.
  eng::Button* button() const;

 private:
  bool locked_ = false;
  bool current_ = false;
};
