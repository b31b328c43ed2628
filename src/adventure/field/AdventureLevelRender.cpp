// The adventure level's frame: so far only what lies over the field, the debug menu,
// drawn last of all while it is visible.
#include "adventure/field/AdventureLevel.h"

#include "adventure/inventory/AdventureDebug.h"

void AdventureLevel::Render()
{
    TiledLevel::Render();
    if (mDebugMenu && mDebugMenu->IsVisible()) mDebugMenu->Render();
}
