// The set-up the scene and the UI renderers share: programs compiled and
// linked from GLSL ES 3.00 in the background, their uniforms looked up, the vertex layouts of
// instanced quads, and the one-channel textures of the atlases.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/render/Gl.h"

namespace eng::gl {

// Where a uniform's location goes, and its name in the program.
struct UniformSlot {
  GLint* location;
  const char* name;
};
// A program the driver compiles and links in the background where it can:
// starting one asks the driver nothing back, so whatever the start-up does
// next (reading the content) never waits for the compiler. The first Use()
// asks how it went, throwing std::runtime_error with the compiler's log when
// it failed, and looks up the uniforms (-1 for one the program lacks or
// optimised away, which GL then ignores); every Use() binds it.
class Program {
 public:
  void Start(const char* name, const char* vertexSource, const char* fragmentSource,
             std::initializer_list<UniformSlot> uniforms = {});
  bool started() const { return program_ != 0; }
  void Use();
  // Deletes what the driver holds; the context must be current.
  void Release();

 private:
  const char* name_ = "";
  GLuint program_ = 0, vertex_ = 0, fragment_ = 0;  // the shaders until the check
  std::vector<UniformSlot> uniforms_;
  bool checked_ = false;
};

// Attribute `location` of the bound vertex array reads corners (two floats
// a vertex) from `buffer`, which stays bound.
void UseCorners(GLuint location, GLuint buffer);
// Attributes first … first + count - 1 of the bound vertex array advance once
// an instance, each a vec4 in consecutive fields of a record of `stride`
// bytes, read from the bound array buffer at byte `offset`.
void UseInstanceVec4s(GLuint first, GLuint count, size_t stride, size_t offset = 0);
// Points the same attributes at another offset (the vertex array as set up
// by UseInstanceVec4s): a later batch in the same buffer.
void PointInstanceVec4s(GLuint first, GLuint count, size_t stride, size_t offset);

// A one-channel (R8) texture of `width` × `height` bytes, sampled linearly and
// clamped at its edges. Leaves no texture bound.
GLuint MakeOneChannelTexture(int width, int height, const void* pixels);

}  // namespace eng::gl
