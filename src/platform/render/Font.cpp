#include "platform/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace eng {

namespace {

constexpr int kAsciiFirst = 32, kAsciiLast = 126, kLatinFirst = 160, kLatinLast = 255;
constexpr int kAsciiCount = kAsciiLast - kAsciiFirst + 1;
constexpr int kGlyphCount = kAsciiCount + (kLatinLast - kLatinFirst + 1);
constexpr int kAtlasWidth = 1024;

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read the font " + path +
                             " (it comes with the Debian package fonts-dejavu-core)");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Bitmap {
  int codepoint, w, h, xoff, yoff;
  unsigned char* data;
};

// Bakes one face's glyphs; returns the bitmaps for the caller to pack.
std::vector<Bitmap> BakeFace(const std::vector<unsigned char>& ttf, const std::string& path,
                             FontFace& face, stbtt_fontinfo& info) {
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    throw std::runtime_error("not a TrueType font: " + path);
  const float scale = stbtt_ScaleForPixelHeight(&info, FontAtlas::kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  face.ascent = ascent * scale;
  face.descent = descent * scale;
  face.lineGap = gap * scale;
  face.glyphs.assign(kGlyphCount, GlyphInfo{});
  std::vector<Bitmap> bitmaps;
  for (int i = 0; i < kGlyphCount; ++i) {
    const int cp = i < kAsciiCount ? kAsciiFirst + i : kLatinFirst + (i - kAsciiCount);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    face.glyphs[i].advance = advance * scale;
    Bitmap b{cp, 0, 0, 0, 0, nullptr};
    const float edgeScale = 128.0f / FontAtlas::kPadding;
    b.data = stbtt_GetCodepointSDF(&info, scale, cp, FontAtlas::kPadding, 128, edgeScale, &b.w, &b.h,
                                   &b.xoff, &b.yoff);
    if (b.data) bitmaps.push_back(b);
  }
  face.kerning.assign(kAsciiCount * kAsciiCount, 0.0f);
  if (info.kern || info.gpos)
    for (int a = 0; a < kAsciiCount; ++a)
      for (int b = 0; b < kAsciiCount; ++b)
        face.kerning[a * kAsciiCount + b] =
            stbtt_GetCodepointKernAdvance(&info, kAsciiFirst + a, kAsciiFirst + b) * scale;
  return bitmaps;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::string& directory) {
  auto atlas = std::make_unique<FontAtlas>();
  const std::string regularPath = directory + "/DejaVuSans.ttf";
  const std::string boldPath = directory + "/DejaVuSans-Bold.ttf";
  const std::vector<unsigned char> regularTtf = ReadFile(regularPath);
  const std::vector<unsigned char> boldTtf = ReadFile(boldPath);
  stbtt_fontinfo regularInfo, boldInfo;
  std::vector<Bitmap> faces[2] = {BakeFace(regularTtf, regularPath, atlas->regular, regularInfo),
                                  BakeFace(boldTtf, boldPath, atlas->bold, boldInfo)};

  // Shelf packing, tallest first, one pixel apart.
  struct Slot {
    int face;
    Bitmap* bitmap;
  };
  std::vector<Slot> order;
  for (int f = 0; f < 2; ++f)
    for (Bitmap& b : faces[f]) order.push_back({f, &b});
  std::stable_sort(order.begin(), order.end(),
                   [](const Slot& a, const Slot& b) { return a.bitmap->h > b.bitmap->h; });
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
    g.uv = Vec4(static_cast<float>(px) / kAtlasWidth, static_cast<float>(py) / height,
                static_cast<float>(px + b.w) / kAtlasWidth, static_cast<float>(py + b.h) / height);
    g.offset = Vec2(static_cast<float>(b.xoff), static_cast<float>(b.yoff));
    g.size = Vec2(static_cast<float>(b.w), static_cast<float>(b.h));
    g.visible = true;
  }
  for (auto& list : faces)
    for (Bitmap& b : list) stbtt_FreeSDF(b.data, nullptr);
  return atlas;
}

