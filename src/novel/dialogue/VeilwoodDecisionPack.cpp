// One decision button of the visual-novel dialogue.
#include "novel/dialogue/VeilwoodDecisionPack.h"

#include <cstdlib>

void VeilwoodDecisionPack::Initialize()
{
    mScript[0] = '\0';
    mArgument[0] = '\0';
    mText[0] = '\0';
    mRect = TwoDimensionReal();
}

void VeilwoodDecisionPack::DeleteThis(void* pPack)
{
    free(pPack);
}
