// A left click at a canvas point as a mouse gives it, over the ticks of whichever loop the
// test plays: the pointer moves there in one tick, the button goes down in the next and
// up in the one after.
#pragma once
#include "present/input/ControlManager.h"

namespace ktest {

template <typename TickOnce> void ClickOnCanvas(ControlManager* pControls, int pX, int pY, TickOnce pTick)
{
    pControls->SetMouseCoordsByCanvas(pX, pY, 0);
    pTick();
    pControls->InformOfPress(-2, 1, -2);
    pTick();
    pControls->InformOfRelease(-2, 1, -2);
    pTick();
}

} // namespace ktest
