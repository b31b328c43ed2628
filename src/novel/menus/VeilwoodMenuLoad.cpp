// The visual-novel title's load screen: the previews of the three save slots,
// read into a scratch data library so the running program's variables stay as
// they are, and the tick with selection, the rename pencil, Play and Delete.
#include "novel/menus/VeilwoodMenu.h"

#include "core/base/Common.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/files/VirtualFile.h"
#include "core/saves/SaveManager.h"
#include "core/script/ScriptNumbers.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodScreenSupport.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {
const SysVar* ScratchVariable(DataLibrary& pLibrary, const char* pPath)
{
    DataLibrary::QuietScope tQuiet(&pLibrary);
    return pLibrary.GetSysVar(pPath);
}
} // namespace

void VeilwoodMenu::ClearPreviews()
{
    for (SlotPreview& rPreview : mPreviews) rPreview = SlotPreview{};
}

void VeilwoodMenu::FormatPlayTime(int32_t pTicks, char* pBuffer, int pSize)
{
    snprintf(pBuffer, static_cast<size_t>(pSize), "%i:%02i", pTicks / 216000, (pTicks / 3600) % 60);
}

bool VeilwoodMenu::ReadSlotPreview(const char* pPath, SlotPreview& rPreview)
{
    rPreview = SlotPreview{};
    if (!pPath) return false;

    VirtualFile tFile(pPath, true);
    if (!tFile.IsReady()) {
        // A folder or device in the slot file's place keeps the slot from New Game:
        // its card says why rather than look free.
        if (tFile.IsSpecialFile()) rPreview.rRefusal = SaveManager::cxRefusedNotAFile;
        return false;
    }
    // A slot is offered only when loading it would succeed; a refused file shows on
    // its card why, so that it does not look like a free slot.
    if (!SaveManager::CanLoadVeilwoodFile(pPath, &rPreview.rRefusal)) return false;
    rPreview.rRefusal = SaveManager::cxRefusedDamaged;
    char tMagic[9] = {};
    tFile.Read(tMagic, 1, 8);
    if (!strcasecmp(tMagic, "KESTv100")) tFile.SetUseOneByteForStringLengths(true);
    else if (!strcasecmp(tMagic, "KESTv101")) tFile.SetUseOneByteForStringLengths(false);
    else return false;
    if (!CheckHeader(&tFile, "LOADINFO_")) return false;
    for (int i = 0; i < 3; i++) tFile.SkipLenString();
    if (tFile.IsEndOfData() || !CheckHeader(&tFile, "SCRIPTVARS_")) return false;
    rPreview.rRefusal = nullptr;

    DataLibrary tScratch;
    tScratch.ReadFromFile(&tFile);

    const SysVar* tName = ScratchVariable(tScratch, "Root/Variables/System/Player/Playername");
    CopyBounded(rPreview.mPlayerName, sizeof(rPreview.mPlayerName), tName && tName->mAlpha ? tName->mAlpha : "Vor");
    const SysVar* tTime = ScratchVariable(tScratch, "Root/Variables/System/Player/PlayTime");
    FormatPlayTime(tTime ? script_numbers::TruncateToInt32(tTime->mNumeric) : 0, rPreview.mPlayTime,
                   sizeof(rPreview.mPlayTime));
    const SysVar* tBackground = ScratchVariable(tScratch, "Root/Variables/System/Player/LastBackground");
    if (tBackground && tBackground->mAlpha) rPreview.rBackground = veilwood::QuietBitmap(tBackground->mAlpha);
    return true;
}

bool VeilwoodMenu::IsDeletable(const SlotPreview& pPreview)
{
    return pPreview.mPlayerName[0] || (pPreview.rRefusal && pPreview.rRefusal != SaveManager::cxRefusedNotAFile);
}

void VeilwoodMenu::OpenLoadMenu()
{
    mSelectedSlot = -1;
    mRenameSlot = -1;
    mPlayRefused = false;
    mDeleteRefused = false;
    ClearPreviews();
    char tPath[1024];
    for (int k = 0; k < cxSlots; k++) ReadSlotPreview(GetSlotPath(k, tPath, sizeof(tPath)), mPreviews[k]);
}

void VeilwoodMenu::UpdateLoadMenu()
{
    if (mIsLoading) {
        mLoadingTick++;
        if (mLoadingTick >= cxLoadingTicks && mSelectedSlot >= 0) {
            char tPath[1024];
            // Once the new level has replaced this menu, nothing of it is touched.
            if (VeilwoodLevel::StartLoadedGame(GetSlotPath(mSelectedSlot, tPath, sizeof(tPath)))) return;
            // The file changed since its preview was read and is refused now: the
            // load screen stays, that slot's card now saying why.
            mIsLoading = false;
            mLoadingTick = 0;
            ReadSlotPreview(tPath, mPreviews[mSelectedSlot]);
            mSelectedSlot = -1;
        }
        return;
    }

    if (mLoadFadeTick < cxFadeTicks) mLoadFadeTick++;
    veilwood::ReadMouse(mMouseX, mMouseY);
    if (!veilwood::Pressed("MouseLft")) return;

    if (mLoadBack.IsPointWithin(mMouseX, mMouseY)) {
        mScreen = cxScreenTitle;
        veilwood::PlaySound("UI|Select");
        RecheckFileExistence();
        return;
    }
    for (int k = 0; k < cxSlots; k++) {
        if (!mSlotCards[k].IsPointWithin(mMouseX, mMouseY)) continue;
        if (mPencils[k].IsPointWithin(mMouseX, mMouseY) && mSelectedSlot == k) {
            xImmediateRename = true;
            mRenameSlot = k;
        } else if (mRenameSlot >= 0 && mRenameSlot != k) {
            // The rename was asked for another card's game: picking this card drops it.
            xImmediateRename = false;
            mRenameSlot = -1;
        }
        mSelectedSlot = k;
        mPlayRefused = false;
        mDeleteRefused = false;
        veilwood::PlaySound("UI|Select");
        return;
    }
    const bool tPlayable = mSelectedSlot >= 0 && mPreviews[mSelectedSlot].mPlayerName[0];
    if (mPlayRect.IsPointWithin(mMouseX, mMouseY)) {
        veilwood::PlaySound("UI|Select");
        if (tPlayable) {
            mIsLoading = true;
            mLoadingTick = 0;
        }
        mPlayRefused = !tPlayable;
        mDeleteRefused = false;
        return;
    }
    if (mDeleteRect.IsPointWithin(mMouseX, mMouseY)) {
        veilwood::PlaySound("UI|Select");
        // A refused save goes the same way as a readable one, so three of them never
        // leave the player without a slot. unlink removes files only: a folder in a
        // slot's place may hold the player's own things and is never removed.
        // With no card chosen, or an empty one, there is nothing to delete: the screen says so.
        mDeleteRefused = mSelectedSlot < 0 || (!mPreviews[mSelectedSlot].mPlayerName[0] && !mPreviews[mSelectedSlot].rRefusal);
        mPlayRefused = false;
        char tPath[1024];
        if (mSelectedSlot >= 0 && IsDeletable(mPreviews[mSelectedSlot]) &&
            unlink(GetSlotPath(mSelectedSlot, tPath, sizeof(tPath))) == 0) {
            mPreviews[mSelectedSlot] = SlotPreview{};
            mSelectedSlot = -1;
        }
        return;
    }
    if (mSelectedSlot != -1) {
        veilwood::PlaySound("UI|Select");
        mSelectedSlot = -1;
    }
}
