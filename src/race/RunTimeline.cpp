#include "race/RunTimeline.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/DecimalText.h"
#include "platform/core/TextOut.h"

namespace {

// The stored text read word by word: a word must be wholly the number asked
// for, and a number out of its type's range fails the read.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  bool Read(std::string& word) {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    const size_t start = at_;
    while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    word.assign(text_.substr(start, at_ - start));
    return at_ > start;
  }
  bool Read(unsigned long long& v) {
    return Number(v, [](const char* s, char** end) { return std::strtoull(s, end, 10); });
  }
  bool Read(long& v) {
    return Number(v, [](const char* s, char** end) { return std::strtol(s, end, 10); });
  }
  bool Read(int& v) {
    long wide = 0;
    if (!Read(wide) || wide < INT_MIN || wide > INT_MAX) return false;
    v = static_cast<int>(wide);
    return true;
  }
  // Decimal only, as a stream reads a float: no "nan", "inf" or hex.
  bool Read(float& v) {
    std::string word;
    float got = 0.0f;
    if (!Read(word) || eng::ReadDecimal(word, got) != eng::DecimalFault::None) return false;
    v = got;
    return true;
  }

 private:
  template <class T, class Parse>
  bool Number(T& v, Parse parse) {
    std::string word;
    if (!Read(word)) return false;
    char* end = nullptr;
    errno = 0;
    const T got = parse(word.c_str(), &end);
    if (end != word.c_str() + word.size() || errno == ERANGE) return false;
    v = got;
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
};

// How far off the straight line between two keys a dropped point may lie:
// well under a finger's width of the runner on screen.
constexpr float kTolerance = 0.01f;
// A run longer than an hour, or with more keys than a long race has ticks,
// is no run this game wrote.
constexpr int kMaxTicks = 60 * 60 * 60;
constexpr float kMaxCoordinate = 100000.0f;

bool OnLine(const RunTimeline::Key& a, const RunTimeline::Key& mid, const RunTimeline::Key& b) {
  if (b.tick == a.tick) return false;
  const float f = static_cast<float>(mid.tick - a.tick) / static_cast<float>(b.tick - a.tick);
  const eng::Vec3 expected = a.at + (b.at - a.at) * f;
  return eng::Distance(expected, mid.at) <= kTolerance;
}

}  // namespace

void RunTimeline::Note(int tick, const eng::Vec3& at) {
  if (!keys_.empty() && tick <= keys_.back().tick) return;
  keys_.push_back({tick, at});
  // The key before the last is only needed where the motion turned there.
  const size_t n = keys_.size();
  if (n >= 3 && OnLine(keys_[n - 3], keys_[n - 2], keys_[n - 1])) keys_.erase(keys_.end() - 2);
}

eng::Vec3 RunTimeline::At(double tick) const {
  if (keys_.empty()) return eng::Vec3(0.0f);
  if (tick <= keys_.front().tick) return keys_.front().at;
  if (tick >= keys_.back().tick) return keys_.back().at;
  size_t lo = 0, hi = keys_.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (keys_[mid].tick <= tick ? lo : hi) = mid;
  }
  const Key& a = keys_[lo];
  const Key& b = keys_[hi];
  const float f = static_cast<float>((tick - a.tick) / (b.tick - a.tick));
  return a.at + (b.at - a.at) * f;
}

std::string RunTimeline::Text() const {
  eng::TextOut out;
  out << "run1 " << seed << ' ' << endTick_ << ' ' << keys_.size();
  char buffer[96];
  for (const Key& k : keys_) {
    // Millimetres: enough for the eye, and the text stays short.
    std::snprintf(buffer, sizeof buffer, " %d %.3f %.3f %.3f", k.tick, k.at.x, k.at.y, k.at.z);
    out << buffer;
  }
  return out.str();
}

std::optional<RunTimeline> RunTimeline::Parse(const std::string& text, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<RunTimeline> {
    if (why) *why = reason;
    return std::nullopt;
  };
  Words in(text);
  std::string tag;
  unsigned long long seed = 0;
  long count = 0;
  RunTimeline run;
  if (!in.Read(tag) || tag != "run1") return fail("not a stored run");
  if (!in.Read(seed) || !in.Read(run.endTick_) || !in.Read(count)) return fail("no seed, end or key count");
  if (run.endTick_ <= 0 || run.endTick_ > kMaxTicks) return fail("the end is out of range");
  if (count <= 0 || count > run.endTick_ + 1) return fail("the key count is out of range");
  run.seed = static_cast<uint64_t>(seed);
  for (long i = 0; i < count; ++i) {
    Key k;
    if (!in.Read(k.tick) || !in.Read(k.at.x) || !in.Read(k.at.y) || !in.Read(k.at.z)) return fail("a key is cut short");
    if (!std::isfinite(k.at.x) || !std::isfinite(k.at.y) || !std::isfinite(k.at.z) ||
        std::abs(k.at.x) > kMaxCoordinate || std::abs(k.at.y) > kMaxCoordinate || std::abs(k.at.z) > kMaxCoordinate)
      return fail("a place is out of range");
    if (k.tick < 0 || k.tick > run.endTick_ || (!run.keys_.empty() && k.tick <= run.keys_.back().tick))
      return fail("the ticks are out of order");
    run.keys_.push_back(k);
  }
  std::string rest;
  if (in.Read(rest)) return fail("text after the last key");
  return run;
}
