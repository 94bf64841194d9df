#include "platform/core/Visual.h"

#include "platform/core/Engine.h"
#include "platform/core/RenderList.h"

namespace eng {

void Visual::OnSwitchOn() { Engine::Get().GetSystem<RenderList>().Add(*this); }

void Visual::OnSwitchOff() {
  // The engine tears its systems down last, but look the list up without
  // creating one: a list made now would only be thrown away.
  if (auto* list = Engine::Get().FindSystem<RenderList>()) list->Remove(*this);
}

}  // namespace eng
