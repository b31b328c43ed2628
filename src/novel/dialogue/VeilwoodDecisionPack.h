// One decision button of the visual-novel dialogue: the script it runs with its
// argument when clicked, its text, and where it stands. Fixed fields: longer texts
// are cut to 255 characters.
#pragma once
#include "core/math/TwoDimensionReal.h"

struct VeilwoodDecisionPack
{
    static constexpr int cxFieldLen = 256;
    char mScript[cxFieldLen];
    char mArgument[cxFieldLen];
    char mText[cxFieldLen];
    TwoDimensionReal mRect;

    void Initialize();
    // Deleter of the lists that own packs (made with the tracked allocator).
    static void DeleteThis(void* pPack);
};
