/*
 * Round trips and refusals for the text form of stored values: a one-letter tag, a colon and the
 * value, as in i:300. Encode and Decode handle a single value, and Decode answers nullopt to text
 * it cannot read. EncodeBatch and DecodeBatch carry a list of key and text pairs, which comes back
 * whole or as nullopt. A batch does not judge its texts, so an empty one, which Decode refuses,
 * still survives the trip.
 */
#include "platform/store/WebEntryText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf8.h"

namespace {

using eng::StoreValue;
namespace web = eng::webentry;

TEST(WebEntryTextTest, EveryValueReadsBackAsItWasWrittenAndBrokenTextAsReplaced) {
  using namespace std::string_literals;
  const StoreValue kept[] = {
      int32_t{0}, int32_t{-50}, INT32_MIN, INT32_MAX, 0.5f,    -7.25f,
      1e-30f,     ""s,          "Rowan"s,  "Zoë 🏁"s,  "a\0b"s, "line\nbreak=%20"s,
  };
  for (const auto& v : kept) EXPECT_EQ(web::Decode(web::Encode(v)), v) << web::Encode(v);
  EXPECT_EQ(web::Encode(StoreValue("Zoë"s)), "t:Zoë") << "readable text stays readable";
  // No UTF-8: stored as it reads back from any store.
  for (const std::string& broken : {"\xff\xfe x \xc3"s, "\xed\xa0\x80"s, "\xc0\xaf"s}) {
    const StoreValue replaced(eng::ValidUtf8(broken));
    EXPECT_EQ(web::Decode(web::Encode(StoreValue(broken))), replaced);
    EXPECT_EQ(web::Decode("t:" + broken), replaced) << "a hand edit reads the same";
  }
}

TEST(WebEntryTextTest, BrokenEntriesAreRefusedAndOutOfRangeIntegersSaturate) {
  for (const char* text :
       {"", "i", "i:", "i:12x", "i: ", "x:1", "banana", "f:", "f:nan", "f:inf", "f:1e60", "b:%", "y:"})
    EXPECT_EQ(web::Decode(text), std::nullopt) << text;
  // The length of 5 keeps the NUL and the 2 behind it; without it the string would end at i:1, a
  // valid integer. The literal is split so that the 2 does not become part of the octal escape.
  EXPECT_EQ(web::Decode(std::string("i:1\0"
                                    "2",
                                    5)),
            std::nullopt);
  EXPECT_EQ(web::Decode("i:99999999999"), StoreValue(INT32_MAX));
  EXPECT_EQ(web::Decode("i:-99999999999999999999"), StoreValue(INT32_MIN));
}

TEST(WebEntryTextTest, ABatchReadsBackWholeOrNotAtAll) {
  const std::vector<std::pair<std::string, std::string>> entries = {{"coin", "i:300"},
                                                                    {"odd=key\n", "t:a\nb=c%"},
                                                                    {"name", std::string("t:\0", 3)},
                                                                    {"empty", ""}};
  const std::string batch = web::EncodeBatch(entries);
  EXPECT_EQ(web::DecodeBatch(batch), entries);
  EXPECT_EQ(web::DecodeBatch(web::EncodeBatch({})), (std::vector<std::pair<std::string, std::string>>{}));
  // Cut anywhere, or with a line dropped, it is no batch.
  for (size_t n = 0; n < batch.size(); ++n) EXPECT_EQ(web::DecodeBatch(batch.substr(0, n)), std::nullopt) << n;
  std::string dropped = batch;
  // Erases from the key through its newline, so what remains still consists of whole lines and
  // only the missing entry can give it away.
  dropped.erase(dropped.find("coin"), dropped.find('\n', dropped.find("coin")) - dropped.find("coin") + 1);
  EXPECT_EQ(web::DecodeBatch(dropped), std::nullopt);
  EXPECT_EQ(web::DecodeBatch(batch + "x=t:y\n"), std::nullopt);
}

}  // namespace
