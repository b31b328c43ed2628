// Visual-novel level: so far its checkpoint, its background record, its screen shake
// and return-to-title request (not yet ticked), and its statics.
#include "novel/level/VeilwoodLevel.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/SysVar.h"
#include "world/maps/MapManager.h"

#include <cstdlib>
#include <strings.h>

bool VeilwoodLevel::xIsRunningToCheckpoint = false;
int32_t VeilwoodLevel::xPlayTime = 0;
bool VeilwoodLevel::xIsLowResMode = false;

VeilwoodLevel::VeilwoodLevel()
{
    mType = cxTypeCode;
    ResetString(mCheckpointName, "No Checkpoint");
    ResetString(mCheckpointScript, "No Script");
    ResetString(mCheckpointArg, "No Argument");
    ResetString(mLastBackgroundPath, "No Background");
}

VeilwoodLevel::~VeilwoodLevel()
{
    free(mCheckpointName);
    free(mCheckpointScript);
    free(mCheckpointArg);
    free(mLastBackgroundPath);
}

bool VeilwoodLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootLevel::cxTypeCode;
}

VeilwoodLevel* VeilwoodLevel::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    RootLevel* tLevel = tMapManager ? tMapManager->GetActiveLevel() : nullptr;
    if (tLevel && tLevel->IsOfType(cxTypeCode)) return static_cast<VeilwoodLevel*>(tLevel);
    // Callers never get null; the placeholder lives for the whole run.
    static VeilwoodLevel* xPlaceholder = new VeilwoodLevel();
    return xPlaceholder;
}

void VeilwoodLevel::SetCheckpoint(const char* pName, const char* pScript, const char* pArgument)
{
    if (!pName || !pScript || !pArgument) return;
    ResetString(mCheckpointName, pName);
    ResetString(mCheckpointScript, pScript);
    ResetString(mCheckpointArg, pArgument);
}

void VeilwoodLevel::SetBackground(const char* pPath)
{
    if (!pPath) return;
    ResetString(mLastBackgroundPath, strcasecmp(pPath, "Null") ? pPath : "No Background");

    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return;
    const bool tWasSuppressed = tLibrary->GetSuppressFlag();
    tLibrary->SetSuppressFlag(true);
    SysVar* tVar = tLibrary->GetSysVar("Root/Variables/System/Player/LastBackground");
    tLibrary->SetSuppressFlag(tWasSuppressed);
    if (tVar) ResetString(tVar->mAlpha, mLastBackgroundPath);
}
