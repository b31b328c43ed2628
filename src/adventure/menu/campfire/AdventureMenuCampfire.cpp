// The campfire hub of the pause menu: the nine service icons, their input, the
// rest it starts, and the list panel and two-colour text other campfire screens share.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cmath>
#include <vector>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

// Runs a hub of nine entries laid out on a 3 x 3 grid, and holds the drawing helpers for a list
// panel and two-colour text. BuildCampfirePositions must fill the grid first, because the arrows
// follow its neighbour links and both drawing and click tests use its positions. Each tick the
// services' own screens update before the hub, which takes input only while it is visible and none
// of them is active. The hub cursor, its 0..10 fade and the 0..10 highlight of each entry are
// stepped in the update and turned into position, size and brightness when drawn. ExecuteRest
// stands apart from this loop and resets enemies, party, charges and some variables.
constexpr float cxCentreX = 683.0f;
constexpr float cxCentreY = 307.2f;
// Distance between neighbouring icon centres on both axes: the columns stand at x 546.4, 683 and
// 819.6, the rows at y 170.6, 307.2 and 443.8.
constexpr float cxSpacing = 136.6f;

// Cell (column, row) of each entry in the 3 x 3 grid.
constexpr int cxEntryCells[AdventureMenu::cxCampfireEntries][2] = {
    { 1, 1 }, { 1, 0 }, { 1, 2 }, { 0, 2 }, { 0, 0 }, { 0, 1 }, { 2, 1 }, { 2, 0 }, { 2, 2 },
};

// The entry number ties everything together: cells, titles, descriptions, icon images, highlights
// and the cases of the activation switch all use it as index, so a reordering has to be made in
// all of them at once.
const char* const cxTitles[AdventureMenu::cxCampfireEntries] = {
    "Rest", "Chat", "Save Game", "Costumes", "Review Skillbooks", "Transform", "Warp", "Relive", "Enter Password",
};

const char* const cxDescriptions[AdventureMenu::cxCampfireEntries] = {
    "Rest for a while. Restores all HP and refills your Doctor Bag, but respawns all enemies.",
    "Chat with your party members. Swap stories, get hints, and review objectives.",
    "Save your game.",
    "Change costumes worn by some characters. Entirely cosmetic.",
    "Check learned abilities and learn new ones if you've previously found their skillbook.",
    "Transform your characters to gain new abilities or access new areas.",
    "Warp to any campfire you've previously visited.",
    "Relive select cutscenes.",
    "Enter a code you have found to unlock a secret.",
};
const char* const cxNoMemories = "No memories yet. The scenes you have played can be relived here.";

// Index of the first icon among the campfire images; the frame sits just before.
constexpr int cxImgBaseBot = 0, cxImgBaseMid = 1, cxImgBaseTop = 2, cxImgButton = 3, cxImgDescription = 4,
              cxImgHeader = 5, cxImgFrame = 9, cxImgFirstIcon = 11;

} // namespace

// Fills each entry's neighbour links and resting position from the cell table. The cells are
// shifted by 2 into a 7 x 7 table, so they occupy indices 2..4 and looking one step to any side
// needs no bounds check. Entry 0 at cell (1, 1) lands at [3][3] and finds 1 above, 2 below, 5 to
// the left and 6 to the right.
void AdventureMenu::BuildCampfirePositions()
{
    int tTable[7][7];
    // An empty cell has to be -1, since 0 is a valid entry; the same -1 is copied into the links
    // at the grid's edge and stops the cursor there.
    for (auto& rColumn : tTable) {
        for (int& rCell : rColumn) rCell = -1;
    }
    for (int i = 0; i < cxCampfireEntries; i++) tTable[cxEntryCells[i][0] + 2][cxEntryCells[i][1] + 2] = i;
    for (int x = 1; x <= 5; x++) {
        for (int y = 1; y <= 5; y++) {
            const int tEntry = tTable[x][y];
            if (tEntry < 0) continue;
            GridPackage& rGrid = mCampfireGrid[tEntry];
            rGrid.Initialize();
            rGrid.mLft = tTable[x - 1][y];
            rGrid.mTop = tTable[x][y - 1];
            rGrid.mRgt = tTable[x + 1][y];
            rGrid.mBot = tTable[x][y + 1];
            // Index 3 is the middle after the shift, so entry 4 at cell (0, 0) has x = y = 2 and
            // goes one spacing left and up, to (546.4, 170.6).
            rGrid.mXPos = cxCentreX + (x - 3) * cxSpacing;
            rGrid.mYPos = cxCentreY + (y - 3) * cxSpacing;
        }
    }
}

