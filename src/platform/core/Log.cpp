/*
 * Passes each line through Append(), which feeds memory, stderr and the file independently. The
 * free functions use the running engine's logger, or stderr when there is none.
 */
#include "platform/core/Log.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

Logger::Logger() = default;

Logger::~Logger() {
  if (file_) std::fclose(file_);
}

void Logger::Write(std::string_view line) { Append(line, echo_ && verbose_); }

void Logger::Notice(std::string_view line) { Append(line, echo_); }

void Logger::Append(std::string_view line, bool toStderr) {
  if (maxLines_ > 0) {
    lines_.emplace_back(line);
    // Dropping in batches keeps the ring's cost per line constant.
    if (maxLines_ != kKeepAll && lines_.size() >= 2 * maxLines_) {
      // With a limit of 4096, reaching 8192 lines drops the oldest 4096. dropped_ grows by as
      // many, so Count() stays right. kKeepAll is ruled out first because doubling it would
      // overflow.
      const size_t drop = lines_.size() - maxLines_;
      lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
      dropped_ += drop;
    }
  }
  if (toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (file_) {
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Flushed line by line, so the file is current even if the program ends abruptly.
    std::fflush(file_);
  }
}

bool Logger::OpenFile(const std::string& path) {
  // The old file is closed first, so a failed open leaves no log file at all.
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void Logger::KeepLines(size_t maxLines) {
  // Zero empties the memory at once; another limit takes effect at the next line appended.
  maxLines_ = maxLines;
  if (maxLines_ == 0) Clear();
}

std::vector<std::string> Logger::LinesSince(size_t first) const {
  // `first` counts dropped lines too. With 100 dropped, 130 starts at index 30, while 50 gives
  // everything still kept.
  const size_t from = first > dropped_ ? first - dropped_ : 0;
  if (from >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

bool Logger::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Logger::CountOf(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void Logger::Clear() {
  // Cleared lines count as dropped, so Count() does not go back and an earlier count still works
  // with LinesSince().
  dropped_ += lines_.size();
  lines_.clear();
}

// Without a running engine there is no log to keep a line: it goes to the
// terminal.
void Log(std::string_view line) {
  if (Engine* engine = Engine::Current()) {
    engine->log.Write(line);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void Notice(std::string_view line) {
  if (Engine* engine = Engine::Current()) {
    engine->log.Notice(line);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

}  // namespace eng
