// One inventory item: so far the program-wide id counter.
#include "adventure/inventory/AdventureItem.h"

uint32_t AdventureItem::xItemUniqueIDCounter = 1;
