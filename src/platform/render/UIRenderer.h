// The UI pass: every canvas's tree drawn over the scene, parents before
// children and later siblings on top. Everything the UI shows is a quad of
// one instanced draw: rounded rectangles, procedural icons and glyphs of the
// distance-field font share a shader, and a paged view's clip rectangle
// travels with each quad (the fragment stage drops what falls outside), so
// clipping needs no extra draws.
//
// What each widget looks like:
//   Image        its sprite's colour times its tint, rounded by the sprite's
//                corner radius; the sprite's icon on top, centred
//   Button       its target image (or the image on its object) darker while
//                pressed and greyed while not accepting input
//   Text         aligned left, centred or right in its rectangle, centred
//                vertically, wrapped at spaces
//   Slider       a track, the fill up to value() and a knob; an image on the
//                slider's object gives the fill colour instead of a box
//   TextInput    a blinking caret after its label's text while focused
//   PagedScrollView  its children clipped to its rectangle
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CanvasLayout.h"
#include "platform/render/Font.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuSetup.h"

namespace eng {

class Canvas;
class Node;
class Image;
class Text;
class UIMotion;

class UIRenderer {
 public:
  UIRenderer();
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Lays out the canvases, in the order given, for a framebuffer of `size`
  // pixels; `seconds` (real time) makes the caret blink. The motion's flying
  // sprites, when it is given, go over all of them.
  void Prepare(const std::vector<const Canvas*>& canvases, Vec2 size, double seconds, const UIMotion* motion = nullptr);
  // Draws over what the framebuffer holds; returns the draw calls issued.
  int Submit();

  int quadCount() const { return static_cast<int>(quads_.size()); }

  // The procedural icons by name (0 when the name is not one of them).
  static int IconId(const std::string& name);

 private:
  struct Quad {
    Vec4 rect;  // pixels, y up: x0, y0, x1, y1
    Vec4 uv;    // glyphs: atlas u0, v(bottom), u1, v(top)
    Vec4 color;
    Vec4 params;  // x: kind (0 rounded rectangle, 1 glyph, 2 icon); y: radius or icon id
    Vec4 clip;    // pixels: x0, y0, x1, y1
  };
  enum Kind { kRect = 0, kGlyph = 1, kIcon = 2 };
  struct State {
    bool pressed = false;
    bool disabled = false;
  };

  void Visit(const Node& object, const Rect& parent, const Vec4& clip, bool isRoot);
  void AddQuad(const Rect& pixels, const Vec4& color, Kind kind, float param, const Vec4& clip,
               const Vec4& uv = Vec4(0.0f));
  void DrawImage(const Image& image, const Rect& pixels, State state, const Vec4& clip);
  void DrawText(const Text& text, const Rect& pixels, const Vec4& clip, bool caret);
  void LogUnknownIcon(const std::string& name);

  const FontAtlas& atlas_;
  gl::Program program_;
  GLuint vao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0, texture_ = 0;
  GLint uScreen_ = -1, uAtlas_ = -1;

  CanvasFit fit_;
  // The motion of the objects being visited: pixels p are drawn at
  // p × drawScale_ + drawShift_, at drawAlpha_ of their opacity.
  float drawScale_ = 1.0f, drawAlpha_ = 1.0f;
  Vec2 drawShift_{0.0f};
  Vec2 size_{0.0f};
  bool caretOn_ = false;
  std::vector<Quad> quads_;
  std::vector<const Text*> caretTexts_;                  // labels of focused text entries
  std::unordered_map<const Image*, State> imageStates_;  // buttons' images elsewhere in the tree
  std::unordered_set<std::string> unknownIcons_;
};

}  // namespace eng
