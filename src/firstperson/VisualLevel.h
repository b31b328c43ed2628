// The first-person view of the room-graph mode. Only its option-bound switches exist so far.
#pragma once

class VisualLevel
{
public:
    // Bound to the options "UseAlternate3DUI" and "AllowDamageOverlay".
    static bool xUseAlternateUI;
    static bool xAllowDamageOverlay;
};
