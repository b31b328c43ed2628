// Adventure tile level.
#include "adventure/field/AdventureLevel.h"

char* AdventureLevel::xRootPath = nullptr;
int AdventureLevel::xRemappingsTotal = 0;
char** AdventureLevel::xRemappingsCheck = nullptr;
char** AdventureLevel::xRemappingsResult = nullptr;

AdventureLevel* AdventureLevel::Fetch()
{
    // No adventure level can be active before the mode exists.
    return nullptr;
}
