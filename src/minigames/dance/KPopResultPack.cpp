/*
 * Resets a pop-up; slot -1 lies outside the valid score positions 0 to 7.
 */
#include "minigames/dance/KPopResultPack.h"

void KPopResultPack::Initialize()
{
    mAge = 0;
    mX = 0.0f;
    mY = 0.0f;
    mPopupSlot = -1;
    rFont = nullptr;
    rImage = nullptr;
    mText[0] = '\0';
}
