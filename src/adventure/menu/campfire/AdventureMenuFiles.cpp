// The campfire's save-file selection: the 100 adventure save slots as pages of
// file blocks, saving with a note, note edits, deletion and the four sort orders.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/field/ActorNotice.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/saves/SaveManager.h"
#include "menus/entry/StringEntry.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/fonts/TextFit.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

constexpr float cxFileTitleTop = 7.0f;
// A file block's places below its top: the time's second line, the faces' top, and the
// line a one-line note stands on; a note is wrapped to this width.
constexpr float cxFileTimeLine2 = 23.0f;
constexpr float cxFileFaceTop = 9.0f;
constexpr float cxFileNoteLine = 88.0f;
constexpr float cxFileNoteLineStep = 13.0f;
constexpr float cxFileNoteLead = 2.0f;
constexpr int cxFileNoteWidth = 220;
constexpr const char* cxNotePrompt = "Enter a note for this save file.";
constexpr const char* cxNoteHint = "Type the note, or click its keys";
// The note a new save starts with, by "Create New Savefile" or on an empty card.
constexpr const char* cxNewSaveNote = "New Save Game";
// F1 on a card without a save: the key hint's plate says why nothing opened, this long.
constexpr const char* cxNoNoteLine = "No save here to write a note on.";
constexpr int cxNoNoteTicks = 150;
// An empty note saves nothing and edits nothing; the entry stays open and says so.
constexpr const char* cxEmptyNotePrompt = "A save needs a note: type one, or Cancel.";
// Places of the images in the order the menu fetches them: "ArrowLft", "ArrowRgt",
// "Header", "NewFileButton", "GridBackingCh0".
constexpr int cxImgArrowLft = 0, cxImgArrowRgt = 1, cxImgNewFile = 3, cxImgGridBacking = 4;
constexpr int cxImgCampfireHeader = 5;

const char* const cxSortNames[4] = {
    "Current Sort: Lowest Slot First",
    "Current Sort: Highest Slot First",
    "Current Sort: Newest Save First",
    "Current Sort: Oldest Save First",
};

bool IsCtrlDown()
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsDown("Ctrl");
}

// The key hint's plate: under the corner's texts, left of the new-file button, over the grid.
constexpr float cxFileHintLeft = 12.0f, cxFileHintTop = 90.0f;
// The new-file button's face: a 440 by 40 box around its label, centred on x 683.
constexpr float cxNewFileLeft = 463.0f, cxNewFileRight = 903.0f, cxNewFileTop = 98.0f, cxNewFileBottom = 138.0f;
// What a click at a canvas point falls on: -1 the new-file button, 0..24 the block of a
// place on the page, cxNoFilePlace nothing. A block's box is its backing image's.
constexpr int cxNoFilePlace = -2;
int FilePlaceAt(const BirchBitmap* pBacking, float pX, float pY)
{
    if (pX >= cxNewFileLeft && pX < cxNewFileRight && pY >= cxNewFileTop && pY < cxNewFileBottom) return -1;
    if (!pBacking) return cxNoFilePlace;
    for (int p = 0; p < AdventureMenu::cxSavesPerPage; p++) {
        const float tLeft = 53.0f + 256.0f * (p % 5) + pBacking->GetXOffset();
        const float tTop = 180.4f + 113.0f * (p / 5) + pBacking->GetYOffset();
        if (pX >= tLeft && pX < tLeft + pBacking->GetWidth() && pY >= tTop && pY < tTop + pBacking->GetHeight()) return p;
    }
    return cxNoFilePlace;
}

int64_t TwoDigits(const char* pText, int pAt)
{
    return (pText[pAt] - '0') * 10 + (pText[pAt + 1] - '0');
}

