// Room-graph level: so far its type, its statics, the console's lines and wait and
// the navigation buttons' click test.
#include "roomgraph/level/MirefellLevel.h"

#include "world/maps/MapManager.h"

bool MirefellLevel::xNextLineHasBreak = false;
bool MirefellLevel::xActorIconsMove = false;
int MirefellLevel::xActorMoveTicks = 15;
bool MirefellLevel::xAnimateDamage = false;
bool MirefellLevel::xShow2DUnderlays = false;
bool MirefellLevel::xUseSmallConsoleFont = true;
bool MirefellLevel::xDisableDynamicFog = false;

MirefellLevel::MirefellLevel()
{
    mType = cxTypeCode;
}

bool MirefellLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootLevel::cxTypeCode;
}

MirefellLevel* MirefellLevel::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rLevel = rMaps ? rMaps->GetActiveLevel() : nullptr;
    if (!rLevel || !rLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<MirefellLevel*>(rLevel);
}

int MirefellLevel::EmulateClick(int pX0, int pY0, int pX1, int pY1) const
{
    if (mIsCorrupterMenuOpen) return -1;
    for (int i = 0; i < cxNavigationButtons; i++) {
        if (!mNavigationEnabled[i]) continue;
        const TwoDimensionReal& rButton = mNavigationButtons[i];
        if (rButton.IsPointWithin(static_cast<float>(pX0), static_cast<float>(pY0)) &&
            rButton.IsPointWithin(static_cast<float>(pX1), static_cast<float>(pY1))) {
            return i;
        }
    }
    return -1;
}

void MirefellLevel::AppendToConsoleStatic(const char* pText)
{
    if (MirefellLevel* rLevel = Fetch()) rLevel->AppendToConsole(pText);
}

void MirefellLevel::AppendToConsole(const char* pText)
{
    // Line layout, colours and scrolling come with the console pane's drawing.
    if (pText) mConsoleLines.emplace_back(pText);
}

const char* MirefellLevel::GetConsoleLine(int pLine) const
{
    if (pLine < 0 || pLine >= GetConsoleLineCount()) return nullptr;
    return mConsoleLines[static_cast<size_t>(pLine)].c_str();
}
