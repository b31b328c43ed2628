// Letter records of the dialogue box.
#include "menus/dialogue/DialogueLetterPack.h"

#include <cstdlib>

void DialogueLetterPack::Initialize()
{
    mLetter = '\0';
    mProgress = 0;
    mAlpha = 0.0f;
    mIsRainbow = false;
    rColor = nullptr;
}

void DialogueLetterPack::DeleteThis(void* pPack)
{
    free(pPack);
}
