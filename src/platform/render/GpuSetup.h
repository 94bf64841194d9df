// The set-up the scene and the UI renderers share: programs compiled and
// linked from GLSL ES 3.00, their uniforms looked up, the vertex layouts of
// instanced quads, and the one-channel textures of the atlases.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "platform/render/Gl.h"

namespace eng::gl {

// Compiles and links a program from GLSL ES 3.00 sources. Throws
// std::runtime_error with the compiler's log when either stage fails.
GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// Where a uniform's location goes, and its name in the program.
struct UniformSlot {
  GLint* location;
  const char* name;
};
// Looks up every uniform of the list (-1 for one the program lacks or
// optimised away, which GL then ignores).
void FindUniforms(GLuint program, std::initializer_list<UniformSlot> slots);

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
