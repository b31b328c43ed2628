// A door's wall segments in the level's ray collision engines: removed while the door
// is open or gone, restored when it closes. Segments are named from the door's slot
// at build time, so removing an earlier door leaves later doors' names intact.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/RayCollisionEngine.h"

void AdventureLevel::SetDoorLinesActive(int pSlot, bool pActive)
{
    if (pSlot < 0) return;
    for (int tLayer = 0; tLayer < GetRayCollisionEnginesTotal(); tLayer++) {
        RayCollisionEngine* rEngine = GetRayCollisionEngine(tLayer);
        if (!rEngine) continue;
        for (int tSide = 0; tSide < 4; tSide++) {
            char tName[32];
            GetDoorLineName(tName, sizeof(tName), pSlot, tSide);
            if (pActive) rEngine->ResetVariableLine(tName);
            else rEngine->UnsetVariableLine(tName);
        }
    }
}
