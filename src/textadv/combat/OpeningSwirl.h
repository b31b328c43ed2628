// The swirl both text-adventure fights open with: ten dark blades turning about the
// screen's centre, slowly and then fast, growing until they cover it.
#pragma once

// Draws the swirl pTicks into an opening of pTotalTicks, in black at pAlpha. Texturing
// is on again afterwards; the colour mixer is left black, for the caller to reset.
void RenderOpeningSwirl(int pTicks, int pTotalTicks, float pAlpha);
