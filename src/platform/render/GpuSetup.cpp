/*
 * Builds shader programs without waiting for the compiler, and sets up vertex attributes and atlas
 * textures for the renderers. Program::Start only issues commands; the first Use asks for the
 * result, reports a failure or looks up the uniforms, and binds. The attribute helpers act on
 * whatever vertex array and array buffer are bound when they are called.
 */
#include "platform/render/GpuSetup.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Raise.h"

namespace eng::gl {

namespace {

// GL's length counts the closing zero and is 0 without a log; the buffer keeps at least one zero
// byte, so that case yields "".
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint StartShader(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Throws with the compiler's log when the shader did not compile; the caller
// still owns it.
void CheckShader(const char* name, GLenum stage, GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok)
    Raise(std::runtime_error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile:\n" + InfoLog(shader, false)));
}

}  // namespace

// Drops any earlier program first, so a restart is checked anew. The name pointer and the uniform
// location pointers are kept until the first Use and must stay valid that long.
void Program::Start(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::initializer_list<UniformSlot> uniforms) {
  Release();
  name_ = name;
  uniforms_.assign(uniforms.begin(), uniforms.end());
  vertex_ = StartShader(GL_VERTEX_SHADER, vertexSource);
  fragment_ = StartShader(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  glLinkProgram(program_);
}

void Program::Use() {
  if (!checked_) {
    // A failed link is told by the stage that failed, when one did.
    GLint ok = 0;
    // Asking for the link status can block until the driver has finished, which is why Start
    // leaves it out.
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      CheckShader(name_, GL_VERTEX_SHADER, vertex_);
      CheckShader(name_, GL_FRAGMENT_SHADER, fragment_);
      Raise(std::runtime_error(std::string("shader ") + name_ + " does not link:\n" + InfoLog(program_, true)));
    }
    // Shaders still attached are only marked for deletion; GL frees them along with the program.
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    for (const UniformSlot& s : uniforms_) *s.location = glGetUniformLocation(program_, s.name);
    checked_ = true;
  }
  glUseProgram(program_);
}

// Works at any stage: after the first successful Use the shader handles are already 0 and only the
// program is left to delete.
void Program::Release() {
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  if (program_) glDeleteProgram(program_);
  program_ = vertex_ = fragment_ = 0;
  checked_ = false;
}

void UseCorners(GLuint location, GLuint buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
}

// With stride 80 and offset 160, the third vec4 (i = 2) starts at byte 160 + 2 * 16 = 192.
void PointInstanceVec4s(GLuint first, GLuint count, size_t stride, size_t offset) {
  for (GLuint i = 0; i < count; ++i)
    glVertexAttribPointer(first + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset + i * 4 * sizeof(float)));
}

void UseInstanceVec4s(GLuint first, GLuint count, size_t stride, size_t offset) {
  for (GLuint i = first; i < first + count; ++i) {
    glEnableVertexAttribArray(i);
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(i, 1);
  }
  PointInstanceVec4s(first, count, stride, offset);
}

GLuint MakeOneChannelTexture(int width, int height, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // One byte a pixel means rows need not be multiples of four bytes, the unpack alignment GL
  // assumes by default.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace eng::gl
