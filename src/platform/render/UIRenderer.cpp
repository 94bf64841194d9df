/*
 * Flattens the node trees of the canvases into one list of quads and draws them in a single
 * instanced call. Prepare resets the frame's state and walks each tree through Visit, which lays
 * out in canvas units, converts to pixels and hands images, text and sliders on to AddQuad.
 * AddQuad applies the running scale, shift and opacity, drops what cannot be seen and appends the
 * rest. Submit uploads the list, so Prepare has to run first; the list stays until the next
 * Prepare. Paint order is list order, because nothing is sorted and the depth test is off.
 */
#include "platform/render/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Log.h"
#include "platform/render/GpuSetup.h"
#include "platform/render/ShaderText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Icons.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIMotion.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace {

// Each instance is one rectangle in pixels, and aCorner (0 or 1 on each axis) picks the corner.
// Pixel y runs upwards from the bottom, the same space as gl_FragCoord, which is why the fragment
// shader can compare against vClip directly. On a screen 800 wide, x = 200 lands at 200 / 800 * 2
// - 1 = -0.5.
const char* kVertex = ENG_SHADER(R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iParams;
layout(location = 5) in vec4 iClip;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vClip;
void main() {
  vec2 size = iRect.zw - iRect.xy;
  vec2 p = mix(iRect.xy, iRect.zw, aCorner);
  vLocal = (aCorner - 0.5) * size;
  vHalf = 0.5 * size;
  vUv = mix(iUv.xy, iUv.zw, aCorner);
  vColor = iColor;
  vParams = iParams;
  vClip = iClip;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)");

// Icons are signed distance functions in a box of -1 … 1 (y up).
const char* kFragment = ENG_SHADER(R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 outColor;

float box(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float roundBox(vec2 p, vec2 b, float r) {
  r = min(r, min(b.x, b.y));
  return box(p, b - r) - r;
}
float segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  float d = min(min(segment(p, a, b), segment(p, b, c)), segment(p, c, a));
  float s1 = cross2(b - a, p - a), s2 = cross2(c - b, p - b), s3 = cross2(a - c, p - c);
  bool inside = (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
  return inside ? -d : d;
}
float star(vec2 p, float outer, float inner) {
  const float sector = 6.2831853 / 5.0;
  float a = abs(mod(atan(p.x, p.y) + sector * 0.5, sector) - sector * 0.5);
  vec2 q = length(p) * vec2(sin(a), cos(a));
  vec2 tip = vec2(0.0, outer);
  vec2 notch = inner * vec2(sin(sector * 0.5), cos(sector * 0.5));
  float d = segment(q, tip, notch);
  return cross2(notch - tip, q - tip) < 0.0 ? -d : d;
}
float ring(vec2 p, float r, float w) { return abs(length(p) - r) - w; }

float icon(vec2 p, int id) {
  if (id == 1) {  // lock
    float body = roundBox(p - vec2(0.0, -0.3), vec2(0.62, 0.48), 0.1);
    vec2 q = p - vec2(0.0, 0.2);
    float bow = q.y > 0.0 ? ring(q, 0.36, 0.1) : segment(vec2(abs(q.x), q.y), vec2(0.36, 0.0), vec2(0.36, -0.3)) - 0.1;
    float hole = length(p - vec2(0.0, -0.27)) - 0.12;
    return max(min(body, bow), -hole);
  }
  if (id == 2) return star(p - vec2(0.0, -0.05), 0.95, 0.42);  // star
  if (id == 3) return max(length(p) - 0.9, -ring(p, 0.66, 0.06));  // coin
  if (id == 4) return triangle(p, vec2(-0.5, -0.75), vec2(0.8, 0.0), vec2(-0.5, 0.75));  // play
  if (id == 5) {  // pause
    vec2 q = vec2(abs(p.x) - 0.35, p.y);
    return roundBox(q, vec2(0.17, 0.72), 0.05);
  }
  if (id == 6) {  // home
    float roof = triangle(p, vec2(-0.95, 0.05), vec2(0.0, 0.9), vec2(0.95, 0.05));
    float walls = box(p - vec2(0.0, -0.42), vec2(0.62, 0.48));
    float door = box(p - vec2(0.0, -0.62), vec2(0.17, 0.3));
    return max(min(roof, walls), -door);
  }
  if (id == 7) {  // replay: an arc open at the upper right, its end an arrowhead
    const vec2 from = vec2(0.9659, 0.2588);  // 15 degrees
    const vec2 to = vec2(0.2588, 0.9659);    // 75 degrees
    float gap = max(-cross2(from, p), -cross2(p, to));  // negative between the two rays
    float arc = max(ring(p, 0.6, 0.13), -gap);
    vec2 tangent = vec2(-from.y, from.x);
    float head = triangle(p, from * 0.3, from * 0.9, from * 0.6 + tangent * 0.4);
    return min(arc, head);
  }
  if (id == 8) {  // next
    float t = triangle(p, vec2(-0.75, -0.7), vec2(0.35, 0.0), vec2(-0.75, 0.7));
    return min(t, box(p - vec2(0.57, 0.0), vec2(0.14, 0.7)));
  }
  if (id == 9) {  // video camera
    float body = roundBox(p - vec2(-0.22, 0.0), vec2(0.55, 0.42), 0.1);
    return min(body, triangle(p, vec2(0.28, 0.0), vec2(0.92, 0.45), vec2(0.92, -0.45)));
  }
  if (id == 10)  // check
    return min(segment(p, vec2(-0.7, 0.02), vec2(-0.22, -0.48)),
               segment(p, vec2(-0.22, -0.48), vec2(0.72, 0.55))) - 0.14;
  if (id == 11) {  // gear
    const float sector = 6.2831853 / 8.0;
    float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
    vec2 q = length(p) * vec2(cos(a), sin(a));
    float teeth = roundBox(q - vec2(0.76, 0.0), vec2(0.2, 0.15), 0.04);
    return max(min(length(p) - 0.62, teeth), -(length(p) - 0.26));
  }
  if (id == 12)  // close
    return min(segment(p, vec2(-0.62, -0.62), vec2(0.62, 0.62)),
               segment(p, vec2(-0.62, 0.62), vec2(0.62, -0.62))) - 0.15;
  if (id == 13) {  // speaker: a driver, its cone and two sound waves
    float driver = box(p - vec2(-0.62, 0.0), vec2(0.2, 0.26));
    float cone = min(triangle(p, vec2(-0.45, 0.26), vec2(0.02, 0.72), vec2(0.02, -0.72)),
                     triangle(p, vec2(-0.45, 0.26), vec2(-0.45, -0.26), vec2(0.02, -0.72)));
    float side = max(abs(p.y) - (p.x - 0.05) * 1.1, 0.12 - p.x);  // negative inside a 48 degree fan
    float waves = max(min(ring(p - vec2(0.02, 0.0), 0.42, 0.07), ring(p - vec2(0.02, 0.0), 0.74, 0.07)), side);
    return min(min(driver, cone), waves);
  }
  if (id == 14) {  // music note: a head, its stem and a flag
    vec2 q = p - vec2(-0.28, -0.5);
    float head = length(q * vec2(0.85, 1.15)) - 0.26;
    float stem = box(p - vec2(-0.05, 0.1), vec2(0.07, 0.62));
    float flag = segment(p, vec2(-0.02, 0.68), vec2(0.45, 0.28)) - 0.1;
    return min(min(head, stem), flag);
  }
  return 1.0;
}

void main() {
  if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y ||
      gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w) discard;
  float coverage;
  int kind = int(vParams.x + 0.5);
  if (kind == 1) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d), 1e-3) * 0.7;
    coverage = smoothstep(0.5 - w, 0.5 + w, d);
  } else if (kind == 2) {
    float unit = min(vHalf.x, vHalf.y);
    float d = icon(vLocal / unit, int(vParams.y + 0.5)) * unit;  // in pixels
    coverage = clamp(0.5 - d, 0.0, 1.0);
  } else {
    coverage = clamp(0.5 - roundBox(vLocal, vHalf, vParams.y), 0.0, 1.0);
  }
  if (coverage <= 0.0) discard;
  outColor = vec4(vColor.rgb, vColor.a * coverage);
}
)");

