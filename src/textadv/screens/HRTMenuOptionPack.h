// The value column and help lines of one menu row, shared by the text-adventure
// title and the text level's options screen.
#pragma once

struct HRTMenuOptionPack
{
    static constexpr int cxLines = 3;
    static constexpr int cxLineLen = 128;
    // Row types: no value column, or an integer value.
    static constexpr int cxTypeNone = 0;
    static constexpr int cxTypeInteger = 2;

    int mType;
    int mValue;
    // Kept for the row's owner; nothing reads it.
    int mSecondValue;
    // Borrowed: a text the owning screen keeps, shown in place of the number.
    const char* rOverrideText;
    char mDescriptions[cxLines][cxLineLen];

    void Initialize();
};