// One tick of the campfire. Because the services update before the hub reads its keys, a service
// opened further down gets its first update on the next tick, not with the press that opened it.
void AdventureMenu::UpdateCampfireMenu()
{
    UpdateFormsMenu();
    UpdateFormsSubMenu();
    UpdateReliveMode();
    UpdateWarpMode();
    UpdateFileSelection();
    UpdateChatMenu();
    UpdateCostumeMenu();
    UpdatePasswordMode();

    bool tBusy = mIsFormsActive || mIsReliveActive || mIsWarpActive || mIsFileSelectActive || mIsPasswordActive;
    tBusy = tBusy || mIsChatActive || mIsCostumeActive;
    // Busy is set even if this update ends the skillbook screen, so the hub never handles input in
    // the tick that closes it.
    if (mIsSkillbookActive) {
        UpdateSkillbookMode();
        tBusy = true;
    }
    // While a service is up or the menu is hidden the hub only fades out; its cursor and
    // highlights stay as they were.
    if (tBusy || !mIsVisible) {
        if (mHubFade > 0) mHubFade--;
        return;
    }
    if (mHubFade < 10) mHubFade++;

    // The cursor indexes the grid and the highlights below, so a value outside 0..8 is put back to
    // 0 first.
    if (mHubCursor < 0 || mHubCursor >= cxCampfireEntries) mHubCursor = 0;
    const int tOldCursor = mHubCursor;
    const GridPackage* rGrid = &mCampfireGrid[mHubCursor];
    if (Pressed("Up") && rGrid->mTop != -1) mHubCursor = rGrid->mTop;
    // The record is fetched again after each direction, so two arrows in one tick chain: from
    // entry 0, Up leads to 1 and Right then to 7.
    rGrid = &mCampfireGrid[mHubCursor];
    if (Pressed("Down") && rGrid->mBot != -1) mHubCursor = rGrid->mBot;
    rGrid = &mCampfireGrid[mHubCursor];
    if (Pressed("Left") && rGrid->mLft != -1) mHubCursor = rGrid->mLft;
    rGrid = &mCampfireGrid[mHubCursor];
    if (Pressed("Right") && rGrid->mRgt != -1) mHubCursor = rGrid->mRgt;
    // A click on an icon highlights its entry, a click on the highlighted icon chooses it.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    if (adventure_menu::Clicked(tClickX, tClickY)) {
        // A miss gives -1, which can't equal the cursor and fails the second test too, so it
        // changes nothing. The comparison uses the cursor after any arrow moves of this tick.
        const int tClicked = CampfireEntryAt(tClickX, tClickY);
        if (tClicked == mHubCursor) tClickChooses = true;
        else if (tClicked >= 0) mHubCursor = tClicked;
    }
    // Comparing with the cursor from the start of the tick gives one cue for arrows and mouse
    // together, and none when Up and Down cancel out.
    if (mHubCursor != tOldCursor) PlaySound("Menu|ChangeHighlight");

    // The highlighted entry rises a step while the others sink, so a full change takes ten ticks.
    for (int i = 0; i < cxCampfireEntries; i++) {
        if (i == mHubCursor) {
            if (mCampfireHighlight[i] < 10) mCampfireHighlight[i]++;
        } else if (mCampfireHighlight[i] > 0) {
            mCampfireHighlight[i]--;
        }
    }

    if (Pressed("Activate") || tClickChooses) {
        switch (mHubCursor) {
        case 0: {
            AdventureLevel* rLevel = AdventureLevel::Fetch();
            if (rLevel) rLevel->BeginRestSequence();
            PlaySound("Menu|Select");
            break;
        }
        case 1:
            // A missing list counts as an empty one, here and for warp and relive below: the
            // failure cue sounds and the hub stays.
            if (mChatMembers && mChatMembers->GetListSize() > 0) {
                ActivateChatMenu();
                PlaySound("Menu|Select");
            } else {
                PlaySound("Menu|Failed");
            }
            break;
        case 3:
            ActivateCostumesMenu();
            break;
        case 4:
            SetToSkillbookMode();
            PlaySound("Menu|Select");
            break;
        case 2:
            // The files are scanned before the flag is set, so the list is built by the time the
            // file screen first updates.
            ScanExistingFiles();
            mIsFileSelectActive = true;
            PlaySound("Menu|Select");
            break;
        case 8:
            SetToPasswordMode();
            PlaySound("Menu|Select");
            break;
        case 5:
            ActivateFormsMenu();
            PlaySound("Menu|Select");
            break;
        case 6:
            // Warping is also refused in bench mode, even when there are regions to go to.
            if (mWarpRegionList && mWarpRegionList->GetListSize() > 0 && !mIsBenchMode) {
                SetToWarpMode();
                PlaySound("Menu|Select");
            } else {
                PlaySound("Menu|Failed");
            }
            break;
        case 7:
            if (mReliveList && mReliveList->GetListSize() > 0) {
                SetToReliveMode();
                PlaySound("Menu|Select");
            } else {
                PlaySound("Menu|Failed");
            }
            break;
        default:
            // Services whose screens are not built yet open nothing.
            PlaySound("Menu|Failed");
            break;
        }
        // Choosing an entry ends the tick, so a Cancel pressed together with Activate does not
        // hide the menu as well.
        return;
    }
    if (Pressed("Cancel") && !mStartedHidingThisTick) {
        Hide();
        PlaySound("Menu|ChangeHighlight");
    }
}