// Two triangles that cover the unit square, (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1). Submit's
// vertex count of 6 has to match.
const float kCorners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Moves a colour four fifths of the way to a grey squeezed into 0.35 … 0.85, so black and white
// both end up muted, and takes a quarter off the opacity. Opaque white has luma 1 and grey 0.85,
// and comes out as 0.2 * 1 + 0.8 * 0.85 = 0.88 with alpha 0.75.
Vec4 Greyed(Vec4 c) {
  const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const Vec3 grey(0.35f + 0.5f * luma);
  return Vec4(glm::mix(Vec3(c), grey, 0.8f), c.a * 0.75f);
}

// Darkens the colour channels only; scaling alpha too would let the background show through a held
// button.
Vec4 Pressed(Vec4 c) { return Vec4(Vec3(c) * 0.78f, c.a); }

// Clips are stored as min x, min y, max x, max y. Rectangles that do not meet give a min above the
// max, for example 0 … 100 with 150 … 200 gives 150 … 100; the fragment shader then discards every
// pixel, so no separate empty case is needed.
Vec4 Intersect(const Vec4& a, const Vec4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

template <class T>
const T* AsWidget(const Component& c, std::string_view) {
  return c.As<T>();
}

}  // namespace

// The numbers have to agree with the ids that icon() in the fragment shader branches on. Callers
// here treat 0 as "no icon".
int UIRenderer::IconId(const std::string& name) { return IconIndex(name); }

