// The one place that picks the GL header: OpenGL ES 3 on the desktop (Mesa),
// WebGL 2 through the same header in the browser.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace eng::gl {

// Describes the GL error flags raised since the last call ("" when none).
std::string TakeErrors();

}  // namespace eng::gl
