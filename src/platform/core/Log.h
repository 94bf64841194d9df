// The engine log: every line goes to stderr (unless muted) and to an optional
// file. The newest lines are also kept in memory for those who read them back
// (the script runner's state lines): a ring of kDefaultKept lines, so a game
// that runs for days keeps no more than a few hundred kilobytes. The tests'
// harness keeps every line.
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
  static constexpr size_t kDefaultKept = 4096;

  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(std::string_view line);
  // Returns false (and keeps logging elsewhere) when the file cannot be opened.
  bool OpenFile(const std::string& path);
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  // At least the newest `maxLines` lines are kept (never more than twice as
  // many); 0 keeps nothing, kKeepAll every line.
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
  size_t maxLines_ = kDefaultKept;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

// Writes one line to the running engine's log.
void Log(std::string_view line);

}  // namespace eng
