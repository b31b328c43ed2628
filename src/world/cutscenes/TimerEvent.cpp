// The timer event: n ticks complete in the nth update.
#include "world/cutscenes/TimerEvent.h"

bool TimerEvent::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootEvent::cxTypeCode;
}

bool TimerEvent::IsComplete()
{
    return mTicks <= 0;
}

void TimerEvent::Update()
{
    // A count already at or below 0 is spent: lowering it further could wrap the
    // lowest int round to the highest and hold the cutscene for good.
    if (mTicks > 0) mTicks--;
}

void TimerEvent::SetTicks(int pTicks, int pMaximum)
{
    mTicks = pTicks;
    mTicksMax = pMaximum > 0 ? pMaximum : 1;
}
