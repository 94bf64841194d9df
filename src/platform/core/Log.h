// The engine log: every line goes to an optional file and is kept for its
// readers. The terminal hears only what its user must know: errors and the
// notices about the profile (`Notice`) always, the system's own lines
// ("load done", "fall done", the ad events) only when asked (`SetVerbose`,
// the game's --verbose). The newest lines are also kept in memory for those who read them back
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

  // One of the system's own lines: on stderr only when verbose.
  void Write(std::string_view line);
  // An error or a notice the user must see: on stderr unless muted.
  void Notice(std::string_view line);
  // Returns false (and keeps logging elsewhere) when the file cannot be opened.
  bool OpenFile(const std::string& path);
  // false: nothing goes to stderr, not even notices.
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  void SetVerbose(bool verbose) { verbose_ = verbose; }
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
  bool verbose_ = false;

  void Append(std::string_view line, bool toStderr);
};

// Writes one of the system's own lines to the running engine's log.
void Log(std::string_view line);
// Writes an error or a notice to the running engine's log and the terminal.
void Notice(std::string_view line);

}  // namespace eng