// The save's time text "MM/DD/YY hh:mm:ss" as one number that grows with time.
int64_t DateKey(const LoadingPack* pPack)
{
    // A short or missing time text reads as zeros past its end.
    char tText[18] = {};
    bool tEnded = false;
    for (int i = 0; i < 17; i++) {
        if (!pPack->mTimestamp[i]) tEnded = true;
        tText[i] = tEnded ? '0' : pPack->mTimestamp[i];
    }
    const int64_t tMonth = TwoDigits(tText, 0), tDay = TwoDigits(tText, 3), tYear = TwoDigits(tText, 6);
    const int64_t tHour = TwoDigits(tText, 9), tMinute = TwoDigits(tText, 12), tSecond = TwoDigits(tText, 15);
    return (tYear * 366 + tMonth * 31 + tDay) * 86400 + tHour * 3600 + tMinute * 60 + tSecond;
}

void PlaceSavedNote(AdventureLevel* pLevel, TilemapActor* pLeader, ActorNotice* pNote)
{
    if (!pLevel || !pLeader || !pNote) return;
    // A note spawns with its top at the leader's sprite top, so its plate would lie over
    // the party's heads. It goes above the highest sprite of the party instead, or below
    // the lowest feet when the view shows no room above them.
    float tTop = pLeader->GetWorldY() + pLeader->GetOffsetY() - 8.0f;
    float tFeet = pLeader->GetWorldY() + 8.0f;
    for (int i = 0; i < pLevel->GetFollowersTotal(); i++) {
        const TilemapActor* rMember = pLevel->LocateFollowingActor(i);
        if (!rMember) continue;
        tTop = std::min(tTop, rMember->GetWorldY() + rMember->GetOffsetY() - 8.0f);
        tFeet = std::max(tFeet, rMember->GetWorldY() + 8.0f);
    }
    // The note draws its line at half the font's height downward from its point, on a
    // plate a pixel larger all round; two more pixels keep it clear of the figures.
    const float tLine = 0.5f * pNote->GetHeight();
    float tY = tTop - tLine - 3.0f;
    if (tY - 1.0f < pLevel->GetCameraTop()) tY = tFeet + 3.0f;
    pNote->MoveTo(pNote->GetX(), tY, 0);
}

} // namespace

int QuicksortPartition(int64_t* pKeys, int* pSlots, int pLow, int pHigh)
{
    const int64_t tPivot = pKeys[pHigh];
    int tStore = pLow;
    for (int i = pLow; i < pHigh; i++) {
        if (pKeys[i] < tPivot) {
            std::swap(pKeys[i], pKeys[tStore]);
            std::swap(pSlots[i], pSlots[tStore]);
            tStore++;
        }
    }
    std::swap(pKeys[tStore], pKeys[pHigh]);
    std::swap(pSlots[tStore], pSlots[pHigh]);
    return tStore;
}

void Quicksort(int64_t* pKeys, int* pSlots, int pLow, int pHigh)
{
    if (!pKeys || !pSlots || pLow >= pHigh) return;
    const int tPivot = QuicksortPartition(pKeys, pSlots, pLow, pHigh);
    Quicksort(pKeys, pSlots, pLow, tPivot - 1);
    Quicksort(pKeys, pSlots, tPivot + 1, pHigh);
}

