// The context menu's command functions: examining actors, items and containers into
// the room-graph console, and the player's actions on a target.
#include "menus/context/ContextMenu.h"

#include "core/base/DataList.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/context/ContextCommandPack.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/containers/WorldContainer.h"
#include "world/entities/EntityManager.h"
#include "world/player/LuaContextOption.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Carries out the menu's commands, each of which gets its target as an untyped pointer, casts it
// back and returns quietly if it is null. The examine commands only report: they print the
// target's description and figures to the level's console, and for an actor also set the portrait.
// The action commands first look up the current player actor and do nothing without one. Scripted
// commands work from ids instead, which are turned back into entities when the command runs. The
// pointer's real type is not checked, so a function must be registered with the kind of target it
// casts to.
void ConsoleLine(const char* pFormat, const char* pName, int pValue, int pMaximum)
{
    char tLine[512];
    snprintf(tLine, sizeof(tLine), pFormat, pName, pValue, pMaximum);
    MirefellLevel::AppendToConsoleStatic(tLine);
}

void ConsoleValue(const char* pFormat, int pValue)
{
    char tLine[128];
    // The format must hold exactly one integer placeholder; a result longer than 127 characters is
    // cut.
    snprintf(tLine, sizeof(tLine), pFormat, pValue);
    MirefellLevel::AppendToConsoleStatic(tLine);
}

// The entity manager's last player entity when it is a room actor.
Actor* PlayerActor()
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayer = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    // The type check has to precede the cast, since the manager returns a plain RootEntity.
    return rPlayer && rPlayer->IsOfType(Actor::cxTypeCode) ? static_cast<Actor*>(rPlayer) : nullptr;
}

RootEntity* EntityByID(int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    // An id of 0 is what a freshly initialized ContextCommandPack holds, so it counts as no entity
    // and is not looked up.
    return rEntities && pID != 0 ? rEntities->GetEntityI(pID) : nullptr;
}
} // namespace

void ContextMenu::ExamineTargetActor(void* pActor)
{
    Actor* rActor = static_cast<Actor*>(pActor);
    if (!rActor) return;
    if (VisualLevel* rVisual = VisualLevel::Fetch()) rVisual->ActivateStoryMode();
    MirefellLevel::AppendToConsoleStatic(rActor->GetDescription());
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    // An actor without an active image leaves the portrait and name already on show untouched.
    if (rLevel && rActor->GetActiveImage()) {
        rLevel->SetActivePortrait(rActor->GetActiveImage());
        rLevel->SetActivePortraitName(rActor->GetName());
    }
    // Actors without combat statistics get no more than their description and portrait.
    if (rActor->HasCombatStatistics()) {
        const CombatStats tStats = rActor->GetCombatStatistics();
        const char* rName = rActor->GetName();
        ConsoleLine("%s has %i/%i health left.", rName, tStats.mHealth, tStats.mHealthMax);
        ConsoleLine("%s has %i/%i willpower left.", rName, tStats.mWillpower, tStats.mWillpowerMax);
        ConsoleLine("%s has %i/%i stamina left.", rName, tStats.mStamina, tStats.mStaminaMax);
        DataList* rData = rActor->GetDataList();
        const float* rSlime = rData ? rData->FetchDataEntryN("iSlimeTFTurns") : nullptr;
        // The entry is a float cut to whole turns: 12.7 counts as 12 and prints 18 turns left,
        // while 0.5 counts as 0 and prints nothing. The line is kept to actors of team 1.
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
    // Only weapons and armour list these figures. The plus in the format prints the sign of
    // bonuses too, so 3 shows as +3 and 0 as +0.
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

// Runs for both the Take and the Equip option. The item pointer is used again for the sound, so
// the pick-up must leave the item alive.
void ContextMenu::PickUpItem(void* pItem)
{
    InventoryItem* rItem = static_cast<InventoryItem*>(pItem);
    Actor* rPlayer = PlayerActor();
    if (!rItem || !rPlayer) return;
    rPlayer->PickUpItemByPtr(rItem);
    InventoryItem::PlayPickupSound(rItem);
}

void ContextMenu::UseGroundItem(void* pItem)
{
    InventoryItem* rItem = static_cast<InventoryItem*>(pItem);
    Actor* rPlayer = PlayerActor();
    if (!rItem || !rPlayer) return;
    // The item is handed to the player first and used second, so using it starts from the player's
    // side and not from the ground.
    rPlayer->PickUpItemByPtr(rItem);
    // A used-up item goes through deferred deletion, so it still stands for the sound.
    rPlayer->UseItemByPtr(rItem);
    InventoryItem::PlayPickupSound(rItem);
}

void ContextMenu::AttackTargetActor(void* pActor)
{
    Actor* rTarget = static_cast<Actor*>(pActor);
    Actor* rPlayer = PlayerActor();
    if (!rTarget || !rPlayer) return;
    rPlayer->AttackTarget(rTarget);
}

// Looks up the caller, the target and the command afresh and runs the command only if all three
// are found. The record is read and left alone, as it belongs to the option.
void ContextMenu::ExecuteLuaContextOption(void* pRecord)
{
    const ContextCommandPack* rPack = static_cast<ContextCommandPack*>(pRecord);
    if (!rPack) return;
    RootEntity* rCaller = EntityByID(rPack->mCallerID);
    RootEntity* rTarget = EntityByID(rPack->mTargetID);
    LuaContextOption* rCommand = Actor::FindContextCommand(rPack->mOptionID);
    if (!rCaller || !rTarget || !rCommand) return;
    rCommand->ExecuteOnTarget(rCaller, rTarget);
}

void ContextMenu::OpenContainer(void* pContainer)
{
    WorldContainer* rContainer = static_cast<WorldContainer*>(pContainer);
    Actor* rPlayer = PlayerActor();
    // A player who is controlled or stunned cannot open anything, and the refusal prints no
    // message.
    if (!rContainer || !rPlayer || rPlayer->IsControlled() || rPlayer->IsStunned()) return;
    char* tText = rContainer->AssembleOpenString("You", true);
    MirefellLevel::AppendToConsoleStatic(tText);
    // The string from AssembleOpenString belongs to this function, so it is freed once the console
    // has been given it.
    free(tText);
    // The opening is an entry of its own in the log, set off from the next as others are.
    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
    rContainer->Open();
    rPlayer->HandleInstruction(-2);
    WorldContainer::PlayOpenSound();

    VisualLevel* rVisual = VisualLevel::Fetch();
    // The rest is display only: by now the container is open, so leaving here skips just the
    // fading chest picture. A visibility timer above 0 skips it as well.
    if (!rVisual || rContainer->GetVisibilityTimer() > 0) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    ExtraEntityRenderPack* tPack = new ExtraEntityRenderPack();
    tPack->Initialize();
    tPack->mEntityID = 0;
    tPack->mDisplaySlot = rContainer->GetRenderSlot();
    tPack->mFadeTimer = ExtraEntityRenderPack::cxFadeTicks;
    // Without a data library the pack is still registered, with a null image.
    tPack->rImage = rLibrary ? rLibrary->GetBitmap("Root/Images/GUI/3DUI/TreasureChest") : nullptr;
    // The visual level takes the pack over; it is not deleted here.
    rVisual->RegisterExtraEntityPack(tPack);
}
