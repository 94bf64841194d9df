/*
 * Reads JSON text into a tree of values and writes such a tree back as compact text, converting
 * numbers both ways with its own arithmetic. ReadJsonText runs a JsonReader over the text, which
 * calls itself for nested values and takes its numbers from ReadNumber. In the other direction
 * Json::writeTo walks the tree, and WriteJsonReal lays out the digits that ShortestDigits finds.
 * Both directions judge UTF-8 with Sequence, but the reader refuses a bad sequence where the
 * writer replaces it. The null value behind failed look-ups and the table of powers of ten are
 * made on first use and then stay as they are.
 */
#include "content/track/Json.h"

#include "platform/core/BigWhole.h"
#include "platform/core/DecimalText.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace content::track {

namespace {

// One shared null that look-ups can return by reference, so a chain such as j["a"]["b"] ends in
// null when "a" is missing instead of needing a test at each step.
const Json& Nothing() {
  static const Json none;
  return none;
}

}  // namespace

Json::Json(unsigned long v) : Json(static_cast<unsigned long long>(v)) {}

// The bits go into the signed field unchanged and the flag tells writeTo to read them as unsigned
// again: 18446744073709551615 is held as -1 with beyondSigned_ set.
Json::Json(unsigned long long v)
    : type_(Type::Whole),
      whole_(static_cast<int64_t>(v)),
      beyondSigned_(v > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())),
      real_(static_cast<double>(v)) {}

Json::Json(const std::vector<std::string>& texts) : type_(Type::List) {
  list_.reserve(texts.size());
  for (const std::string& t : texts) list_.emplace_back(t);
}

Json Json::List(std::initializer_list<Json> entries) {
  Json j;
  j.type_ = Type::List;
  j.list_.assign(entries.begin(), entries.end());
  return j;
}

Json Json::Object(std::initializer_list<std::pair<const char*, Json>> members) {
  Json j;
  j.type_ = Type::Object;
  for (const auto& m : members) j.set(m.first, m.second);
  return j;
}

size_t Json::size() const {
  if (type_ == Type::List) return list_.size();
  if (type_ == Type::Object) return members_.size();
  return 0;
}

// A negative index given to the int overload becomes a huge size_t and so ends at the null value
// too. The same goes for a value that is not a list, because its list_ is empty.
const Json& Json::operator[](size_t index) const { return index < list_.size() ? list_[index] : Nothing(); }

