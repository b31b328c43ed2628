// One late arrival of a combat: a field enemy that joins (or already joined) and
// a script enemy waiting for its round, with the rounds left before it comes.
#pragma once

class AdventureCombatEntity;
class TilemapActor;

struct ReinforcementPack
{
    TilemapActor* rActor = nullptr;
    AdventureCombatEntity* mEntity = nullptr;
    // At 0 or below, the pack only records a field actor whose enemies already fight.
    int mTurns = 0;

    // Deletes the held combatant, if any, and the pack.
    static void DeleteThis(void* pPack);
};
