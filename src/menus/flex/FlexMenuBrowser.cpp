// Flexible menu: the save-slot browser, a full-screen page listing the adventure
// saves with their previews, launching them or a new game and rewriting their notes.
#include "menus/flex/FlexMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/VirtualFile.h"
#include "core/math/HitDetection.h"
#include "core/saves/SaveManager.h"
#include "core/script/LuaManager.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/TextFit.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
// Runs the save browser as a page that opens, ticks and draws separately. Opening fills
// mLoadingList with one preview for each readable save; the tick turns pointer, wheel and keys
// into one highlight number, mLoadingHover, and a scroll position, mLoadingOffset; drawing reads
// both and changes neither. A screen row becomes a save through GetPreviewInRow, which adds the
// offset, so hit tests, note editing and drawing agree on what stands where. Previews belong to
// the list and die when the page closes, so a path needed after closing has to be copied first.
// Rewriting a note splices new text into the save file and copies the rest through unchanged.
constexpr const char* cxAdventurePathVar = "Root/Paths/System/Startup/sAdventurePath";
constexpr float cxRowLft = 136.6f;
constexpr float cxRowRgt = 1229.4f;
constexpr float cxRowTop = 230.4f;
constexpr float cxRowHeight = 115.2f;
constexpr float cxRowGap = 7.68f;
constexpr float cxTrackLft = 1243.06f;
constexpr float cxTrackRgt = 1284.04f;
// Four cards and the three gaps between them: 230.4 + 460.8 + 23.04 = 714.24, which gives a track
// 483.84 high. The 4 and the 3 are written out here, so a change in the number of rows has to be
// made here too.
constexpr float cxTrackBot = cxRowTop + 4.0f * cxRowHeight + 3.0f * cxRowGap;
constexpr float cxTrackHeight = cxTrackBot - cxRowTop;
// The least space between a card's note and the save time to its right.
constexpr float cxNoteTimeGap = 16.0f;
// The head every adventure save starts with: magic, then the preview block's tag.
constexpr int cxMagicLen = 8;
// The 8 bytes of magic plus the 9 of "LOADINFO_": the note's length field starts at byte 17.
constexpr int cxNoteOffset = 17;
// The footer's own line, and what it says for a while after a right-click where no save stands.
constexpr const char* cxFooterLine = "Right-click a file to edit its note.";
constexpr const char* cxNoNoteLine = "No save here to write a note on.";
// Counted in calls of UpdateLoadingMode, which takes one off per tick.
constexpr int cxNoNoteTicks = 150;

TwoDimensionReal NewGameBox()
{
    TwoDimensionReal tBox;
    tBox.Set(cxRowLft, 130.56f, cxRowRgt, 207.36f);
    return tBox;
}

// pRow counts cards on screen from 0, not saves in the list, so scrolling never moves a box. Row 1
// starts at 230.4 + 115.2 + 7.68 = 353.28.
TwoDimensionReal RowBox(int pRow)
{
    TwoDimensionReal tBox;
    tBox.SetWH(cxRowLft, cxRowTop + static_cast<float>(pRow) * (cxRowHeight + cxRowGap), cxRowRgt - cxRowLft,
               cxRowHeight);
    return tBox;
}

TwoDimensionReal TrackBox()
{
    TwoDimensionReal tBox;
    tBox.Set(cxTrackLft, cxRowTop, cxTrackRgt, cxTrackBot);
    return tBox;
}
} // namespace

// ---- Opening and closing ----