// A scan from the front, so the cost grows with the number of members. The pointer goes stale once
// set() adds a member and the vector grows.
const Json* Json::find(std::string_view key) const {
  for (const JsonMember& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

const Json& Json::operator[](std::string_view key) const {
  const Json* v = find(key);
  return v ? *v : Nothing();
}

// A value of another type is thrown away and becomes an empty list first. The reference returned
// holds only until the next push, which may move the entries.
Json& Json::push(Json v) {
  if (type_ != Type::List) *this = List();
  list_.push_back(std::move(v));
  return list_.back();
}

// Replacing a member keeps its place in the order, while a new key goes to the end. A value that
// was not an object loses its content first.
Json& Json::set(std::string_view key, Json v) {
  if (type_ != Type::Object) *this = Object();
  for (JsonMember& m : members_)
    if (m.first == key) return m.second = std::move(v);
  members_.push_back({std::string(key), std::move(v)});
  return members_.back().second;
}

// ---------------------------------------------------------------------------
// Numbers

namespace {

// Powers of ten up to 10^22 are exact as doubles, because 5^22 is below 2^53 and the factors of
// two only move the exponent. The next power would already be rounded.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Whole numbers up to 2^53 convert to a double without rounding.
constexpr uint64_t kExactMantissa = uint64_t(1) << 53;

// Reads one JSON number at `p` (before `end`); returns the byte after it, or
// nullptr if it is not written as JSON writes numbers. `whole` tells a
// number written with neither fraction nor exponent that fits 64 bits.
const char* ReadNumber(const char* p, const char* end, double& out, bool& whole, int64_t& wholeValue, bool& overflow) {
  overflow = false;
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  if (p == end || *p < '0' || *p > '9') return nullptr;
  uint64_t mantissa = 0;
  int digits = 0;     // significant ones in the mantissa
  int64_t scale = 0;  // the mantissa's power of ten
  bool truncated = false;
  // Nothing may follow a leading zero but a point or an exponent. For "012" reading stops after
  // the 0, and the caller refuses what is left.
  if (*p == '0') {
    ++p;
  } else {
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      // Nineteen digits stay below 10^19 and so fit 64 bits. Later ones only raise the power of
      // ten: 12345678901234567891 leaves 1234567890123456789 in the mantissa with scale 1, and
      // truncated notes that a digit other than 0 was dropped.
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        ++digits;
      } else {
        ++scale;
        truncated = truncated || *p != '0';
      }
    }
  }
  const char* const intEnd = p;
  bool fraction = false;
  if (p < end && *p == '.') {
    fraction = true;
    ++p;
    if (p == end || *p < '0' || *p > '9') return nullptr;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      // Zeros straight after the point use up none of the nineteen digits. "0.0012" moves scale to
      // -2 over the zeros, then to -4 over the 1 and the 2, which gives 12 · 10^-4.
      if (digits == 0 && *p == '0') {
        --scale;
      } else if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        ++digits;
        --scale;
      } else {
        truncated = truncated || *p != '0';
      }
    }
  }
  int64_t written = 0;
  bool exponent = false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    exponent = true;
    ++p;
    bool down = false;
    if (p < end && (*p == '+' || *p == '-')) down = *p++ == '-';
    if (p == end || *p < '0' || *p > '9') return nullptr;
    // The loop walks over each digit so that p ends behind the exponent, but the value stops
    // growing before it reaches 10^9, so a very long exponent cannot overflow the sum below.
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if (written < 100000000) written = written * 10 + (*p - '0');  // far past any double either way
    if (down) written = -written;
  }
  whole = !fraction && !exponent && !truncated && (digits < 19 || mantissa <= uint64_t(INT64_MAX));
  if (whole) {
    if (negative && digits == 19 && mantissa > uint64_t(INT64_MAX)) whole = false;
    wholeValue = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
  }
  // For "1.5e3" the mantissa is 15, scale -1 and written 3, so e is 2 and the quick path below
  // computes 15 · 100.
  const int64_t e = scale + written;
  double v;
  // Zero is settled before the exponent counts, so "0e999" is 0 and not an overflow.
  if (mantissa == 0 && !truncated) {
    v = 0.0;
  } else if (!truncated && mantissa <= kExactMantissa && e >= -22 && e <= 22) {
    // Both factors are exact doubles, so the one rounding is the right one.
    v = e >= 0 ? static_cast<double>(mantissa) * kExactTens[e] : static_cast<double>(mantissa) / kExactTens[-e];
  } else {
    // Every significant digit, as written.
    char kept[eng::kDecidingDigits];
    size_t count = 0;
    bool above = false;
    int64_t point = 0;  // digits before the decimal point, counted from the first significant one
    bool seen = false;
    // The text is walked a second time because the mantissa holds no more than nineteen digits.
    // Digits past the buffer matter only by whether one of them is not 0, which above records;
    // that is enough to break a tie.
    for (const char* q = start + (negative ? 1 : 0); q < p; ++q) {
      if (*q == '.') continue;
      if (*q == 'e' || *q == 'E') break;
      if (*q < '0' || *q > '9') continue;
      const bool beforePoint = q < intEnd;
      // Leading zeros are not kept, but those after the point move it left. "0.00123e-30" gives
      // the digits 123 and a point of -2, so -32 is passed on: 0.123 · 10^-32.
      if (!seen && *q == '0') {
        if (!beforePoint) --point;
        continue;
      }
      seen = true;
      if (beforePoint) ++point;
      if (count < eng::kDecidingDigits)
        kept[count++] = *q;
      else
        above = above || *q != '0';
    }
    while (count > 0 && kept[count - 1] == '0') --count;
    bool inexact = false;
    v = count == 0 && !above ? 0.0 : eng::NearestDouble(kept, count, point + written, above, inexact);
    // The end of the number is still returned, so the reader can quote it in its message; out is
    // left untouched.
    if (std::isinf(v)) {
      overflow = true;
      return p;
    }
  }
  // The sign goes on last, so "-0.0" gives a negative zero.
  out = negative ? -v : v;
  return p;
}

}  // namespace