// Needs a current GL context. The uniform locations are members whose addresses go to the program,
// and Submit reads them after Use.
UIRenderer::UIRenderer() : atlas_(FontAtlas::Get()) {
  program_.Start("ui", kVertex, kFragment, {{&uScreen_, "uScreen"}, {&uAtlas_, "uAtlas"}});

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
  gl::UseCorners(0, cornerVbo_);
  // An attribute pointer remembers the buffer bound when it is set, so the instance buffer must be
  // bound before its attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Five vec4s per instance: rectangle, texture coordinates, colour, parameters, clip. Their order
  // in Quad must follow shader locations 1 to 5, and AddQuad fills them in that same order.
  gl::UseInstanceVec4s(1, 5, sizeof(Quad));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  texture_ = gl::MakeOneChannelTexture(atlas_.width, atlas_.height, atlas_.pixels.data());
}

// The GL objects belong to this renderer, so it must be destroyed while their context is still
// current.
UIRenderer::~UIRenderer() {
  glDeleteTextures(1, &texture_);
  GLuint buffers[] = {cornerVbo_, instanceVbo_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao_);
  program_.Release();
}

// Issues no GL calls itself; it only rebuilds the quad list. The size is in pixels, and canvases
// later in the vector paint over earlier ones.
void UIRenderer::Prepare(const std::vector<const Canvas*>& canvases, Vec2 size, double seconds,
                         const UIMotion* motion) {
  // The caret list and the image states hold raw pointers into the trees, good only for this walk.
  // Left uncleared, a stale address could match a new object in the next frame.
  quads_.clear();
  caretTexts_.clear();
  imageStates_.clear();
  size_ = size;
  fit_ = CanvasFit::For(size);
  drawScale_ = 1.0f;
  drawAlpha_ = 1.0f;
  drawShift_ = Vec2(0.0f);
  // The caret shows for the first half of each second: at 12.3 the remainder is 0.3 and it is on,
  // at 12.7 it is off.
  caretOn_ = std::fmod(seconds, 1.0) < 0.5;
  // Two spaces side by side: layout starts from the whole canvas in canvas units, while clipping
  // starts from the whole screen in pixels.
  const Rect whole{Vec2(0.0f), Canvas::Size(size)};
  const Vec4 screen(0.0f, 0.0f, size.x, size.y);
  for (const Canvas* canvas : canvases) Visit(canvas->node(), whole, screen, true);
  if (!motion || canvases.empty()) return;
  // Flying sprites come last so they pass over every canvas. By now each Visit has put the draw
  // scale, shift and opacity back, so no object's motion leaks into them.
  for (const UIMotion::FlyingSprite& s : motion->Flying()) {
    if (s.icon == 0) continue;
    const Rect at = fit_.ToPixels(Rect{s.centre - Vec2(s.size * 0.5f), s.centre + Vec2(s.size * 0.5f)});
    const Vec4 color = ToVec4(s.color) * Vec4(1.0f, 1.0f, 1.0f, s.alpha);
    AddQuad(at, color, kIcon, static_cast<float>(s.icon), screen);
  }
}