// Maps the highlight 0..10 to a scale of 3.0 at rest up to 4.5 when fully raised. Drawing and
// click test both call it, which keeps the clickable box the size of the visible frame.
float AdventureMenu::CampfireIconScale(int pEntry) const
{
    const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(mCampfireHighlight[pEntry]), 10.0f);
    return 3.0f + 1.5f * tHigh;
}

// Finds the entry whose frame covers a canvas point, or -1 if there is none or the frame image
// isn't available. The box is a square around the entry's resting position, with the frame's
// scaled width used for both axes.
int AdventureMenu::CampfireEntryAt(float pX, float pY) const
{
    BirchBitmap* rFrame = mImagesReady ? mRes.rCampfire[cxImgFrame] : nullptr;
    if (!rFrame) return -1;
    // Icons are drawn in entry order, a later one over an earlier: the last under the point wins.
    const float tWidth = static_cast<float>(rFrame->GetTrueWidth());
    for (int i = cxCampfireEntries - 1; i >= 0; i--) {
        const float tHalf = tWidth * CampfireIconScale(i) / 2.0f;
        if (std::fabs(pX - mCampfireGrid[i].mXPos) < tHalf && std::fabs(pY - mCampfireGrid[i].mYPos) < tHalf) return i;
    }
    return -1;
}

