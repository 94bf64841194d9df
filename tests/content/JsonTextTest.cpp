// The game's own JSON reader and writer: numbers read to the same double as
// the C library's correctly rounding strtod, refusals that say where and
// why, keys in the order written, and text written byte for byte as the
// state lines have always been (checked against the library the fixtures
// are built with).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "content/track/Json.h"

namespace {

using content::track::Json;
using content::track::JsonRefusal;
using content::track::ReadJsonNumber;
using content::track::ReadJsonText;
using content::track::WriteJsonReal;

// Holds the JSON reader and writer against two references, the C library for numbers and nlohmann
// for written text, and against fixed tables for refusals. Number texts pass through
// ExpectLikeStrtod, which compares the raw bits given here, so -0 and 0 count as different
// although == calls them equal. The bulk tests draw their inputs from generators with fixed seeds,
// so a failing input comes back on the next run.
uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// The text has to be a number in JSON's grammar, because strtod also takes forms that JSON does
// not, and the two would then rightly disagree.
void ExpectLikeStrtod(const std::string& text) {
  double ours = -1.0;
  const double theirs = std::strtod(text.c_str(), nullptr);
  // strtod turns overflow into infinity, where the reader has to refuse. Underflow gets no such
  // exception: 1e-400 must be read, as zero.
  if (std::isinf(theirs)) {
    EXPECT_FALSE(ReadJsonNumber(text, ours)) << text << " is beyond the range of a double";
    return;
  }
  ASSERT_TRUE(ReadJsonNumber(text, ours)) << text;
  EXPECT_EQ(Bits(ours), Bits(theirs)) << text << ": " << ours << " against " << theirs;
}

TEST(JsonNumberTest, EdgeCasesReadToTheSameDoubleAsStrtod) {
  // Many entries sit on or beside a rounding boundary. 9007199254740993 is 2^53 + 1, halfway
  // between two doubles, and goes to the even one, ...992, while ...995 goes up to ...996.
  // 2.4703282292062327e-324 is just under half the smallest subnormal and reads as 0; with a final
  // 8 it is just over and reads as 5e-324.
  const char* cases[] = {
      "0",
      "-0",
      "0.0",
      "-0.0",
      "0e5",
      "-0e-5",
      "1",
      "-1",
      "9007199254740992",
      "9007199254740993",
      "9007199254740995",
      "18446744073709551615",
      "18446744073709551616",
      "123456789012345678901234567890",
      "0.1",
      "0.2",
      "0.3",
      "3.2",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "2.2250738585072011e-308",
      "2.2250738585072014e-308",
      "2.2250738585072012e-308",
      "4.9406564584124654e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "5e-324",
      "3e-324",
      "1e-330",
      "1e-400",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.797693134862315807e308",
      "8.98846567431158e307",
      "4.35679615e-320",
      "1E+2",
      "1e+000000000000000000000002",
      "0.000000000000000000000000000000000001",
      "1.00000000000000011102230246251565404236316680908203125",  // exactly halfway: ties to even
      "1.00000000000000011102230246251565404236316680908203124",
      "1.00000000000000011102230246251565404236316680908203126",
      "9007199254740993.0000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
      "7.038531e-26",
      "2.2250738585072011360574097967091319759348195463516456480234261098884983e-308",
      "123.456e-2",
      "6.02214076e23",
      "-1.5e-7",
      "1e-5",
      "1234567890123456789",
      "0.30000000000000004",
  };
  for (const char* c : cases) ExpectLikeStrtod(c);
  // Past the 800 digits that decide a rounding, a nonzero digit far out
  // still tips a halfway number up.
  std::string halfway = "1.00000000000000011102230246251565404236316680908203125" + std::string(900, '0');
  // With only zeros after it the number is still an exact tie and rounds to 1. The 1 appended in
  // the next check lifts it above the tie, so it must round to the next double up.
  ExpectLikeStrtod(halfway);
  ExpectLikeStrtod(halfway + "1");
  // About 2.47e-321, a subnormal written without an exponent: 320 zeros after the point, then more
  // than 800 significant digits, so both the leading zeros and the tail are long.
  ExpectLikeStrtod("0." + std::string(320, '0') +
                   "24703282292062327208828439643411068618252990130716238221279284125033775364" +
                   std::string(800, '9'));
}

TEST(JsonNumberTest, ManyWrittenNumbersReadToTheSameDoubleAsStrtod) {
  std::mt19937_64 random(20261225);
  char buf[64];
  for (int i = 0; i < 20000; ++i) {
    // Random bits taken as a double spread over the whole exponent range, which random decimals
    // would not. Infinities and NaNs turn up too and are skipped, as they have no JSON spelling.
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    // Every precision around the shortest one, so the halfway neighbours meet both paths.
    std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(random() % 20), d);
    ExpectLikeStrtod(buf);
  }
  for (int i = 0; i < 20000; ++i) {
    // Short decimals as designers write them, and digit runs of every length.
    std::string s = std::to_string(random() % 100000);
    if (random() % 2) s += "." + std::to_string(random() % 1000000);
    // Exponents run from -350 to 349, so some texts overflow and take the refusal branch of
    // ExpectLikeStrtod, and others underflow to zero.
    if (random() % 3 == 0) s += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    ExpectLikeStrtod(s);
  }
}

