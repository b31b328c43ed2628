// Items of the room-graph mode: their texts, bonuses and pickup sound.
#include "roomgraph/items/InventoryItem.h"

#include "core/base/Common.h"
#include "core/base/Global.h"
#include "present/audio/AudioManager.h"

#include <cstdlib>

int InventoryItem::xSoundTimer = -1;

InventoryItem::~InventoryItem()
{
    free(mName);
    free(mDescription);
}

void InventoryItem::SetName(const char* pText)
{
    if (pText) ResetString(mName, pText);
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

void InventoryItem::PlayPickupSound(const InventoryItem* pItem)
{
    const int64_t tTicks = Global::Shared()->gLogicTicks;
    if (tTicks < xSoundTimer) return;
    xSoundTimer = static_cast<int>(tTicks + cxSoundGapTicks);
    const int tType = pItem ? pItem->GetItemType() : cxTypeConsumable;
    const char* rCue = tType == cxTypeWeapon ? "World|TakeWeapon" : (tType == cxTypeArmour ? "World|TakeArmor" : "World|TakeItem");
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(rCue);
}

void InventoryItem::DeleteThis(void* pItem)
{
    delete static_cast<InventoryItem*>(pItem);
}
