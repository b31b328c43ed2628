// The doctor bag's healing outside and after combat: the whole active party or one
// member, paid for in the inventory's charges at its potency.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"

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
