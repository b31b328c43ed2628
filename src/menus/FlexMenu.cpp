// Flexible button menu.
#include "menus/FlexMenu.h"

bool FlexMenu::xUseClassicUI = false;