void FlexMenu::ActivateLoadingMode()
{
    // Starts from an empty list and a reset highlight, so opening the page twice in a row does not
    // list the saves twice.
    DeactivateLoadingMode();
    // The entry box and the list are made on the first opening and reused on later ones; closing
    // empties the list but keeps both objects.
    if (!mNoteEntry) {
        mNoteEntry = new StringEntry();
        mNoteEntry->SetPromptString("Enter a note for this file.");
    }
    if (!mLoadingList) mLoadingList = new BirchLinkedList(true);

    SaveManager* rSaves = SaveManager::Fetch();
    const char* rAdventurePath = DataLibrary::GetGamePath(cxAdventurePathVar);
    char tPath[1024];
    char tName[16];
    for (int n = 0; rSaves && n < cxSaveSlots; n++) {
        snprintf(tPath, sizeof(tPath), "%s/../../Saves/File%02i.blf", rAdventurePath, n);
        LoadingPack* tPack = rSaves->GetSaveInfo(tPath);
        // A slot that yields no preview is skipped, so positions in the list do not match slot
        // numbers. The element's name keeps the real number for the card's heading.
        if (!tPack) continue;
        snprintf(tName, sizeof(tName), "%i", n);
        // Each save goes in at the head, so higher slot numbers end up nearer to it. The list
        // takes over the preview and releases it when cleared.
        mLoadingList->AddElementAsHead(tName, tPack, FreeThis);
        CrossloadSaveImages(tPack);
    }

    mIsLoadingMode = true;
    MapManager::xDontRenderExtras = true;
}

void FlexMenu::DeactivateLoadingMode()
{
    mIsLoadingMode = false;
    mNoNoteTicks = 0;
    // 0 is the "New Game" box, so that is where the highlight stands at the next opening.
    mLoadingHover = 0;
    mLoadingOffset = 0;
    // Any LoadingPack pointer taken from the list is dead after this line.
    if (mLoadingList) mLoadingList->ClearList();
    ForgetChoice();
    // A drag left over from an earlier opening would scroll a list it never measured.
    mIsDraggingScrollbar = false;
    MapManager::xDontRenderExtras = false;
}

// Finds each party member's portrait by matching the start of the text against the character
// names, then the part after the separator against the form names. Case is ignored. The pointers
// are borrowed from the menu's own portrait table, and a member without a match keeps null, which
// the drawing code skips.
void FlexMenu::CrossloadSaveImages(LoadingPack* pPack) const
{
    if (!pPack) return;
    for (int p = 0; p < cxLoadPartySlots; p++) {
        pPack->rPortraits[p] = nullptr;
        const char* rText = pPack->mPartyNames[p];
        int tCharacter = -1;
        size_t tNameLen = 0;
        for (int c = 0; c < cxCharacters; c++) {
            // Names stay unset while the menu uses placeholder portraits.
            if (!mCharacterNames[c]) continue;
            tNameLen = strlen(mCharacterNames[c]);
            // Only the length of the table's name is compared, so the text may go on with its
            // form. The first match wins, which makes the order of the names matter when one
            // begins with another.
            if (!strncasecmp(rText, mCharacterNames[c], tNameLen)) {
                tCharacter = c;
                break;
            }
        }
        // A text that ends at the name has no form to read.
        if (tCharacter < 0 || strlen(rText) <= tNameLen) continue;
        // Skips the name and one separator character, whatever that character is. The length check
        // above keeps this from stepping past the terminator.
        const char* rForm = rText + tNameLen + 1;
        for (int f = 0; f < cxForms; f++) {
            if (!mFormNames[f]) continue;
            if (!strncasecmp(rForm, mFormNames[f], strlen(mFormNames[f]))) {
                pPack->rPortraits[p] = rPortraits[tCharacter][f];
                break;
            }
        }
    }
}

// Takes a row counted from 0, while mLoadingHover counts cards from 1, so callers pass the
// highlight minus one. Callers treat null as a row without a save.
LoadingPack* FlexMenu::GetPreviewInRow(int pRow) const
{
    if (!mLoadingList || pRow < 0 || pRow >= cxBrowserRows) return nullptr;
    return static_cast<LoadingPack*>(mLoadingList->GetElementBySlot(pRow + mLoadingOffset));
}

// ---- Note rewrite ----

