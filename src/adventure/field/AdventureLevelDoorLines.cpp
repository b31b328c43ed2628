// Switching a door's wall segments in the level's ray collision engines: an open or
// removed door hides its four edges in every collision layer, a closed one shows them.
#include "adventure/field/AdventureLevel.h"

void AdventureLevel::SetDoorLinesActive(int pSlot, bool pActive)
{
    if (pSlot < 0) return;
    for (int tSide = 0; tSide < 4; tSide++) {
        char tName[32];
        GetDoorLineName(tName, sizeof(tName), pSlot, tSide);
        for (auto& rEngine : mRayCollisionEngines) {
            if (pActive) {
                rEngine->ResetVariableLine(tName);
            } else {
                rEngine->UnsetVariableLine(tName);
            }
        }
    }
}
