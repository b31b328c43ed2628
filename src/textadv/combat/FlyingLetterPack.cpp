// A typed letter of the typing combat on its way to the ring centre.
#include "textadv/combat/FlyingLetterPack.h"

void FlyingLetterPack::Initialize()
{
    mStartX = 0.0f;
    mStartY = 0.0f;
    mEndX = 0.0f;
    mEndY = 0.0f;
    mTimer = 0;
    mDuration = 1;
    mLetter = 'a';
}