bool FlexMenu::RewriteSaveNote(const char* pPath, const char* pNote)
{
    if (!pPath || !pNote) return false;
    VirtualFile tFile(pPath, true);
    uint8_t* rData = tFile.IsReady() ? tFile.GetData() : nullptr;
    if (!rData) {
        DebugManager::ForcePrint("FlexMenu: cannot read %s, its note is not rewritten.\n", pPath);
        return false;
    }
    const int64_t tLength = tFile.GetLength();

    // The old layout stores the note's length in one byte; its readers expect that.
    int tLenBytes = 0;
    // The length is tested first, so neither this comparison nor the tag check below reads past a
    // short file. A tLenBytes of 0 afterwards means the file is too short or has another magic.
    if (tLength >= cxNoteOffset && !memcmp(rData, "KESTv101", cxMagicLen)) tLenBytes = 2;
    if (tLength >= cxNoteOffset && !memcmp(rData, "KESTv100", cxMagicLen)) tLenBytes = 1;
    if (!tLenBytes || memcmp(rData + cxMagicLen, "LOADINFO_", cxNoteOffset - cxMagicLen) != 0) {
        DebugManager::ForcePrint("FlexMenu: %s is not an adventure save, its note is not rewritten.\n", pPath);
        return false;
    }
    if (tLength < cxNoteOffset + tLenBytes) {
        DebugManager::ForcePrint("FlexMenu: %s ends inside its note, the note is not rewritten.\n", pPath);
        return false;
    }
    int64_t tOldLen = rData[cxNoteOffset];
    // The two-byte length has its low byte first: 0x2C then 0x01 reads as 0x2C + 0x100 = 300.
    if (tLenBytes == 2) tOldLen |= static_cast<int64_t>(rData[cxNoteOffset + 1]) << 8;
    // The first byte after the old note. With a two-byte length of 300 it is 17 + 2 + 300 = 319; a
    // file of exactly 319 bytes passes the check below and simply has an empty tail.
    const int64_t tTailStart = cxNoteOffset + tLenBytes + tOldLen;
    if (tTailStart > tLength) {
        DebugManager::ForcePrint("FlexMenu: the note of %s runs past the end of the file, it is not rewritten.\n",
                                 pPath);
        return false;
    }

    size_t tNewLen = strlen(pNote);
    const size_t tMaxLen = tLenBytes == 2 ? 65535 : 255;
    // A note longer than its length field can express is cut, counted in bytes: 300 bytes become
    // 255 in the old layout.
    if (tNewLen > tMaxLen) tNewLen = tMaxLen;
    const uint8_t tLenField[2] = { static_cast<uint8_t>(tNewLen & 0xFF), static_cast<uint8_t>(tNewLen >> 8) };

    AtomicFileWriter tWriter;
    if (!tWriter.Open(pPath)) {
        DebugManager::ForcePrint("FlexMenu: cannot write %s, its note is not rewritten.\n", pPath);
        return false;
    }
    tWriter.Write(rData, cxNoteOffset);
    // Writes one or two bytes to suit the file's own layout. In the old one the cap of 255 leaves
    // the high byte at 0, so nothing is lost by dropping it.
    tWriter.Write(tLenField, static_cast<size_t>(tLenBytes));
    tWriter.Write(pNote, tNewLen);
    tWriter.Write(rData + tTailStart, static_cast<size_t>(tLength - tTailStart));
    if (!tWriter.Commit()) {
        DebugManager::ForcePrint("FlexMenu: writing %s failed, its note is not rewritten.\n", pPath);
        return false;
    }
    return true;
}

// ---- Tick ----

void FlexMenu::LaunchAdventure(const char* pSavePath) const
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    char* tScript = InitializeString("%s/ZLaunch.lua", DataLibrary::GetGamePath(cxAdventurePathVar));
    if (pSavePath) {
        rLua->ExecuteLuaFile(tScript, 1, "S", pSavePath);
    } else {
        rLua->ExecuteLuaFile(tScript);
    }
    free(tScript);
}

// A step past the last full page is taken back whole rather than cut to fit, which is enough for
// the steps of one row its callers make. With 6 saves and 4 rows the offset stops at 2. When all
// saves fit, the second check brings it back to 0.
void FlexMenu::ScrollBrowser(int pDelta)
{
    const int tCount = mLoadingList ? mLoadingList->GetListSize() : 0;
    mLoadingOffset += pDelta;
    if (mLoadingOffset > tCount - cxBrowserRows) mLoadingOffset -= pDelta;
    if (mLoadingOffset < 0) mLoadingOffset = 0;
}

