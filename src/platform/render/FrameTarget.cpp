#include "platform/render/FrameTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/render/Gl.h"
#include "platform/render/PngWriter.h"
#include "platform/core/Raise.h"

namespace eng {

void FrameTarget::Release() {
  if (made_) glDeleteSync(static_cast<GLsync>(made_));
  made_ = nullptr;
  for (Buffers* b : {&picture_, &multisampled_}) {
    if (!b->fbo) continue;
    glDeleteFramebuffers(1, &b->fbo);
    GLuint rbs[] = {b->color, b->depth};
    glDeleteRenderbuffers(2, rbs);
    *b = {};
  }
}

void FrameTarget::Allocate(Buffers& t, int width, int height, int samples) {
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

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
  if (picture_.fbo && width == width_ && height == height_) return;
  if (!picture_.fbo) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(wantedSamples, 0, static_cast<int>(most));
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
  made_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void FrameTarget::BindForDrawing() {
  if (made_) {
    const GLenum status = glClientWaitSync(static_cast<GLsync>(made_), GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED || status == GL_WAIT_FAILED) {
      glDeleteSync(static_cast<GLsync>(made_));
      made_ = nullptr;
      Check();
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampled_.fbo : picture_.fbo);
}

void FrameTarget::Blit(unsigned from, unsigned to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::Resolve(int width, int height) const {
  if (samples_ > 0) Blit(multisampled_.fbo, picture_.fbo, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::CopyToScreen(int width, int height) const { Blit(picture_.fbo, 0, width, height); }

std::vector<uint8_t> FrameTarget::ReadPixels(int width, int height) const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_FRAMEBUFFER, picture_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows start at the bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return pixels;
}

bool FrameTarget::SavePng(const std::string& path, int width, int height) const {
  std::vector<uint8_t> pixels = ReadPixels(width, height);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, width, height, pixels);
}

}  // namespace eng
