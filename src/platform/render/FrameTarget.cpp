/*
 * Holds a frame off screen and hands it on: Resize makes the buffers, BindForDrawing selects the
 * one to draw into, Resolve averages a multisampled picture into picture_, and CopyToScreen or
 * ReadPixels then take it from there. With samples_ at 0 the frame is drawn straight into picture_
 * and Resolve has nothing to average. The first Resize fixes both the sample count and whether the
 * copies are drawn or blitted, and later sizes keep those choices. A fence in made_ puts off the
 * completeness check until the driver has caught up. The calls here need the context current.
 */
#include "platform/render/FrameTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/render/Gl.h"
#include "platform/render/PngWriter.h"
#include "platform/render/ShaderText.h"
#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#endif
#include "platform/core/Raise.h"

namespace eng {

namespace {

// One triangle over the whole target; the fragment shaders read their texel
// at the fragment's own position, so no coordinates are passed.
const char* kCopyVertex = ENG_SHADER(R"(#version 300 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)");

// texelFetch takes whole-pixel coordinates and no filtering, so pixel (10, 20) of the target gets
// texel (10, 20) of the picture; the two must share a size for a full copy.
const char* kCopyFragment = ENG_SHADER(R"(#version 300 es
precision highp float;
uniform highp sampler2D uPicture;
out vec4 outColor;
void main() { outColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)");

// The same triangle again under version 310, because both stages of a program must declare one
// version and sampler2DMS needs 3.10.
const char* kResolveVertex = ENG_SHADER(R"(#version 310 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)");

// The mean of a pixel's samples, as a blit's resolve takes it.
const char* kResolveFragment = ENG_SHADER(R"(#version 310 es
precision highp float;
uniform highp sampler2DMS uPicture;
uniform int uSamples;
out vec4 outColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < uSamples; ++i) sum += texelFetch(uPicture, p, i);
  outColor = sum / float(uSamples);
}
)");

// OpenGL ES 3.1 or later: multisampled textures that a shader can read
// (WebGL 2 has none).
bool ContextReadsMultisampledTextures() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major > 3 || (major == 3 && minor >= 1);
#endif
}

}  // namespace

// Each handle is zeroed once deleted, so a second call finds nothing to do. With picture_.fbo back
// at 0, the next Resize settles the sample count and copy method anew.
void FrameTarget::Release() {
  if (made_) glDeleteSync(static_cast<GLsync>(made_));
  made_ = nullptr;
  for (Buffers* b : {&picture_, &multisampled_}) {
    if (!b->fbo) continue;
    glDeleteFramebuffers(1, &b->fbo);
    // The colour handle is a texture name or a renderbuffer name, two separate namespaces in GL;
    // only this flag tells which delete call fits.
    if (b->colorTexture)
      glDeleteTextures(1, &b->color);
    else
      glDeleteRenderbuffers(1, &b->color);
    glDeleteRenderbuffers(1, &b->depth);
    *b = {};
  }
  resolve_.Release();
  copy_.Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
}

// Gives t new storage at this size. The framebuffer and depth names are made once and kept, while
// the colour object is replaced on each call. A sample count of 0 means ordinary single-sampled
// storage.
void FrameTarget::Allocate(Buffers& t, int width, int height, int samples) const {
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.depth);
  }
  // A texture's storage is made once: a new size takes a new texture.
  if (t.color) {
    if (t.colorTexture)
      glDeleteTextures(1, &t.color);
    else
      glDeleteRenderbuffers(1, &t.color);
    t.color = 0;
  }
  // Set only after the old colour is gone, since the deletion above needs the flag that colour was
  // made with.
  t.colorTexture = drawCopies_;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (!t.colorTexture) {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  } else {
    glGenTextures(1, &t.color);
#ifndef __EMSCRIPTEN__
    if (samples > 0) {
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, t.color);
      // Fixed sample positions: the depth beside it is a renderbuffer.
      glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, t.color, 0);
    } else
#endif
    {
      glBindTexture(GL_TEXTURE_2D, t.color);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glBindTexture(GL_TEXTURE_2D, 0);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
  }
  // The picture a multisampled frame is resolved into is never drawn with
  // depth: no buffer for it to clear and fill with pages.
  const bool depth = &t == &multisampled_ || samples_ == 0;
  // The depth renderbuffer is bound even when it gets no storage; the attachment below is then 0,
  // which leaves the framebuffer with colour alone.
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  if (depth) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth ? t.depth : 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Called once the sample count is known: without multisampling the resolve program is never
// started. The vertex array holds no attributes, as the triangle's corners come from gl_VertexID.
void FrameTarget::StartPrograms() {
  copy_.Start("screen copy", kCopyVertex, kCopyFragment);
  if (samples_ > 0) resolve_.Start("resolve", kResolveVertex, kResolveFragment, {{&uSamples_, "uSamples"}});
  glGenVertexArrays(1, &emptyVao_);
}

