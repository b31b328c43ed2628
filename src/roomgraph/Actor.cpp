// The room actor of the room-graph mode: so far its input statics.
#include "roomgraph/Actor.h"

#include "core/base/Common.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"

#include <cstdlib>

int Actor::xInstruction = -1;
bool Actor::xAreControlsEnabled = false;
bool Actor::xPrintPaddingLines = false;

Actor::~Actor()
{
    free(mDescription);
}

void Actor::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void Actor::SetCombatStatistic(int pSlot, int pValue)
{
    if (pSlot < 0 || pSlot >= cxCombatStatistics) return;
    mCombatStatistics[pSlot] = pValue;
    mHasCombatStatistics = true;
}

void Actor::PopulateContextMenuBy(RootEntity* pTarget, ContextMenu* pMenu)
{
    if (!pTarget || !pMenu) return;
    // The player's scripted context commands join here once the mode has them.
    KEST_MEMORY_HERE();
    ContextOption* tOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
    if (!tOption) return;
    tOption->Setup("Examine", ContextMenu::ExamineTargetActor, false, pTarget);
    pMenu->RegisterCommand(tOption);
}