// The rectangle comes in as pixels before motion, but the clip is already in final pixels and must
// not be moved again. Quads that are fully transparent, empty or wholly outside the clip are
// dropped here, so callers need not check.
void UIRenderer::AddQuad(const Rect& r, const Vec4& color, Kind kind, float param, const Vec4& clip, const Vec4& uv) {
  // Motion: the draw scale and opacity of the objects above this one.
  const Rect moved{r.min * drawScale_ + drawShift_, r.max * drawScale_ + drawShift_};
  const Vec4 faded(Vec3(color), color.a * drawAlpha_);
  if (faded.a <= 0.0f || moved.max.x <= moved.min.x || moved.max.y <= moved.min.y) return;
  if (moved.max.x < clip.x || moved.max.y < clip.y || moved.min.x > clip.z || moved.min.y > clip.w) return;
  // For a rectangle the parameter is a corner radius and shrinks with it; for an icon it is an id
  // and must stay whole. At draw scale 0.5 a radius of 12 becomes 6, while icon 7 remains 7.
  const float shown = kind == kRect ? param * drawScale_ : param;
  quads_.push_back({Vec4(moved.min, moved.max), uv, faded, Vec4(static_cast<float>(kind), shown, 0, 0), clip});
}

// Paints the object first and its children after, so children lie over their parent and later
// siblings over earlier ones. The rectangle passed down is in canvas units without motion:
// animating an object changes where it is drawn, not how its children are laid out.
void UIRenderer::Visit(const Node& object, const Rect& parent, const Vec4& clip, bool isRoot) {
  if (object.destroyed()) return;
  // A rectangle just switched off may still be fading out (the old screen of
  // a cross-fade): drawn, though nothing can press it.
  float fading = 1.0f;
  // A canvas's own node never fades: switched off, it vanishes at once with everything under it.
  // Other nodes stay only while their rectangle's fading opacity is above zero.
  if (!object.isOn()) {
    const UIRect* own = isRoot ? nullptr : object.GetComponent<UIRect>();
    if (!own || own->fadingAlpha <= 0.0f) return;
    fading = std::min(own->fadingAlpha, 1.0f);
  }
  const Image* image = nullptr;
  const Text* text = nullptr;
  const Slider* slider = nullptr;
  const Button* button = nullptr;
  const TextInput* input = nullptr;
  bool clipsChildren = false;
  Rect rect = parent;
  // An object without a UIRect keeps its parent's rectangle. The UIRect is read before the enabled
  // check, so a disabled one still places its object, while other disabled components are ignored.
  // If a kind occurs twice, the last one wins.
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    const TypeMark type = c->Kind();
    if (type == MarkOf<UIRect>()) {
      if (!isRoot) rect = RectInParent(static_cast<const UIRect&>(*c), parent);
      continue;
    }
    if (!c->enabled()) continue;
    if (type == MarkOf<Image>())
      image = static_cast<const Image*>(c.get());
    else if (type == MarkOf<Text>())
      text = static_cast<const Text*>(c.get());
    else if (type == MarkOf<Slider>())
      slider = static_cast<const Slider*>(c.get());
    else if (auto* b = AsWidget<Button>(*c, "eng::Button"))
      button = b;
    else if (auto* t = AsWidget<TextInput>(*c, "eng::TextInput"))
      input = t;
    else if (AsWidget<PagedScrollView>(*c, "eng::PagedScrollView"))
      clipsChildren = true;
  }
  const Rect pixels = fit_.ToPixels(rect);
  // A rectangle's own motion applies to it and everything under it.
  const float scaleAbove = drawScale_, alphaAbove = drawAlpha_;
  const Vec2 shiftAbove = drawShift_;
  if (const UIRect* own = isRoot ? nullptr : object.GetComponent<UIRect>()) {
    const float k = own->drawScale;
    // Scaling by k about the centre c maps x to k * x + c * (1 - k), and the transform from above
    // then multiplies that by its own scale. So the shift has to be worked out before drawScale_
    // takes in k. With centre 100, k = 0.5 and nothing above, the shift is 50: point 100 stays at
    // 100 and 120 moves to 110.
    drawShift_ += pixels.center() * (1.0f - k) * drawScale_;
    drawScale_ *= k;
    drawAlpha_ *= std::clamp(own->drawAlpha, 0.0f, 1.0f) * fading;
  }

  // The face may be an image on another object, so the state is filed under the image's address
  // and looked up when that image is visited. The entry must therefore exist before that visit, as
  // it does for this object and its descendants.
  if (button) {
    const Image* target = button->faceImage.get();
    if (!target) target = image;
    if (target) imageStates_[target] = {button->pressed(), !button->acceptsInput && button->greyWhenInert};
  }
  State state;
  if (image) {
    auto it = imageStates_.find(image);
    if (it != imageStates_.end()) state = it->second;
  }

  // A slider takes the place of its object's image, which then only lends its colour to the filled
  // part.
  if (slider) {
    const float h = pixels.size().y, w = pixels.size().x;
    const float knob = std::min(h, w) * 0.5f;
    const float cy = pixels.center().y;
    const float trackHalf = std::max(h * 0.16f, 1.0f);
    const float value = std::clamp(slider->value(), 0.0f, 1.0f);
    // The knob's centre travels between one radius from either end, so the knob never sticks out.
    // With a width of 200 and height of 40 the radius is 20, and values 0, 0.5 and 1 put it at 20,
    // 100 and 180.
    const float knobX = pixels.min.x + knob + value * (w - 2.0f * knob);
    Vec4 fill(0.28f, 0.62f, 0.96f, 1.0f);
    if (image) fill = (image->shownSprite() ? ToVec4(image->shownSprite()->color) : Vec4(1.0f)) * ToVec4(image->tint);
    Vec4 track(0.84f, 0.86f, 0.9f, 1.0f), knobColor(1.0f), rim(0.55f, 0.58f, 0.64f, 1.0f);
    if (!slider->acceptsInput) {
      fill = Greyed(fill);
      track = Greyed(track);
      knobColor = Greyed(knobColor);
    }
    AddQuad({{pixels.min.x, cy - trackHalf}, {pixels.max.x, cy + trackHalf}}, track, kRect, trackHalf, clip);
    // The fill ends under the knob's centre, so the knob, drawn next, hides its rounded end.
    AddQuad({{pixels.min.x, cy - trackHalf}, {knobX, cy + trackHalf}}, fill, kRect, trackHalf, clip);
    AddQuad({{knobX - knob, cy - knob}, {knobX + knob, cy + knob}}, rim, kRect, knob, clip);
    // The smaller disc leaves the outer 14 percent of the radius visible as a rim. A radius equal
    // to half the side is what turns these squares into circles.
    const float inner = knob * 0.86f;
    AddQuad({{knobX - inner, cy - inner}, {knobX + inner, cy + inner}}, knobColor, kRect, inner, clip);
  } else if (image) {
    DrawImage(*image, pixels, state, clip);
  }

  // With a label, the caret has to follow the text, so the label is only noted here and DrawText
  // adds the caret once it knows where the text ends. Without one, a plain bar stands near the
  // left edge.
  if (input && input->focused()) {
    if (const Text* label = input->textLabel.get())
      caretTexts_.push_back(label);
    else if (caretOn_)
      AddQuad({{pixels.min.x + 0.02f * pixels.size().x, pixels.min.y + 0.2f * pixels.size().y},
               {pixels.min.x + 0.02f * pixels.size().x + std::max(2.0f, 4.0f * fit_.scale),
                pixels.max.y - 0.2f * pixels.size().y}},
              Vec4(0.1f, 0.1f, 0.12f, 1.0f), kRect, 0, clip);
  }
  if (text) {
    const bool caret = std::find(caretTexts_.begin(), caretTexts_.end(), text) != caretTexts_.end();
    DrawText(*text, pixels, clip, caret);
  }

  // The clip narrows for the children only; the object's own image and text keep the clip from
  // above. The viewport goes through the current scale and shift because AddQuad and the shader
  // compare clips with final pixels.
  Vec4 childClip = clip;
  if (clipsChildren)
    childClip = Intersect(clip, Vec4(pixels.min * drawScale_ + drawShift_, pixels.max * drawScale_ + drawShift_));
  for (const auto& child : object.children()) Visit(*child, rect, childClip, false);
  // Without this, the next sibling would inherit this object's motion. The early returns above all
  // come before the first change, so they have nothing to restore.
  drawScale_ = scaleAbove;
  drawAlpha_ = alphaAbove;
  drawShift_ = shiftAbove;
}

