// A whole file read at once, through the C library: the content readers
// parse text from memory, and the browser build carries no stream classes.
#pragma once

#include <optional>
#include <string>

namespace eng {

// The file's bytes; nothing when it cannot be opened. A read that fails
// part way (a folder, a device gone) gives what came before it.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace eng
