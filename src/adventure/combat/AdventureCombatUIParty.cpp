// The combat screen's party roster and active slots, and the doctor bag's healing.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"

#include <strings.h>

void AdventureCombatUI::RegisterPartyCharacter(AdventureCombatEntity* pEntity)
{
    if (!pEntity) return;
    mPartyList->AddElementAsTail(pEntity->GetName(), pEntity, RootObject::DeleteThis);
}

void AdventureCombatUI::ActivateMember(const char* pName, int pSlot)
{
    if (!pName || pSlot < 0 || pSlot >= cxPartySlots) return;
    if (!strcasecmp(pName, "Null")) {
        rActiveParty[pSlot] = nullptr;
        return;
    }
    AdventureCombatEntity* rCharacter = static_cast<AdventureCombatEntity*>(mPartyList->GetElementByName(pName));
    if (!rCharacter || rActiveParty[pSlot] == rCharacter) return;
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] != rCharacter) continue;
        rActiveParty[i] = rActiveParty[pSlot];
        break;
    }
    rActiveParty[pSlot] = rCharacter;
}

bool AdventureCombatUI::DoesCharacterExist(const char* pName) const
{
    return pName && mPartyList->GetElementByName(pName);
}

int AdventureCombatUI::GetPartyCount() const
{
    int tCount = 0;
    for (AdventureCombatEntity* rMember : rActiveParty) tCount += rMember ? 1 : 0;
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

AdventureCombatEntity* AdventureCombatUI::GetPartyMemberS(const char* pName) const
{
    if (!pName) return nullptr;
    return static_cast<AdventureCombatEntity*>(mPartyList->GetElementByName(pName));
}

int AdventureCombatUI::GetSlotOfPartyCharacter(const char* pName) const
{
    if (!pName) return -1;
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] && !strcasecmp(rActiveParty[i]->GetName(), pName)) return i;
    }
    return -1;
}

void AdventureCombatUI::HealFromDoctorBag(int pSlot)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (!rInventory || pSlot < -1 || pSlot >= cxPartySlots) return;
    float tPotency = rInventory->GetDoctorBagPotency();
    if (tPotency < 1.0f) tPotency = 1.0f;
    const int tCharges = rInventory->GetDoctorBagCharges();

    if (pSlot >= 0) {
        AdventureCombatEntity* rMember = rActiveParty[pSlot];
        if (!rMember) return;
        const int tNeeded = static_cast<int>((rMember->GetHealthMax() - rMember->GetHealth()) / tPotency);
        if (tNeeded <= tCharges) {
            rInventory->SetDoctorBagCharges(tCharges - tNeeded);
            rMember->SetHealth(rMember->GetHealthMax());
        } else {
            rInventory->SetDoctorBagCharges(0);
            rMember->SetHealth(rMember->GetHealth() + static_cast<int>(tCharges * tPotency));
        }
        return;
    }

    float tMissing = 0.0f;
    bool tIsHurt = false;
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) continue;
        tMissing += static_cast<float>(rMember->GetHealthMax() - rMember->GetHealth());
        if (rMember->GetHealth() < rMember->GetHealthMax()) tIsHurt = true;
    }
    if (tPotency > 1.0f) tMissing = tMissing / tPotency;
    int tCost = static_cast<int>(tMissing);
    if (tCost < 1 && tIsHurt) tCost = 1;
    if (tCharges >= tCost) {
        rInventory->SetDoctorBagCharges(tCharges - tCost);
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (rMember) rMember->SetHealth(rMember->GetHealthMax());
        }
        return;
    }

    // Not enough for everyone: one point at a time to whoever is lowest.
    int tPoints = static_cast<int>(tCharges * tPotency);
    while (tPoints > 0) {
        AdventureCombatEntity* rLowest = nullptr;
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (!rMember || rMember->GetHealth() >= rMember->GetHealthMax()) continue;
            if (!rLowest || rMember->GetHealth() < rLowest->GetHealth()) rLowest = rMember;
        }
        if (!rLowest) break;
        rLowest->SetHealth(rLowest->GetHealth() + 1);
        tPoints--;
    }
    rInventory->SetDoctorBagCharges(0);
}
