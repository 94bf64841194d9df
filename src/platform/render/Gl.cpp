/*
 * Drains GL's error flags into one comma-separated string: glGetError clears a flag as it returns
 * it, so the loop asks until none is left, and unnamed codes appear as numbers.
 */
#include "platform/render/Gl.h"

namespace eng::gl {

std::string TakeErrors() {
  std::string out;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (!out.empty()) out += ", ";
    switch (e) {
      case GL_INVALID_ENUM: out += "invalid enum"; break;
      case GL_INVALID_VALUE: out += "invalid value"; break;
      case GL_INVALID_OPERATION: out += "invalid operation"; break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: out += "invalid framebuffer operation"; break;
      case GL_OUT_OF_MEMORY: out += "out of memory"; break;
      default: out += "error " + std::to_string(e); break;
    }
  }
  return out;
}

}  // namespace eng::gl
