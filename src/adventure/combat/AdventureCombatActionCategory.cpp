// Ability categories: texts, grid cell, images, states, cooldown links, effect
// cancels, the sublist and description lines.
#include "adventure/combat/AdventureCombatActionCategory.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Holds what a command-list entry is made of and answers queries about it, for submenus and,
// through inheritance, for abilities. Links to other entries, states and effects are kept as
// names, so they are looked up only when a query or an apply call runs, against the list or
// combatant passed in. The state list stores the address of one of two static ints as a marker,
// and the address alone tells greyed from hidden. Only the sublist owns its contents; the name
// lists point at statics that must not be freed.
int AdventureCombatActionCategory::xStateIsGreyed = 0;
int AdventureCombatActionCategory::xStateIsHidden = 0;

namespace {
// Link lists hold names only; every value is this marker.
int xNameMarker = 0;
} // namespace

// The list flag is true only for the sublist, whose entries are registered with DeleteEntry as
// their deleter. The other four lists hold addresses of static ints and are given no deleter.
AdventureCombatActionCategory::AdventureCombatActionCategory()
    : mModifiedStates(new BirchLinkedList(false)),
      mCooldownLinks(new BirchLinkedList(false)),
      mCooldownClearingLinks(new BirchLinkedList(false)),
      mEffectCancels(new BirchLinkedList(false)),
      mSublist(new BirchLinkedList(true))
{
    mType = cxTypeCode;
    ResetString(mName, "Action");
    ResetString(mDescription, "No Description.");
    ResetString(mExtendedDescription, "No Extended Description");
}

// The texts are released with free(), the lists with delete. The three images come from
// DataLibrary and are not released here.
AdventureCombatActionCategory::~AdventureCombatActionCategory()
{
    free(mName);
    free(mDescription);
    free(mExtendedDescription);
    delete mModifiedStates;
    delete mCooldownLinks;
    delete mCooldownClearingLinks;
    delete mEffectCancels;
    delete mSublist;
}

void AdventureCombatActionCategory::DeleteEntry(void* pEntry)
{
    if (!pEntry) return;
    AdventureCombatActionCategory* rEntry = static_cast<AdventureCombatActionCategory*>(pEntry);
    // Without a library there is no active object to forget, but the entry is still deleted.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->ForgetActiveEntity(rEntry);
    // The destructor is virtual, so an ability held through this base pointer is destroyed in
    // full.
    delete rEntry;
}

// A null argument keeps the current text, here and in the two description setters, so after
// construction the texts hold at least their defaults.
void AdventureCombatActionCategory::SetName(const char* pName)
{
    if (pName) ResetString(mName, pName);
}

void AdventureCombatActionCategory::SetDescription(const char* pText)
{
    if (pText) ResetString(mDescription, pText);
}

void AdventureCombatActionCategory::SetExtendedDescription(const char* pText)
{
    if (pText) ResetString(mExtendedDescription, pText);
}

// Neither value is range-checked. Column 2, row 1 gives grid cell 2 + 1 x 5 = 7; the initial -1,
// -1 gives -6.
void AdventureCombatActionCategory::SetUIRenderPos(int32_t pColumn, int32_t pRow)
{
    mGridColumn = pColumn;
    mGridRow = pRow;
}

// A null path or "Null" in any letter case keeps the current image, so neither can be used to
// clear one. Any other path replaces it with whatever the library returns, or with null when there
// is no library.
BirchBitmap* AdventureCombatActionCategory::LookUpImage(const char* pPath, BirchBitmap* pCurrent)
{
    if (!pPath || !strcasecmp(pPath, "Null")) return pCurrent;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary ? rLibrary->GetBitmap(pPath) : nullptr;
}

void AdventureCombatActionCategory::SetBackingImg(const char* pPath)
{
    rBackingImg = LookUpImage(pPath, rBackingImg);
}

void AdventureCombatActionCategory::SetComboImg(const char* pPath)
{
    rComboImg = LookUpImage(pPath, rComboImg);
}

void AdventureCombatActionCategory::SetMainImg(const char* pPath)
{
    rDisplayImg = LookUpImage(pPath, rDisplayImg);
}

int AdventureCombatActionCategory::GetAbilityCount()
{
    return mSublist->GetListSize() + 1;
}

bool AdventureCombatActionCategory::IsAbilityInCategory(const AdventureCombatActionCategory* pAbility) const
{
    return pAbility && mSublist->IsElementOnList(pAbility);
}

// Takes ownership of the ability, unless it is null, this entry itself or already listed. The
// duplicate check matters because each listed entry is deleted with the list, and a second listing
// would free it twice.
void AdventureCombatActionCategory::RegisterSublistAction(AdventureCombatActionCategory* pAbility)
{
    if (!pAbility || pAbility == this || mSublist->IsElementOnList(pAbility)) return;
    mSublist->AddElementAsTail(pAbility->GetName(), pAbility, DeleteEntry);
}

void AdventureCombatActionCategory::AddGreyedState(const char* pState)
{
    if (pState) mModifiedStates->AddElementAsTail(pState, &xStateIsGreyed);
}

void AdventureCombatActionCategory::AddHiddenState(const char* pState)
{
    if (pState) mModifiedStates->AddElementAsTail(pState, &xStateIsHidden);
}

void AdventureCombatActionCategory::RemoveModifiedState(const char* pState)
{
    if (pState) mModifiedStates->RemoveElementS(pState);
}

