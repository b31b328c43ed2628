/*
 * Resets an arrow; its fields have no defaults, so this must run before they are read.
 */
#include "minigames/dance/KPopInstruction.h"

void KPopInstruction::Initialize()
{
    mTime = 0;
    mMove = 0;
    mIsJudged = false;
    mLastX = 0.0f;
    mFadeAge = 0;
    rArrowImage = nullptr;
}
