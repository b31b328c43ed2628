// The world pane's pointer: what a click on the map would send. Until the automap
// rooms exist nothing on the map can be clicked, so the command stays "Null".
#include "textadv/level/TextLevel.h"

#include <cstring>

void TextLevel::HandleWorldMouse()
{
    if (mNavigationDisabled) return;
    strcpy(mWorldClickCommand, "Null");
}