void FlexMenu::UpdateLoadingMode()
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls || !mLoadingList || !mNoteEntry) return;

    if (mNoNoteTicks > 0) mNoNoteTicks--;
    // While a note is being typed the entry box takes all input. Highlight and offset therefore
    // cannot move, and on completion the highlight still points at the card the edit began on.
    // Escape does not reach the test below, so it cannot close the page from here.
    if (mIsEditingNote) {
        mNoteEntry->Update();
        if (mNoteEntry->IsComplete()) {
            mIsEditingNote = false;
            const char* rNote = mNoteEntry->GetString();
            LoadingPack* rPack = GetPreviewInRow(mLoadingHover - 1);
            // An empty text leaves the old note in place.
            if (rNote[0] && rPack) {
                // The preview is updated too, so the card shows the new note without reading the
                // saves again. This copy is cut to the size of mNote, while the file receives the
                // text in full.
                snprintf(rPack->mNote, sizeof(rPack->mNote), "%s", rNote);
                RewriteSaveNote(rPack->mFilePath, rNote);
            }
        } else if (mNoteEntry->IsCancelled()) {
            mIsEditingNote = false;
        }
        return;
    }

    if (rControls->IsFirstPress("Escape")) {
        DeactivateLoadingMode();
        PlayCue("Menu|ChangeHighlight");
        return;
    }

    // Taken before pointer and keys are read, so the highlight cue below compares against where
    // this tick began.
    const int tOldHover = mLoadingHover;
    const int tCount = mLoadingList->GetListSize();
    int tX = 0;
    int tY = 0;
    int tWheel = 0;
    rControls->GetMouseCoords(tX, tY, tWheel);
    const float tFx = static_cast<float>(tX);
    const float tFy = static_cast<float>(tY);

    // The row under the pointer: 0 the new game, -2 to -5 the buttons, 1 and up the cards; -1 none.
    const auto RowUnderPointer = [&]() {
        if (IsPointWithin2DReal(tFx, tFy, NewGameBox())) return 0;
        if (IsPointWithin2DReal(tFx, tFy, mBackBox)) return -2;
        if (IsPointWithin2DReal(tFx, tFy, mControlsBox)) return -3;
        if (IsPointWithin2DReal(tFx, tFy, mScrollUpBox)) return -4;
        if (IsPointWithin2DReal(tFx, tFy, mScrollDnBox)) return -5;
        for (int i = 0; i < cxBrowserRows; i++) {
            if (IsPointWithin2DReal(tFx, tFy, RowBox(i))) return i + 1;
        }
        return -1;
    };
    // The highlight follows the pointer only when it moves. Otherwise a resting mouse would undo a
    // choice made with the keys on the next tick.
    if (tX != mLastMouseX || tY != mLastMouseY) {
        mLoadingHover = RowUnderPointer();

        if (mIsDraggingScrollbar && tCount > cxBrowserRows) {
            const float tStep = 1.0f / static_cast<float>(tCount - cxBrowserRows);
            // Half a step of the track per row. With 8 saves and 4 rows a step is 1/4, so the
            // pointer has to travel 483.84 / 4 / 2 = 60.48 to scroll one row.
            const float tHalf = tStep * cxTrackHeight * 0.5f;
            const float tDelta = tFy - mGrabY;
            if (-tHalf > tDelta && mLoadingOffset > 0) {
                mLoadingOffset--;
                // The grab point moves along by the distance just used, so the next row needs the
                // same travel again. At most one row is scrolled per tick with movement, and at
                // either end the grab point stays put.
                mGrabY -= tHalf;
            } else if (tDelta > tHalf) {
                if (mLoadingOffset + 1 <= tCount - cxBrowserRows) {
                    mLoadingOffset++;
                    mGrabY += tHalf;
                }
            }
        }
        mLastMouseX = tX;
        mLastMouseY = tY;
    }

    // -1 means no wheel reading yet: the first one becomes the baseline, so the page does not
    // scroll on it.
    if (mLastWheel == -1) mLastWheel = tWheel;
    if (tWheel > mLastWheel) {
        ScrollBrowser(-1);
        PlayCue("Menu|ChangeHighlight");
    } else if (tWheel < mLastWheel) {
        ScrollBrowser(1);
        PlayCue("Menu|ChangeHighlight");
    }

    if (rControls->IsFirstPress("Up") || rControls->IsFirstPress("PageUp")) {
        // The highlight climbs through the cards first; from the top card the list scrolls while
        // there are rows above, and only then does the highlight go to "New Game".
        if (mLoadingHover > 1) {
            mLoadingHover--;
        } else if (mLoadingOffset > 0) {
            mLoadingOffset--;
            PlayCue("Menu|ChangeHighlight");
        } else {
            mLoadingHover = 0;
        }
    }
    if (rControls->IsFirstPress("Down") || rControls->IsFirstPress("PageDn")) {
        mLoadingHover++;
        if (mLoadingHover > cxBrowserRows) {
            ScrollBrowser(1);
            // Past the last row the highlight stays on that row and the list moves under it
            // instead.
            mLoadingHover = cxBrowserRows;
            PlayCue("Menu|ChangeHighlight");
        }
    }
    mLastWheel = tWheel;

    if (mLoadingHover != tOldHover && mLoadingHover != -1) {
        // Landing on a row without a save makes no sound. Such a row can still hold the highlight,
        // so later steps test for a null preview again.
        if (mLoadingHover <= 0 || GetPreviewInRow(mLoadingHover - 1)) PlayCue("Menu|ChangeHighlight");
    }

    // A click works what lies under the pointer. When the highlight stands elsewhere (the
    // browser opens on "New Game" wherever the pointer rests, and the second press of a
    // double click on "Load Game" comes before the pointer moves), the click only moves
    // the highlight there: the player sees what a next click would start.
    bool tChoose = rControls->IsFirstPress("Enter");
    if (rControls->IsFirstPress("MouseLft")) {
        const int tUnder = RowUnderPointer();
        if (tUnder != mLoadingHover && tUnder != -1) {
            mLoadingHover = tUnder;
            PlayCue("Menu|ChangeHighlight");
        } else {
            // Also reached when nothing lies under the pointer: the highlight becomes -1, and the
            // choice below then tests for the scroll track.
            mLoadingHover = tUnder;
            tChoose = true;
        }
    }
    if (tChoose) {
        switch (mLoadingHover) {
        case -4:
            ScrollBrowser(-1);
            PlayCue("Menu|ChangeHighlight");
            break;
        case -5:
            ScrollBrowser(1);
            PlayCue("Menu|ChangeHighlight");
            break;
        case -2:
            DeactivateLoadingMode();
            PlayCue("Menu|ChangeHighlight");
            break;
        case -3:
            // mIsLoadingMode stays set, so the browser is not closed by going to the controls.
            ActivateRebindingMode();
            PlayCue("Menu|ChangeHighlight");
            break;
        case -1:
            // A press on the track only starts a drag and notes where it began; the scrolling
            // happens in the movement block above on later ticks.
            if (tCount > cxBrowserRows && IsPointWithin2DReal(tFx, tFy, TrackBox())) {
                PlayCue("Menu|ChangeHighlight");
                mIsDraggingScrollbar = true;
                mGrabY = tFy;
            }
            break;
        case 0: {
            PlayCue("Menu|ChangeHighlight");
            LaunchAdventure(nullptr);
            char* tNewGame = InitializeString("%s/../../Saves/NewGame.blf", DataLibrary::GetGamePath(cxAdventurePathVar));
            if (SaveManager* rSaves = SaveManager::Fetch()) {
                rSaves->SetSavegameName("New Game");
                rSaves->SetSavegamePath(tNewGame);
            }
            free(tNewGame);
            break;
        }
        default: {
            PlayCue("Menu|ChangeHighlight");
            LoadingPack* rPack = GetPreviewInRow(mLoadingHover - 1);
            if (!rPack) return;
            // Name and path are handed over while the preview still exists, before closing the
            // page clears the list.
            if (SaveManager* rSaves = SaveManager::Fetch()) {
                rSaves->SetSavegameName(rPack->mNote);
                rSaves->SetSavegamePath(rPack->mFilePath);
            }
            // The preview dies with the list; the launch needs its own copy.
            char* tPath = InitializeString("%s", rPack->mFilePath);
            DeactivateLoadingMode();
            LaunchAdventure(tPath);
            free(tPath);
            return;
        }
        }
    } else if (rControls->IsFirstPress("MouseRgt") && mLoadingHover > 0) {
        // A row without a save has no note to edit: a note typed there would go nowhere.
        LoadingPack* rPack = GetPreviewInRow(mLoadingHover - 1);
        if (!rPack) {
            PlayCue("Menu|Failed");
            mNoNoteTicks = cxNoNoteTicks;
            return;
        }
        PlayCue("Menu|ChangeHighlight");
        mNoNoteTicks = 0;
        mIsEditingNote = true;
        // The same entry box serves every edit; a complete flag left from the last one would end
        // this edit on its first tick.
        mNoteEntry->SetCompleteFlag(false);
        mNoteEntry->SetString(rPack->mNote);
        return;
    }

    if (rControls->IsFirstRelease("MouseLft")) mIsDraggingScrollbar = false;
}