TEST(JsonNumberTest, OnlyJsonNumbersInRangeAreRead) {
  // Kept apart from the comparison with strtod, which would accept several of these, such as "+1",
  // ".5", "0x10" and "NaN".
  const char* refused[] = {"",     "-",     "+1",     ".5",      "1.",  "01",       "1e", "1e+",
                           "0x10", "1e400", "-1e400", "1.8e308", "NaN", "Infinity", "1 ", "--1"};
  for (const char* r : refused) {
    double d = 0.0;
    EXPECT_FALSE(ReadJsonNumber(r, d)) << r;
  }
}

TEST(JsonReadTest, KeysKeepTheirOrderAndValuesTheirKinds) {
  Json j;
  JsonRefusal refusal;
  ASSERT_TRUE(ReadJsonText(
      " {\"z\": [1, 2.5, -3e2, true, false, null], \"a\": {\"s\": \"t\\u00e9\\ud83d\\ude00\\n\\\"/\"}, \"m\": {}}\n", j,
      refusal))
      << refusal.why;
  ASSERT_TRUE(j.isObject());
  ASSERT_EQ(j.members().size(), 3u);
  EXPECT_EQ(j.members()[0].first, "z");
  EXPECT_EQ(j.members()[1].first, "a");
  EXPECT_EQ(j.members()[2].first, "m");
  const Json& z = j["z"];
  ASSERT_TRUE(z.isList());
  ASSERT_EQ(z.size(), 6u);
  // A number written without point or exponent keeps its whole kind; its neighbours 2.5 and -3e2
  // are read through number() as doubles.
  EXPECT_EQ(z[0].type(), Json::Type::Whole);
  EXPECT_EQ(z[1].number(), 2.5);
  EXPECT_EQ(z[2].number(), -300.0);
  EXPECT_TRUE(z[3].isFlag() && z[3].flag());
  EXPECT_TRUE(z[4].isFlag() && !z[4].flag());
  EXPECT_TRUE(z[5].isNull());
  EXPECT_TRUE(z[6].isNull()) << "past the end reads as nothing";
  EXPECT_EQ(j["a"]["s"].text(), "t\xC3\xA9\xF0\x9F\x98\x80\n\"/");
  EXPECT_TRUE(j["m"].isObject() && j["m"].empty());
  EXPECT_FALSE(j.has("q"));
  EXPECT_TRUE(j["q"].isNull());
  // nlohmann's default object sorts its keys, so write() has to give a, m, z here even though
  // members() above keeps z, a, m.
  EXPECT_EQ(j.write(), nlohmann::json::parse(std::string("{\"z\": [1, 2.5, -3e2, true, false, null], \"a\": "
                                                         "{\"s\": \"t\\u00e9\\ud83d\\ude00\\n\\\"/\"}, \"m\": {}}"))
                           .dump());
}