// Reading has to stop exactly at the end of the text, so even a trailing space makes it fail. out
// may have been written all the same: "1.5x" leaves 1.5 there and returns false.
bool ReadJsonNumber(std::string_view text, double& out) {
  bool whole = false, overflow = false;
  int64_t w = 0;
  const char* end = text.data() + text.size();
  const char* stop = ReadNumber(text.data(), end, out, whole, w, overflow);
  return stop == end && !overflow;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0 if it is not
// one; `bad` is then how many bytes one replacement character stands for (the
// longest start of a sequence that could still have been well formed).
size_t Sequence(std::string_view s, size_t i, size_t& bad) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  // The lead bytes 0xC0 and 0xC1 are left out because they could only begin an overlong form of an
  // ASCII character.
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    // The second byte has a narrower range after four of the lead bytes: 0xE0 and 0xF0 would
    // otherwise allow overlong forms, 0xED the surrogates U+D800 to U+DFFF, and 0xF4 values past
    // U+10FFFF.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    bad = 1;
    return 0;
  }
  // For the bytes E2 82 41 the second fits and the third does not, so bad is 2: the first two
  // count as one broken character and 41 is looked at afresh.
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) {
      bad = k;
      return 0;
    }
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    const bool ok = k == 1 ? t >= lo && t <= hi : t >= 0x80 && t <= 0xBF;
    if (!ok) {
      bad = k;
      return 0;
    }
  }
  return need + 1;
}

}  // namespace

// A recursive descent over the text with p_ as the only position. A method that succeeds leaves p_
// just behind what it read; one that fails has called Refuse, which records the place of p_, and
// its false is passed straight up, so the first refusal stands. The text and the refusal must
// outlive the reader, which only refers to them.
class JsonReader {
 public:
  // The outermost list or object has depth 1 and the innermost allowed one kMaxJsonDepth, hence
  // one row more than the limit; row 0 is not used.
  JsonReader(std::string_view text, JsonRefusal& refusal)
      : begin_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        refusal_(refusal),
        entries_(kMaxJsonDepth + 1),
        members_(kMaxJsonDepth + 1) {}

  bool Whole(Json& out) {
    // A byte order mark, as some editors save one.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    Space();
    if (!Value(out, 0)) return false;
    Space();
    if (p_ != end_) return Refuse("more text after the value: " + Shown());
    return true;
  }

 private:
  const char* begin_;
  const char* p_;
  const char* end_;
  JsonRefusal& refusal_;
  // Entries and members read so far, one row per depth: a list or object
  // then takes them in one allocation of its own size.
  std::vector<std::vector<Json>> entries_;
  std::vector<std::vector<JsonMember>> members_;

  // Made for every depth up front: a row never moves while a deeper value reads.
  template <class T>
  static std::vector<T>& Row(std::vector<std::vector<T>>& rows, int depth) {
    std::vector<T>& row = rows[static_cast<size_t>(depth)];
    // Clearing keeps the row's memory, so the next list or object at this depth can fill it
    // without allocating again.
    row.clear();
    return row;
  }

