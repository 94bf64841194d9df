// The languages the screens speak, and which one a player gets.
#pragma once

#include <string>

class GameData;

namespace eng {
class AppServices;
}

namespace content {

// The languages BtnLanguage cycles through, in this order.
struct Language {
  const char* code;
  const char* name;  // as the button shows it, in the language itself
};
inline constexpr Language kLanguages[] = {{"en", "English"}, {"es", "Español"}, {"fr", "Français"}, {"de", "Deutsch"}};

// The language the screens speak: the player's choice, else the system's when
// it is one of ours ("de_AT.UTF-8" is German), else English.
std::string ChosenLanguage(const GameData& data, const eng::AppServices& app);

}  // namespace content
