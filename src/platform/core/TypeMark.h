// A mark per type, for tables keyed by type (operations, execution order,
// the engine's systems): its address is unique in the whole program, so
// neither run-time type information nor type names are needed to tell
// types apart.
#pragma once

namespace eng {

using TypeMark = const void*;

template <class T>
TypeMark MarkOf() {
  // Not const, so that no tool may fold the marks of two types into one.
  static char mark = 0;
  return &mark;
}

}  // namespace eng
