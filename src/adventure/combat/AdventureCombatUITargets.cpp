// Who an ability may be aimed at (the target list for a targeting flag), the
// attack name shown while an enemy acts, and the party slots and enemy list the
// target list is drawn from.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "core/base/Common.h"

#include <strings.h>

namespace {

constexpr uint8_t cxIncludeAllFlag = 16;
constexpr uint8_t cxDownedOnlyFlag = 32;
constexpr int cxAttackNameTicks = 15;
constexpr float cxEnemyEntryX = 1466.0f;

void AddTarget(BirchLinkedList* pList, AdventureCombatEntity* pEntity)
{
    pList->AddElementAsTail(pEntity->GetName() ? pEntity->GetName() : "X", pEntity);
}

} // namespace

void AdventureCombatUI::BuildTargetList(AdventureCombatEntity* pUser, uint8_t pFlags)
{
    mTargetList->ClearList();
    mTargettingFlags = 0;
    const int tMode = pFlags & 0x0F;
    if (!pUser || tMode == 0 || tMode >= 10) return;
    mTargettingFlags = pFlags;

    const bool tDownedOnly = (pFlags & cxDownedOnlyFlag) != 0;
    const bool tIncludeAll = (pFlags & cxIncludeAllFlag) != 0;
    BirchLinkedList* rList = mTargetList.get();

    if (tMode == 1) {
        AddTarget(rList, pUser);
        return;
    }

    if (tMode == 5 || tMode == 6 || tMode == 9) {
        AddTarget(rList, pUser);
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (!rMember || rMember == pUser) continue;
            const bool tTake = tDownedOnly ? !rMember->CanAct() : (tIncludeAll || rMember->CanAct());
            if (tTake) AddTarget(rList, rMember);
        }
        for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rEnemy != pUser) AddTarget(rList, rEnemy);
        }
        if (tMode == 5) rList->RemoveElementP(pUser);
        return;
    }

    // Sides: the party's side, and the enemies.
    BirchLinkedList tPartySide(false);
    const bool tUserInParty = IsEntityInParty(pUser);
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) continue;
        bool tTake = rMember->CanAct();
        if (tUserInParty && tDownedOnly) tTake = !rMember->CanAct();
        else if (tUserInParty && tIncludeAll) tTake = true;
        if (tTake) AddTarget(&tPartySide, rMember);
    }
    const bool tUserIsEnemy = mEnemies->IsElementOnList(pUser);
    BirchLinkedList* rOwnSide = tUserIsEnemy ? mEnemies.get() : &tPartySide;
    BirchLinkedList* rOtherSide = tUserIsEnemy ? &tPartySide : mEnemies.get();

    if (tMode == 2 || tMode == 3 || tMode == 7) {
        AddTarget(rList, pUser);
        for (BirchLinkedListEntry* rEntry = rOwnSide->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rMember = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rMember != pUser) AddTarget(rList, rMember);
        }
        if (tMode == 2) rList->RemoveElementP(pUser);
        return;
    }
    for (BirchLinkedListEntry* rEntry = rOtherSide->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AddTarget(rList, static_cast<AdventureCombatEntity*>(rEntry->rData));
    }
}

void AdventureCombatUI::SetAttackDisplayName(const char* pName)
{
    if (!pName) {
        mShowAttackName = false;
        mAttackNameTimer = 0;
        mAttackName[0] = '\0';
        return;
    }
    mShowAttackName = true;
    mAttackNameTimer = cxAttackNameTicks;
    CopyBounded(mAttackName, sizeof(mAttackName), pName);
}

// ---- Party slots and enemies ---------------------------------------------------

void AdventureCombatUI::RegisterPartyCharacter(AdventureCombatEntity* pEntity)
{
    if (pEntity) mPartyRoster->AddElementAsTail(pEntity->GetName() ? pEntity->GetName() : "X", pEntity, RootObject::DeleteThis);
}

void AdventureCombatUI::ActivateMember(const char* pName, int pSlot)
{
    if (!pName || pSlot < 0 || pSlot >= cxPartySlots) return;
    if (!strcasecmp(pName, "Null")) {
        rActiveParty[pSlot] = nullptr;
        return;
    }
    AdventureCombatEntity* rMember = static_cast<AdventureCombatEntity*>(mPartyRoster->GetElementByName(pName));
    if (rMember) rActiveParty[pSlot] = rMember;
}

int AdventureCombatUI::GetPartyCount() const
{
    int tCount = 0;
    for (const AdventureCombatEntity* rMember : rActiveParty) {
        if (rMember) tCount++;
    }
    return tCount;
}

AdventureCombatEntity* AdventureCombatUI::GetPartyMember(int pIndex) const
{
    if (pIndex < 0) return nullptr;
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) continue;
        if (pIndex == 0) return rMember;
        pIndex--;
    }
    return nullptr;
}

bool AdventureCombatUI::IsEntityInParty(const AdventureCombatEntity* pEntity) const
{
    if (!pEntity) return false;
    for (const AdventureCombatEntity* rMember : rActiveParty) {
        if (rMember == pEntity) return true;
    }
    return false;
}

int AdventureCombatUI::GetSlotOfPartyCharacter(const char* pName) const
{
    if (!pName) return -1;
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] && rActiveParty[i]->GetName() && !strcasecmp(rActiveParty[i]->GetName(), pName)) return i;
    }
    return -1;
}

void AdventureCombatUI::RegisterEnemyCharacter(AdventureCombatEntity* pEntity)
{
    if (!pEntity) return;
    KEST_MEMORY_HERE();
    CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(kestmemoryalloc(sizeof(CombatDisplayPack)));
    if (!nRecord) {
        delete pEntity;
        return;
    }
    *nRecord = CombatDisplayPack{0.0f, cxEnemyEntryX, 0.0f, cxEnemyEntryX, 0.0f, pEntity, pEntity->GetFieldPortrait()};
    mEnemies->AddElementAsTail(pEntity->GetName() ? pEntity->GetName() : "X", pEntity, RootObject::DeleteThis);
    mEnemyFieldRecords->AddElementAsTail("X", nRecord);
}
