// A combatant's ability list: registering, finding, pushing and removing
// categories and abilities, and the remembered grid cursors.
#include "adventure/combat/AdventureCombatEntity.h"

#include "adventure/combat/AdventureCombatActionCategory.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"

#include <cstring>
#include <strings.h>

// Registering the same pointer twice has no effect, so the list holds it once. DeleteEntry goes
// along with the entry so that the list can destroy it on removal.
void AdventureCombatEntity::RegisterAction(AdventureCombatActionCategory* pEntry)
{
    if (!pEntry || mActionList->IsElementOnList(pEntry)) return;
    mActionList->AddElementAsTail(pEntry->GetName(), pEntry, AdventureCombatActionCategory::DeleteEntry);
}

// Answers true when the ability was not registered and false when it was.
bool AdventureCombatEntity::RegisterActionToSublist(const char* pCategoryName, AdventureCombatActionCategory* pAbility)
{
    if (!pCategoryName || !pAbility) return true;
    AdventureCombatActionCategory* rCategory = static_cast<AdventureCombatActionCategory*>(mActionList->GetElementByName(pCategoryName));
    if (!rCategory) {
        // With no category to take it, the ability is destroyed here, so the caller must not use
        // the pointer afterwards.
        AdventureCombatActionCategory::DeleteEntry(pAbility);
        return true;
    }
    rCategory->RegisterSublistAction(pAbility);
    return false;
}

// Searches depth first and ignores letter case: an entry, then its sublist, then the next entry.
// An ability inside the first category therefore wins over a later top-level entry of the same
// name.
AdventureCombatActionCategory* AdventureCombatEntity::FindAction(const char* pName) const
{
    if (!pName) return nullptr;
    for (BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        if (!strcasecmp(rAction->GetName(), pName)) return rAction;
        for (BirchLinkedListEntry* rSub = rAction->GetSublist()->GetHeadEntry(); rSub; rSub = rSub->rNext) {
            AdventureCombatActionCategory* rAbility = static_cast<AdventureCombatActionCategory*>(rSub->rData);
            if (!strcasecmp(rAbility->GetName(), pName)) return rAbility;
        }
    }
    return nullptr;
}

bool AdventureCombatEntity::HasAbility(const char* pName) const
{
    return FindAction(pName) != nullptr;
}

void AdventureCombatEntity::PushAction(const char* pName)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    AdventureCombatActionCategory* rAction = FindAction(pName);
    if (!rAction && pName) DebugManager::ForcePrint("AdventureCombatEntity:PushAction - Warning, no action %s found.\n", pName);
    // The push happens even when nothing was found, making null the pushed entity, so a caller
    // cannot assume that an action is active.
    rLibrary->PushActiveEntity(rAction);
}

// Removes every entry of that name from the given list, or from the top-level list when it is
// null, then from the sublists of what remains. The match is on the list's own entry name and
// minds letter case, unlike FindAction.
void AdventureCombatEntity::RemoveAction(BirchLinkedList* pList, const char* pName)
{
    if (!pName) return;
    if (!pList) pList = mActionList;

    // Entries are deleted as they are removed; the cursor survives each removal.
    AdventureCombatActionCategory* rEntry = static_cast<AdventureCombatActionCategory*>(pList->SetToHeadAndReturn());
    while (rEntry) {
        const BirchLinkedListEntry* rWhole = pList->GetRandomPointerWholeEntry();
        if (rWhole && !strcmp(rWhole->rName, pName)) pList->RemoveRandomPointerEntry();
        rEntry = static_cast<AdventureCombatActionCategory*>(pList->IncrementAndGetRandomPointerEntry());
    }
    // Sublists are visited only after the removals, so the walk never enters an entry that has
    // just been deleted.
    for (BirchLinkedListEntry* rWhole = pList->GetHeadEntry(); rWhole; rWhole = rWhole->rNext) {
        RemoveAction(static_cast<AdventureCombatActionCategory*>(rWhole->rData)->GetSublist(), pName);
    }
}

void AdventureCombatEntity::WipeActions()
{
    mActionList->ClearList();
}

int32_t AdventureCombatEntity::GetMemoryCursorSublist(AdventureCombatActionCategory* pCategory) const
{
    // Membership is checked before the category is read; null or a category not on this
    // combatant's list gets the combatant's own cursor.
    if (pCategory && mActionList->IsElementOnList(pCategory)) return pCategory->GetMemoryCursor();
    return mMemoryCursor;
}

// The counterpart of GetMemoryCursorSublist, but keyed by the sublist instead of its category; a
// null sublist means the combatant's own cursor.
void AdventureCombatEntity::SetMemoryCursorSublist(int32_t pCell, BirchLinkedList* pSublist)
{
    if (!pSublist) {
        mMemoryCursor = pCell;
        return;
    }
    for (BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        // The type must be exactly that of a category, so abilities on the top level are passed
        // over. A sublist that belongs to no category here changes nothing.
        if (rAction->GetType() == AdventureCombatActionCategory::cxTypeCode && rAction->GetSublist() == pSublist) {
            rAction->SetMemoryCursor(pCell);
            return;
        }
    }
}
