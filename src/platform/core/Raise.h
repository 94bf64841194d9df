// Errors that end what was asked: bad content, a window that cannot open, a
// scene that does not exist. Where the build has exceptions they are thrown,
// and the top of the program (or a test) catches and reports them. The
// browser build has none (their unwinding tables were a fifth of its
// download): there the same call prints the message, hands it to the page
// and ends the game. Nothing the player can change reaches these calls; the
// stored profile and typed text are read without them.
#pragma once

namespace eng {

// What the browser build does with the message before it stops: the page's
// error box, the exit code under node.
using StopHook = void (*)(const char* what);
void SetStopHook(StopHook hook);

[[noreturn]] void StopWith(const char* what);

template <class Error>
[[noreturn]] void Raise(const Error& error) {
#if defined(__cpp_exceptions)
  throw error;
#else
  StopWith(error.what());
#endif
}

}  // namespace eng
