#include "menus/ButtonShop.h"