void UIRenderer::DrawImage(const Image& image, const Rect& pixels, State state, const Vec4& clip) {
  const Sprite* sprite = image.shownSprite();
  Vec4 color = (sprite ? ToVec4(sprite->color) : Vec4(1.0f)) * ToVec4(image.tint);
  // The icon keeps its own colour and takes only the tint's opacity, so an image that is tinted
  // fades together with its icon.
  Vec4 iconColor = sprite ? ToVec4(sprite->iconColor) * Vec4(1, 1, 1, image.tint.a) : Vec4(0.0f);
  if (state.pressed) {
    color = Pressed(color);
    iconColor = Pressed(iconColor);
  }
  if (state.disabled) {
    color = Greyed(color);
    iconColor = Greyed(iconColor);
  }
  const float radius = sprite ? sprite->cornerRadius * fit_.scale : 0.0f;
  const float edge = sprite && sprite->edgeColor.a > 0.0f ? sprite->edgeWidth * fit_.scale : 0.0f;
  // An edge is a full rectangle in the edge colour with a smaller one laid on top. Taking the edge
  // width off the radius keeps both curves concentric: radius 12 with edge 3 leaves 9 inside. An
  // edge wide enough to use up the rectangle leaves just the edge colour.
  if (edge > 0.0f) {
    Vec4 edgeColor = ToVec4(sprite->edgeColor) * Vec4(1, 1, 1, image.tint.a);
    if (state.disabled) edgeColor = Greyed(edgeColor);
    AddQuad(pixels, edgeColor, kRect, radius, clip);
    const Rect inner{pixels.min + Vec2(edge), pixels.max - Vec2(edge)};
    if (inner.size().x > 0.0f && inner.size().y > 0.0f)
      AddQuad(inner, color, kRect, std::max(0.0f, radius - edge), clip);
  } else {
    AddQuad(pixels, color, kRect, radius, clip);
  }
  if (!sprite || sprite->icon.empty()) return;
  const int id = IconId(sprite->icon);
  if (id == 0) {
    LogUnknownIcon(sprite->icon);
    return;
  }
  // Icons are drawn in a square so they are not stretched: in a 200 by 100 image the side is 62,
  // centred.
  const float side = std::min(pixels.size().x, pixels.size().y) * 0.62f;
  const Vec2 c = pixels.center();
  AddQuad({c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)}, iconColor, kIcon, static_cast<float>(id), clip);
}

