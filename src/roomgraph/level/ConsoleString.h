// One line of the room-graph console: its text, whether it opened a new turn, its
// height in pixels and its colour.
#pragma once
#include "core/math/KestrelColor.h"

struct ConsoleString
{
    char* mText;
    bool mHasBreak;
    float mHeight;
    KestrelColor mColor;

    void Initialize();
    static void DeleteThis(void* pLine);
};
