// The icons a control's face can carry, drawn by the UI renderer from its
// own shapes. One list, so that the layout reader refuses a name the renderer
// would not draw.
#pragma once

#include <string>

namespace eng {

// The icon's number, 1 … the count of icons, or 0 for a name that is none.
int IconIndex(const std::string& name);
// Every icon's name, in order, comma separated (for messages).
std::string IconNames();

}  // namespace eng