namespace {

float Measure(const FontFace& face, const std::vector<uint32_t>& line) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += face.Glyph(line[i]).advance;
    if (i + 1 < line.size()) w += face.Kern(line[i], line[i + 1]);
  }
  return w;
}

}  // namespace

const GlyphInfo& FontFace::Glyph(uint32_t codepoint) const {
  return glyphs[static_cast<size_t>(FontAtlas::GlyphIndex(FontAtlas::Supported(codepoint)))];
}

float FontFace::Kern(uint32_t left, uint32_t right) const {
  if (left < kAsciiFirst || left > kAsciiLast || right < kAsciiFirst || right > kAsciiLast) return 0;
  return kerning[(left - kAsciiFirst) * kAsciiCount + (right - kAsciiFirst)];
}

uint32_t FontAtlas::Supported(uint32_t cp) {
  const bool ok = (cp >= kAsciiFirst && cp <= kAsciiLast) || (cp >= kLatinFirst && cp <= kLatinLast);
  return ok ? cp : '?';
}

int FontAtlas::GlyphIndex(uint32_t cp) {
  return cp <= kAsciiLast ? static_cast<int>(cp) - kAsciiFirst
                          : kAsciiCount + static_cast<int>(cp) - kLatinFirst;
}

std::string FontAtlas::DefaultDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

const FontAtlas& FontAtlas::Get() {
  static std::mutex mutex;
  static std::unique_ptr<FontAtlas> atlas;
  std::lock_guard<std::mutex> lock(mutex);
  if (!atlas) atlas = Bake(DefaultDirectory());
  return *atlas;
}

TextLayout FontAtlas::Layout(const FontFace& face, std::string_view text, float pixelSize, Vec2 min,
                             Vec2 max, TextAlign align) {
  TextLayout out;
  const float k = pixelSize / kBakePixels;
  const float maxWidth = (max.x - min.x) / k;  // in bake pixels

  // Break into lines: paragraphs at '\n', then words at spaces.
  std::vector<std::vector<uint32_t>> lines;
  std::vector<uint32_t> line, word;
  auto flushWord = [&] {
    if (line.empty()) {
      line = word;
    } else {
      std::vector<uint32_t> candidate = line;
      candidate.push_back(' ');
      candidate.insert(candidate.end(), word.begin(), word.end());
      if (maxWidth > 0 && Measure(face, candidate) > maxWidth) {
        lines.push_back(std::move(line));
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    word.clear();
  };
  for (uint32_t cp : DecodeUtf8(text)) {
    if (cp == '\n') {
      flushWord();
      lines.push_back(std::move(line));
      line.clear();
    } else if (cp == ' ') {
      flushWord();
    } else if (cp >= 32) {
      word.push_back(cp);
    }
  }
  flushWord();
  lines.push_back(std::move(line));

  out.lines = static_cast<int>(lines.size());
  out.lineHeight = (face.ascent - face.descent + face.lineGap) * k;
  out.ascent = face.ascent * k;
  const float blockHeight = (out.lines - 1) * out.lineHeight + (face.ascent - face.descent) * k;
  const float top = (min.y + max.y) * 0.5f + blockHeight * 0.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float width = Measure(face, lines[i]) * k;
    float pen = align == TextAlign::Left    ? min.x
                : align == TextAlign::Right ? max.x - width
                                            : (min.x + max.x - width) * 0.5f;
    const float baseline = top - out.ascent - static_cast<float>(i) * out.lineHeight;
    for (size_t j = 0; j < lines[i].size(); ++j) {
      const GlyphInfo& g = face.Glyph(lines[i][j]);
      if (g.visible) {
        const Vec2 topLeft(pen + g.offset.x * k, baseline - g.offset.y * k);
        out.glyphs.push_back({&g, Vec2(topLeft.x, topLeft.y - g.size.y * k),
                              Vec2(topLeft.x + g.size.x * k, topLeft.y)});
      }
      pen += g.advance * k;
      if (j + 1 < lines[i].size()) pen += face.Kern(lines[i][j], lines[i][j + 1]) * k;
    }
    out.end = Vec2(pen, baseline);
  }
  return out;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace eng
