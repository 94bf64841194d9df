#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/core/FileBytes.h"
#include "platform/core/Raise.h"
#include "platform/core/StableOrder.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

// Baking is the build's work (crossing-rush-bake-fonts); the game loads the
// baked file, so it starts without rasterising a glyph.
namespace eng {

namespace {

constexpr int kAsciiFirst = FontAtlas::kAsciiFirst, kAsciiLast = FontAtlas::kAsciiLast;
constexpr int kLatinFirst = FontAtlas::kLatinFirst;
constexpr int kAsciiCount = kAsciiLast - kAsciiFirst + 1;
constexpr int kGlyphCount = FontAtlas::kGlyphCount;
constexpr int kAtlasWidth = 1024;

std::vector<unsigned char> ReadFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) Raise(std::runtime_error("cannot read the font " + path + " (the game's fonts folder ships it)"));
  return {bytes->begin(), bytes->end()};
}

struct Bitmap {
  int codepoint, w, h, xoff, yoff;
  unsigned char* data;
  // The box the glyph's quad covers, in kBakePixels units: the box a bake at
  // kBakePixels would rasterise, so layout and measurement come out the same
  // whatever the atlas's size.
  int boxX, boxY, boxW, boxH;
};

// Bakes one face's glyphs; returns the bitmaps for the caller to pack.
// Metrics are written in kBakePixels units (`unit` per raster pixel).
std::vector<Bitmap> BakeFace(const std::vector<unsigned char>& ttf, const std::string& path, FontFace& face,
                             stbtt_fontinfo& info, float pixels, int padding, float unit) {
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    Raise(std::runtime_error("not a TrueType font: " + path));
  const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
  const float metric = scale * unit;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  face.ascent = ascent * metric;
  face.descent = descent * metric;
  face.lineGap = gap * metric;
  face.glyphs.assign(kGlyphCount, GlyphInfo{});
  std::vector<Bitmap> bitmaps;
  for (int i = 0; i < kGlyphCount; ++i) {
    const int cp = i < kAsciiCount ? kAsciiFirst + i : kLatinFirst + (i - kAsciiCount);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    face.glyphs[i].advance = advance * metric;
    Bitmap b{cp, 0, 0, 0, 0, nullptr, 0, 0, 0, 0};
    const float edgeScale = 128.0f / static_cast<float>(padding);
    b.data = stbtt_GetCodepointSDF(&info, scale, cp, padding, 128, edgeScale, &b.w, &b.h, &b.xoff, &b.yoff);
    if (!b.data) continue;
    const float full = scale * unit;  // the scale of a bake at kBakePixels
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, cp, full, full, &x0, &y0, &x1, &y1);
    if (x0 == x1 || y0 == y1) {  // ink only at this size: its own box
      x0 = static_cast<int>(std::lround((b.xoff + padding) * unit));
      y0 = static_cast<int>(std::lround((b.yoff + padding) * unit));
      x1 = x0 + static_cast<int>(std::lround((b.w - 2 * padding) * unit));
      y1 = y0 + static_cast<int>(std::lround((b.h - 2 * padding) * unit));
    }
    b.boxX = x0 - FontAtlas::kPadding;
    b.boxY = y0 - FontAtlas::kPadding;
    b.boxW = x1 - x0 + 2 * FontAtlas::kPadding;
    b.boxH = y1 - y0 + 2 * FontAtlas::kPadding;
    bitmaps.push_back(b);
  }
  face.kerning.assign(kAsciiCount * kAsciiCount, 0.0f);
  if (info.kern || info.gpos)
    for (int a = 0; a < kAsciiCount; ++a)
      for (int b = 0; b < kAsciiCount; ++b)
        face.kerning[a * kAsciiCount + b] = stbtt_GetCodepointKernAdvance(&info, kAsciiFirst + a, kAsciiFirst + b) *
                                            metric;
  return bitmaps;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::string& directory, float pixels, bool compact) {
  if (!(pixels >= 8.0f && pixels <= kBakePixels * 4))
    Raise(std::runtime_error("a font atlas is baked at 8 to " + std::to_string(kBakePixels * 4) + " pixels"));
  // The distance field's reach keeps its size in kBakePixels units.
  const float unit = kBakePixels / pixels;
  const int padding = std::max(2, static_cast<int>(std::lround(kPadding / unit)));
  auto atlas = std::make_unique<FontAtlas>();
  const std::string regularPath = directory + "/DejaVuSans.ttf";
  const std::string boldPath = directory + "/DejaVuSans-Bold.ttf";
  const std::vector<unsigned char> regularTtf = ReadFile(regularPath);
  const std::vector<unsigned char> boldTtf = ReadFile(boldPath);
  stbtt_fontinfo regularInfo, boldInfo;
  std::vector<Bitmap> faces[2] = {BakeFace(regularTtf, regularPath, atlas->regular, regularInfo, pixels, padding, unit),
                                  BakeFace(boldTtf, boldPath, atlas->bold, boldInfo, pixels, padding, unit)};

  // Shelf packing, tallest first, one pixel apart.
  struct Slot {
    int face;
    Bitmap* bitmap;
  };
  std::vector<Slot> order;
  for (int f = 0; f < 2; ++f)
    for (Bitmap& b : faces[f]) order.push_back({f, &b});
  eng::StableSort(order.begin(), order.end(), [](const Slot& a, const Slot& b) { return a.bitmap->h > b.bitmap->h; });
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> at(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const Bitmap& b = *order[i].bitmap;
    if (x + b.w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    at[i] = {x, y};
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  int height = 1;
  while (height < y + shelf + 1) height *= 2;
  atlas->width = kAtlasWidth;
  atlas->height = height;
  atlas->pixels.assign(static_cast<size_t>(kAtlasWidth) * height, 0);
  for (size_t i = 0; i < order.size(); ++i) {
    const Bitmap& b = *order[i].bitmap;
    const auto [px, py] = at[i];
    for (int row = 0; row < b.h; ++row)
      std::copy_n(b.data + row * b.w, b.w,
                  atlas->pixels.begin() + static_cast<std::ptrdiff_t>((py + row) * kAtlasWidth + px));
    FontFace& face = order[i].face == 0 ? atlas->regular : atlas->bold;
    GlyphInfo& g = face.glyphs[FontAtlas::GlyphIndex(static_cast<uint32_t>(b.codepoint))];
    // The quad covers the full-size box; its corners are found in this
    // raster (within a raster pixel of its own box, inside the field's margin).
    const float u0 = px + (b.boxX - b.xoff * unit) / unit, v0 = py + (b.boxY - b.yoff * unit) / unit;
    g.uv = Vec4(u0 / kAtlasWidth, v0 / height, (u0 + b.boxW / unit) / kAtlasWidth, (v0 + b.boxH / unit) / height);
    g.offset = Vec2(static_cast<float>(b.boxX), static_cast<float>(b.boxY));
    g.size = Vec2(static_cast<float>(b.boxW), static_cast<float>(b.boxH));
    g.visible = true;
  }
  for (auto& list : faces)
    for (Bitmap& b : list) stbtt_FreeSDF(b.data, nullptr);
  if (compact) {
    // The field climbs 128 / padding a raster pixel. An outline crossing
    // lies between texels less than a diagonal (1.5 pixels) from it, and
    // antialiasing reads no further down to half size, so only that band
    // needs its levels.
    const float slope = 128.0f / static_cast<float>(padding);
    const int band = std::min(127, static_cast<int>(std::lround(1.5f * slope)));
    const int step = std::max(1, static_cast<int>(std::lround(slope / 7.0f)));
    for (uint8_t& p : atlas->pixels) {
      const int d = static_cast<int>(p) - 128;
      const int kept = d <= -band  ? -128
                       : d >= band ? 127
                                   : static_cast<int>(std::lround(static_cast<float>(d) / step)) * step;
      p = static_cast<uint8_t>(128 + std::clamp(kept, -128, 127));
    }
  }
  return atlas;
}

}  // namespace eng
