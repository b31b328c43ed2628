// Collision edits of the adventure level that belong with its ray collision engines:
// switching a door's wall segments and changing one collision tile. The level has
// no ray engines yet, so there are no segments to switch.
#include "adventure/field/AdventureLevel.h"

#include "world/tilemaps/CollisionPack.h"

void AdventureLevel::SetDoorLinesActive(int, bool)
{
}
