// The room-graph level: so far its statics; no level is ever active.
#include "roomgraph/MirefellLevel.h"

bool MirefellLevel::xNextLineHasBreak = false;
bool MirefellLevel::xActorIconsMove = false;
int MirefellLevel::xActorMoveTicks = 15;
bool MirefellLevel::xAnimateDamage = false;
bool MirefellLevel::xShow2DUnderlays = false;
bool MirefellLevel::xUseSmallConsoleFont = true;
bool MirefellLevel::xDisableDynamicFog = false;

MirefellLevel* MirefellLevel::Fetch()
{
    // No room-graph level can be active before the mode exists.
    return nullptr;
}

void MirefellLevel::AppendToConsoleStatic(const char*)
{
    // The console pane belongs to an active level, and none can be active yet.
}