// Draws the hub while its fade is above 0, then the services' screens over it. Those calls stand
// outside the fade test because the hub fades to nothing while a service is active.
void AdventureMenu::RenderCampfireMenu()
{
    if (!mImagesReady) return;
    BirchBitmap* const* rImg = mRes.rCampfire;
    if (mHubFade > 0) {
        const float tAlpha = mHubFade / 10.0f;
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        if (rImg[cxImgHeader]) rImg[cxImgHeader]->Draw(427.0f, 45.0f);
        if (mRes.rFontCampfireHeader) mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Campfire Menu");
        KestrelColor::ClearMixer();

        BirchBitmap* rFrame = rImg[cxImgFrame];
        const float tWidth = rFrame ? static_cast<float>(rFrame->GetTrueWidth()) : 0.0f;
        // The icons spread from the centre as the hub fades in and gather again as it fades out.
        // With the usual quadratic ease-out, fade 5 gives 0.75, so the left column is at 683 -
        // 102.45 = 580.55.
        const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mHubFade), 10.0f);
        for (int i = 0; i < cxCampfireEntries; i++) {
            const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(mCampfireHighlight[i]), 10.0f);
            const float tBright = 0.75f + 0.25f * tHigh;
            const float tScale = CampfireIconScale(i);
            // Half the scaled width is taken off because drawing starts at the top left corner; an
            // icon thus grows around its centre. Frame and icon share this corner, so the images
            // need the same size to line up.
            const float tX = cxCentreX + (mCampfireGrid[i].mXPos - cxCentreX) * tOut - tWidth * tScale / 2.0f;
            const float tY = cxCentreY + (mCampfireGrid[i].mYPos - cxCentreY) * tOut - tWidth * tScale / 2.0f;
            KestrelColor::SetMixer(tBright, tBright, tBright, tAlpha);
            if (rFrame) rFrame->DrawScaled(tX, tY, tScale, tScale);
            if (rImg[cxImgFirstIcon + i]) rImg[cxImgFirstIcon + i]->DrawScaled(tX, tY, tScale, tScale);
        }

        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        if (rImg[cxImgDescription]) rImg[cxImgDescription]->Draw(0.0f, 0.0f);
        // Drawing guards its own index without changing the cursor, as only the update corrects
        // that.
        const int tCursor = (mHubCursor >= 0 && mHubCursor < cxCampfireEntries) ? mHubCursor : 0;
        if (mRes.rFontCampfireHeader) mRes.rFontCampfireHeader->DrawText(683.0f, 532.0f, 8, 1.0f, cxTitles[tCursor]);
        // With no scene played yet Relive has nothing to open, and says why.
        const bool tNoMemories = tCursor == 7 && (!mReliveList || mReliveList->GetListSize() == 0);
        RenderLineBounded(316.0f, 575.0f, 746.0f, mRes.rFontCampfireMain,
                          tNoMemories ? cxNoMemories : cxDescriptions[tCursor]);
        // The mixer is cleared before the hint, which gets the fade through its own parameter.
        KestrelColor::ClearMixer();
        // What each key does here, with the keys as the player has them bound; it fades
        // out with the hub as a service's screen, with its own hint, comes up.
        const std::string tKeys = std::string(ControlManager::KeyLabel("Activate")) + ": open    " +
                                  ControlManager::KeyLabel("Cancel") + ": leave the campfire";
        adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { "Arrows: choose a service", tKeys }, tAlpha);
    }
    RenderFormsMenu();
    RenderFormsSubMenu();
    RenderFileSelection();
    RenderChatMenu();
    RenderReliveMode();
    RenderWarpMode();
    RenderCostumeMenu();
    RenderCostumeMenuSub();
    RenderPasswordMode();
    if (mIsSkillbookActive) RenderSkillbookMode();
}

// Carries out the rest's effects. The count goes up even without a level, but nothing else happens
// then. Old enemies are removed before new ones are spawned, since the removal takes every enemy
// actor it finds.
void AdventureMenu::ExecuteRest()
{
    mRestCount++;
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return;

    // Every field enemy goes; the spawns then fill again.
    EntityManager* rEntities = EntityManager::Fetch();
    if (rEntities) {
        // IDs are collected first and removed afterwards, so no entity is removed while the list
        // that points to it is being walked. The list itself belongs to this method and is deleted
        // before the removals.
        std::vector<int> tEnemyIDs;
        BirchLinkedList* tActors = rEntities->GetListContaining(TilemapActor::cxTypeCode);
        for (BirchLinkedListEntry* rEntry = tActors ? tActors->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
            const TilemapActor* rActor = static_cast<const TilemapActor*>(rEntry->rData);
            if (rActor && rActor->IsEnemy()) tEnemyIDs.push_back(rActor->GetID());
        }
        delete tActors;
        for (int tID : tEnemyIDs) rEntities->RemovePointerUC(tID);
    }
    rLevel->WipeDestroyedEnemies();
    rLevel->SpawnEnemies();
    rLevel->PulseIgnore(AdventureLevel::xLastIgnorePulse);

    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (rCombat) rCombat->RestoreParty();
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (rInventory) {
        rInventory->ResetCharges();
        rInventory->SetDoctorBagCharges(rInventory->GetDoctorBagChargesMax());
    }

    // Most adventures keep no such variables; their absence is no fault.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    DataLibrary::QuietScope tQuiet(rLibrary);
    BirchLinkedList* rHeading = rLibrary ? rLibrary->GetHeading("Root/Variables/Chapter1/RestReset/") : nullptr;
    for (BirchLinkedListEntry* rEntry = rHeading ? rHeading->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        // The deletion function serves as the type tag: only entries that carry DeleteSysVar are
        // cast to SysVar, and others under the heading are skipped.
        if (rEntry->rDeletionFunc != DataLibrary::DeleteSysVar || !rEntry->rData) continue;
        static_cast<SysVar*>(rEntry->rData)->mNumeric = 0.0f;
    }
}

