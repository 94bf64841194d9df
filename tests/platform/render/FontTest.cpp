// Text layout on the baked DejaVu atlas: line breaks, alignment, the
// characters it can show, and a clear message when the font is missing.
#ifdef CR_HAVE_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/render/Font.h"

namespace {

using eng::FontAtlas;
using eng::TextAlign;
using eng::Vec2;

TEST(FontTest, DecodesUtf8AndShowsWhatTheAtlasLacksAsAQuestionMark) {
  EXPECT_EQ(eng::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  EXPECT_EQ(eng::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
  EXPECT_EQ(eng::DecodeUtf8("\xE2\x28\xA1x"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD, 'x'}));
  EXPECT_EQ(FontAtlas::Supported(0xE9), 0xE9u);
  EXPECT_EQ(FontAtlas::Supported(0x20AC), static_cast<uint32_t>('?'));
  EXPECT_EQ(FontAtlas::Supported(0x7F), static_cast<uint32_t>('?'));
}

TEST(FontTest, LinesBreakAtSpacesToFitAndAlignInTheRectangle) {
  const FontAtlas& atlas = FontAtlas::Get();
  const auto& face = atlas.Face(false);
  const Vec2 min(100, 0), max(400, 200);
  const auto one = FontAtlas::Layout(face, "Crossing Rush", 40, min, max, TextAlign::Left);
  EXPECT_EQ(one.lines, 1);
  const auto wrapped = FontAtlas::Layout(face, "Crossing Rush is a race across the roads", 40, min, max,
                                         TextAlign::Left);
  EXPECT_GE(wrapped.lines, 3);
  for (const auto& g : wrapped.glyphs) {
    EXPECT_GE(g.min.x, min.x - 8);  // the glyph's padding may stick out a little
    EXPECT_LE(g.max.x, max.x + 8);
  }
  // The block stays centred on the rectangle: the first line is higher up.
  EXPECT_GT(wrapped.glyphs.front().max.y, one.glyphs.front().max.y);
  EXPECT_EQ(FontAtlas::Layout(face, "a\nb\n\nc", 40, min, max, TextAlign::Left).lines, 4);

  // Alignment moves the same line as a whole.
  const auto left = FontAtlas::Layout(face, "Rush", 40, min, max, TextAlign::Left);
  const auto centre = FontAtlas::Layout(face, "Rush", 40, min, max, TextAlign::Center);
  const auto right = FontAtlas::Layout(face, "Rush", 40, min, max, TextAlign::Right);
  const float width = left.end.x - min.x;
  EXPECT_NEAR(centre.end.x - left.end.x, (max.x - min.x - width) / 2, 0.01f);
  EXPECT_NEAR(right.end.x, max.x, 0.01f);
  // Bold is wider.
  EXPECT_GT(FontAtlas::Layout(atlas.Face(true), "Rush", 40, min, max, TextAlign::Left).end.x, left.end.x);
}

TEST(FontTest, AMissingFontNamesTheFile) {
  try {
    (void)FontAtlas::Bake("/no/such/fonts");
    ADD_FAILURE() << "baked without fonts";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("/no/such/fonts/DejaVuSans.ttf"), std::string::npos) << what;
  }
}

// The browser's atlas is rasterised at fewer pixels: half the pixels, and
// every glyph placed in the same box, so text is laid out and measured the
// same in both builds.
TEST(FontTest, ASmallerAtlasLaysOutTheSameTextInTheSamePlaces) {
  const auto full = FontAtlas::Bake(std::string(CR_SOURCE_DIR) + "/fonts");
  const auto small = FontAtlas::Bake(std::string(CR_SOURCE_DIR) + "/fonts", 24);
  EXPECT_LE(small->pixels.size() * 2, full->pixels.size());
  const Vec2 min(0, 0), max(900, 300);
  for (bool bold : {false, true}) {
    const auto a = FontAtlas::Layout(full->Face(bold), "Crossing Rush: Zoë, 1 234!", 64, min, max, TextAlign::Center);
    const auto b = FontAtlas::Layout(small->Face(bold), "Crossing Rush: Zoë, 1 234!", 64, min, max, TextAlign::Center);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    EXPECT_NEAR(a.end.x, b.end.x, 0.01f);
    EXPECT_NEAR(a.lineHeight, b.lineHeight, 0.01f);
    for (size_t i = 0; i < a.glyphs.size(); ++i) {
      EXPECT_NEAR(a.glyphs[i].min.x, b.glyphs[i].min.x, 1e-3f) << i;
      EXPECT_NEAR(a.glyphs[i].min.y, b.glyphs[i].min.y, 1e-3f) << i;
      EXPECT_NEAR(a.glyphs[i].max.x, b.glyphs[i].max.x, 1e-3f) << i;
      EXPECT_NEAR(a.glyphs[i].max.y, b.glyphs[i].max.y, 1e-3f) << i;
    }
  }
  EXPECT_THROW((void)FontAtlas::Bake(std::string(CR_SOURCE_DIR) + "/fonts", 2), std::runtime_error);
}

// The compact atlas keeps the glyph tables and the field near the outline
// (within a few levels), where the shader reads it; further out it is only
// inside or outside, which is what makes it compress.
TEST(FontTest, ACompactAtlasKeepsTheFieldNearTheOutlineAndTheGlyphTables) {
  const std::string fonts = std::string(CR_SOURCE_DIR) + "/fonts";
  const auto plain = FontAtlas::Bake(fonts, 24);
  const auto compact = FontAtlas::Bake(fonts, 24, true);
  ASSERT_EQ(plain->pixels.size(), compact->pixels.size());
  const size_t pixelBytes = 16 + plain->pixels.size();
  EXPECT_EQ(plain->Serialize().substr(pixelBytes), compact->Serialize().substr(pixelBytes));
  bool levels[256] = {};
  size_t nearOutline = 0;
  for (size_t i = 0; i < plain->pixels.size(); ++i) {
    const int before = plain->pixels[i], after = compact->pixels[i];
    levels[after] = true;
    // 24 pixels with a 3-pixel reach: the field climbs 43 a raster pixel.
    if (std::abs(before - 128) <= 60) {
      ++nearOutline;
      ASSERT_LE(std::abs(after - before), 3) << "pixel " << i;
    } else if (std::abs(before - 128) >= 66) {
      ASSERT_EQ(after, before > 128 ? 255 : 0) << "pixel " << i;
    }
  }
  EXPECT_GT(nearOutline, 10000u);  // the glyphs are there at all
  EXPECT_LE(std::count(std::begin(levels), std::end(levels), true), 25);
}

// The build bakes the shipped fonts into the file the game loads: loading it
// gives the atlas that baking them now gives, and a damaged file is refused
// with its name and what is wrong, never read past its end.
TEST(FontTest, TheBakedFileHoldsTheAtlasOfTheShippedFontsAndADamagedOneIsRefused) {
  const auto baked = FontAtlas::Bake(std::string(CR_SOURCE_DIR) + "/fonts");
  const FontAtlas& loaded = FontAtlas::Get();
  EXPECT_EQ(loaded.Serialize(), baked->Serialize());
  EXPECT_EQ(loaded.regular.Glyph('A').advance, baked->regular.Glyph('A').advance);

  const std::string good = baked->Serialize();
  struct Case {
    std::string bytes, rule;
  };
  const std::vector<Case> cases = {
      {"", "unknown tag"},
      {"PNG\x89xxxxxxxxxxxxxxxx", "unknown tag"},
      {good.substr(0, 8) + std::string(8, '\xff'), "bad size"},
      {good.substr(0, good.size() / 2), "cut short"},
      {good.substr(0, good.size() - 4), "bad glyph tables"},
      {good + "x", "trailing bytes"},
  };
  for (const Case& c : cases) {
    try {
      (void)FontAtlas::Parse(c.bytes, "fonts/ui-font.atlas");
      ADD_FAILURE() << "accepted a file with " << c.rule;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("fonts/ui-font.atlas"), std::string::npos) << what;
      EXPECT_NE(what.find(c.rule), std::string::npos) << what;
    }
  }
  EXPECT_EQ(FontAtlas::Parse(good, "x")->Serialize(), good);
}

}  // namespace

#endif  // CR_HAVE_WINDOW