// Turns off every test that could drop or blend a fragment, then draws one triangle with corners
// (-1,-1), (3,-1) and (-1,3), which covers the whole viewport. The viewport and the disabled
// states stay as set here; the program, texture, vertex array and framebuffer are unbound.
void FrameTarget::DrawCopy(gl::Program& program, GLenum target, unsigned from, unsigned toFbo, int width,
                           int height) const {
  glBindFramebuffer(GL_FRAMEBUFFER, toFbo);
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  program.Use();
  // Texture unit 0 and the sampler's default of 0: nothing to set.
  if (&program == &resolve_) glUniform1i(uSamples_, samples_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(target, from);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(target, 0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Skips buffers that were never made, and throws on the first incomplete one. The default
// framebuffer is bound again before the throw, and the message gives 0 samples for picture_.
void FrameTarget::Check() const {
  for (const Buffers* b : {&picture_, &multisampled_}) {
    if (!b->fbo) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, b->fbo);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
      Raise(std::runtime_error("cannot make a " + std::to_string(width_) + "x" + std::to_string(height_) +
                               " frame buffer with " + std::to_string(b == &picture_ ? 0 : samples_) +
                               " samples (status " + std::to_string(status) + ")"));
  }
}

void FrameTarget::Resize(int width, int height, int wantedSamples) {
  // A same-sized call returns before wantedSamples is looked at, so asking for another count has
  // no effect while the buffers exist.
  if (picture_.fbo && width == width_ && height == height_) return;
  if (!picture_.fbo) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    drawCopies_ = drawCopiesWherePossible_ && ContextReadsMultisampledTextures();
#ifndef __EMSCRIPTEN__
    // Colour textures and renderbuffers can have different sample limits, and the two are attached
    // together here, so the lower one counts.
    if (drawCopies_) {
      GLint textureMost = 0;
      glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &textureMost);
      most = std::min(most, textureMost);
    }
#endif
    // Wanting 8 where the driver allows 4 gives 4; a negative wish gives 0, which turns
    // multisampling off.
    samples_ = std::clamp(wantedSamples, 0, static_cast<int>(most));
    if (drawCopies_) StartPrograms();
  }
  Allocate(picture_, width, height, 0);
  if (samples_ > 0) Allocate(multisampled_, width, height, samples_);
  width_ = width;
  height_ = height;
  // Asking whether the buffers are complete waits for the driver to work
  // through everything asked of it before; a fence behind their making tells,
  // without waiting, once it has, and only then are they checked (see
  // BindForDrawing). The first picture never waits for the answer.
  if (made_) glDeleteSync(static_cast<GLsync>(made_));
  // Replaces a fence not yet answered from an earlier size, so one check covers the newest
  // buffers.
  made_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void FrameTarget::BindForDrawing() {
  if (made_) {
    // A timeout of 0 only polls. The flush bit sends the fence to the driver, without which it
    // might never signal.
    const GLenum status = glClientWaitSync(static_cast<GLsync>(made_), GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    // A timeout keeps the fence for the next frame to ask again. A failed wait goes on to the
    // check too, rather than polling for ever.
    if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED || status == GL_WAIT_FAILED) {
      glDeleteSync(static_cast<GLsync>(made_));
      made_ = nullptr;
      Check();
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampled_.fbo : picture_.fbo);
}

// Source and target rectangles are equal, as GL demands when the source is multisampled; such a
// blit averages the samples.
void FrameTarget::Blit(unsigned from, unsigned to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Must run after drawing and before CopyToScreen or ReadPixels, which look only at picture_.
void FrameTarget::Resolve(int width, int height) const {
#ifndef __EMSCRIPTEN__
  if (samples_ > 0 && drawCopies_) {
    DrawCopy(resolve_, GL_TEXTURE_2D_MULTISAMPLE, multisampled_.color, picture_.fbo, width, height);
    return;
  }
#endif
  if (samples_ > 0) Blit(multisampled_.fbo, picture_.fbo, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Framebuffer 0 is the window's own, so width and height should be the size the picture was made
// at.
void FrameTarget::CopyToScreen(int width, int height) const {
  if (drawCopies_)
    DrawCopy(copy_, GL_TEXTURE_2D, picture_.color, 0, width, height);
  else
    Blit(picture_.fbo, 0, width, height);
}

// Returns an empty vector for a zero width or height without touching GL. Reads picture_, so a
// multisampled frame has to be resolved first.
std::vector<uint8_t> FrameTarget::ReadPixels(int width, int height) const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_FRAMEBUFFER, picture_.fbo);
  // Rows are packed without padding, matching the width * 4 bytes a row that the vector is sized
  // for.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows start at the bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  // Swaps rows in pairs from the outside in. With height 5, rows 0 and 4 then 1 and 3 change
  // places, and row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return pixels;
}

bool FrameTarget::SavePng(const std::string& path, int width, int height) const {
  std::vector<uint8_t> pixels = ReadPixels(width, height);
  // Alpha is every fourth byte from index 3 (3, 7, 11 …); 255 there makes the PNG opaque whatever
  // alpha the frame left behind.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, width, height, pixels);
}

}  // namespace eng
