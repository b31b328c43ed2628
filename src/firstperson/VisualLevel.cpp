// First-person view level: so far its type, its statics, its movement state, story
// mode and the fading pictures of what left the view.
#include "firstperson/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/ExtraEntityRenderPack.h"
#include "present/fonts/BirchFont.h"
#include "world/maps/MapManager.h"

// Gives the first-person level its type code, a checked lookup of the active level, a list of
// extra render packs and a scale for fitting text. The list is created with the level and deleted
// with it.
bool VisualLevel::xUseAlternateUI = false;
bool VisualLevel::xAllowDamageOverlay = false;

VisualLevel::VisualLevel()
{
    mType = cxTypeCode;
    mExtraRenderList = new BirchLinkedList(true);
}

VisualLevel::~VisualLevel()
{
    delete mExtraRenderList;
}

void VisualLevel::RegisterExtraEntityPack(ExtraEntityRenderPack* pPack)
{
    if (!pPack) return;
    mExtraRenderList->AddElementAsTail("X", pPack, ExtraEntityRenderPack::DeleteThis);
}

bool VisualLevel::IsOfType(int pCode)
{
    // Falling back on the parent lets the level also answer to its base types.
    return pCode == cxTypeCode || MirefellLevel::IsOfType(pCode);
}

VisualLevel* VisualLevel::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rLevel = rMaps ? rMaps->GetActiveLevel() : nullptr;
    // The cast below is unchecked, so this type test has to come first.
    if (!rLevel || !rLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<VisualLevel*>(rLevel);
}

void VisualLevel::UpdateVisiblityTimers()
{
}

void VisualLevel::SetUIConstants()
{
}

// --- Fitting text ---------------------------------------------------------------------

float VisualLevel::ResolveLargestScale(BirchFont* pFont, float pWidth, const char* pText)
{
    // The negated comparison also turns away a NaN width.
    if (!pFont || !pText || !(pWidth >= 1.0f)) return 1.0f;
    const float tTextWidth = static_cast<float>(pFont->GetTextWidth(pText));
    if (tTextWidth <= pWidth || tTextWidth <= 1.0f) return 1.0f;
    // Text 200 wide in a width of 150 gives 0.75; shorter text is not enlarged.
    return pWidth / tTextWidth;
}
