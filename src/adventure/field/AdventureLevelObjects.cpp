// The adventure level's map objects, so far the least that actors ask of them: no
// locations or positions are kept yet.
#include "adventure/field/AdventureLevel.h"

bool AdventureLevel::GetLocationByName(const char*, float&, float&) const
{
    return false;
}

void AdventureLevel::SetActorToPositionPack(TilemapActor*, const char*)
{
}