  void Space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // The character at the reader, as a message shows it.
  std::string Shown() const {
    if (p_ >= end_) return "the end of the text";
    const unsigned char c = static_cast<unsigned char>(*p_);
    // Bytes outside printable ASCII are shown in hex, so a message never carries a raw control
    // character or a piece of a UTF-8 sequence.
    if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%02X", c);
      return std::string("byte ") + buf;
    }
    return std::string("'") + static_cast<char>(c) + "'";
  }

  bool Refuse(const std::string& why) {
    refusal_.line = 1;
    refusal_.column = 1;
    for (const char* q = begin_; q < p_ && q < end_; ++q) {
      if (*q == '\n') {
        ++refusal_.line;
        refusal_.column = 1;
      } else {
        ++refusal_.column;
      }
    }
    refusal_.why = why;
    return false;
  }

  // The length is compared first so that memcmp stays inside the text. "trueish" passes here with
  // "ish" left over, which the caller then refuses.
  bool Word(const char* word, size_t length) {
    if (static_cast<size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0)
      return Refuse("expected a value, found " + Shown());
    p_ += length;
    return true;
  }

  // out has to be a fresh null value: the null case leaves the type as it is, and strings, lists
  // and objects are added to what is already there.
  bool Value(Json& out, int depth) {
    if (p_ == end_) return Refuse("expected a value, found the end of the text");
    switch (*p_) {
      case '{': return ObjectValue(out, depth + 1);
      case '[': return ListValue(out, depth + 1);
      case '"': out.type_ = Json::Type::Text; return Text(out.text_);
      case 't':
        out.type_ = Json::Type::Flag;
        out.whole_ = 1;
        return Word("true", 4);
      case 'f':
        out.type_ = Json::Type::Flag;
        out.whole_ = 0;
        return Word("false", 5);
      case 'n': return Word("null", 4);
      default: return Number(out);
    }
  }

  bool Number(Json& out) {
    bool whole = false, overflow = false;
    int64_t w = 0;
    double v = 0.0;
    // p_ stays on the first character until the number is accepted, so a refusal points at its
    // start.
    const char* start = p_;
    const char* stop = ReadNumber(p_, end_, v, whole, w, overflow);
    if (!stop)
      return Refuse(start < end_ && (*start == '-' || (*start >= '0' && *start <= '9'))
                        ? "a number is not written as JSON writes numbers"
                        : "expected a value, found " + Shown());
    if (overflow) {
      std::string written(start, stop);
      if (written.size() > 80) written = written.substr(0, 80) + "…";
      return Refuse("the number " + written + " is beyond the range of a double");
    }
    p_ = stop;
    out.type_ = whole ? Json::Type::Whole : Json::Type::Real;
    out.whole_ = w;
    out.real_ = v;
    return true;
  }

  // p_ moves digit by digit, so a refusal points at the character that is wrong.
  bool Hex4(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      if (p_ == end_) return Refuse("a \\u escape needs four hex digits");
      const char c = *p_;
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return Refuse("a \\u escape needs four hex digits");
      v = v * 16 + static_cast<uint32_t>(d);
    }
    return true;
  }

  // Called with p_ on the opening quote; appends the unescaped text to s and leaves p_ behind the
  // closing quote. Keys and string values both come through here.
  bool Text(std::string& s) {
    // An unclosed string is reported where it opens, as the end of the text would tell the author
    // little.
    const char* const open = p_;
    ++p_;  // the quote
    for (;;) {
      // Plain ASCII is copied a run at a time; only quotes, escapes, control characters and longer
      // sequences break the run.
      const char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      s.append(run, p_);
      if (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x80) {
        size_t bad = 0;
        const size_t n = Sequence(std::string_view(p_, static_cast<size_t>(end_ - p_)), 0, bad);
        if (!n) return Refuse("a string holds bytes that are not UTF-8 (" + Shown() + ")");
        s.append(p_, n);
        p_ += n;
        continue;
      }
      if (p_ == end_) {
        p_ = open;
        return Refuse("a string is never closed");
      }
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\') return Refuse("a control character (" + Shown() + ") inside a string must be escaped");
      ++p_;
      if (p_ == end_) {
        p_ = open;
        return Refuse("a string is never closed");
      }
      const char c = *p_++;
      switch (c) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Refuse("a \\u escape holds a lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
              return Refuse("a \\u escape holds a high surrogate with no low one after it");
            p_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF)
              return Refuse("a \\u escape holds a high surrogate with no low one after it");
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one code point
            // that is then written as a single UTF-8 sequence.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          eng::AppendUtf8(s, cp);
          break;
        }
        // Stepping back puts p_ on the letter after the backslash, which is the one that Shown
        // names.
        default: --p_; return Refuse("unknown escape \\" + Shown());
      }
    }
  }

  bool ListValue(Json& out, int depth) {
    // This has to come before Row, which uses the depth as an index without a check of its own.
    if (depth > kMaxJsonDepth) return Refuse("lists and objects nest deeper than " + std::to_string(kMaxJsonDepth));
    out.type_ = Json::Type::List;
    ++p_;
    Space();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    std::vector<Json>& read = Row(entries_, depth);
    for (;;) {
      Space();
      read.emplace_back();
      // A nested value reads into the rows of deeper levels, never this one.
      if (!Value(read.back(), depth)) return false;
      Space();
      // A comma must be followed by another value: for "[1,]" the next round hands the ']' to
      // Value, which refuses it.
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ < end_ && *p_ == ']') {
        ++p_;
        out.list_.reserve(read.size());
        for (Json& v : read) out.list_.push_back(std::move(v));
        read.clear();
        return true;
      }
      return Refuse("expected ',' or ']' in a list, found " + Shown());
    }
  }

  bool ObjectValue(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return Refuse("lists and objects nest deeper than " + std::to_string(kMaxJsonDepth));
    out.type_ = Json::Type::Object;
    ++p_;
    Space();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::vector<JsonMember>& read = Row(members_, depth);
    for (;;) {
      Space();
      if (p_ == end_ || *p_ != '"') return Refuse("expected a key in double quotes, found " + Shown());
      const char* keyAt = p_;
      std::string key;
      if (!Text(key)) return false;
      // A key written twice would silently lose one of its values.
      for (const JsonMember& m : read)
        if (m.first == key) {
          p_ = keyAt;
          std::string shown = key.size() > 80 ? key.substr(0, 80) + "…" : key;
          for (char& ch : shown)
            if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
          return Refuse("the key \"" + shown + "\" is written twice in one object");
        }
      Space();
      if (p_ == end_ || *p_ != ':') return Refuse("expected ':' after a key, found " + Shown());
      ++p_;
      Space();
      read.push_back({std::move(key), Json()});
      if (!Value(read.back().second, depth)) return false;
      Space();
      if (p_ < end_ && *p_ == ',') {
        ++p_;
        continue;
      }
      if (p_ < end_ && *p_ == '}') {
        ++p_;
        out.members_.reserve(read.size());
        for (JsonMember& m : read) out.members_.push_back(std::move(m));
        read.clear();
        return true;
      }
      return Refuse("expected ',' or '}' in an object, found " + Shown());
    }
  }
};

