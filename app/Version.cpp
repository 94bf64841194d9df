#include "app/Version.h"

// Written by the build before every build of the game (app/BuildCommit.cmake).
#include "BuildCommit.h"

std::string VersionLine() { return std::string("Crossing Rush ") + CR_VERSION + " (commit " + CR_COMMIT + ")\n"; }
