// The doctor bag's healing outside and after combat: the whole active party or one
// member, paid for in the inventory's charges at its potency.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/inventory/AdventureInventory.h"

#include <algorithm>
#include <cstdint>

namespace {

// Health a member lacks, worked wide: a script may leave health and maximum at any
// int32 values.
int64_t MissingHealth(const AdventureCombatEntity* pMember)
{
    return static_cast<int64_t>(pMember->GetHealthMax()) - pMember->GetHealth();
}

} // namespace

void AdventureCombatUI::HealFromDoctorBag(int pSlot)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (!rInventory || pSlot < -1 || pSlot >= cxPartySlots) return;
    float tPotency = rInventory->GetDoctorBagPotency();
    if (tPotency < 1.0f) tPotency = 1.0f;
    const int32_t tCharges = rInventory->GetDoctorBagCharges();
    // A potency from a script may be any finite size: the points it buys stop at the int limit.
    const int32_t tPointsBought = script_numbers::TruncateToInt32(static_cast<float>(tCharges) * tPotency);

    if (pSlot >= 0) {
        AdventureCombatEntity* rMember = rActiveParty[pSlot];
        if (!rMember) return;
        const int32_t tNeeded = script_numbers::TruncateToInt32(static_cast<float>(MissingHealth(rMember)) / tPotency);
        if (tNeeded <= tCharges) {
            rInventory->SetDoctorBagCharges(script_numbers::ClampToInt32(static_cast<int64_t>(tCharges) - tNeeded));
            rMember->SetHealth(rMember->GetHealthMax());
        } else {
            rInventory->SetDoctorBagCharges(0);
            rMember->SetHealth(script_numbers::ClampToInt32(static_cast<int64_t>(rMember->GetHealth()) + tPointsBought));
        }
        return;
    }

    float tMissing = 0.0f;
    bool tIsHurt = false;
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) continue;
        tMissing += static_cast<float>(MissingHealth(rMember));
        if (rMember->GetHealth() < rMember->GetHealthMax()) tIsHurt = true;
    }
    if (tPotency > 1.0f) tMissing = tMissing / tPotency;
    // Four members' gaps of at most 2^32 each: the sum is far inside the wide range.
    int64_t tCost = static_cast<int64_t>(tMissing);
    if (tCost < 1 && tIsHurt) tCost = 1;
    if (tCharges >= tCost) {
        rInventory->SetDoctorBagCharges(script_numbers::ClampToInt32(tCharges - tCost));
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (rMember) rMember->SetHealth(rMember->GetHealthMax());
        }
        return;
    }

    // Not enough for everyone: point by point to whoever is lowest (ties to the lower
    // slot). The points may run to the int limit, so they are handed out level by level:
    // the lowest members all rise together to the next member's health or the first of
    // their maximums, and a share too small for that is split evenly, the odd points to
    // the lower slots.
    int64_t tHealth[cxPartySlots] = {};
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i]) tHealth[i] = rActiveParty[i]->GetHealth();
    }
    auto tIsBelowMax = [&](int i) { return rActiveParty[i] && tHealth[i] < rActiveParty[i]->GetHealthMax(); };
    int64_t tPoints = tPointsBought;
    while (tPoints > 0) {
        int64_t tLowest = INT64_MAX;
        for (int i = 0; i < cxPartySlots; i++) {
            if (tIsBelowMax(i) && tHealth[i] < tLowest) tLowest = tHealth[i];
        }
        if (tLowest == INT64_MAX) break;
        int64_t tCount = 0;
        int64_t tNextLevel = INT64_MAX;
        for (int i = 0; i < cxPartySlots; i++) {
            if (!tIsBelowMax(i)) continue;
            if (tHealth[i] == tLowest) {
                tCount++;
                tNextLevel = std::min<int64_t>(tNextLevel, rActiveParty[i]->GetHealthMax());
            } else {
                tNextLevel = std::min(tNextLevel, tHealth[i]);
            }
        }
        const int64_t tStep = tNextLevel - tLowest;
        const int64_t tToNextLevel = tStep * tCount;
        int64_t tEach = tStep;
        int64_t tOdd = 0;
        if (tPoints < tToNextLevel) {
            tEach = tPoints / tCount;
            tOdd = tPoints % tCount;
        }
        for (int i = 0; i < cxPartySlots; i++) {
            if (!tIsBelowMax(i) || tHealth[i] != tLowest) continue;
            tHealth[i] += tEach;
            if (tOdd > 0) {
                tHealth[i]++;
                tOdd--;
            }
        }
        tPoints = tPoints < tToNextLevel ? 0 : tPoints - tToNextLevel;
    }
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] && tHealth[i] != rActiveParty[i]->GetHealth()) rActiveParty[i]->SetHealth(script_numbers::ClampToInt32(tHealth[i]));
    }
    rInventory->SetDoctorBagCharges(0);
}