std::string AdventureMenu::GetSaveSlotPath(int pSlot)
{
    char tPath[1024];
    snprintf(tPath, sizeof(tPath), "%s/../../Saves/File%02i.blf",
             DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath"), pSlot);
    return tPath;
}

void AdventureMenu::FreeSavePreviews()
{
    for (LoadingPack*& rPack : mFilePreviews) {
        free(rPack);
        rPack = nullptr;
    }
}

void AdventureMenu::ScanExistingFiles()
{
    mFileEmptyCount = cxSaveSlots;
    mFileNoNoteTicks = 0;
    mFileGridCursor = -1;
    mFilePageOffset = 0;
    mSaveSlot = -1;
    FreeSavePreviews();
    for (bool& rExists : mFileExists) rExists = false;

    SaveManager* rSaves = SaveManager::Fetch();
    FlexMenu tPortraits;
    tPortraits.Construct();
    for (int i = 0; i < cxSaveSlots; i++) {
        const std::string tPath = GetSaveSlotPath(i);
        FILE* fCheck = fopen(tPath.c_str(), "rb");
        if (!fCheck) continue;
        fclose(fCheck);
        mFileExists[i] = true;
        mFileEmptyCount--;
        mFilePreviews[i] = rSaves ? rSaves->GetSaveInfo(tPath.c_str()) : nullptr;
        tPortraits.CrossloadSaveImages(mFilePreviews[i]);
    }
}

int AdventureMenu::GetArraySlotFromLookups(int pPlace) const
{
    const int tIndex = mFilePageOffset + pPlace;
    if (tIndex < 0 || tIndex >= cxSaveSlots) return -1;
    const int tSlot = mFileOrder[tIndex];
    return (tSlot >= 0 && tSlot < cxSaveSlots) ? tSlot : -1;
}

void AdventureMenu::SortFilesBySlot()
{
    for (int i = 0; i < cxSaveSlots; i++) mFileOrder[i] = i;
}

void AdventureMenu::SortFilesBySlotRev()
{
    for (int i = 0; i < cxSaveSlots; i++) mFileOrder[i] = cxSaveSlots - 1 - i;
}

void AdventureMenu::SortFilesByDate()
{
    int64_t tKeys[cxSaveSlots] = {};
    int tSaves[cxSaveSlots] = {};
    int tEmpties[cxSaveSlots] = {};
    int tSaveCount = 0, tEmptyCount = 0;
    for (int i = 0; i < cxSaveSlots; i++) {
        if (mFilePreviews[i]) {
            tKeys[tSaveCount] = DateKey(mFilePreviews[i]);
            tSaves[tSaveCount++] = i;
        } else {
            tEmpties[tEmptyCount++] = i;
        }
    }
    Quicksort(tKeys, tSaves, 0, tSaveCount - 1);
    for (int i = 0; i < tSaveCount; i++) mFileOrder[i] = tSaves[i];
    for (int i = 0; i < tEmptyCount; i++) mFileOrder[tSaveCount + i] = tEmpties[i];
}

void AdventureMenu::SortFilesByDateRev()
{
    SortFilesByDate();
    int tRun = 0;
    while (tRun < cxSaveSlots && mFilePreviews[mFileOrder[tRun]]) tRun++;
    for (int i = 0; i < tRun / 2; i++) std::swap(mFileOrder[i], mFileOrder[tRun - 1 - i]);
}

void AdventureMenu::FinishNoteEntry(const char* pText)
{
    if (!pText || !pText[0]) return;
    if (mSaveSlot == -1) {
        // A note edit: the preview shows the new note only once the file holds it.
        LoadingPack* rPack = (mNoteSlot >= 0 && mNoteSlot < cxSaveSlots) ? mFilePreviews[mNoteSlot] : nullptr;
        if (!rPack) return;
        if (FlexMenu::RewriteSaveNote(rPack->mFilePath, pText)) {
            snprintf(rPack->mNote, sizeof(rPack->mNote), "%s", pText);
            PlaySound("Menu|ChangeHighlight");
        } else {
            DebugManager::ForcePrint("AdventureMenu: the note of %s was not changed.\n", rPack->mFilePath);
            PlaySound("Menu|Failed");
        }
        return;
    }

    SaveManager* rSaves = SaveManager::Fetch();
    const std::string tPath = GetSaveSlotPath(mSaveSlot);
    if (!rSaves) return;
    rSaves->SetSavegameName(pText);
    if (!rSaves->SaveAdventureFile(tPath.c_str())) {
        // The player must see that nothing was saved; the screen stays for another try.
        DebugManager::ForcePrint("AdventureMenu: the game could not be saved to %s.\n", tPath.c_str());
        PlaySound("Menu|Failed");
        mSaveSlot = -1;
        return;
    }
    if (mIsNewSlot) mFileEmptyCount--;
    PlaySound("Menu|Save");
    mIsFileSelectActive = false;
    Hide();
    // The menu closes on a save: a note over the leader tells the player it was written.
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    TilemapActor* rLeader = rLevel ? rLevel->LocatePlayerActor() : nullptr;
    if (rLeader) PlaceSavedNote(rLevel, rLeader, rLeader->SpawnNotice("Game Saved"));
}

void AdventureMenu::UpdateFileSelection()
{
    if (!mIsFileSelectActive) {
        if (mFileFade > 0) mFileFade--;
        return;
    }
    if (mFileFade < 10) mFileFade++;
    mFileAnimTick = (mFileAnimTick + 1) % 120;
    if (mFileNoNoteTicks > 0) mFileNoNoteTicks--;
    if (mFilePageOffset >= 1) {
        if (mFileArrowFadeL < 15) mFileArrowFadeL++;
    } else if (mFileArrowFadeL > 0) {
        mFileArrowFadeL--;
    }
    if (mFilePageOffset <= 74) {
        if (mFileArrowFadeR < 15) mFileArrowFadeR++;
    } else if (mFileArrowFadeR > 0) {
        mFileArrowFadeR--;
    }

    if (mFileScrollActive) {
        mFileScrollTicks++;
        if (mFileScrollTicks < 10) return;
        mFileScrollActive = false;
        mFilePageOffset += mFileScrollRight ? cxSavesPerPage : -cxSavesPerPage;
    }

    if (mIsEnteringNote) {
        mStringEntry->Update();
        if (mStringEntry->IsComplete()) {
            const std::string tText = mStringEntry->GetString() ? mStringEntry->GetString() : "";
            if (tText.empty()) {
                mStringEntry->SetCompleteFlag(false);
                mStringEntry->SetPromptString(cxEmptyNotePrompt);
                PlaySound("Menu|Failed");
                return;
            }
            mIsEnteringNote = false;
            FinishNoteEntry(tText.c_str());
        } else if (mStringEntry->IsCancelled()) {
            mIsEnteringNote = false;
            mSaveSlot = -1;
        }
        return;
    }

    if (Pressed("F2")) {
        mFileSortMode = (mFileSortMode + 1) % 4;
        switch (mFileSortMode) {
        case 0: SortFilesBySlot(); break;
        case 1: SortFilesBySlotRev(); break;
        case 2: SortFilesByDateRev(); break;
        default: SortFilesByDate(); break;
        }
        return;
    }

    if (mFileDeletePlace != -1) {
        if (mFileDeleteFade < 10) mFileDeleteFade++;
        if (mFileDeleteFade < 3) return;
        bool tClose = false;
        if (Pressed("Activate")) {
            tClose = true;
            const int tSlot = GetArraySlotFromLookups(mFileDeletePlace);
            if (tSlot != -1) {
                const std::string tPath = GetSaveSlotPath(tSlot);
                DebugManager::ForcePrint("File Buf: %s\n", tPath.c_str());
                if (remove(tPath.c_str()) != 0) {
                    DebugManager::ForcePrint("Error, unable to delete file %s. Reasons unknown.\n", tPath.c_str());
                } else {
                    free(mFilePreviews[tSlot]);
                    mFilePreviews[tSlot] = nullptr;
                }
                PlaySound("World|TranqShot");
            }
        } else if (Pressed("Cancel")) {
            tClose = true;
            PlaySound("Menu|ChangeHighlight");
        }
        if (tClose) {
            mFileLastDeletePlace = mFileDeletePlace;
            mFileDeletePlace = -1;
        }
        return;
    }

    if (mFileDeleteFade > 0) {
        mFileDeleteFade--;
        if (mFileDeleteFade == 0) mFileLastDeletePlace = -1;
    }
    UpdateFileGrid();
}

void AdventureMenu::UpdateFileGrid()
{
    if (Pressed("Delete")) {
        if (mFileGridCursor == -1 || GetArraySlotFromLookups(mFileGridCursor) == -1) {
            PlaySound("Menu|Failed");
        } else {
            mFileDeletePlace = mFileGridCursor;
            PlaySound("Menu|ChangeHighlight");
        }
    }
    const bool tPageMode = IsCtrlDown();
    if (Pressed("Up")) {
        if (mFileGridCursor == -1) {
        } else if (mFileGridCursor < 5) {
            mFileRememberedColumn = mFileGridCursor;
            mFileGridCursor = -1;
            PlaySound("Menu|ChangeHighlight");
        } else {
            mFileGridCursor -= 5;
            PlaySound("Menu|ChangeHighlight");
        }
    }
    if (Pressed("Down")) {
        if (mFileGridCursor == -1) {
            mFileGridCursor = mFileRememberedColumn;
            PlaySound("Menu|ChangeHighlight");
        } else if (mFileGridCursor < 20) {
            mFileGridCursor += 5;
            PlaySound("Menu|ChangeHighlight");
        }
    }
    if (Pressed("Left") && mFileGridCursor != -1) {
        if (mFileGridCursor % 5 != 0 && !tPageMode) {
            mFileGridCursor--;
            PlaySound("Menu|ChangeHighlight");
        } else if (mFilePageOffset >= cxSavesPerPage) {
            if (!tPageMode) mFileGridCursor = (mFileGridCursor / 5) * 5 + 4;
            mFileScrollActive = true;
            mFileScrollRight = false;
            mFileScrollTicks = 0;
            PlaySound("Menu|ChangeHighlight");
            return;
        }
    }
    if (Pressed("Right") && mFileGridCursor != -1) {
        if (mFileGridCursor % 5 != 4 && !tPageMode) {
            mFileGridCursor++;
            PlaySound("Menu|ChangeHighlight");
        } else if (mFilePageOffset + cxSavesPerPage < cxSaveSlots) {
            if (!tPageMode) mFileGridCursor = (mFileGridCursor / 5) * 5;
            mFileScrollActive = true;
            mFileScrollRight = true;
            mFileScrollTicks = 0;
            PlaySound("Menu|ChangeHighlight");
            return;
        }
    }

    const auto OpenNoteEntry = [this](const char* pText) {
        if (!mStringEntry) mStringEntry = new StringEntry();
        mStringEntry->SetCompleteFlag(false);
        mStringEntry->SetPromptString(cxNotePrompt);
        mStringEntry->SetString(pText);
        mIsEnteringNote = true;
    };
    // A click on the button or a block highlights it; a click on the highlighted one chooses it.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    if (adventure_menu::Clicked(tClickX, tClickY) && mFileFade >= 10) {
        // A shown page arrow turns the page as Ctrl with an arrow key does: the highlight keeps its place.
        const bool tOnLeft = mImagesReady && mFileArrowFadeL > 0 && mFilePageOffset >= cxSavesPerPage &&
                             adventure_menu::IsOverImage(mRes.rFileSelect[cxImgArrowLft], tClickX, tClickY);
        const bool tOnRight = mImagesReady && mFileArrowFadeR > 0 && mFilePageOffset + cxSavesPerPage < cxSaveSlots &&
                              adventure_menu::IsOverImage(mRes.rFileSelect[cxImgArrowRgt], tClickX, tClickY);
        if (tOnLeft || tOnRight) {
            mFileScrollActive = true;
            mFileScrollRight = tOnRight;
            mFileScrollTicks = 0;
            PlaySound("Menu|ChangeHighlight");
            return;
        }
        const int tPlace = FilePlaceAt(mImagesReady ? mRes.rFileSelect[cxImgGridBacking] : nullptr, tClickX, tClickY);
        if (tPlace != cxNoFilePlace && (tPlace == -1 || GetArraySlotFromLookups(tPlace) != -1)) {
            tClickChooses = adventure_menu::ClickHighlightsOrChooses(mFileGridCursor, tPlace);
        }
    }
    if (Pressed("Activate") || tClickChooses) {
        if (mFileGridCursor == -1) {
            for (int i = 0; i < cxSaveSlots; i++) {
                if (mFileExists[i]) continue;
                mIsNewSlot = true;
                mNoteSlot = i;
                mSaveSlot = i;
                OpenNoteEntry(cxNewSaveNote);
                break;
            }
            PlaySound("Menu|Select");
            return;
        }
        const int tSlot = GetArraySlotFromLookups(mFileGridCursor);
        if (tSlot == -1) return;
        mIsNewSlot = false;
        mNoteSlot = tSlot;
        mSaveSlot = tSlot;
        // A card that holds a save keeps its note; an empty one starts as a new file does.
        OpenNoteEntry(mFilePreviews[tSlot] ? mFilePreviews[tSlot]->mNote : cxNewSaveNote);
        PlaySound("Menu|Select");
        return;
    }
    if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mIsFileSelectActive = false;
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    if (Pressed("F1")) {
        const int tSlot = mFileGridCursor == -1 ? -1 : GetArraySlotFromLookups(mFileGridCursor);
        if (tSlot == -1 || !mFilePreviews[tSlot]) {
            PlaySound("Menu|Failed");
            mFileNoNoteTicks = cxNoNoteTicks;
            return;
        }
        mFileNoNoteTicks = 0;
        mSaveSlot = -1;
        mNoteSlot = tSlot;
        OpenNoteEntry(mFilePreviews[tSlot]->mNote);
    }
}

