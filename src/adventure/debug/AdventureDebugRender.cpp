// Drawing of the debug menu: the darkened canvas, the page title and its entries,
// the selected one in magenta.
#include "adventure/debug/AdventureDebug.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/debug/BuildPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstdio>

namespace {

// Draws the menu's current page from the state and listings that the page switch prepared. Render
// darkens the canvas, then writes a title and one row per entry, while RenderText compares each
// entry's index with the cursor to pick out the selected one. The rows must therefore keep the
// order and number that the SetTo methods count with, or the highlight lands on the wrong text.
constexpr float cxTitleX = 8.0f;
constexpr float cxTitleY = 8.0f;
constexpr float cxEntryX = 12.0f;
constexpr float cxRightEdge = 1334.0f;

// Sized by cxMainEntries: one name too many fails to compile, while one too few leaves a null
// pointer, which RenderText skips.
const char* const cxMainEntryNames[AdventureDebug::cxMainEntries] = {
    "Warp To A Level", "Fire A Cutscene", "View Script Variables", "Field Enemy Menu", "Party Menu", "Change Character Form",
    "Edit Topics",     "Clear Overlay",   "Script Hunter",         "Automated Builder", "Close This Menu",
};
const char* const cxPartyEntryNames[] = { "Restore Party",     "Give 200 EXP",     "Give 2000 EXP", "Give 20000 EXP",
                                          "Give 1000 Platina", "Give 10 Crafting", "Back" };
// Indexed directly by mOutputMode, so the order must follow cxOutputNull, cxOutputConsole and
// cxOutputHardDrive, 0 to 2.
const char* const cxOutputNames[] = { "Null", "Console", "Hard Drive" };

} // namespace

void AdventureDebug::RenderOverlay()
{
    BirchBitmap::DrawRectFill(0.0f, 0.0f, 1366.0f, 768.0f, KestrelColor::MapRGBAF(0.2f, 0.2f, 0.2f, 0.9f));
    // Clears any colour mix, so that the title drawn next is not tinted.
    KestrelColor::ClearMixer();
}

// Draws nothing for a null text or font. Calls that share an index light up together, which is how
// a name and its value in the second column are selected as one row. The mixer is cleared straight
// after the text so the magenta does not spread to the next one.
void AdventureDebug::RenderText(int pIndex, float pX, float pY, float pScale, const char* pText)
{
    if (!pText || !rFont) return;
    if (pIndex == mCursor) KestrelColor::SetMixer(1.0f, 0.0f, 1.0f, 1.0f);
    rFont->DrawText(pX, pY, 0, pScale, pText);
    if (pIndex == mCursor) KestrelColor::ClearMixer();
}

