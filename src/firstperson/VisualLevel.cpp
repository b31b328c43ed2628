// First-person view level: so far its type, its statics and its movement state.
#include "firstperson/VisualLevel.h"

#include "world/maps/MapManager.h"

bool VisualLevel::xUseAlternateUI = false;
bool VisualLevel::xAllowDamageOverlay = false;

VisualLevel::VisualLevel()
{
    mType = cxTypeCode;
}

bool VisualLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || MirefellLevel::IsOfType(pCode);
}

VisualLevel* VisualLevel::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rLevel = rMaps ? rMaps->GetActiveLevel() : nullptr;
    if (!rLevel || !rLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<VisualLevel*>(rLevel);
}

void VisualLevel::UpdateVisiblityTimers()
{
}

void VisualLevel::SetUIConstants()
{
}
