// One map vertex as every stage after reading sees it, whether it came from a text
// map or a binary one. y is stored negated.
#pragma once

struct UDMFVertex
{
    float mX;
    float mY;
    bool mHasZFloor;
    bool mHasZCeiling;
    // Meaningful only while the matching flag is set.
    float mZFloor;
    float mZCeiling;

    // Clears the position and both flags; the heights stay unset.
    void Initialize()
    {
        mX = 0.0f;
        mY = 0.0f;
        mHasZFloor = false;
        mHasZCeiling = false;
    }
    // The same place: x and y exactly equal (a NaN matches nothing); heights and
    // flags are not compared.
    bool CompareTo(UDMFVertex pOther) const { return mX == pOther.mX && mY == pOther.mY; }
};
