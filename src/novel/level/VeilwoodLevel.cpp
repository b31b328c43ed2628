// The visual-novel level's life, its stand-by copy, the background record with its
// offset, the checkpoint, and the two ways a story starts: a new game and the
// fast-forward of a loaded one. The tick is in VeilwoodLevelUpdate.cpp, the drawing
// in VeilwoodLevelRender.cpp.
#include "novel/level/VeilwoodLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "core/script/ScriptNumbers.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "present/images/BirchBitmap.h"
#include "world/cutscenes/RootEvent.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

bool VeilwoodLevel::xIsRunningToCheckpoint = false;
char* VeilwoodLevel::xActiveGamePath = nullptr;
int32_t VeilwoodLevel::xPlayTime = 0;
bool VeilwoodLevel::xIsLowResMode = false;

namespace {
constexpr const char* cxDefaultBackground = "Root/Images/Backgrounds/All/Classroom";
constexpr const char* cxLastBackgroundVar = "Root/Variables/System/Player/LastBackground";
constexpr const char* cxPlayTimeVar = "Root/Variables/System/Player/PlayTime";

SysVar* QuietVariable(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetSysVar(pPath);
}
} // namespace

VeilwoodLevel::VeilwoodLevel()
{
    mType = cxTypeCode;
    ResetString(mCheckpointName, "No Checkpoint");
    ResetString(mCheckpointScript, "No Script");
    ResetString(mCheckpointArg, "No Argument");
    ResetString(mLastBackgroundPath, "No Background");
    // The corner buttons, as large as their art draws them, in the 34-pixel border bar.
    mExitRect.SetWH(2.0f, 2.0f, 38.0f, 32.0f);
    mSettingsRect.SetWH(46.0f, 2.0f, 38.0f, 32.0f);
    rExitImage = veilwood::QuietBitmap("Root/Images/UI/Common/Close");
    rSettingsImage = veilwood::QuietBitmap("Root/Images/UI/Common/Settings");
    rBackground = veilwood::QuietBitmap(cxDefaultBackground);
    mAssetsReady = rExitImage && rSettingsImage;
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
    // Callers never get null; the stand-by level lives for the whole run.
    static VeilwoodLevel* xDummyLevel = [] {
        VeilwoodLevel* tLevel = new VeilwoodLevel();
        // Never drawn: it holds no picture that could outlive the data library's.
        tLevel->rBackground = nullptr;
        return tLevel;
    }();
    return xDummyLevel;
}

void VeilwoodLevel::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElement("X", this);
}

// --- Background -----------------------------------------------------------------

void VeilwoodLevel::SetBackground(const char* pPath)
{
    if (!pPath) return;
    mCrossFadeTick = 0;
    rPreviousBackground = rBackground;
    if (!strcasecmp(pPath, "Null")) {
        rBackground = nullptr;
        ResetString(mLastBackgroundPath, "No Background");
    } else {
        rBackground = veilwood::QuietBitmap(pPath);
        ResetString(mLastBackgroundPath, pPath);
    }
    // A narrower picture may leave the old offset past its right edge.
    SetBackgroundOffset(mBackgroundOffset);

    if (SysVar* tVar = QuietVariable(cxLastBackgroundVar)) ResetString(tVar->mAlpha, mLastBackgroundPath);
}

float VeilwoodLevel::GetMinimumBackgroundOffset() const
{
    if (!rBackground) return 0.0f;
    return std::min(0.0f, veilwood::cxScreenInPictureW - static_cast<float>(rBackground->GetTrueWidth()));
}

void VeilwoodLevel::SetBackgroundOffset(float pOffset)
{
    if (pOffset != pOffset) pOffset = 0.0f;
    mBackgroundOffset = std::max(GetMinimumBackgroundOffset(), std::min(0.0f, pOffset));
}

// --- Checkpoints ----------------------------------------------------------------

void VeilwoodLevel::SetCheckpoint(const char* pName, const char* pScript, const char* pArgument)
{
    if (!pName || !pScript || !pArgument) return;
    ResetString(mCheckpointName, pName);
    ResetString(mCheckpointScript, pScript);
    ResetString(mCheckpointArg, pArgument);
}

void VeilwoodLevel::HandleCheckpoint(const char* pName)
{
    if (!xIsRunningToCheckpoint || !pName || strcasecmp(pName, mCheckpointName)) return;
    xIsRunningToCheckpoint = false;
}

void VeilwoodLevel::RunToCheckpointAfterLoading()
{
    // The script may hand the map manager another level: work from copies.
    const std::string tScript(mCheckpointScript);
    const std::string tArgument(mCheckpointArg);
    veilwood::RunScriptWith(tScript.c_str(), tArgument.c_str());
}

void VeilwoodLevel::SaveAtLoadedCheckpoint()
{
    if (xIsRunningToCheckpoint || !xActiveGamePath) return;
    VeilwoodLevel* rLevel = Fetch();
    if (!rLevel || !strcmp(rLevel->GetCheckpointScript(), "No Script")) return;
    if (SaveManager* rSaves = SaveManager::Fetch()) rSaves->SaveVeilwoodFile(xActiveGamePath);
}

// --- Starting a story -----------------------------------------------------------

void VeilwoodLevel::EndFastForward()
{
    xIsRunningToCheckpoint = false;
    RootEvent::xCurrentCheckpointState = false;
}

void VeilwoodLevel::StartNewGame(const char* pSavePath)
{
    if (!pSavePath) return;
    // The caller (the title) is deleted by the hand-over below: copy first.
    const std::string tLaunch = veilwood::StoryFile("/Chapter 1/ZLaunch.lua");
    ResetString(xActiveGamePath, pSavePath);
    // A load whose checkpoint was never reached must not replay this game too.
    EndFastForward();
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new VeilwoodLevel());
    xPlayTime = 0;
    veilwood::RunScript(tLaunch.c_str());
}

bool VeilwoodLevel::StartLoadedGame(const char* pSavePath)
{
    if (!pSavePath) return false;
    const std::string tPath(pSavePath);
    // Checked before the title goes: the launch script run as a load queues nothing,
    // so a save read too late would leave the player on an empty screen.
    if (!SaveManager::CanLoadVeilwoodFile(tPath.c_str())) return false;
    const std::string tLaunch = veilwood::StoryFile("/Chapter 1/ZLaunch.lua");
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new VeilwoodLevel());

    xIsRunningToCheckpoint = true;
    fprintf(stderr, "Starting run to checkpoint.\n");
    veilwood::RunScript(tLaunch.c_str());

    SaveManager* rSaves = SaveManager::Fetch();
    if (!rSaves || !rSaves->LoadVeilwoodFile(tPath.c_str())) {
        // Without the save there is no checkpoint to reach and nothing to play: no
        // fast-forward is left running, no slot stays the target, and the title returns.
        EndFastForward();
        ResetString(xActiveGamePath, nullptr);
        DebugManager::ForcePrint("VeilwoodLevel: %s could not be loaded; returning to the title.\n", tPath.c_str());
        Fetch()->FlagToMainMenu();
        return true;
    }
    const SysVar* tPlayTime = QuietVariable(cxPlayTimeVar);
    xPlayTime = tPlayTime ? script_numbers::TruncateToInt32(tPlayTime->mNumeric) : 0;
    ResetString(xActiveGamePath, tPath.c_str());
    Fetch()->RunToCheckpointAfterLoading();
    return true;
}
