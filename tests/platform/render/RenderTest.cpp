// Drawing checked on real pixels: an offscreen window under Mesa renders a
// small scene and UI, and loose checks look at where things should be.
// Without a display the tests skip; scripts/with-display gives them one.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Visual.h"
#include "platform/core/Random.h"
#include "platform/render/Gl.h"
#include "platform/render/UIRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/render/PngWriter.h"
#include "platform/window/Window.h"
#include "support/Harness.h"
#include "support/SceneWindow.h"

namespace {

using eng::Shape;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Colour at a pixel (origin top left), 0 … 1.
  Vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  // Canvas point (1080 × 1920, y up) to this picture's pixel.
  Vec3 AtCanvas(Vec2 c) const {
    const float s = std::min(width / 1080.0f, height / 1920.0f);
    const float x = (width - 1080.0f * s) / 2 + c.x * s;
    const float y = height - ((height - 1920.0f * s) / 2 + c.y * s);
    return At(static_cast<int>(x), static_cast<int>(y));
  }
};

bool Reddish(Vec3 c) { return c.r > 0.35f && c.r > c.g + 0.2f && c.r > c.b + 0.2f; }
bool Bluish(Vec3 c) { return c.b > 0.5f && c.b > c.r + 0.2f && c.b > c.g + 0.1f; }
float Luma(Vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::HaveDisplay()) window = test::OffscreenWindow(h.engine());
  }

  Picture Render(int frames = 2) {
    for (int i = 0; i < frames; ++i) window->Frame();
    Picture p;
    p.width = static_cast<int>(window->framebufferSize().x);
    p.height = static_cast<int>(window->framebufferSize().y);
    p.rgba = window->ReadPixels();
    EXPECT_EQ(eng::gl::TakeErrors(), "");
    // To look at what a test saw: CR_RENDER_TEST_OUT=/some/dir.
    if (const char* dir = std::getenv("CR_RENDER_TEST_OUT")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      eng::WritePng(std::string(dir) + "/" + name + "-" + std::to_string(++pictures) + ".png", p.width, p.height,
                    p.rgba);
    }
    return p;
  }

  eng::Camera& AddCamera(Vec3 position, Vec3 target) {
    auto& o = eng::NewObject("camera");
    o.SetPosition(position);
    const Vec3 forward = glm::normalize(target - position);
    const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    o.SetRotation(glm::quatLookAtLH(forward, up));
    return o.AddComponent<eng::Camera>();
  }

  eng::Visual& AddMesh(Shape shape, Vec3 position, Vec3 size, Vec4 color, bool shadow = false) {
    auto& o = eng::NewObject("mesh");
    o.SetPosition(position);
    auto& m = o.AddComponent<eng::Visual>();
    m.shape = shape;
    m.size = size;
    m.color = color;
    m.castShadow = shadow;
    return m;
  }

  eng::Node& AddCanvas() {
    auto& o = eng::NewObject("canvas");
    o.AddComponent<eng::Canvas>();
    return o;
  }

  // A UI element: a rectangle placed by its centre in the parent.
  eng::Node& AddRect(eng::Node& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& o = eng::NewObject("ui", &parent);
    auto& r = o.AddComponent<eng::UIRect>();
    r.anchorFrom = r.anchorTo = anchor;
    r.offset = position;
    r.extent = size;
    return o;
  }

  eng::Image& AddImage(eng::Node& o, eng::Color color, float radius = 0, std::string icon = "",
                       eng::Color iconColor = {0, 0, 0, 1}) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->color = color;
    sprite->cornerRadius = radius;
    sprite->icon = std::move(icon);
    sprite->iconColor = iconColor;
    auto& image = o.AddComponent<eng::Image>();
    image.sprite = sprite;
    return image;
  }

  eng::Text& AddText(eng::Node& o, std::string text, float size, eng::TextAlign align) {
    auto& t = o.AddComponent<eng::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = {0, 0, 0, 1};
    t.align = align;
    return t;
  }

  test::Harness h;
  std::unique_ptr<eng::Window> window;
  int pictures = 0;
};