bool ReadJsonText(std::string_view text, Json& out, JsonRefusal& refusal) {
  // Value needs a null value to start from. The text must therefore not be a view into out itself,
  // because this line would destroy it. On failure out is cleared again, so a half-read tree never
  // reaches the caller.
  out = Json();
  JsonReader reader(text, refusal);
  if (reader.Whole(out)) return true;
  out = Json();
  return false;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// A 64-bit significand and a binary exponent: f · 2^e.
struct Scaled {
  uint64_t f = 0;
  int e = 0;
};

// The product's upper 64 bits, the half below them rounded up.
Scaled Times(const Scaled& a, const Scaled& b) {
  // The product is built from 32-bit halves. mid gathers what lands in the middle, and the 2^31
  // added to it rounds at the cut; the sum is far too small to overflow 64 bits.
  const uint64_t ah = a.f >> 32, al = a.f & 0xFFFFFFFFu, bh = b.f >> 32, bl = b.f & 0xFFFFFFFFu;
  const uint64_t hh = ah * bh, hl = ah * bl, lh = al * bh, ll = al * bl;
  uint64_t mid = (ll >> 32) + (hl & 0xFFFFFFFFu) + (lh & 0xFFFFFFFFu);
  mid += uint64_t(1) << 31;
  // The 64 makes up for the lower half that is dropped. Even with both top bits set in the
  // factors, the product may have its own top bit clear.
  return {hh + (hl >> 32) + (lh >> 32) + (mid >> 32), a.e + b.e + 64};
}

// Shifts until bit 63 is set, leaving the value as it was. f must not be 0, or the loop would
// never end.
Scaled Normalised(Scaled x) {
  while (!(x.f >> 63)) {
    x.f <<= 1;
    --x.e;
  }
  return x;
}

// 10^k to 64 bits, rounded to nearest, for k = kFirstTen, kFirstTen + 8, …:
// every double's digits are found with one of them.
constexpr int kFirstTen = -300;
// Eight powers of ten span about 26.6 bits, less than the 28 between the exponents -60 and -32
// that ShortestDigits aims for, so a step cannot jump over that range. The table runs to 10^(-300
// + 8 · 78) = 10^324.
constexpr int kTenStep = 8;
constexpr int kTens = 79;

// Works out 10^k as an exact fraction of big numbers and divides once to get 64 bits. The first
// shift gives a quotient above 2^62; if its top bit is still clear, a second round with one more
// bit settles it. For k = 0 the shift is 63 and the result 2^63 · 2^-63.
Scaled TenToThe(int k) {
  eng::BigWhole num, den;
  num.w = {1};
  den.w = {1};
  if (k >= 0)
    num.mulTen(k);
  else
    den.mulTen(-k);
  for (int extra = 0;; ++extra) {
    eng::BigWhole n = num, d = den;
    const int shift = 63 + d.bits() - n.bits() + extra;
    if (shift > 0)
      n.shiftLeft(shift);
    else
      d.shiftLeft(-shift);
    const uint64_t q = n.divide(d);
    if (!(q >> 63)) continue;
    n.shiftLeft(1);  // the rest against half the divisor
    Scaled out{q, -shift};
    if (!n.w.empty() && n.atLeast(d)) {
      // Rounding up a significand of all ones wraps to 0, so it is replaced by 2^63 with the
      // exponent one higher.
      if (++out.f == 0) out = {uint64_t(1) << 63, out.e + 1};
    }
    return out;
  }
}

const Scaled* Tens() {
  static const std::vector<Scaled> table = [] {
    std::vector<Scaled> t;
    for (int i = 0; i < kTens; ++i) t.push_back(TenToThe(kFirstTen + kTenStep * i));
    return t;
  }();
  return table.data();
}

// The shortest digits that lie strictly inside v's rounding interval (with a
// margin for the error of the 64-bit products), moved towards v where more
// than one of that length does; value = digits · 10^exponent.
void ShortestDigits(double v, std::string& digits, int& exponent) {
  // v must be finite and above 0; WriteJsonReal deals with the other cases before it calls.
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  // Normal numbers have a leading one that is not stored; subnormal ones do not, and share the
  // exponent -1074. For 1.0 biased is 1023, so f is 2^52 and e is -52.
  const uint64_t f = biased ? fraction | (uint64_t(1) << 52) : fraction;
  const int e = biased ? biased - 1075 : -1074;
  // The lower neighbour is half as far where the significand is a power of two.
  const bool closerBelow = fraction == 0 && biased > 1;
  // The bounds lie halfway to the neighbouring doubles: (2f + 1) · 2^(e-1) above and, in the usual
  // case, (2f - 1) · 2^(e-1) below. lower is then shifted to the exponent of upper, and w
  // normalises to that exponent too, so the three products can be subtracted directly.
  const Scaled upper = Normalised({2 * f + 1, e - 1});
  Scaled lower = closerBelow ? Scaled{4 * f - 1, e - 2} : Scaled{2 * f - 1, e - 1};
  lower.f <<= (lower.e - upper.e);
  lower.e = upper.e;
  const Scaled w = Normalised({f, e});
  // The power of ten that brings the upper bound's exponent to -60 … -32.
  const Scaled* tens = Tens();
  int index = 0;
  while (index + 1 < kTens && tens[index].e + upper.e + 64 < -60) ++index;
  const Scaled ten = tens[index];
  const int k = kFirstTen + kTenStep * index;
  const Scaled W = Times(w, ten);
  Scaled high = Times(upper, ten), low = Times(lower, ten);
  // The rounded power and the rounded product can each shift a bound slightly. Moving both in by
  // one unit keeps the digits found between them inside the true interval.
  high.f -= 1;
  low.f += 1;
  uint64_t delta = high.f - low.f;
  uint64_t dist = high.f - W.f;
  // shift lies between 32 and 60. The part above the point therefore fits 32 bits, and the part
  // below it can be multiplied by ten without overflowing 64.
  const int shift = -high.e;
  const uint64_t one = uint64_t(1) << shift;
  uint32_t whole = static_cast<uint32_t>(high.f >> shift);
  uint64_t part = high.f & (one - 1);
  static constexpr uint32_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  // kappa becomes the number of decimal digits in whole: for 4711 it stops at 4, as 4711 is not
  // below 1000.
  int kappa = 10;
  while (kappa > 1 && whole < kPowers[kappa - 1]) --kappa;
  digits.clear();
  // rest is how far the digits so far lie below high, dist how far v does. Each step lowers the
  // last digit by one while that stays in the interval and comes nearer to v. With dist 50, rest
  // 10, steps of 30 and delta 100, one step reaches 40; another would reach 70, which is farther
  // away, so it stops.
  auto round = [&](uint64_t rest, uint64_t tenKappa) {
    while (rest < dist && delta - rest >= tenKappa &&
           (rest + tenKappa < dist || dist - rest > rest + tenKappa - dist)) {
      --digits.back();
      rest += tenKappa;
    }
  };
  while (kappa > 0) {
    const uint32_t div = kPowers[kappa - 1];
    const uint32_t d = whole / div;
    digits += static_cast<char>('0' + d);
    whole %= div;
    --kappa;
    const uint64_t rest = (static_cast<uint64_t>(whole) << shift) + part;
    // Once the remainder is no more than delta, the digits written so far already name a number
    // between the bounds, and the rest can be dropped.
    if (rest <= delta) {
      exponent = kappa - k;
      round(rest, static_cast<uint64_t>(kPowers[kappa]) << shift);
      return;
    }
  }
  // The digits after the point. delta and dist grow by ten along with part, so the three stay in
  // the same unit. None overflows, because the loop only goes on while delta is below part.
  for (;;) {
    part *= 10;
    delta *= 10;
    dist *= 10;
    digits += static_cast<char>('0' + (part >> shift));
    part &= one - 1;
    --kappa;
    if (part <= delta) {
      exponent = kappa - k;
      round(part, one);
      return;
    }
  }
}

}  // namespace