void AdventureMenu::RenderFileSelection()
{
    if (mFileFade <= 0 || !mImagesReady) return;
    const float tAlpha = mFileFade / 10.0f;
    BirchBitmap* const* rImg = mRes.rFileSelect;
    BirchFont* rHeaderFont = mRes.rFontCampfireHeader;
    BirchFont* rMainFont = mRes.rFontFileMain;

    // The new-file button comes with the veil that darkens the whole field behind the
    // screen, so it goes down first: the title plate over it stays whole wherever it stands.
    const float tButton = mFileGridCursor == -1 ? 1.0f : 0.5f;
    KestrelColor::SetMixer(tButton, tButton, tButton, tAlpha);
    if (rImg[cxImgNewFile]) rImg[cxImgNewFile]->Draw(0.0f, 0.0f);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    // The title plate stands high enough that the note entry's panel, opened over the
    // browser, starts under its lower edge.
    if (mRes.rCampfire[cxImgCampfireHeader]) mRes.rCampfire[cxImgCampfireHeader]->Draw(427.0f, cxFileTitleTop);
    if (rHeaderFont) rHeaderFont->DrawText(683.0f, cxFileTitleTop + 12.0f, 8, 1.0f, "Select a Save");
    KestrelColor::SetMixer(tButton, tButton, tButton, tAlpha);
    if (rHeaderFont) {
        rHeaderFont->DrawText(683.0f, 105.0f, 8, 1.0f,
                              mFileEmptyCount < 1 ? "No Empty Save Slots Available" : "Create New Savefile");
    }

    float tShift = 0.0f;
    if (mFileScrollActive) {
        tShift = 1366.0f * EasingFunction::QuadraticInOut(static_cast<float>(mFileScrollTicks), 10.0f);
        if (mFileScrollRight) tShift = -tShift;
    }
    glPushMatrix();
    glTranslatef(tShift, 0.0f, 0.0f);
    const int tMoving = mFileDeletePlace != -1 ? mFileDeletePlace : mFileLastDeletePlace;
    const bool tConfirming = tMoving != -1 && (mFileDeletePlace != -1 || mFileDeleteFade > 0);
    const float tEase = EasingFunction::QuadraticInOut(static_cast<float>(mFileDeleteFade), 10.0f);
    for (int p = 0; p < cxSavesPerPage; p++) {
        float tX = 53.0f + 256.0f * (p % 5);
        float tY = 180.4f + 113.0f * (p / 5);
        float tBlockAlpha = tAlpha;
        if (tConfirming) {
            if (p == tMoving) {
                tX += (565.0f - tX) * tEase;
                tY += (293.4f - tY) * tEase;
            } else {
                tBlockAlpha = 1.0f - tAlpha * tEase;
            }
        }
        if (!tConfirming || p != tMoving) RenderFileBlock(p, tX, tY, p == mFileGridCursor, tBlockAlpha);
    }
    if (tConfirming) {
        const float tX = 53.0f + 256.0f * (tMoving % 5), tY = 180.4f + 113.0f * (tMoving / 5);
        RenderFileBlock(tMoving, tX + (565.0f - tX) * tEase, tY + (293.4f - tY) * tEase, tMoving == mFileGridCursor,
                        tAlpha);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tEase);
        if (rMainFont) rMainFont->DrawText(683.0f, 422.4f, 8, 1.0f, "Really Delete This File?");
        KestrelColor::ClearMixer();
    }
    if (mFileScrollActive) {
        // The incoming page, one screen over.
        const int tSaved = mFilePageOffset;
        mFilePageOffset += mFileScrollRight ? cxSavesPerPage : -cxSavesPerPage;
        const float tOffset = mFileScrollRight ? 1366.0f : -1366.0f;
        for (int p = 0; p < cxSavesPerPage; p++) {
            RenderFileBlock(p, 53.0f + 256.0f * (p % 5) + tOffset, 180.4f + 113.0f * (p / 5), p == mFileGridCursor,
                            tAlpha);
        }
        mFilePageOffset = tSaved;
    }
    glPopMatrix();

    const float tSway = sinf(mFileAnimTick / 120.0f * 2.0f * 3.1415925f);
    if (mFileArrowFadeL > 0 && rImg[cxImgArrowLft]) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha * mFileArrowFadeL / 15.0f);
        rImg[cxImgArrowLft]->Draw(3.0f * tSway, 0.0f);
    }
    if (mFileArrowFadeR > 0 && rImg[cxImgArrowRgt]) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha * mFileArrowFadeR / 15.0f);
        rImg[cxImgArrowRgt]->Draw(-3.0f * tSway, 0.0f);
    }
    KestrelColor::ClearMixer();

    if (mIsEnteringNote && mStringEntry) {
        mStringEntry->Render();
        mStringEntry->RenderKeyHints(cxNoteHint);
    } else if (rMainFont) {
        rMainFont->DrawText(10.0f, 10.0f, 0, 1.0f, "F1: Edit Note");
        rMainFont->DrawText(10.0f, 30.0f, 0, 1.0f, "F2: Cycle Sorting Types");
        rMainFont->DrawText(10.0f, 50.0f, 0, 1.0f, cxSortNames[mFileSortMode & 3]);
        rMainFont->DrawText(1066.0f, 10.0f, 0, 1.0f, "Hold Ctrl: Scroll By Page");
        rMainFont->DrawText(1066.0f, 30.0f, 0, 1.0f, "Del: Delete Selected File");
        // Under those, left of the "Create New Savefile" button and above the grid, the keys
        // that choose, save and go back, as the player has them bound; while a file waits
        // to be deleted, the keys that answer the question.
        const std::string tActivate = ControlManager::KeyLabel("Activate");
        const std::string tCancel = ControlManager::KeyLabel("Cancel");
        if (mFileDeletePlace != -1) {
            adventure_menu::DrawKeyHintAt(mRes.rFontCampfireMain,
                                          { tActivate + ": delete it", tCancel + ": keep it" }, cxFileHintLeft,
                                          cxFileHintTop, tAlpha);
        } else {
            std::vector<std::string> tLines = { "Arrows: choose    " + tActivate + ": save",
                                                tCancel + ": back to the campfire" };
            if (mFileNoNoteTicks > 0) tLines.insert(tLines.begin(), cxNoNoteLine);
            adventure_menu::DrawKeyHintAt(mRes.rFontCampfireMain, tLines, cxFileHintLeft, cxFileHintTop, tAlpha);
        }
    }
}