void UIRenderer::DrawText(const Text& text, const Rect& pixels, const Vec4& clip, bool caret) {
  const float pixelSize = text.fontSize * fit_.scale;
  if (pixelSize <= 0.5f) return;
  const FontFace& face = atlas_.Face(text.bold);
  // Laid out at the size before motion, so line breaks hold still while an object grows or
  // shrinks; AddQuad scales the finished glyph boxes.
  const TextLayout layout = FontAtlas::Layout(face, text.drawnText(), pixelSize, pixels.min, pixels.max, text.align);
  const Vec4 color = ToVec4(text.color);
  // An outline is the text drawn a few times round its place in the outline
  // colour, under the text itself: legible over any background.
  if (text.outline.a > 0.0f && text.outlineWidth > 0.0f) {
    const float w = std::max(1.0f, text.outlineWidth * fit_.scale);
    const Vec4 outline = ToVec4(text.outline);
    // Eight copies, 45 degrees apart. All of them go in before any letter, so one glyph's outline
    // cannot cover its neighbour.
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * kPi / 4.0f;
      const Vec2 shift(w * std::cos(a), w * std::sin(a));
      for (const PlacedGlyph& g : layout.glyphs) {
        // The two v coordinates are swapped: a quad's min is its bottom edge, and that edge has to
        // sample uv.w. Passed straight through, the letters would stand on their heads.
        const Vec4& uv = g.glyph->uv;
        AddQuad({g.min + shift, g.max + shift}, outline, kGlyph, 0, clip, Vec4(uv.x, uv.w, uv.z, uv.y));
      }
    }
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    const Vec4& uv = g.glyph->uv;
    AddQuad({g.min, g.max}, color, kGlyph, 0, clip, Vec4(uv.x, uv.w, uv.z, uv.y));
  }
  // Sized from the font: at 30 pixels the bar is 2.1 wide, starts 1.2 past the end of the text and
  // reaches 6 below layout.end.y.
  if (caret && caretOn_) {
    const float w = std::max(2.0f, pixelSize * 0.07f);
    const float x = layout.end.x + pixelSize * 0.04f;
    AddQuad({{x, layout.end.y - pixelSize * 0.2f}, {x + w, layout.end.y + layout.ascent * 0.85f}}, color, kRect, 0,
            clip);
  }
}

void UIRenderer::LogUnknownIcon(const std::string& name) {
  // The insert fails for a name seen before, so an image drawn every frame gives one notice, not
  // one per frame.
  if (!unknownIcons_.insert(name).second) return;
  if (Engine::Current()) Notice("ui: no icon named \"" + name + "\"; the image shows without it");
}

// Returns the number of draw calls made. An empty list returns before any GL state is touched;
// otherwise the depth test and face culling are left off, and a later pass that needs them must
// turn them on.
int UIRenderer::Submit() {
  if (quads_.empty()) return 0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Alpha stays opaque: the picture behind the UI is the final one.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  program_.Use();
  glUniform2f(uScreen_, size_.x, size_.y);
  glUniform1i(uAtlas_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Respecifying the whole buffer each time lets it grow with the list and lets the driver hand
  // out new storage while the last frame's is still in use.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(Quad)), quads_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(quads_.size()));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Clears obey the colour mask as well, so leaving alpha masked would keep later clears and
  // passes from writing it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace eng