// Yields null for a null or unlisted state, which matches neither marker, so such a state counts
// as neither greyed nor hidden.
const void* AdventureCombatActionCategory::GetStateMarker(const char* pState) const
{
    if (!pState) return nullptr;
    return mModifiedStates->GetElementByName(pState);
}

bool AdventureCombatActionCategory::IsGreyedInState(const char* pState) const
{
    // Compares addresses, not values: both ints are 0, so the two statics must stay separate
    // objects.
    return GetStateMarker(pState) == &xStateIsGreyed;
}

bool AdventureCombatActionCategory::IsHiddenInState(const char* pState) const
{
    return GetStateMarker(pState) == &xStateIsHidden;
}

void AdventureCombatActionCategory::AddCooldownLink(const char* pName)
{
    if (pName) mCooldownLinks->AddElementAsTail(pName, &xNameMarker);
}

void AdventureCombatActionCategory::AddCooldownClearingLink(const char* pName)
{
    if (pName) mCooldownClearingLinks->AddElementAsTail(pName, &xNameMarker);
}

void AdventureCombatActionCategory::AddEffectCancel(const char* pName)
{
    if (pName) mEffectCancels->AddElementAsTail(pName, &xNameMarker);
}

// The list's elements must be categories or abilities, since each match is cast without a check.
// With 3 turns remaining here, every linked entry found is set to 3, even if it had more left, and
// every clearing link found is set to 0. Set this entry's own cooldown before the call, as its
// current value is what gets passed on.
void AdventureCombatActionCategory::ApplyParallelCooldowns(BirchLinkedList* pList) const
{
    if (!pList) return;
    for (BirchLinkedListEntry* rLink = mCooldownLinks->GetHeadEntry(); rLink; rLink = rLink->rNext) {
        AdventureCombatActionCategory* rEntry = static_cast<AdventureCombatActionCategory*>(pList->GetElementByName(rLink->rName));
        if (rEntry) rEntry->SetCooldownRemaining(mCooldownRemaining);
    }
    // Runs second, so a name present in both link lists ends at 0.
    for (BirchLinkedListEntry* rLink = mCooldownClearingLinks->GetHeadEntry(); rLink; rLink = rLink->rNext) {
        AdventureCombatActionCategory* rEntry = static_cast<AdventureCombatActionCategory*>(pList->GetElementByName(rLink->rName));
        if (rEntry) rEntry->SetCooldownRemaining(0);
    }
}

bool AdventureCombatActionCategory::HasEffectCancels() const
{
    return mEffectCancels && mEffectCancels->GetListSize() > 0;
}

bool AdventureCombatActionCategory::CancelsAnyEffectOn(const AdventureCombatEntity* pEntity) const
{
    return FirstCancelledEffectOn(pEntity) != nullptr;
}

// The order of the cancel list decides which name is returned, not the order of the combatant's
// effects. The pointer is the list's own name, not a copy, so the caller must not free it.
const char* AdventureCombatActionCategory::FirstCancelledEffectOn(const AdventureCombatEntity* pEntity) const
{
    if (!pEntity) return nullptr;
    for (BirchLinkedListEntry* rLink = mEffectCancels->GetHeadEntry(); rLink; rLink = rLink->rNext) {
        if (pEntity->IsEffectPresent(rLink->rName)) return rLink->rName;
    }
    return nullptr;
}

// Unlike the lookup above, this goes through the whole cancel list rather than stopping at the
// first match.
void AdventureCombatActionCategory::CancelEffects(AdventureCombatEntity* pEntity) const
{
    if (!pEntity) return;
    for (BirchLinkedListEntry* rLink = mEffectCancels->GetHeadEntry(); rLink; rLink = rLink->rNext) {
        pEntity->ClearEffectsByName(rLink->rName);
    }
}

bool AdventureCombatActionCategory::GetDescriptionLine(int pLine, char* pBuffer, int pBufferSize) const
{
    if (!pBuffer || pBufferSize < 1) return false;
    pBuffer[0] = '\0';
    if (!mDescription || pLine < 0) return false;

    // Every line feed and every carriage return ends a line, so CR LF counts twice.
    int tBreaks = 0;
    int tLength = 0;
    for (const char* rChar = mDescription; *rChar; rChar++) {
        if (*rChar == '\n' || *rChar == '\r') {
            tBreaks++;
            // The requested line is complete once the break count passes its number; the rest of
            // the text need not be read.
            if (tBreaks > pLine) break;
            continue;
        }
        // A line longer than the buffer is cut at its end.
        if (tBreaks == pLine && tLength < pBufferSize - 1) pBuffer[tLength++] = *rChar;
    }
    pBuffer[tLength] = '\0';
    return tLength > 0;
}

bool AdventureCombatActionCategory::PrintDescriptionLine(float pX, float pY, int pLine, AdventureCombatEntity* pEntity,
                                                         BirchFont* pFont) const
{
    // The combatant is only tested for null here; the drawn text does not depend on it.
    if (!pFont || !pEntity || !mDescription || !AdventureCombatUI::xAreIconsValid) return false;
    char tLine[cxDescriptionLineLen];
    // The buffer holds 80 bytes, so at most 79 characters of the line are drawn.
    if (!GetDescriptionLine(pLine, tLine, sizeof(tLine))) return false;
    pFont->DrawText(pX, pY, 0, 1.0f, tLine);
    return true;
}
