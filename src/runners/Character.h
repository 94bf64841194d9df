// An empty marker component on runner objects; it does nothing.
#pragma once

#include "platform/core/Component.h"

class Character : public eng::ComponentT<Character> {};