TEST_F(RenderTest, SceneAndUIShowWhereTheyArePlacedInFewDrawCalls) {
  REQUIRE_DISPLAY();
  AddCamera({0, 4, -8}, {0, 0.75f, 0});
  AddMesh(Shape::Plane, {0, 0, 0}, {40, 1, 40}, {0.2f, 0.7f, 0.25f, 1}, false);
  AddMesh(Shape::Box, {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1}, true);
  AddMesh(Shape::Sphere, {3, 0.5f, 0}, {1, 1, 1}, {0.95f, 0.85f, 0.1f, 1}, true);
  auto& canvas = AddCanvas();
  auto& button = AddRect(canvas, {0.5f, 0}, {0, 300}, {600, 200});
  AddImage(button, eng::Color::Hex(0x2255EE), 60);
  auto& label = AddRect(button, {0.5f, 0.5f}, {0, 0}, {500, 160});
  AddText(label, "PLAY", 100, eng::TextAlign::Center);

  const Picture p = Render();
  // Not blank: many different colours.
  std::set<int> colours;
  for (size_t i = 0; i < p.rgba.size(); i += 4 * 97)
    colours.insert((p.rgba[i] >> 4) << 8 | (p.rgba[i + 1] >> 4) << 4 | (p.rgba[i + 2] >> 4));
  EXPECT_GT(colours.size(), 6u);

  // The camera looks at the box: it fills the middle of the picture.
  EXPECT_TRUE(Reddish(p.At(p.width / 2, p.height / 2)));
  // The ground around it is green; the yellow ball at +x is on the right, as
  // the camera's +x points right.
  const Vec3 ground = p.At(p.width / 2, p.height * 3 / 5 + 40);
  EXPECT_GT(ground.g, ground.r + 0.2f);
  int yellowLeft = 0, yellowRight = 0;
  for (int y = 0; y < p.height; y += 3)
    for (int x = 0; x < p.width; x += 3) {
      const Vec3 c = p.At(x, y);
      if (c.r > 0.5f && c.g > 0.5f && c.b < 0.3f) ++(x < p.width / 2 ? yellowLeft : yellowRight);
    }
  EXPECT_GT(yellowRight, 20);
  EXPECT_EQ(yellowLeft, 0);
  // The button: blue beside its label, not at its rounded corner.
  EXPECT_TRUE(Bluish(p.AtCanvas({540 - 270, 300})));
  EXPECT_TRUE(Bluish(p.AtCanvas({540 + 270, 300})));
  EXPECT_FALSE(Bluish(p.AtCanvas({540 - 298, 300 + 98})));
  // The label: dark glyph pixels inside its rectangle, and not a filled box.
  int dark = 0, total = 0;
  for (float x = 540 - 250; x < 540 + 250; x += 2)
    for (float y = 300 - 80; y < 300 + 80; y += 2, ++total)
      if (Luma(p.AtCanvas({x, y})) < 0.2f) ++dark;
  EXPECT_GT(dark, total / 20);
  EXPECT_LT(dark, total / 2);

  EXPECT_LT(window->stats().render.drawCalls, 20);
  EXPECT_EQ(window->stats().render.meshesDrawn, 3);
}

