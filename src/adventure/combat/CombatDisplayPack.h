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
    // An enemy's: its centre's y kept while a defeated neighbour fades, as the spare x
    // keeps its x, and how much smaller than its full size its portrait was last drawn
    // (0 for full size, so that a record cleared to zero stands at full size).
    float mSpareY = 0.0f;
    float mShrink = 0.0f;
};
