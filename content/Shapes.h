// One coloured low-poly shape on an object: how every authored model is made.
#pragma once

#include "platform/core/Node.h"
#include "platform/core/Visual.h"

namespace content {

inline eng::Visual& AddShape(eng::Node& o, eng::Shape shape, eng::Vec3 offset, eng::Vec3 size, eng::Vec4 color) {
  auto& m = o.AddComponent<eng::Visual>();
  m.shape = shape;
  m.offset = offset;
  m.size = size;
  m.color = color;
  return m;
}

}  // namespace content
