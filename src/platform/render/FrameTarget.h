// What a frame is drawn into before it reaches the screen: a framebuffer
// object with colour (with alpha) and depth, and, when multisampling, a second
// one drawn into and resolved into the first. The renderer always has the
// alpha channel it merges shadows in, and a read-back sees the same pixels
// the player does.
//
// Where the context allows (OpenGL ES 3.1 and its multisampled textures), the
// resolve and the copy to the screen are drawn by two small programs of ours
// instead of framebuffer blits: a software driver builds a blit's machinery
// anew in every process, which cost a first frame more than all of its own
// drawing, while our programs come out of its shader cache. The browser and
// older contexts blit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GpuSetup.h"

namespace eng {

class FrameTarget {
 public:
  // `drawCopiesWherePossible` false keeps the blits everywhere (a comparison).
  explicit FrameTarget(bool drawCopiesWherePossible = true) : drawCopiesWherePossible_(drawCopiesWherePossible) {}
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Makes (or remakes) the buffers at this size; a same-sized call keeps
  // them. The sample count is settled by the first call, at most what the
  // driver allows (0: none). Needs the context current. Whether the driver
  // made them is asked by the first BindForDrawing after it has caught up,
  // which throws std::runtime_error when it refused a buffer (a frame drawn
  // into buffers it refused shows nothing).
  void Resize(int width, int height, int wantedSamples);
  // Frees the buffers; the context must be current (the destructor leaves
  // them, as the context may be gone by then).
  void Release();

  // Binds the buffer the frame is drawn into.
  void BindForDrawing();
  // After drawing: the multisampled picture resolved into the one that is
  // shown and read back; the default framebuffer bound again.
  void Resolve(int width, int height) const;
  // Copies the picture onto the window's own framebuffer.
  void CopyToScreen(int width, int height) const;
  // The picture, RGBA, top row first.
  std::vector<uint8_t> ReadPixels(int width, int height) const;
  // The picture as an opaque PNG; false when the file cannot be written.
  bool SavePng(const std::string& path, int width, int height) const;

  int samples() const { return samples_; }
  // Whether the resolve and the copy are drawn (see above) rather than blitted.
  bool drawsCopies() const { return drawCopies_; }

 private:
  // A framebuffer object with its colour (RGBA) and depth. The colour is a
  // texture when copies are drawn from it, else a renderbuffer.
  struct Buffers {
    unsigned fbo = 0, color = 0, depth = 0;
    bool colorTexture = false;
  };
  void Allocate(Buffers& b, int width, int height, int samples) const;
  void Check() const;
  static void Blit(unsigned fromFbo, unsigned toFbo, int width, int height);
  // Draws `from`'s colour over the whole of framebuffer `toFbo` with `program`.
  void DrawCopy(gl::Program& program, GLenum target, unsigned from, unsigned toFbo, int width, int height) const;
  void StartPrograms();

  Buffers picture_;       // what is shown and read back
  Buffers multisampled_;  // drawn into when multisampling, then resolved into picture_
  int samples_ = 0;
  int width_ = 0, height_ = 0;
  bool drawCopiesWherePossible_ = true;
  bool drawCopies_ = false;
  // Drawing copies changes the context's state, which the renderers set
  // afresh each frame: the programs are only used here.
  mutable gl::Program resolve_, copy_;
  GLint uSamples_ = -1;
  unsigned emptyVao_ = 0;
  void* made_ = nullptr;  // the fence behind the buffers' making (a GLsync) until they are checked
};

}  // namespace eng
