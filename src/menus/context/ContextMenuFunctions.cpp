// The context menu's command functions: examining actors, items and containers into
// the room-graph console, and the player's actions on a target.
#include "menus/context/ContextMenu.h"

#include "core/base/DataList.h"
#include "roomgraph/Actor.h"
#include "roomgraph/InventoryItem.h"
#include "roomgraph/MirefellLevel.h"
#include "roomgraph/WorldContainer.h"

#include <cmath>
#include <cstdio>

namespace {
void ConsoleLine(const char* pFormat, const char* pName, int pValue, int pMaximum)
{
    char tLine[512];
    snprintf(tLine, sizeof(tLine), pFormat, pName, pValue, pMaximum);
    MirefellLevel::AppendToConsoleStatic(tLine);
}

void ConsoleValue(const char* pFormat, int pValue)
{
    char tLine[128];
    snprintf(tLine, sizeof(tLine), pFormat, pValue);
    MirefellLevel::AppendToConsoleStatic(tLine);
}
} // namespace

void ContextMenu::ExamineTargetActor(void* pActor)
{
    Actor* rActor = static_cast<Actor*>(pActor);
    if (!rActor) return;
    MirefellLevel::AppendToConsoleStatic(rActor->GetDescription());
    if (rActor->HasCombatStatistics()) {
        const int* rStats = rActor->GetCombatStatistics();
        const char* rName = rActor->GetName();
        ConsoleLine("%s has %i/%i health left.", rName, rStats[0], rStats[1]);
        ConsoleLine("%s has %i/%i willpower left.", rName, rStats[2], rStats[3]);
        ConsoleLine("%s has %i/%i stamina left.", rName, rStats[4], rStats[5]);
        DataList* rData = rActor->GetDataList();
        const float* rSlime = rData ? rData->FetchDataEntryN("iSlimeTFTurns") : nullptr;
        if (rSlime && rActor->GetTeam() == 1 && static_cast<int>(std::trunc(*rSlime)) > 0) {
            ConsoleValue("Infected by a slime! (%i turns left)", 30 - static_cast<int>(std::trunc(*rSlime)));
        }
        if (rActor->GetTurnsToRecovery() > 0) ConsoleValue("Stunned! (%i turns left)", rActor->GetTurnsToRecovery());
        if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
    }
}

void ContextMenu::ExamineTargetItem(void* pItem)
{
    InventoryItem* rItem = static_cast<InventoryItem*>(pItem);
    if (!rItem) return;
    MirefellLevel::AppendToConsoleStatic(rItem->GetDescription());
    const int tType = rItem->GetItemType();
    if (tType == InventoryItem::cxTypeWeapon || tType == InventoryItem::cxTypeArmour) {
        ConsoleValue("Damage: %+i", rItem->GetAttackPower());
        ConsoleValue("Accuracy: %+i", rItem->GetAccuracyBonus());
        ConsoleValue("Defence: %+i", rItem->GetDefensePower());
    }
    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}

void ContextMenu::ExamineTargetContainer(void* pContainer)
{
    WorldContainer* rContainer = static_cast<WorldContainer*>(pContainer);
    if (!rContainer) return;
    MirefellLevel::AppendToConsoleStatic(rContainer->GetDescription());
    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}

// The player's actions wait for the room-graph actor's inventory, attacks, scripted
// commands and containers; until then they do nothing.
void ContextMenu::PickUpItem(void*)
{
}

void ContextMenu::UseGroundItem(void*)
{
}

void ContextMenu::AttackTargetActor(void*)
{
}

void ContextMenu::ExecuteLuaContextOption(void*)
{
}

void ContextMenu::OpenContainer(void*)
{
}