void AdventureMenu::RenderFileBlock(int pPlace, float pX, float pY, bool pSelected, float pAlpha)
{
    const int tSlot = GetArraySlotFromLookups(pPlace);
    if (tSlot == -1) return;
    BirchFont* rFont = mRes.rFontStatusSmall;
    const float tBright = pSelected ? 1.0f : 0.5f;
    KestrelColor::SetMixer(tBright, tBright, tBright, pAlpha);
    if (mRes.rFileSelect[cxImgGridBacking]) mRes.rFileSelect[cxImgGridBacking]->Draw(pX, pY);
    const LoadingPack* rPack = mFilePreviews[tSlot];
    if (!rFont) return;
    if (!rPack) {
        char tName[32];
        snprintf(tName, sizeof(tName), "File%02i.blf", tSlot);
        rFont->DrawText(pX + 118.0f, pY + 54.0f, 24, 1.0f, "Empty Slot");
        rFont->DrawText(pX + 5.0f, pY + 3.0f, 0, 1.0f, tName);
        return;
    }
    rFont->DrawText(pX + 5.0f, pY + 3.0f, 0, 1.0f, rPack->mFileName);
    if (rFont->GetTextWidth(rPack->mNote) > cxFileNoteWidth) {
        // A wrapped note stands on lines whose last is the one-line note's place, as many
        // as fit under the time and the faces; when the note needs more, the last line
        // ends with "...". Lines are 13 pixels apart, or the font's height and a lead of
        // two pixels when that is more, so that a descender never meets the line below.
        const float tStep = std::max(cxFileNoteLineStep, static_cast<float>(rFont->GetTextHeight()) + cxFileNoteLead);
        float tTop = cxFileTimeLine2 + static_cast<float>(rFont->GetTextHeight());
        for (int i = 0; i < cxLoadPartySlots; i++) {
            if (rPack->rPortraits[i]) tTop = std::max(tTop, cxFileFaceTop + 2.0f * rPack->rPortraits[i]->GetHeight());
        }
        const int tMostLines = 1 + std::max(0, static_cast<int>((cxFileNoteLine - tTop) / tStep));
        std::vector<std::string> tLines;
        const char* rCursor = rPack->mNote;
        while (*rCursor && static_cast<int>(tLines.size()) < tMostLines) {
            int tUsed = 0;
            char* tLine = Subdivide::SubdivideString(tUsed, rCursor, -1, cxFileNoteWidth, rFont, 1.0f);
            tLines.push_back(tLine ? tLine : "");
            free(tLine);
            if (tUsed < 1) break;
            rCursor += tUsed;
        }
        if (*rCursor) tLines.back() = TextFit::Shortened(rFont, (tLines.back() + " " + rCursor).c_str(), cxFileNoteWidth);
        float tY = pY + cxFileNoteLine - tStep * static_cast<float>(tLines.size() - 1);
        for (const std::string& rLine : tLines) {
            rFont->DrawText(pX + 5.0f, tY, 0, 1.0f, rLine.c_str());
            tY += tStep;
        }
    } else {
        rFont->DrawText(pX + 5.0f, pY + cxFileNoteLine, 0, 1.0f, rPack->mNote);
    }
    std::string tDate = rPack->mTimestamp, tTime;
    const size_t tSpace = tDate.find(' ');
    if (tSpace != std::string::npos) {
        tTime = tDate.substr(tSpace + 1);
        tDate.resize(tSpace);
    }
    rFont->DrawText(pX + 233.0f - rFont->GetTextWidth(tDate.c_str()), pY + 3.0f, 0, 1.0f, tDate.c_str());
    rFont->DrawText(pX + 233.0f - rFont->GetTextWidth(tTime.c_str()), pY + cxFileTimeLine2, 0, 1.0f, tTime.c_str());
    for (int i = 0; i < cxLoadPartySlots; i++) {
        if (rPack->rPortraits[i]) rPack->rPortraits[i]->DrawScaled(pX - 12.0f + 32.0f * i, pY + cxFileFaceTop, 2.0f, 2.0f);
    }
}
