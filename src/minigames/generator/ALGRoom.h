// One room of a generated floor: a capsule between two end points. The tunnels
// and the reachability checks only ever look at the first end point.
#pragma once

struct ALGRoom
{
    static constexpr int cxStartingWeight = 100;

    int mX1 = 0;
    int mY1 = 0;
    int mX2 = 0;
    int mY2 = 0;
    float mRadius = 0.0f;
    // Chance of being picked as an enemy's spawn or target; halves with each use.
    int mEnemyWeight = cxStartingWeight;

    void Initialize() { *this = ALGRoom(); }
};
