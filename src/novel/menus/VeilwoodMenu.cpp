// The visual-novel menus: so far the flags the dialogue engine reads.
#include "novel/menus/VeilwoodMenu.h"

bool VeilwoodMenu::xSpeedupFlag = false;
bool VeilwoodMenu::xImmediateRename = false;
