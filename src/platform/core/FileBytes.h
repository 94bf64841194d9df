// A whole file read at once: the content readers parse text from memory, and
// the browser build carries no stream classes. Through the C library in the
// native build and under node; from the downloaded bundle in the page's
// build (BundleFiles.cpp).
#pragma once

#include <optional>
#include <string>

namespace eng {

// The file's bytes; nothing when it cannot be opened. A read that fails
// part way (a folder, a device gone) gives what came before it.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace eng
