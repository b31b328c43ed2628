// The room-graph level. Only its option-bound switches exist so far.
#pragma once

class MirefellLevel
{
public:
    // Bound to "ActorsAnimateMove", "ActorsAnimateMoveTicks", "ShowDamageAnimations",
    // "Show2DUnderlays", "UseSmallConsoleFont" and "DisableDynamicFog".
    static bool xActorIconsMove;
    static int xActorMoveTicks;
    static bool xAnimateDamage;
    static bool xShow2DUnderlays;
    static bool xUseSmallConsoleFont;
    static bool xDisableDynamicFog;
};
