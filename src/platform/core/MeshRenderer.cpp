#include "platform/core/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/RenderList.h"

namespace eng {

void MeshRenderer::OnEnable() { Engine::Get().GetSystem<RenderList>().Add(*this); }

void MeshRenderer::OnDisable() {
  // The engine tears its systems down last, but look the list up without
  // creating one: a list made now would only be thrown away.
  if (auto* list = Engine::Get().FindSystem<RenderList>()) list->Remove(*this);
}

}  // namespace eng
