// Script functions of InventoryItem: none yet.
#include "roomgraph/InventoryItem.h"

#include "core/base/Common.h"

#include <cstdlib>

InventoryItem::~InventoryItem()
{
    free(mDescription);
}

void InventoryItem::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void InventoryItem::SetBonuses(int pAttack, int pAccuracy, int pDefense)
{
    mAttackPower = pAttack;
    mAccuracyBonus = pAccuracy;
    mDefensePower = pDefense;
}

void InventoryItem::HookToLuaState(lua_State*)
{
}
