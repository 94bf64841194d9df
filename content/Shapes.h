// One coloured low-poly shape on an object: how every authored model is made.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"

namespace content {

inline eng::MeshRenderer& AddShape(eng::GameObject& o, eng::Shape shape, eng::Vec3 offset, eng::Vec3 size,
                                   eng::Vec4 color) {
  auto& m = o.AddComponent<eng::MeshRenderer>();
  m.shape = shape;
  m.offset = offset;
  m.size = size;
  m.color = color;
  return m;
}

}  // namespace content