void AdventureDebug::Render()
{
    if (!mIsVisible || !mIsFontReady || !rFont) return;
    const float tH = static_cast<float>(rFont->GetTextHeight());
    // Row 0 is the title's line, so entry i goes to Row(i + 1). With a text height of 12, entry 2
    // sits at 8 + 12 * 3 = 44.
    auto Row = [tH](int pRow) { return cxTitleY + tH * static_cast<float>(pRow); };

    RenderOverlay();
    switch (mPage) {
    case cxPageMain: {
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Debug Menu");
        for (int i = 0; i < cxMainEntries; i++) RenderText(i, cxEntryX, Row(i + 1), 1.0f, cxMainEntryNames[i]);
        if (AdventureLevel* rLevel = AdventureLevel::Fetch()) {
            rFont->DrawText(cxRightEdge, cxTitleY, cxFontRightAlign, 1.0f, rLevel->GetName());
            rFont->DrawText(cxRightEdge, Row(1), cxFontRightAlign, 1.0f, Global::Shared()->gVersionText);
        }
        break;
    }
    case cxPageWarp: {
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Select Warp Destination");
        // Counts along with the linked list, because the highlight needs a position to compare
        // with the cursor.
        int i = 0;
        for (BirchLinkedListEntry* rEntry = rCurrentWarpList ? rCurrentWarpList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext, i++) {
            RenderText(i, cxEntryX, Row(i + 1), 1.0f, rEntry->rName);
        }
        break;
    }
    case cxPageScenes:
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Select Cutscene");
        for (int i = 0; i < xScenesTotal; i++) RenderText(i, cxEntryX, Row(i + 1), 1.0f, xSceneListing[i]);
        break;
    case cxPageScriptVars:
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Script Variable Listing");
        if (mVariableCount < 1) {
            KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            rFont->DrawText(cxEntryX, Row(1), 0, 1.0f, "No script variables available.");
            KestrelColor::ClearMixer();
            break;
        }
        // The index passed on stays the variable's true one, so the highlight follows the cursor
        // while scrolled; only the row is shifted. With an offset of 10, variable 12 lands on row
        // 3.
        for (int i = mVariableOffset; i < mVariableCount; i++) {
            RenderText(i, cxEntryX, Row(i - mVariableOffset + 1), 1.0f, mVariableNames[i]);
            RenderText(i, cxSecondColumnX, Row(i - mVariableOffset + 1), 1.0f, mVariableValues[i]);
        }
        break;
    case cxPageEnemies:
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Field Enemy Menu");
        RenderText(0, cxEntryX, Row(1), 1.0f, "Wipe Field Enemies");
        RenderText(1, cxEntryX, Row(2), 1.0f, "Respawn All Enemies");
        // The label names the change on offer and not the present state: it reads "Deactivate"
        // while camouflage is on.
        RenderText(2, cxEntryX, Row(3), 1.0f, xCamouflageMode ? "Deactivate Camouflage" : "Activate Camouflage");
        RenderText(3, cxEntryX, Row(4), 1.0f, "Back");
        break;
    case cxPageParty:
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Party Menu");
        for (int i = 0; i < 7; i++) RenderText(i, cxEntryX, Row(i + 1), 1.0f, cxPartyEntryNames[i]);
        break;
    case cxPageForms:
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Select Character/Form");
        for (int i = 0; i < xFormsTotal; i++) RenderText(i, cxEntryX, Row(i + 1), 1.0f, xFormListing[i]);
        break;
    case cxPageTopics:
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Topic Listing");
        for (int i = mTopicOffset; i < mTopicCount; i++) {
            char tLevel[16];
            snprintf(tLevel, sizeof(tLevel), "%i", mTopicLevels[i]);
            // Scrolls like the variable page. A slot without a topic has a null name, so only its
            // level, 0, appears.
            RenderText(i, cxEntryX, Row(i - mTopicOffset + 1), 1.0f, mTopicNames[i]);
            RenderText(i, cxSecondColumnX, Row(i - mTopicOffset + 1), 1.0f, tLevel);
        }
        break;
    case cxPageScriptHunter: {
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Select a Directory Tree");
        int i = 0;
        for (BirchLinkedListEntry* rEntry = FetchScriptHunterPaths()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, i++) {
            // The path is in the entry's data; the entry names are all alike and would tell
            // nothing.
            RenderText(i, cxEntryX, Row(i + 1), 1.0f, static_cast<const char*>(rEntry->rData));
        }
        break;
    }
    case cxPageBuilds: {
        rFont->DrawText(cxTitleX, cxTitleY, 0, 1.0f, "Select a Build Profile. Press Cancel to Exit.");
        RenderText(0, cxEntryX, Row(1), 1.0f, "Emulation Mode: ");
        RenderText(0, cxSecondColumnX, Row(1), 1.0f, mEmulateBuilds ? "On" : "Off");
        RenderText(1, cxEntryX, Row(2), 1.0f, "File Output: ");
        RenderText(1, cxSecondColumnX, Row(2), 1.0f, cxOutputNames[mOutputMode]);
        // The two settings above hold entries 0 and 1, so the first build is entry 2 on row 3, in
        // step with the count from SetToBuilds.
        int i = 2;
        for (BirchLinkedListEntry* rEntry = BuildPackage::FetchBuildList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, i++) {
            RenderText(i, cxEntryX, Row(i + 1), 1.0f, rEntry->rName);
        }
        break;
    }
    default: break;
    }
}
