// Text for the UI: DejaVu Sans (regular and bold, shipped in fonts/ cut to
// the glyphs we draw) baked at build time into one signed-distance atlas of
// ASCII and Latin-1, which the game loads from a file, so a single small
// atlas draws crisp text from caption to title size. Layout is
// plain CPU work: lines broken at spaces to fit a width, aligned left,
// centred or right, the block centred vertically.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Utf8.h"
#include "platform/ui/GlyphRanges.h"
#include "platform/ui/Graphic.h"

namespace eng {

struct GlyphInfo {
  Vec4 uv{0.0f};      // u0, v0 (top), u1, v1 (bottom) in the atlas
  Vec2 offset{0.0f};  // of the bitmap's top left from the pen, bake pixels, y down
  Vec2 size{0.0f};    // bitmap size, bake pixels
  float advance = 0;  // bake pixels
  bool visible = false;
};

struct FontFace {
  float ascent = 0, descent = 0, lineGap = 0;  // bake pixels (descent < 0)
  std::vector<GlyphInfo> glyphs;               // by FontAtlas::GlyphIndex
  std::vector<float> kerning;                  // ASCII pairs, bake pixels
  const GlyphInfo& Glyph(uint32_t codepoint) const;
  float Kern(uint32_t left, uint32_t right) const;
};

// One glyph placed by a layout, in pixels with y up.
struct PlacedGlyph {
  const GlyphInfo* glyph;
  Vec2 min, max;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vec2 end{0.0f};        // the pen after the last character, on its baseline
  float lineHeight = 0;  // pixels
  float ascent = 0;      // pixels above the baseline
  int lines = 0;
};

class FontAtlas {
 public:
  static constexpr float kBakePixels = 40.0f;  // em-less pixel height the atlas is baked at
  static constexpr int kPadding = 5;           // distance range around each glyph

  static constexpr int kAsciiFirst = glyphs::kAsciiFirst, kAsciiLast = glyphs::kAsciiLast;
  static constexpr int kLatinFirst = glyphs::kLatinFirst, kLatinLast = glyphs::kLatinLast;
  static constexpr int kGlyphCount = glyphs::kCount;

  // The atlas of this process, loaded from File() on first use. Throws
  // std::runtime_error naming the file when it is missing or damaged.
  static const FontAtlas& Get();
  // Where Get() loads from: the app sets it before the first frame (an
  // installed copy, the web bundle); unset, the build tree's baked file.
  static void UseFile(const std::string& path);
  static std::string File();
  // Bakes an atlas from DejaVuSans.ttf and DejaVuSans-Bold.ttf in
  // `directory`. Throws std::runtime_error naming the font file when one
  // cannot be read.
  // `pixels` is the height the glyphs are rasterised at: a smaller atlas
  // (the browser's download) draws the same layout, since its metrics are
  // kept in kBakePixels units whatever the size; the distance field keeps
  // the edges sharp when drawn larger.
  // `compact` rounds the field to a few levels for a download that
  // compresses to less than half: the text shader reads it only near the
  // outline, so there it keeps steps of a seventh of a raster pixel, and
  // further out it is solid inside (255) or empty (0).
  static std::unique_ptr<FontAtlas> Bake(const std::string& directory, float pixels = kBakePixels,
                                         bool compact = false);
  // The atlas file's bytes, and back; Parse and Load throw
  // std::runtime_error naming the file and what is wrong with it.
  std::string Serialize() const;
  static std::unique_ptr<FontAtlas> Parse(const std::string& bytes, const std::string& name);
  static std::unique_ptr<FontAtlas> Load(const std::string& path);

  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // one byte per pixel: 128 on the outline, more inside
  FontFace regular, bold;

  const FontFace& Face(bool isBold) const { return isBold ? bold : regular; }

  // Lays out UTF-8 `text` at `pixelSize` inside the pixel rectangle [min, max]
  // (y up); lines wrap at spaces when they would be wider than the rectangle.
  static TextLayout Layout(const FontFace& face, std::string_view text, float pixelSize, Vec2 min, Vec2 max,
                           TextAlign align);

  // Codepoints the atlas holds map to themselves; the rest show as '?'.
  static uint32_t Supported(uint32_t codepoint);
  static int GlyphIndex(uint32_t codepoint);
};

}  // namespace eng