std::string WriteJsonReal(double v) {
  if (!std::isfinite(v)) return "null";
  // Zero has to leave here, since a significand of 0 would keep Normalised looping for ever.
  if (v == 0.0) return std::signbit(v) ? "-0.0" : "0.0";
  const bool negative = v < 0;
  std::string digits;
  int last = 0;  // the last digit's power of ten
  ShortestDigits(std::fabs(v), digits, last);
  // Digits "1500" with last 0 become "15" with last 2, the same value in fewer digits.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++last;
  }
  const int exponent = last + static_cast<int>(digits.size()) - 1;
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // digits before the point
  std::string out = negative ? "-" : "";
  // "15" with last 2 gives n = 4 and prints as 1500.0. The ".0" makes the number read back as a
  // real and not as a whole one.
  if (k <= n && n <= 15) {
    out += digits + std::string(static_cast<size_t>(n - k), '0') + ".0";
  } else if (0 < n && n <= 15) {
    out += digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
  } else if (-4 < n && n <= 0) {
    // "25" with last -5 gives n = -3, so three zeros follow the point: 0.00025.
    out += "0." + std::string(static_cast<size_t>(-n), '0') + digits;
  } else {
    // Very large and very small values get an exponent of at least two digits: 10^15 has n = 16
    // and prints as 1e+15, 0.00001 has n = -4 and prints as 1e-05.
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    out += e;
  }
  return out;
}