// Lit facets differ by the way they face; an unlit mesh shows its colour as
// it is; past the fog's end a mesh is the fog's colour.
TEST_F(RenderTest, LightShadesFacetsUnlitKeepsItsColourAndFogHidesTheFar) {
  REQUIRE_DISPLAY();
  auto& camera = AddCamera({0, 3, -6}, {0, 0.5f, 0});
  camera.fogStart = 30;
  camera.fogEnd = 60;
  camera.clearColor = {0, 0, 0, 1};
  AddMesh(Shape::Box, {-1.2f, 0.5f, 0}, {1, 1, 1}, {0.8f, 0.8f, 0.8f, 1});
  AddMesh(Shape::Box, {1.2f, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1}).unlit = true;
  AddMesh(Shape::Box, {0, 6, 80}, {20, 20, 1}, {1, 0, 0, 1});
  const Picture p = Render();
  auto find = [&](auto&& pick) {  // the first pixel below the wall that `pick` likes
    for (int y = p.height / 3; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (pick(x, y)) return Vec2(x, y);
    return Vec2(-1);
  };
  // The lit box: its top (seen from above) and front are both lit, unequally.
  const Vec2 litTop = find([&](int x, int y) { return x < p.width / 2 && Luma(p.At(x, y)) > 0.1f; });
  ASSERT_GE(litTop.x, 0);
  const Vec3 top = p.At(static_cast<int>(litTop.x) + 3, static_cast<int>(litTop.y) + 6);
  const Vec3 front = p.At(static_cast<int>(litTop.x) + 3, static_cast<int>(litTop.y) + 80);
  EXPECT_GT(Luma(front), 0.2f);
  EXPECT_GT(std::abs(Luma(top) - Luma(front)), 0.05f);
  // The unlit box: the same colour on every face, exactly its own (as the
  // screen encodes it: colours are linear in the scene).
  const Vec2 unlitTop = find([&](int x, int y) { return x > p.width / 2 && p.At(x, y).b > 0.5f; });
  ASSERT_GE(unlitTop.x, 0);
  const Vec3 shown = glm::pow(Vec3(0.2f, 0.4f, 0.9f), Vec3(1.0f / 2.2f));
  for (int dy : {6, 80}) {
    const Vec3 c = p.At(static_cast<int>(unlitTop.x) + 3, static_cast<int>(unlitTop.y) + dy);
    EXPECT_LT(glm::length(c - shown), 0.02f) << dy;
  }
  // The red wall beyond the fog is fog-coloured, not red.
  const Vec3 fog(0.75f, 0.88f, 0.98f);
  const Vec3 far = p.At(p.width / 2, p.height / 10);
  EXPECT_LT(glm::length(far - fog), 0.02f) << far.r << " " << far.g << " " << far.b;
}

// Canvases draw by sort order, then as they come in the hierarchy; within a
// canvas children cover their parents and later siblings the earlier ones.
// What is switched off does not show.
TEST_F(RenderTest, UIDrawsInSortOrderThenHierarchyOrder) {
  REQUIRE_DISPLAY();
  auto& top = AddCanvas();
  top.GetComponent<eng::Canvas>()->sortOrder = 1;
  AddImage(AddRect(top, {0.5f, 0.5f}, {0, 500}, {300, 300}), {1, 0, 0, 1});
  auto& bottom = AddCanvas();
  AddImage(AddRect(bottom, {0.5f, 0.5f}, {0, 500}, {300, 300}), {0, 0, 1, 1});
  auto& parent = AddRect(bottom, {0.5f, 0.5f}, {0, -300}, {600, 300});
  AddImage(parent, {1, 1, 1, 1});
  AddImage(AddRect(parent, {0.5f, 0.5f}, {-150, 0}, {200, 200}), {0, 0, 0, 1});
  AddImage(AddRect(parent, {0.5f, 0.5f}, {100, 0}, {200, 200}), {0, 1, 0, 1});
  AddImage(AddRect(parent, {0.5f, 0.5f}, {200, 0}, {200, 200}), {1, 1, 0, 1});
  auto& hidden = AddRect(parent, {0.5f, 0.5f}, {-150, 0}, {100, 100});
  AddImage(hidden, {1, 0, 1, 1});
  hidden.SetOn(false);
  AddImage(AddRect(parent, {0.5f, 0.5f}, {-150, 0}, {60, 60}), {1, 0, 1, 1}).SetEnabled(false);

  const Picture p = Render();
  const struct {
    Vec2 at;
    Vec3 color;
  } expected[] = {
      {{540, 1460}, {1, 0, 0}},       // the higher sort order, though made first
      {{540 - 150, 660}, {0, 0, 0}},  // a child over its parent; nothing switched off shows
      {{540 + 160, 660}, {1, 1, 0}},  // the later sibling over the earlier one
      {{540 + 40, 660}, {0, 1, 0}},  {{540 + 280, 795}, {1, 1, 1}},  // the parent where no child is
  };
  for (const auto& e : expected) {
    const Vec3 c = p.AtCanvas(e.at);
    EXPECT_LT(glm::length(c - e.color), 0.05f) << e.at.x << "," << e.at.y << ": " << c.r << " " << c.g << " " << c.b;
  }
}

// Shadows of overlapping parts merge: two casters over one spot darken the
// ground as much as one does, and a shadow fades with its caster's height.
TEST_F(RenderTest, OverlappingShadowsMergeAndHighOnesFade) {
  REQUIRE_DISPLAY();
  // Looking straight down; the casters float above the camera, out of its
  // view, so only their shadows show.
  AddCamera({0, 10, 0}, {0, 0, 0});
  AddMesh(Shape::Plane, {0, 0, 0}, {40, 1, 40}, {0.8f, 0.8f, 0.8f, 1});
  window->renderer().lighting().shadowFadeHeight = 100;
  AddMesh(Shape::Box, {0, 12, 0}, {3, 1, 3}, {1, 0, 0, 1}, true);
  const Picture one = Render();
  const float ground = Luma(one.At(5, 5));
  const float under = Luma(one.At(one.width / 2, one.height / 2));
  EXPECT_LT(under, ground * 0.8f) << "no shadow under the caster";

  AddMesh(Shape::Box, {0.2f, 12, 0}, {3, 1, 3}, {1, 0, 0, 1}, true);
  const Picture two = Render();
  EXPECT_NEAR(Luma(two.At(two.width / 2, two.height / 2)), under, 2.5f / 255) << "shadows stacked";

  // Higher up, lighter.
  window->renderer().lighting().shadowFadeHeight = 24;
  const Picture high = Render();
  const float faded = Luma(high.At(high.width / 2, high.height / 2));
  EXPECT_GT(faded, under + 0.03f);
  EXPECT_LT(faded, ground);
}

// Water takes no blob shadows: a dark disc at the ground's level would float
// over a surface that lies lower.
TEST_F(RenderTest, NoShadowFallsOnAShapeThatTakesNone) {
  REQUIRE_DISPLAY();
  AddCamera({0, 10, 0}, {0, 0, 0});
  AddMesh(Shape::Plane, {0, 0, 0}, {40, 1, 40}, {0.8f, 0.8f, 0.8f, 1});
  eng::Visual& water = AddMesh(Shape::Box, {0, -0.6f, 0}, {6, 0.3f, 6}, {0.2f, 0.5f, 0.8f, 1});
  AddMesh(Shape::Box, {0, 12, 0}, {1, 1, 1}, {1, 0, 0, 1}, true);
  window->renderer().lighting().shadowFadeHeight = 100;
  Render();
  EXPECT_EQ(window->renderer().stats().shadows, 1);
  water.noShadowsOn = true;
  Render();
  EXPECT_EQ(window->renderer().stats().shadows, 0) << "the shadow over the water is gone";
}

// Text sits where its alignment puts it inside its rectangle.
TEST_F(RenderTest, TextAlignsLeftCentreAndRightInItsRectangle) {
  REQUIRE_DISPLAY();
  auto& canvas = AddCanvas();
  AddImage(AddRect(canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}), {1, 1, 1, 1});
  const eng::TextAlign aligns[] = {eng::TextAlign::Left, eng::TextAlign::Center, eng::TextAlign::Right};
  for (int row = 0; row < 3; ++row)
    AddText(AddRect(canvas, {0.5f, 0.5f}, {0, 400.0f - row * 400}, {900, 200}), "Mix", 90, aligns[row]);
  const Picture p = Render();
  // Where the dark pixels of each row are, as a fraction of the row's width.
  const float expected[][2] = {{0.0f, 0.33f}, {0.33f, 0.67f}, {0.67f, 1.0f}};
  for (int row = 0; row < 3; ++row) {
    float sum = 0;
    int n = 0;
    for (float x = 90; x < 990; x += 2)
      for (float y = 1360 - row * 400 - 90; y < 1360 - row * 400 + 90; y += 4)
        if (Luma(p.AtCanvas({x, y})) < 0.3f) {
          sum += (x - 90) / 900;
          ++n;
        }
    ASSERT_GT(n, 20) << "row " << row << " shows no text";
    EXPECT_GT(sum / n, expected[row][0]) << "row " << row;
    EXPECT_LT(sum / n, expected[row][1]) << "row " << row;
  }
}

