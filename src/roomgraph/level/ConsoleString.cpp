// Console lines.
#include "roomgraph/level/ConsoleString.h"

#include <cstdlib>

// Gives a line record blank defaults and frees it with its text; both blocks must come from the
// malloc family.
void ConsoleString::Initialize()
{
    mText = nullptr;
    mHasBreak = false;
    mHeight = 0.0f;
    mColor = KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f);
}

void ConsoleString::DeleteThis(void* pLine)
{
    ConsoleString* rLine = static_cast<ConsoleString*>(pLine);
    if (!rLine) return;
    free(rLine->mText);
    free(rLine);
}
