// The first-person view level: so far its option statics and empty tick hooks.
#include "firstperson/VisualLevel.h"

bool VisualLevel::xUseAlternateUI = false;
bool VisualLevel::xAllowDamageOverlay = false;

VisualLevel* VisualLevel::Fetch()
{
    // No first-person level can be active before the mode exists.
    return nullptr;
}

void VisualLevel::UpdateVisiblityTimers()
{
}

void VisualLevel::SetUIConstants()
{
}
