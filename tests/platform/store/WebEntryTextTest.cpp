#include "platform/store/WebEntryText.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::StoreValue;
namespace web = eng::webentry;

// Every entry survives the browser's storage; text that is no UTF-8 reads back
// with U+FFFD where the native store puts it too.
TEST(WebEntryTextTest, EveryValueReadsBackAsItWasWrittenAndBadBytesAsTheNativeStoreReadsThem) {
  using namespace std::string_literals;
  const StoreValue values[] = {
      int32_t{0}, int32_t{-50}, INT32_MIN, INT32_MAX, 0.5f, -7.25f, 1e-30f,
      ""s, "Rowan"s, "Zoë 🏁"s, "a\0b"s, "line\nbreak=%20"s,
      "\xff\xfe broken \xc3"s,  // no UTF-8
      "\xed\xa0\x80"s,          // a surrogate written as UTF-8
      "\xc0\xaf"s,              // an overlong '/'
  };
  for (const auto& v : values) {
    const std::string text = web::Encode(v);
    EXPECT_TRUE(web::IsUtf8(text)) << text;  // the browser keeps it unchanged
    const auto* s = std::get_if<std::string>(&v);
    EXPECT_EQ(web::Decode(text), s ? StoreValue(eng::ValidUtf8(*s)) : v) << text;
  }
  EXPECT_EQ(web::Decode(web::Encode(StoreValue("\xffok"s))), StoreValue("\xef\xbf\xbdok"s));
  EXPECT_EQ(web::Decode("t:\xed\xa0\x80"), StoreValue("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"s));
  EXPECT_EQ(web::Encode(StoreValue("Zoë"s)), "t:Zoë") << "readable text stays readable";
}

TEST(WebEntryTextTest, BrokenEntriesAreRefusedAndOutOfRangeIntegersSaturate) {
  for (const char* text : {"", "i", "i:", "i:12x", "i: ", "x:1", "banana", "f:", "f:nan", "f:inf", "f:1e60",
                           "b:%", "b:%4", "b:%zz"})
    EXPECT_EQ(web::Decode(text), std::nullopt) << text;
  EXPECT_EQ(web::Decode(std::string("i:1\0" "2", 5)), std::nullopt);
  EXPECT_EQ(web::Decode("i:99999999999"), StoreValue(INT32_MAX));
  EXPECT_EQ(web::Decode("i:-99999999999999999999"), StoreValue(INT32_MIN));
}

TEST(WebEntryTextTest, ABatchReadsBackWholeOrNotAtAll) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"coin", "i:300"}, {"odd=key\n", "t:a\nb=c%"}, {"name", std::string("t:\0", 3)}, {"empty", ""}};
  const std::string batch = web::EncodeBatch(entries);
  EXPECT_EQ(web::DecodeBatch(batch), entries);
  EXPECT_EQ(web::DecodeBatch(web::EncodeBatch({})), (std::vector<std::pair<std::string, std::string>>{}));
  // Cut anywhere, or with a line dropped, it is no batch.
  for (size_t n = 0; n < batch.size(); ++n) EXPECT_EQ(web::DecodeBatch(batch.substr(0, n)), std::nullopt) << n;
  std::string dropped = batch;
  dropped.erase(dropped.find("coin"), dropped.find('\n', dropped.find("coin")) - dropped.find("coin") + 1);
  EXPECT_EQ(web::DecodeBatch(dropped), std::nullopt);
  EXPECT_EQ(web::DecodeBatch(batch + "x=t:y\n"), std::nullopt);
}

}  // namespace
