// The engine log: every line goes to stderr (unless muted) and to an optional
// file. Keeping lines in memory is for those who read them back (the tests'
// harness, the script runner's state lines): it is off until asked for, and
// then keeps at most the newest `maxLines` lines.
#pragma once

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Logger {
 public:
  static constexpr size_t kKeepAll = std::numeric_limits<size_t>::max();

  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(std::string_view line);
  // Returns false (and keeps logging elsewhere) when the file cannot be opened.
  bool OpenFile(const std::string& path);
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  // 0 keeps nothing (the default); kKeepAll keeps every line.
  void KeepLines(size_t maxLines);

  // The lines kept, oldest first.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Kept lines among those written since the count was `first`.
  std::vector<std::string> LinesSince(size_t first) const;
  // Lines captured since capture began (including those no longer kept).
  size_t Count() const { return dropped_ + lines_.size(); }
  bool Contains(std::string_view line) const;
  size_t CountOf(std::string_view line) const;
  void Clear();

 private:
  std::vector<std::string> lines_;
  size_t dropped_ = 0;
  size_t maxLines_ = 0;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

// Writes one line to the running engine's log.
void Log(std::string_view line);

}  // namespace eng
