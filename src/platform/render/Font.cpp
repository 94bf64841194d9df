/*
 * Lays out text from a baked glyph atlas and converts that atlas to and from its file form. Get
 * loads the file once through File, Load and Parse; Serialize writes the field sequence that Parse
 * reads, so the two must change together. Layout breaks decoded text into lines in bake pixels,
 * then places glyphs in output pixels. A codepoint the atlas lacks is both measured and drawn as
 * '?', since both go through FontFace::Glyph.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/core/FileBytes.h"
#include "platform/core/Raise.h"

namespace eng {

namespace {

constexpr int kAsciiFirst = FontAtlas::kAsciiFirst, kAsciiLast = FontAtlas::kAsciiLast;
constexpr int kAsciiCount = kAsciiLast - kAsciiFirst + 1;

// Sums the advances plus the kerning between neighbours, none after the last character. Layout
// moves its pen by the same sum, so wrapping and alignment agree with what is placed.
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

// The table is row-major, one row per left character; a pair with either side outside ASCII gets
// 0.
float FontFace::Kern(uint32_t left, uint32_t right) const {
  if (left < kAsciiFirst || left > kAsciiLast || right < kAsciiFirst || right > kAsciiLast) return 0;
  return kerning[(left - kAsciiFirst) * kAsciiCount + (right - kAsciiFirst)];
}

uint32_t FontAtlas::Supported(uint32_t cp) { return glyphs::Drawable(cp) ? cp : '?'; }

// ASCII fills the first slots and Latin-1 follows, so kLatinFirst maps to kAsciiCount. The
// codepoint must already have passed Supported, or the index may lie outside the table.
int FontAtlas::GlyphIndex(uint32_t cp) {
  return cp <= kAsciiLast ? static_cast<int>(cp) - kAsciiFirst
                          : kAsciiCount + static_cast<int>(cp) - FontAtlas::kLatinFirst;
}

namespace {

std::mutex gAtlasMutex;
std::string gAtlasFile;  // "" = the build tree's

// The file: a tag, the size, the pixels, then each face's metrics, glyphs
// and kerning, every number 32 bits little-endian (as on every machine we
// build for). Reading checks every count against what is left.
constexpr char kTag[8] = {'C', 'R', 'A', 'T', 'L', 'A', 'S', '1'};

struct Writer {
  std::string bytes;
  void Raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
  void I(int32_t v) { Raw(&v, 4); }
  void F(float v) { Raw(&v, 4); }
};

// A short read clears ok and leaves `at` unmoved; later reads then fail too and yield 0, so
// callers can read a run of fields and check once. The string is held by reference and must
// outlive the reader.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  bool Raw(void* p, size_t n) {
    if (!ok || bytes.size() - at < n) return ok = false;
    std::memcpy(p, bytes.data() + at, n);
    at += n;
    return true;
  }
  int32_t I() {
    int32_t v = 0;
    Raw(&v, 4);
    return v;
  }
  float F() {
    float v = 0;
    Raw(&v, 4);
    return v;
  }
};

void WriteFace(Writer& w, const FontFace& face) {
  w.F(face.ascent);
  w.F(face.descent);
  w.F(face.lineGap);
  w.I(static_cast<int32_t>(face.glyphs.size()));
  for (const GlyphInfo& g : face.glyphs) {
    for (int i = 0; i < 4; ++i) w.F(g.uv[i]);
    w.F(g.offset.x);
    w.F(g.offset.y);
    w.F(g.size.x);
    w.F(g.size.y);
    w.F(g.advance);
    w.I(g.visible ? 1 : 0);
  }
  w.I(static_cast<int32_t>(face.kerning.size()));
  for (float k : face.kerning) w.F(k);
}

bool ReadFace(Reader& r, FontFace& face) {
  face.ascent = r.F();
  face.descent = r.F();
  face.lineGap = r.F();
  // The counts must match this build's exactly, because Glyph and Kern index the tables without a
  // bounds check.
  if (r.I() != FontAtlas::kGlyphCount) return false;
  face.glyphs.assign(FontAtlas::kGlyphCount, GlyphInfo{});
  for (GlyphInfo& g : face.glyphs) {
    for (int i = 0; i < 4; ++i) g.uv[i] = r.F();
    g.offset.x = r.F();
    g.offset.y = r.F();
    g.size.x = r.F();
    g.size.y = r.F();
    g.advance = r.F();
    g.visible = r.I() != 0;
  }
  if (r.I() != kAsciiCount * kAsciiCount) return false;
  face.kerning.assign(static_cast<size_t>(kAsciiCount) * kAsciiCount, 0.0f);
  for (float& k : face.kerning) k = r.F();
  return r.ok;
}

}  // namespace

std::string FontAtlas::Serialize() const {
  Writer w;
  w.Raw(kTag, sizeof kTag);
  w.I(width);
  w.I(height);
  w.Raw(pixels.data(), pixels.size());
  WriteFace(w, regular);
  WriteFace(w, bold);
  return w.bytes;
}

std::unique_ptr<FontAtlas> FontAtlas::Parse(const std::string& bytes, const std::string& name) {
  auto atlas = std::make_unique<FontAtlas>();
  Reader r{bytes};
  const auto fail = [&](const char* rule) {
    return std::runtime_error(name + ": not a font atlas of this game (" + rule +
                              "); the build bakes it with crossing-rush-bake-fonts");
  };
  char tag[sizeof kTag] = {};
  if (!r.Raw(tag, sizeof tag) || std::memcmp(tag, kTag, sizeof tag) != 0) Raise(fail("unknown tag"));
  atlas->width = r.I();
  atlas->height = r.I();
  // Checked before the resize, so a damaged header can ask for at most 8192 × 8192 bytes, 64 MiB.
  if (!r.ok || atlas->width <= 0 || atlas->height <= 0 || atlas->width > 8192 || atlas->height > 8192)
    Raise(fail("bad size"));
  atlas->pixels.resize(static_cast<size_t>(atlas->width) * atlas->height);
  if (!r.Raw(atlas->pixels.data(), atlas->pixels.size())) Raise(fail("cut short"));
  if (!ReadFace(r, atlas->regular) || !ReadFace(r, atlas->bold)) Raise(fail("bad glyph tables"));
  if (r.at != bytes.size()) Raise(fail("trailing bytes"));
  return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) Raise(std::runtime_error("cannot read the font atlas " + path + " (the build bakes it into share/)"));
  return Parse(*bytes, path);
}

void FontAtlas::UseFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(gAtlasMutex);
  gAtlasFile = path;
}

std::string FontAtlas::File() {
  std::lock_guard<std::mutex> lock(gAtlasMutex);
  return gAtlasFile.empty() ? std::string(CR_FONT_ATLAS) : gAtlasFile;
}

// Once a load has succeeded, a later UseFile changes nothing here. If loading throws, atlas stays
// null and the next call tries again.
const FontAtlas& FontAtlas::Get() {
  static std::unique_ptr<FontAtlas> atlas;
  static std::mutex loading;
  std::lock_guard<std::mutex> lock(loading);
  if (!atlas) atlas = Load(File());
  return *atlas;
}

TextLayout FontAtlas::Layout(const FontFace& face, std::string_view text, float pixelSize, Vec2 min, Vec2 max,
                             TextAlign align) {
  TextLayout out;
  // At pixelSize 20, k is 20 / 40 = 0.5, so a rectangle 100 pixels wide holds 200 bake pixels.
  const float k = pixelSize / kBakePixels;
  const float maxWidth = (max.x - min.x) / k;  // in bake pixels

  // Break into lines: paragraphs at '\n', then words at spaces.
  std::vector<std::vector<uint32_t>> lines;
  std::vector<uint32_t> line, word;
  // Joins the pending word to the line, or starts a new line with it when the joined width is too
  // great. A word wider than the rectangle stays whole, and a maxWidth of 0 or less turns wrapping
  // off. A doubled space inside a line is kept, since the empty word still adds its ' '.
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
  // Runs for empty text too, which therefore gives one empty line.
  flushWord();
  lines.push_back(std::move(line));

  out.lines = static_cast<int>(lines.size());
  out.lineHeight = (face.ascent - face.descent + face.lineGap) * k;
  out.ascent = face.ascent * k;
  // With k 0.5, ascent 30, descent -10 and no gap, two lines are 1 * 20 + 20 = 40 high; centred in
  // y 0 to 100, the top is 70 and the baselines fall at 55 and 35.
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
        // offset.y counts downwards but the output has y up, hence the subtraction: -20 at k 0.5
        // puts the top 10 above the baseline.
        const Vec2 topLeft(pen + g.offset.x * k, baseline - g.offset.y * k);
        out.glyphs.push_back(
            {&g, Vec2(topLeft.x, topLeft.y - g.size.y * k), Vec2(topLeft.x + g.size.x * k, topLeft.y)});
      }
      pen += g.advance * k;
      if (j + 1 < lines[i].size()) pen += face.Kern(lines[i][j], lines[i][j + 1]) * k;
    }
    out.end = Vec2(pen, baseline);
  }
  return out;
}

}  // namespace eng