// Draws the list panel for pRows rows, at least one, and the description image on request. It
// returns a fixed 169 whatever the row count, or 0 with nothing drawn when the images aren't
// ready.
float AdventureMenu::RenderCampfireMenuBacking(int pRows, bool pDescription)
{
    if (!mImagesReady) return 0.0f;
    if (pRows < 1) pRows = 1;
    BirchBitmap* const* rImg = mRes.rCampfire;
    glPushMatrix();
    glTranslatef(0.0f, -32.0f, 0.0f);
    const float tTopHeight = rImg[cxImgBaseTop] ? static_cast<float>(rImg[cxImgBaseTop]->GetHeight()) : 0.0f;
    if (rImg[cxImgBaseTop]) rImg[cxImgBaseTop]->Draw(400.0f, 122.0f);
    if (rImg[cxImgHeader]) rImg[cxImgHeader]->Draw(427.0f, 92.0f);
    const float tMidTop = 122.0f + tTopHeight;
    // Each row adds 52 pixels, the same pitch as the buttons below, so both must change together.
    // Three rows give a 156-pixel middle and buttons at y 164, 216 and 268, which the translation
    // moves to 132, 184 and 236.
    const float tMidBottom = tMidTop + 52.0f * pRows;
    if (rImg[cxImgBaseMid]) {
        rImg[cxImgBaseMid]->Bind();
        glBegin(GL_QUADS);
        // The middle piece is stretched to the height needed, with texture coordinate 1 at the
        // upper edge and 0 at the lower.
        glTexCoord2f(0.0f, 1.0f); glVertex2f(400.0f, tMidTop);
        glTexCoord2f(1.0f, 1.0f); glVertex2f(966.0f, tMidTop);
        glTexCoord2f(1.0f, 0.0f); glVertex2f(966.0f, tMidBottom);
        glTexCoord2f(0.0f, 0.0f); glVertex2f(400.0f, tMidBottom);
        glEnd();
    }
    if (rImg[cxImgBaseBot]) rImg[cxImgBaseBot]->Draw(400.0f, tMidBottom);
    for (int r = 0; r < pRows; r++) {
        if (rImg[cxImgButton]) rImg[cxImgButton]->Draw(457.0f, 164.0f + 52.0f * r);
    }
    // The shift of 32 pixels ends here, so the description image keeps the same place as in the
    // hub.
    glPopMatrix();
    if (pDescription && rImg[cxImgDescription]) rImg[cxImgDescription]->Draw(0.0f, 0.0f);
    return 169.0f;
}

// Draws text in one of two colours chosen by pCondition. With no font or text it returns before
// touching the mixer; otherwise the chosen colour is not cleared here, so the caller has to reset
// it before drawing anything that shouldn't be tinted.
void RenderTextConditionalColor(BirchFont* pFont, float pX, float pY, int pFlags, float pScale, const char* pText,
                                bool pCondition, const KestrelColor& pIfTrue, const KestrelColor& pIfFalse)
{
    if (!pFont || !pText) return;
    KestrelColor::ConditionalMixer(pCondition, pIfTrue, pIfFalse);
    pFont->DrawText(pX, pY, pFlags, pScale, pText);
}