TEST(JsonReadTest, BrokenTextIsRefusedWithWhereAndWhy) {
  struct Case {
    std::string text;
    // Both count from 1, and columns count bytes: in the case with two byte order marks the first
    // is skipped, and the second is refused at column 4.
    size_t line, column;
    const char* why;
  };
  const Case cases[] = {
      {"", 1, 1, "expected a value, found the end of the text"},
      {"{\"a\": 1,\n \"b\" 2}", 2, 6, "expected ':' after a key, found '2'"},
      {"[1, 2", 1, 6, "expected ',' or ']' in a list, found the end of the text"},
      {"[1 2]", 1, 4, "expected ',' or ']' in a list, found '2'"},
      {"{\"a\": 1,}", 1, 9, "expected a key in double quotes, found '}'"},
      {"{\"a\": 1, \"a\": 2}", 1, 10, "the key \"a\" is written twice in one object"},
      {"\"abc", 1, 1, "a string is never closed"},
      {"\"a\tb\"", 1, 3, "a control character (byte 0x09) inside a string must be escaped"},
      {"\"\\x\"", 1, 3, "unknown escape \\'x'"},
      {"\"\\ud800\"", 1, 8, "a \\u escape holds a high surrogate with no low one after it"},
      {"\"\\udc00\"", 1, 8, "a \\u escape holds a lone low surrogate"},
      {"\"\\u12g4\"", 1, 6, "a \\u escape needs four hex digits"},
      {"tru", 1, 1, "expected a value, found 't'"},
      {"[-]", 1, 2, "a number is not written as JSON writes numbers"},
      {"{\"x\": 1e400}", 1, 7, "the number 1e400 is beyond the range of a double"},
      {"[1] [2]", 1, 5, "more text after the value: '['"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF{}", 1, 4, "expected a value, found byte 0xEF"},
      {std::string(300, '[') + std::string(300, ']'), 1, 257, "lists and objects nest deeper than 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Starts as the number 1, so the null check below proves that a refusal clears the caller's
    // value and does not merely leave it alone.
    Json j = Json(1);
    JsonRefusal refusal;
    ASSERT_FALSE(ReadJsonText(c.text, j, refusal));
    EXPECT_EQ(refusal.why, c.why);
    EXPECT_EQ(refusal.line, c.line);
    EXPECT_EQ(refusal.column, c.column);
    EXPECT_TRUE(j.isNull()) << "nothing half read is left behind";
  }
  Json deep;
  JsonRefusal refusal;
  // Together with the 300 brackets refused at column 257 in the table, this fixes the limit
  // exactly: 256 levels pass, one more does not.
  EXPECT_TRUE(ReadJsonText(std::string(256, '[') + std::string(256, ']'), deep, refusal)) << refusal.why;
}

TEST(JsonWriteTest, RealsAreWrittenAsTheStateLinesHaveAlwaysBeen) {
  // 3.2f widened to a double is not 3.2 and must be written with the digits of that double,
  // 3.200000047683716. NaN and the infinities have no JSON form; nlohmann writes them as null, so
  // null is expected here too.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                100.0,
                                0.1,
                                1e-5,
                                1e-4,
                                0.001,
                                1e15,
                                1e16,
                                123456789012345.0,
                                1234567890123456.0,
                                1e21,
                                1e22,
                                1e100,
                                5e-324,
                                1.7976931348623157e308,
                                -2.5,
                                3.2f,
                                0.2f,
                                1e-300,
                                std::nan(""),
                                HUGE_VAL,
                                -HUGE_VAL};
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Nothing is filtered out this time, since NaNs and infinities also have an expected text.
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    values.push_back(d);
    // Floats widened, as most of the state's numbers are, and rounded ones.
    values.push_back(
        static_cast<double>(static_cast<float>(static_cast<int64_t>(random() % 2000000) - 1000000) / 997.0f));
    values.push_back(std::round(static_cast<double>(random() % 100000) / 7.0 * 1e4) / 1e4);
  }
  for (double v : values) EXPECT_EQ(WriteJsonReal(v), nlohmann::json(v).dump()) << Bits(v);
}

TEST(JsonWriteTest, TextIntegersAndKeyOrderAreWrittenAsTheStateLinesHaveAlwaysBeen) {
  // Plain text, escapes and control characters come first, then broken UTF-8: stray bytes, cut
  // sequences, overlong forms and a surrogate. The explicit length carries the third text past its
  // embedded zero byte. Literals are split after some hex escapes because a following "a" or "A"
  // would be read as another hex digit.
  const std::string texts[] = {
      "plain",
      "quote \" back \\ slash / tab\t nl\n cr\r ff\f bs\b",
      std::string("nul \0 and \x01\x1f\x7f", 14),
      "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
      "\xFF"
      "a\xC3("
      "\xE2\x82"
      "\xED\xA0\x80z\xF0\x9F\x98",
      "\xE2\x82\xED",
      "\xC0\xAF"
      "A\xE0\x80"
      "A\xF4\x90"
      "AB",
      "\xF0\x80"
      "AB\xEF\xBF\xBD\xF4\x8F\xBF\xBF\xC2",
  };
  using nj = nlohmann::json;
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    // The replace handler turns broken bytes into U+FFFD where the default one would throw, so the
    // writer must put in the same number of replacements. Valid non-ASCII text stays unescaped.
    EXPECT_EQ(Json(t).write(), nj(t).dump(-1, ' ', false, nj::error_handler_t::replace));
  }
  // The keys are out of order on purpose, as the expected text has them sorted by byte: "" first,
  // then "Alpha", "alpha", "zeta" and "é". 9007199254740993 has no exact double, so it survives
  // only if integers are kept as integers.
  Json built = Json::Object({{"zeta", Json::List({1, 2u, -3LL, 4.0, 0.5f, true, nullptr})},
                             {"Alpha", "x"},
                             {"alpha", Json::Object({{"b", 18446744073709551615ull}, {"a", 9007199254740993LL}})},
                             {"", Json::List()},
                             {"\xC3\xA9", Json::Object()}});
  built.set("Alpha", 2);  // set again: replaced where it was
  // Empty containers are spelled out with array() and object(), because empty braces would make a
  // null.
  const nj theirs = {{"zeta", {1, 2u, -3LL, 4.0, 0.5f, true, nullptr}},
                     {"Alpha", 2},
                     {"alpha", {{"b", 18446744073709551615ull}, {"a", 9007199254740993LL}}},
                     {"", nj::array()},
                     {"\xC3\xA9", nj::object()}};
  EXPECT_EQ(built.write(), theirs.dump());
}

}  // namespace
