// Switching a door's wall segments in the level's ray collision engines. The level
// has no ray engines yet, so there is nothing to switch.
#include "adventure/field/AdventureLevel.h"

void AdventureLevel::SetDoorLinesActive(int, bool)
{
}