// ---- Drawing ----

void FlexMenu::RenderLoadingMode()
{
    if (!mIsReady || !mLoadingList) return;
    // The entry box replaces the whole page while a note is edited.
    if (mIsEditingNote) {
        if (mNoteEntry) {
            mNoteEntry->Render();
            mNoteEntry->RenderKeyHints("Type the note, or click its keys");
        }
        return;
    }
    const float tLineH = static_cast<float>(rMenuFont->GetTextHeight());
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    const char* cxTitle = "Select A Save File";
    // Centres the title on x 683. It is drawn at scale 3, so half its drawn width is the measured
    // width times 3 / 2.
    rMenuFont->DrawText(683.0f - static_cast<float>(rMenuFont->GetTextWidth(cxTitle)) * 3.0f / 2.0f,
                        61.44f - tLineH * 3.0f / 2.0f, 0, 3.0f, cxTitle);

    const TwoDimensionReal tNewGame = NewGameBox();
    RenderLookBox(rCardBorder, tNewGame, mLoadingHover == 0);
    rMenuFont->DrawText(tNewGame.mXCenter - static_cast<float>(rMenuFont->GetTextWidth("New Game")) / 2.0f,
                        tNewGame.mYCenter - tLineH / 2.0f, 0, 1.0f, "New Game");

    const int tCount = mLoadingList->GetListSize();
    if (tCount > cxBrowserRows) {
        const TwoDimensionReal tTrack = TrackBox();
        RenderLookBox(rCardBorder, tTrack, false);
        const float tInner = cxTrackHeight - 12.0f;
        const float tCountF = static_cast<float>(tCount);
        // The thumb covers the share of the list on screen. With 8 saves, 4 rows and an offset of
        // 2 it runs from 230.4 + 471.84 * 2 / 8 + 6 = 354.36 to 230.4 + 471.84 * 6 / 8 + 6 =
        // 590.28. Taking 12 off the track height leaves a margin of 6 at both ends.
        const float tThumbTop = tTrack.mTop + tInner * static_cast<float>(mLoadingOffset) / tCountF + 6.0f;
        const float tThumbBot =
            tTrack.mTop + tInner * static_cast<float>(mLoadingOffset + cxBrowserRows) / tCountF + 6.0f;
        // The thumb is a plain coloured quad, so texturing is off for it and has to come back on
        // for the arrows and text that follow.
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(tTrack.mLft + 6.0f, tThumbTop);
        glVertex2f(tTrack.mRgt - 7.0f, tThumbTop);
        glVertex2f(tTrack.mRgt - 7.0f, tThumbBot);
        glVertex2f(tTrack.mLft + 6.0f, tThumbBot);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        // Without this the arrows would be tinted in the thumb's colour.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Each arrow shows only while there are rows to scroll to on its side.
        if (static_cast<float>(mLoadingOffset) / tCountF > 0.0f) rUpArrow->Draw(mScrollUpBox.mLft, mScrollUpBox.mTop);
        if (static_cast<float>(mLoadingOffset + cxBrowserRows) / tCountF < 1.0f) {
            rDnArrow->Draw(mScrollDnBox.mLft, mScrollDnBox.mTop);
        }
    }

    for (int i = 0; i < cxBrowserRows; i++) {
        const LoadingPack* rPack = GetPreviewInRow(i);
        if (!rPack) continue;
        const TwoDimensionReal tRow = RowBox(i);
        // Leaves the look's ink as the current colour, which the card's texts below rely on.
        RenderLookBox(rCardBorder, tRow, mLoadingHover == i + 1);
        const char* rSlot = mLoadingList->GetNameOfElementBySlot(i + mLoadingOffset);
        // The note shares the top line with the save time: a note too long for the room
        // left of the time ends with "..." short of it.
        const float tTimeLft = tRow.mRgt - 8.0f - static_cast<float>(rMenuFont->GetTextWidth(rPack->mTimestamp));
        char tHead[64];
        snprintf(tHead, sizeof(tHead), "File %s: ", rSlot ? rSlot : "");
        const float tNoteLft = tRow.mLft + 8.0f + static_cast<float>(rMenuFont->GetTextWidth(tHead));
        // The room runs from the end of the "File n: " heading to 16 short of the save time.
        const std::string tNote = TextFit::Shortened(rMenuFont, rPack->mNote, tTimeLft - cxNoteTimeGap - tNoteLft);
        rMenuFont->DrawTextArgs(tRow.mLft + 8.0f, tRow.mTop + 8.0f, 0, 1.0f, "%s%s", tHead, tNote.c_str());
        rMenuFont->DrawText(tTimeLft, tRow.mTop + 8.0f, 0, 1.0f, rPack->mTimestamp);
        // The map name stands right-aligned under the save time, clear of the party's
        // names and levels on the left. The glyphs hang a few pixels below the line
        // height; the extra margin keeps the name off the card's bottom border.
        rMenuFont->DrawText(tRow.mRgt - 8.0f - static_cast<float>(rMenuFont->GetTextWidth(rPack->mMapName)),
                            tRow.mBot - 12.0f - tLineH, 0, 1.0f, rPack->mMapName);
        for (int p = 0; p < cxLoadPartySlots; p++) {
            const float tPx = tRow.mLft + 32.0f + 200.0f * static_cast<float>(p);
            const float tPy = tRow.mTop + 24.0f;
            if (rPack->rPortraits[p]) {
                // Portraits are drawn in white to keep their own colours, since the classic look's
                // ink is black; the ink is put back for the name and level.
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                rPack->rPortraits[p]->DrawScaled(tPx, tPy, 2.0f, 2.0f, 0);
                UseLookInk();
            }
            const char* rParty = rPack->mPartyNames[p];
            // Cuts at the last underscore, so "A_B_C" shows as "A_B". A text without one gets
            // neither name nor level.
            const char* rUnderscore = strrchr(rParty, '_');
            if (!rUnderscore) continue;
            char tName[cxLoadPartyTextLen];
            snprintf(tName, sizeof(tName), "%.*s", static_cast<int>(rUnderscore - rParty), rParty);
            rMenuFont->DrawText(tPx + 56.0f, tPy + 28.0f, 0, 1.0f, tName);
            // Levels are stored from 0: a stored 4 shows as "Lv. 5".
            rMenuFont->DrawTextArgs(tPx + 56.0f, tPy + 48.0f, 0, 1.0f, "Lv. %i", rPack->mPartyLevels[p] + 1);
        }
    }

    // On the backdrop, not on a box: light in either look.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rMenuFont->DrawText(273.2f, 721.92f, 0, 1.0f, mNoNoteTicks > 0 ? cxNoNoteLine : cxFooterLine);

    RenderLookBox(rCardBorder, mBackBox, mLoadingHover == -2);
    rMenuFont->DrawText(mBackBox.mLft + 12.0f, mBackBox.mTop + 12.0f, 0, 1.0f, "Back");
    RenderLookBox(rCardBorder, mControlsBox, mLoadingHover == -3);
    rMenuFont->DrawText(mControlsBox.mLft + 12.0f, mControlsBox.mTop + 12.0f, 0, 1.0f, "Controls");
    // Leaves white as the current colour, so that what is drawn next is not tinted by the ink.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
