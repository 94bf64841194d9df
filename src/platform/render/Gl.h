// The one place that picks the GL header: OpenGL ES 3 on the desktop (Mesa),
// WebGL 2 through the same header in the browser.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace eng::gl {

// Compiles and links a program from GLSL ES 3.00 sources. Throws
// std::runtime_error with the compiler's log when either stage fails.
GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// Describes the GL error flags raised since the last call ("" when none).
std::string TakeErrors();

}  // namespace eng::gl