namespace {

void WriteText(const std::string& s, std::string& out) {
  out += '"';
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    size_t bad = 0;
    const size_t n = Sequence(s, i, bad);
    if (n) {
      out.append(s, i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // bad is at least 1, so the loop moves on whatever the bytes are.
      i += bad;
    }
  }
  out += '"';
}

}  // namespace

void Json::writeTo(std::string& out) const {
  switch (type_) {
    case Type::Null: out += "null"; return;
    case Type::Flag: out += whole_ ? "true" : "false"; return;
    case Type::Whole: {
      // Room enough for the longest 64-bit number, which takes 20 characters with its sign.
      char buf[24];
      const auto r = beyondSigned_ ? std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(whole_))
                                   : std::to_chars(buf, buf + sizeof buf, whole_);
      out.append(buf, r.ptr);
      return;
    }
    case Type::Real: out += WriteJsonReal(real_); return;
    case Type::Text: WriteText(text_, out); return;
    case Type::List:
      out += '[';
      for (size_t i = 0; i < list_.size(); ++i) {
        if (i) out += ',';
        list_[i].writeTo(out);
      }
      out += ']';
      return;
    case Type::Object: {
      // Pointers are sorted in place of the members, so writing leaves the object's own order
      // alone and copies no values.
      std::vector<const JsonMember*> order;
      order.reserve(members_.size());
      for (const JsonMember& m : members_) order.push_back(&m);
      std::sort(order.begin(), order.end(),
                [](const JsonMember* a, const JsonMember* b) { return a->first < b->first; });
      out += '{';
      for (size_t i = 0; i < order.size(); ++i) {
        if (i) out += ',';
        WriteText(order[i]->first, out);
        out += ':';
        order[i]->second.writeTo(out);
      }
      out += '}';
      return;
    }
  }
}

std::string Json::write() const {
  std::string out;
  writeTo(out);
  return out;
}

}  // namespace content::track
