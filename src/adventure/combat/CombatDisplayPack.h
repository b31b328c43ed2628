// One combatant as the combat screen places it: on the field, in the turn order,
// among the dying enemies or among the targets of the action under way.
#pragma once

class AdventureCombatEntity;
class BirchBitmap;

// Allocated by the combat screen and freed with plain free().
struct CombatDisplayPack
{
    float mSpare;
    float mStartX;
    float mStartY;
    float mCurrentX;
    float mCurrentY;
    AdventureCombatEntity* rEntity;
    BirchBitmap* rImage;
};
