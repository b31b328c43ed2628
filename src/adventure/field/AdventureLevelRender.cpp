// The adventure level's frame: so far what lies over the field, the pause menu while
// it or its fade is showing, then the debug menu, drawn last of all while it is visible.
#include "adventure/field/AdventureLevel.h"

#include "adventure/inventory/AdventureDebug.h"
#include "adventure/inventory/AdventureMenu.h"
#include "world/maps/MapManager.h"

void AdventureLevel::Render()
{
    // The level draws the screens it hosts itself: the map manager's backdrop and
    // menu stack stay away while an adventure level is up.
    MapManager::xHasRenderedMenus = true;
    TiledLevel::Render();
    if (mAdventureMenu && mAdventureMenu->NeedsToRender()) mAdventureMenu->Render();
    if (mDebugMenu && mDebugMenu->IsVisible()) mDebugMenu->Render();
}
