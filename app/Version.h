// What this build is: the game's version and the commit it was built from.
#pragma once

#include <string>

// "Crossing Rush VERSION (commit ID)" and a newline: what --version prints.
// The commit is the build's checkout, "-modified" when it had changes not
// committed, "unknown" outside a git checkout.
std::string VersionLine();
