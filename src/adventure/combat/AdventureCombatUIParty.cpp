// The party the combat screen keeps between combats: every character ever made
// (the roster), the ones set aside (the archive) and the four that fight.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"

#include <cstring>
#include <strings.h>

namespace {

// The first entry of a list whose name matches exactly, or null.
AdventureCombatEntity* FindExact(const BirchLinkedList& pList, const char* pName)
{
    // Guards strcmp, which must not be given a null pointer. A null name simply matches nothing.
    if (!pName) return nullptr;
    for (const BirchLinkedListEntry* rEntry = pList.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (rEntry->rName && !strcmp(rEntry->rName, pName)) return static_cast<AdventureCombatEntity*>(rEntry->rData);
    }
    return nullptr;
}

// Takes a value off an owning list without deleting it.
void Liberate(BirchLinkedList& rList, AdventureCombatEntity* pEntity)
{
    if (rList.SetRandomPointerToThis(pEntity)) rList.LiberateRandomPointerEntry();
}

// A character without a name is filed under "Null". ActivateMember reads that word as an order to
// empty a slot, so such a character cannot be put in a slot by name.
const char* NameOf(const AdventureCombatEntity* pEntity)
{
    return pEntity->GetName() ? pEntity->GetName() : "Null";
}

} // namespace

// Passing DeleteThis makes the roster the owner of the character, so a character may stand in the
// roster or the archive but not in both. Names are not checked for duplicates; later searches
// return the earliest entry.
void AdventureCombatUI::RegisterPartyCharacter(AdventureCombatEntity* pEntity)
{
    if (!pEntity) return;
    mPartyRoster.AddElementAsTail(NameOf(pEntity), pEntity, RootObject::DeleteThis);
}

void AdventureCombatUI::RegisterArchivedCharacter(AdventureCombatEntity* pEntity)
{
    if (!pEntity) return;
    mPartyArchive.AddElementAsTail(NameOf(pEntity), pEntity, RootObject::DeleteThis);
}

void AdventureCombatUI::ArchivePartyCharacter(const char* pName)
{
    AdventureCombatEntity* rCharacter = FindExact(mPartyRoster, pName);
    if (!rCharacter) return;
    // The slots hold bare pointers and are filled from the roster alone, so the character must
    // leave its slot before it leaves the roster. An archived character would otherwise go on
    // fighting.
    for (AdventureCombatEntity*& rSlot : rActiveParty) {
        if (rSlot == rCharacter) rSlot = nullptr;
    }
    // The name given may be the entry's own copy, which leaves with the entry.
    Liberate(mPartyRoster, rCharacter);
    mPartyArchive.AddElementAsTail(NameOf(rCharacter), rCharacter, RootObject::DeleteThis);
}

// The character returns to the tail of the roster but to no slot; ActivateMember has to place it.
// The roster owns the pointer handed back, and null means the archive holds no such name.
AdventureCombatEntity* AdventureCombatUI::UnarchivePartyCharacter(const char* pName)
{
    AdventureCombatEntity* rCharacter = FindExact(mPartyArchive, pName);
    if (!rCharacter) return nullptr;
    Liberate(mPartyArchive, rCharacter);
    mPartyRoster.AddElementAsTail(NameOf(rCharacter), rCharacter, RootObject::DeleteThis);
    return rCharacter;
}

// Archived characters do not count here, though GetPartyMemberS still finds them.
bool AdventureCombatUI::DoesCharacterExist(const char* pName) const
{
    return FindExact(mPartyRoster, pName) != nullptr;
}

int AdventureCombatUI::GetPartyCount() const
{
    int tCount = 0;
    for (const AdventureCombatEntity* rSlot : rActiveParty) {
        if (rSlot) tCount++;
    }
    return tCount;
}

// The index counts filled slots, not slot numbers. With A in slot 0, slot 1 empty and B in slot 2,
// index 1 gives B, while GetMemberInSlot(1) gives null.
AdventureCombatEntity* AdventureCombatUI::GetPartyMember(int pIndex) const
{
    if (pIndex < 0) return nullptr;
    for (AdventureCombatEntity* rSlot : rActiveParty) {
        if (!rSlot) continue;
        if (pIndex == 0) return rSlot;
        pIndex--;
    }
    return nullptr;
}

AdventureCombatEntity* AdventureCombatUI::GetPartyMemberS(const char* pName) const
{
    AdventureCombatEntity* rCharacter = FindExact(mPartyRoster, pName);
    return rCharacter ? rCharacter : FindExact(mPartyArchive, pName);
}

AdventureCombatEntity* AdventureCombatUI::GetMemberInSlot(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxPartySlots) return nullptr;
    return rActiveParty[pSlot];
}

bool AdventureCombatUI::IsCharacterInActiveParty(const char* pName) const
{
    return GetSlotOfPartyCharacter(pName) != -1;
}

// Compares the members' own names without regard to case, unlike FindExact, so "mei" finds a
// member called "Mei".
int AdventureCombatUI::GetSlotOfPartyCharacter(const char* pName) const
{
    if (!pName) return -1;
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] && rActiveParty[i]->GetName() && !strcasecmp(rActiveParty[i]->GetName(), pName)) return i;
    }
    return -1;
}

// Null can mean a slot out of range, an empty slot or a member without a name.
const char* AdventureCombatUI::GetNameOfCharacterInSlot(int pSlot) const
{
    const AdventureCombatEntity* rMember = GetMemberInSlot(pSlot);
    return rMember ? rMember->GetName() : nullptr;
}

bool AdventureCombatUI::IsEntityInParty(const AdventureCombatEntity* pEntity) const
{
    if (!pEntity) return false;
    for (const AdventureCombatEntity* rSlot : rActiveParty) {
        if (rSlot == pEntity) return true;
    }
    return false;
}

// Only the pointers are dropped; the characters stay in the roster, which owns them.
void AdventureCombatUI::ClearParty()
{
    for (AdventureCombatEntity*& rSlot : rActiveParty) rSlot = nullptr;
}

void AdventureCombatUI::ActivateMember(const char* pName, int pSlot)
{
    if (!pName || pSlot < 0 || pSlot >= cxPartySlots) return;
    if (!strcasecmp(pName, "Null")) {
        rActiveParty[pSlot] = nullptr;
        return;
    }
    // Only the roster is searched, so an archived or unknown name leaves the slots as they were.
    AdventureCombatEntity* rCharacter = FindExact(mPartyRoster, pName);
    if (!rCharacter || rActiveParty[pSlot] == rCharacter) return;
    // Keeps a character from standing in two slots. With A in slot 0 and B in slot 1, activating B
    // for slot 0 leaves B, A. If the wanted slot was empty, the old one becomes empty.
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] != rCharacter) continue;
        // Already fighting elsewhere: the two slots trade places.
        rActiveParty[i] = rActiveParty[pSlot];
        rActiveParty[pSlot] = rCharacter;
        return;
    }
    // Whoever stood here loses the slot but stays in the roster.
    rActiveParty[pSlot] = rCharacter;
}

void AdventureCombatUI::RestoreParty()
{
    for (AdventureCombatEntity* rSlot : rActiveParty) {
        if (rSlot) rSlot->Restore();
    }
}

void AdventureCombatUI::Debug_RestoreParty()
{
    RestoreParty();
}

void AdventureCombatUI::Debug_AwardEXP(int32_t pAmount)
{
    for (AdventureCombatEntity* rSlot : rActiveParty) {
        if (rSlot) rSlot->GainXP(pAmount);
    }
}
