// The engine log: every line goes to stderr (unless muted), to an optional
// file, and to an in-memory capture that tests and the script runner read.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Logger {
 public:
  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(std::string_view line);
  // Returns false (and keeps logging elsewhere) when the file cannot be opened.
  bool OpenFile(const std::string& path);
  void SetEcho(bool toStderr) { echo_ = toStderr; }

  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines written since the given count of lines.
  std::vector<std::string> LinesSince(size_t first) const;
  size_t Count() const { return lines_.size(); }
  bool Contains(std::string_view line) const;
  size_t CountOf(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

// Writes one line to the running engine's log.
void Log(std::string_view line);

}  // namespace eng
