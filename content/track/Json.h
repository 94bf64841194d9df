// The JSON library as the game uses it. Where the build has no exceptions
// (the browser's), an error the library would throw prints its words and
// ends the game, as an uncaught one would; shipped content never meets one.
#pragma once

#include "platform/core/Raise.h"

#if !defined(__cpp_exceptions) && !defined(JSON_THROW_USER)
#define JSON_THROW_USER(error) ::eng::StopWith((error).what())
#endif

#include <nlohmann/json.hpp>