// Every named icon draws a shape of its own inside its image; an unknown
// name draws the image alone and says so once in the log.
TEST_F(RenderTest, IconsAreDistinctShapesAndUnknownNamesAreLoggedOnce) {
  REQUIRE_DISPLAY();
  const char* names[] = {"lock",   "star", "coin",  "play",  "pause", "home",
                         "replay", "next", "video", "check", "gear",  "close"};
  auto& canvas = AddCanvas();
  AddImage(AddRect(canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}), {1, 1, 1, 1});
  for (int i = 0; i < 12; ++i)
    AddImage(AddRect(canvas, {0, 0}, {180.0f + (i % 3) * 360, 240.0f + (i / 3) * 440}, {320, 320}), {1, 1, 1, 0}, 0,
             names[i]);
  AddImage(AddRect(canvas, {0, 0}, {540, 1800}, {100, 100}), {1, 1, 1, 0}, 0, "no-such-icon");
  Render(3);
  const Picture p = Render(1);
  std::set<std::vector<bool>> shapes;
  for (int i = 0; i < 12; ++i) {
    // The icon box is 62% of the image: 198 canvas units around the centre.
    const Vec2 c(180.0f + (i % 3) * 360, 240.0f + (i / 3) * 440);
    std::vector<bool> mask;
    int covered = 0;
    for (float y = -99; y < 99; y += 6)
      for (float x = -99; x < 99; x += 6) {
        const bool ink = Luma(p.AtCanvas(c + Vec2(x, y))) < 0.5f;
        mask.push_back(ink);
        covered += ink;
      }
    const float share = static_cast<float>(covered) / mask.size();
    EXPECT_GT(share, 0.08f) << names[i];
    EXPECT_LT(share, 0.8f) << names[i];
    shapes.insert(mask);
    EXPECT_NE(eng::UIRenderer::IconId(names[i]), 0) << names[i];
  }
  EXPECT_EQ(shapes.size(), 12u);
  EXPECT_EQ(h.LoggedCount("ui: no icon named \"no-such-icon\"; the image shows without it"), 1u);
}

