// Visual-novel level: checkpoint texts and the background record.
#include "novel/VeilwoodLevel.h"

#include "core/Common.h"
#include "core/DataLibrary.h"
#include "core/SysVar.h"

#include <cstdlib>
#include <strings.h>

// Records how far a visual-novel session has come: three checkpoint texts and the last background
// path. The constructor fills them with "No ..." texts, so readers get a printable string before
// anything is set. The setters replace these owned copies, and the background is also written to a
// system variable when that exists. Fetch hands out one shared object made on its first call.
bool VeilwoodLevel::xIsRunningToCheckpoint = false;
int32_t VeilwoodLevel::xPlayTime = 0;

VeilwoodLevel::VeilwoodLevel()
{
    ResetString(mCheckpointName, "No Checkpoint");
    ResetString(mCheckpointScript, "No Script");
    ResetString(mCheckpointArg, "No Argument");
    ResetString(mLastBackground, "No Background");
}

VeilwoodLevel::~VeilwoodLevel()
{
    free(mCheckpointName);
    free(mCheckpointScript);
    free(mCheckpointArg);
    free(mLastBackground);
}

VeilwoodLevel* VeilwoodLevel::Fetch()
{
    // No visual-novel level can be active before the mode exists.
    static VeilwoodLevel* xPlaceholder = new VeilwoodLevel();
    return xPlaceholder;
}

void VeilwoodLevel::SetCheckpoint(const char* pName, const char* pScript, const char* pArgument)
{
    // All three are tested before the first is stored, so a checkpoint never mixes old and new
    // texts.
    if (!pName || !pScript || !pArgument) return;
    ResetString(mCheckpointName, pName);
    ResetString(mCheckpointScript, pScript);
    ResetString(mCheckpointArg, pArgument);
}

void VeilwoodLevel::SetBackground(const char* pPath)
{
    if (!pPath) return;
    ResetString(mLastBackground, strcasecmp(pPath, "Null") ? pPath : "No Background");
    const char* const tPath = "Root/Variables/System/Player/LastBackground";
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The level's own copy is already updated here.
    if (!rLibrary || !rLibrary->DoesEntryExist(tPath)) return;
    if (SysVar* rVariable = rLibrary->GetSysVar(tPath)) ResetString(rVariable->mAlpha, mLastBackground);
}
