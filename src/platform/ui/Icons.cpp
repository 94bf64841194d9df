/*
 * Turns icon names into numbers and a printable list, both from one table.
 */
#include "platform/ui/Icons.h"

#include <array>
#include <string_view>

namespace eng {

namespace {
// Order sets the number: "lock" is 1, "note" 14; inserting a name renumbers those after it.
constexpr std::array<std::string_view, 14> kIcons = {"lock", "star",  "coin",  "play", "pause", "home",    "replay",
                                                     "next", "video", "check", "gear", "close", "speaker", "note"};
}  // namespace

int IconIndex(const std::string& name) {
  for (size_t i = 0; i < kIcons.size(); ++i)
    if (kIcons[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

std::string IconNames() {
  std::string out;
  // Empty only before the first name, so no comma leads.
  for (const auto name : kIcons) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

}  // namespace eng