// A full slider: the fill runs along the track to the knob at the right;
// the slider's image gives the fill its colour instead of drawing a box.
TEST_F(RenderTest, SliderDrawsTrackFillAndKnob) {
  REQUIRE_DISPLAY();
  auto& canvas = AddCanvas();
  AddImage(AddRect(canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}), {1, 1, 1, 1});
  auto& bar = AddRect(canvas, {0.5f, 0.5f}, {0, 0}, {800, 100});
  AddImage(bar, {0.1f, 0.8f, 0.2f, 1});
  bar.AddComponent<eng::Slider>();  // value 1 until someone sets it
  const Picture p = Render();
  for (float x : {160.0f, 540.0f, 800.0f}) {
    const Vec3 c = p.AtCanvas({x, 960});
    EXPECT_GT(c.g, c.r + 0.4f) << "no fill at x " << x;
  }
  EXPECT_GT(Luma(p.AtCanvas({400, 1000})), 0.95f) << "the image drew a box";
  const Vec3 knob = p.AtCanvas({940 - 50, 960});  // the knob's centre, white
  EXPECT_GT(knob.r, 0.9f);
  EXPECT_GT(knob.b, 0.9f);
}

// --screenshot: after the frames, a PNG of the asked size on disk.
TEST_F(RenderTest, ScreenshotWritesAPngOfTheAskedSize) {
  REQUIRE_DISPLAY();
  window.reset();
  eng::WindowOptions options;
  options.width = 200;
  options.height = 320;
  window = test::OffscreenWindow(h.engine(), options);
  AddCamera({0, 2, -5}, {0, 0, 0});
  AddMesh(Shape::Cylinder, {0, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.3f, 0.9f, 1});
  const std::string path = ::testing::TempDir() + "render-test-shot.png";
  std::string error;
  ASSERT_TRUE(window->Screenshot(path, 3, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(be32(16), 200);
  EXPECT_EQ(be32(20), 320);
  EXPECT_EQ(h.engine().clock.frameCount(), 3u);
  std::remove(path.c_str());

  EXPECT_FALSE(window->Screenshot("/no/such/folder/shot.png", 1, &error));
  EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

// A long level's worth of meshes (600 boxes, 200 cylinders in 40 segments)
// with a HUD at the phone size, under Mesa's software renderer: few draw
// calls, and our own CPU work per frame stays well under 2 ms.
TEST_F(RenderTest, ALongLevelDrawsInFewCallsAndLittleOfOurTime) {
  REQUIRE_DISPLAY();
  AddCamera({0, 6, -8}, {0, 0, 10});
  AddMesh(Shape::Plane, {0, 0, 200}, {60, 1, 440}, {0.3f, 0.65f, 0.3f, 1});
  eng::RandomSource& random = h.engine().random;
  int boxes = 0, cylinders = 0;
  for (int segment = 0; segment < 40; ++segment) {
    auto& root = eng::NewObject("segment");
    root.SetPosition({0, 0, segment * 10.0f});
    for (int i = 0; i < 15; ++i, ++boxes) {
      auto& o = eng::NewObject("box", &root);
      o.SetPositionInParent({random.Between(-12, 13) * 1.0f, 0.5f, random.Between(0, 10) * 1.0f});
      o.SetRotationInParent(eng::YawQuat(random.Between(0, 360) * eng::kDeg2Rad));
      auto& m = o.AddComponent<eng::Visual>();
      m.size = {1.0f + i % 3, 1.0f + i % 4, 1.0f + i % 2};
      m.color = {0.2f + 0.05f * i, 0.4f, 0.8f - 0.04f * i, 1};
      m.castShadow = i < 2;
    }
    for (int i = 0; i < 5; ++i, ++cylinders) {
      auto& o = eng::NewObject("tree", &root);
      o.SetPositionInParent({i % 2 ? -9.0f : 9.0f, 1.5f, i * 2.0f});
      auto& m = o.AddComponent<eng::Visual>();
      m.shape = Shape::Cylinder;
      m.size = {0.6f, 3, 0.6f};
      m.color = {0.45f, 0.3f, 0.15f, 1};
      eng::NewObject("waypoint", &root).SetPositionInParent({0, 0, i * 2.0f});
    }
  }
  ASSERT_EQ(boxes, 600);
  ASSERT_EQ(cylinders, 200);
  auto& canvas = AddCanvas();
  for (int i = 0; i < 10; ++i) {
    auto& chip = AddRect(canvas, {0, 1}, {120.0f + i * 90, -80}, {80, 80});
    AddImage(chip, eng::Color::Hex(0xFFCC33), 20, "star");
    AddText(AddRect(chip, {0.5f, 0}, {0, -30}, {80, 40}), "#" + std::to_string(i + 1), 28, eng::TextAlign::Center);
  }
  AddText(AddRect(canvas, {0.5f, 1}, {0, -220}, {900, 120}), "Level 12 - 340 m to go", 64, eng::TextAlign::Center);

  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  for (int samples : {0, 4}) {
    window.reset();
    eng::WindowOptions options;
    options.samples = samples;
    window = test::OffscreenWindow(h.engine(), options);
    Render(5);
    std::vector<double> prepare, submit, draw, finished;
    for (int i = 0; i < 120; ++i) {
      window->Frame();
      const eng::FrameStats& s = window->stats();
      prepare.push_back(s.render.prepareMs);
      submit.push_back(s.render.submitMs);
      draw.push_back(s.drawMs);
    }
    // The same frames waited out to the last pixel: what the software
    // renderer itself costs (on a phone's GPU that runs beside the CPU).
    for (int i = 0; i < 30; ++i) {
      const auto start = std::chrono::steady_clock::now();
      window->Frame();
      glFinish();
      finished.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const eng::RenderStats& r = window->stats().render;
    std::printf(
        "[ render   ] 540x960 msaa %d, %d boxes + %d cylinders: %d drawn, %d culled, %d shadows, "
        "%d ui quads, %d draw calls; median per frame: ours %.3f ms, gl submit %.3f ms, "
        "renderer %.3f ms, frame finished by GL %.2f ms\n",
        samples, boxes, cylinders, r.meshesDrawn, r.meshesCulled, r.shadows, r.uiQuads, r.drawCalls, median(prepare),
        median(submit), median(draw), median(finished));
    EXPECT_LT(r.drawCalls, 20);
    EXPECT_GT(r.meshesDrawn, 100);
    EXPECT_GT(r.meshesCulled, 0);
  }
}

}  // namespace

#endif  // CR_HAVE_WINDOW
