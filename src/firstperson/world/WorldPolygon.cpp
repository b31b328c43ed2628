// Surfaces of the first-person world.
#include "firstperson/world/WorldPolygon.h"

void WorldPolygon::DeleteThis(void* pPolygon)
{
    delete static_cast<WorldPolygon*>(pPolygon);
}
