// The corrupter menu's status tab: the player's form and statistics beside
// the perk list, and buying perks after a confirmation or at once with a right
// click. The one place the menu takes MP itself.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"
#include "core/data/DataLibrary.h"
#include "core/script/ScriptNumbers.h"
#include "firstperson/level/VisualLevel.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/PerkPack.h"
#include "roomgraph/items/InventoryItem.h"

#include <initializer_list>

namespace {
// The statistics column in RenderStatusMode writes the same heights, 56 and 76, as plain numbers,
// so moving the perk list alone puts the two columns out of line.
constexpr float cxListHeadingTop = 56.0f;
// Perk rows start one text line below the heading.
constexpr float cxFirstPerkRow = 76.0f;
// Under the form's picture. Scripts change the picture with the form the player takes,
// so the caption claims no more than that it is the player's.
constexpr const char* cxFormCaption = "Your form";

int PerkCount()
{
    return PerkPack::xPerkList ? PerkPack::xPerkList->GetListSize() : 0;
}

// The player's fighting numbers as the status tab shows them: what the player wears
// counts, so equipping the sword or the vest shows on the next frame.
CombatStats WithEquipment(const Actor& pActor)
{
    // Works on a local copy, so the bonuses of worn items do not pile up on the actor from frame
    // to frame. Health and willpower pass through unchanged.
    CombatStats tStats = pActor.GetCombatStatistics();
    for (const InventoryItem* rWorn : { pActor.GetWeapon(), pActor.GetArmor() }) {
        if (!rWorn) continue;
        tStats.mAttack = script_numbers::ClampedSum(tStats.mAttack, rWorn->GetAttackPower());
        tStats.mAccuracy = script_numbers::ClampedSum(tStats.mAccuracy, rWorn->GetAccuracyBonus());
        tStats.mDefence = script_numbers::ClampedSum(tStats.mDefence, rWorn->GetDefensePower());
    }
    return tStats;
}
} // namespace

// Dropping the pending question makes the tab open on its list. mPerkSelection may keep its old
// row, since the next UpdateStatusMode works it out again from the mouse.
void CorrupterMenu::SetToStatusMode()
{
    mIsConfirmingPerk = false;
    mMode = cxModeStatus;
    ClearDescription();
}

// Expects a perk that is not null and has passed IsAffordableWith; both calls in UpdateStatusMode
// test this first, and nothing is checked here. The charge is what GetCost gives after Unlock has
// run: 10 MP and a cost of 4 leave 6.
void CorrupterMenu::BuyPerk(PerkPack* pPerk)
{
    pPerk->Unlock();
    xPlayerMP = script_numbers::ClampedDifference(xPlayerMP, pPerk->GetCost());
    PlaySound("Menu|Select");
}

// While the question is open, only its two buttons answer and mPerkSelection stays frozen, so
// moving the mouse towards them cannot swap the perk being asked about. Otherwise the selection
// follows the mouse.
void CorrupterMenu::UpdateStatusMode()
{
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);
    const bool tLeftClick = rControls && rControls->IsFirstPress("MouseLft");

    if (mIsConfirmingPerk) {
        if (!tLeftClick) return;
        PerkPack* rPerk = PerkPack::GetPerkBySlot(mPerkSelection);
        // The price is tested again at the click, because RenderPerkConfirmation may leave the
        // Confirm button undrawn while its rectangle stays. A click there then leaves the window
        // open.
        if (mConfirmButton.IsPointWithin(tX, tY) && rPerk && rPerk->IsAffordableWith(xPlayerMP)) {
            mIsConfirmingPerk = false;
            BuyPerk(rPerk);
        } else if (mCancelButton.IsPointWithin(tX, tY)) {
            mIsConfirmingPerk = false;
            PlaySound("Menu|Select");
        }
        return;
    }

    const int tPrevious = mPerkSelection;
    // The left edge belongs to the list and the right edge does not: with a left of 500 and a
    // width of 300, x 500 counts and x 800 does not. Heights above the first row are ruled out
    // before RowAt sees them.
    if (tY < cxFirstPerkRow || tX < mPerkListLeft || tX >= mPerkListLeft + mPerkListWidth) mPerkSelection = -1;
    else mPerkSelection = RowAt(tY, cxFirstPerkRow, mPerkRowHeight);
    PerkPack* rPerk = PerkPack::GetPerkBySlot(mPerkSelection);
    if (mPerkSelection != tPrevious && rPerk) PlaySound("Menu|ChangeHighlight");
    if (!rPerk) return;

    if (tLeftClick) {
        mIsConfirmingPerk = true;
        FillStatusDescription(rPerk);
        PlaySound("Menu|Select");
    }
    // The quick unlock.
    if (rControls && rControls->IsFirstPress("MouseRgt") && rPerk->IsAffordableWith(xPlayerMP)) BuyPerk(rPerk);
}

void CorrupterMenu::RenderStatusMode()
{
    Actor* rPlayer = PlayerActor();
    // rMainFont is used below with no null check, so mIsReady must not be set before the font is
    // there.
    if (!mIsReady || !rPlayer) return;

    // The form the player's scripts name, which need not be the true one.
    DataList* rData = rPlayer->GetDataList();
    const char* rFormPath = rData ? rData->FetchDataEntryS("sTrueFormPath") : nullptr;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchBitmap* rForm = nullptr;
    if (rFormPath && rLibrary) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        // The path comes from a script and may name nothing. Without a picture the statistics and
        // perks are still drawn.
        if (rLibrary->DoesEntryExist(rFormPath)) rForm = rLibrary->GetBitmap(rFormPath);
    }
    const float tStatsX = mTabRects[cxModeSummon].mRgt;
    if (rForm) {
        // A picture wider than the room left of the statistics is drawn smaller, so that
        // a margin stays between it and them.
        const float tWidth = static_cast<float>(rForm->GetTrueWidth());
        const float tRoom = tStatsX - 2.0f * cxMargin;
        // A picture 400 wide with room for 300 gets 0.75 on both axes and keeps its proportions.
        // The test on tRoom keeps a zero or negative scale out.
        const float tScale = tWidth > tRoom && tRoom > 0.0f ? tRoom / tWidth : 1.0f;
        rForm->DrawScaled(cxMargin, 60.0f, tScale, tScale);
        const float tMiddle = cxMargin + tWidth * tScale / 2.0f;
        const float tCaptionWidth = static_cast<float>(rMainFont->GetTextWidth(cxFormCaption));
        rMainFont->DrawText(tMiddle - tCaptionWidth / 2.0f, 60.0f + static_cast<float>(rForm->GetTrueHeight()) * tScale,
                            0, 1.0f, cxFormCaption);
    }

    // Statistics.
    const CombatStats tStats = WithEquipment(*rPlayer);
    rMainFont->DrawText(tStatsX, 56.0f, 0, 1.0f, "Statistics:");
    rMainFont->DrawTextArgs(tStatsX, 76.0f, 0, 1.0f, "HP: %i/%i", tStats.mHealth, tStats.mHealthMax);
    rMainFont->DrawTextArgs(tStatsX, 96.0f, 0, 1.0f, "WP: %i/%i", tStats.mWillpower, tStats.mWillpowerMax);
    rMainFont->DrawTextArgs(tStatsX, 116.0f, 0, 1.0f, "Attack: %i", tStats.mAttack);
    rMainFont->DrawTextArgs(tStatsX, 136.0f, 0, 1.0f, "Accuracy: %i", tStats.mAccuracy);
    rMainFont->DrawTextArgs(tStatsX, 156.0f, 0, 1.0f, "Defense: %i", tStats.mDefence);

    // Perks.
    rMainFont->DrawText(mPerkListLeft, cxListHeadingTop, 0, 1.0f, "Perk Listing:");
    const int tCount = PerkCount();
    for (int i = 0; i < tCount; i++) {
        const PerkPack* rPerk = PerkPack::GetPerkBySlot(i);
        // Positions come from the slot number, so a skipped slot leaves a gap and the rows below
        // it still match the mouse test.
        if (!rPerk) continue;
        // The text sits 8 below the top of the row that the mouse test uses: with a row height of
        // 30, row 2 starts at 136 and its text at 144.
        const float tTop = cxFirstPerkRow + mPerkRowHeight * static_cast<float>(i) + 8.0f;
        if (i == mPerkSelection) mHighlightColor.SetAsMixer();
        else mNormalColor.SetAsMixer();
        if (rPerk->GetUnlocksMax() == 1) {
            rMainFont->DrawTextArgs(mPerkListLeft, tTop, 0, 1.0f, "%s (%i)", rPerk->GetName(), rPerk->GetUnlockCount());
        } else {
            rMainFont->DrawTextArgs(mPerkListLeft, tTop, 0, 1.0f, "%s (%i/%i)", rPerk->GetName(),
                                    rPerk->GetUnlockCount(), rPerk->GetUnlocksMax());
        }
    }
    mNormalColor.SetAsMixer();
    RenderPerkConfirmation();
}

void CorrupterMenu::RenderPerkConfirmation()
{
    const PerkPack* rPerk = PerkPack::GetPerkBySlot(mPerkSelection);
    if (!mIsReady || !mIsConfirmingPerk || !rPerk) return;
    // A perk can be refused for two reasons, and this one is named first. With 5 MP a cost of 8 is
    // too dear; with 8 MP it is not, and a refusal then gets the other message.
    const bool tTooDear = rPerk->GetCost() > xPlayerMP;
    RenderSolidBackdrop(mConfirmWindow);
    if (tTooDear) KestrelColor::SetMixer(1.0f, 0.5f, 0.5f, 1.0f);
    VisualLevel::RenderBorderCardOver(rBorderImage, mConfirmWindow, 511);
    if (rPerk->IsAffordableWith(xPlayerMP)) {
        VisualLevel::RenderTextButton(rBorderImage, rMainFont, mCancelButton, cxPadding, "Cancel");
        VisualLevel::RenderTextButton(rBorderImage, rMainFont, mConfirmButton, cxPadding, "Confirm");
    } else {
        // The tint is set again after the card and after the button instead of counting on it to
        // outlast those calls.
        KestrelColor::SetMixer(1.0f, 0.5f, 0.5f, 1.0f);
        VisualLevel::RenderTextButton(rBorderImage, rMainFont, mCancelButton, cxPadding, "Cancel");
        // Where "Confirm" would stand, why it does not.
        KestrelColor::SetMixer(1.0f, 0.5f, 0.5f, 1.0f);
        const float tReasonTop = mConfirmButton.mTop + cxPadding;
        if (tTooDear) rMainFont->DrawTextArgs(mConfirmButton.mLft, tReasonTop, 0, 1.0f, "Not enough MP! (Your MP: %i)", xPlayerMP);
        else rMainFont->DrawText(mConfirmButton.mLft, tReasonTop, 0, 1.0f, "Unlocked as often as it can be.");
    }
    if (tTooDear) KestrelColor::SetMixer(1.0f, 0.5f, 0.5f, 1.0f);
    rMainFont->DrawTextArgs(mConfirmWindow.mLft + cxPadding, mConfirmWindow.mTop + cxPadding, 0, 1.5f,
                            "%s (Cost: %i)", rPerk->GetName(), rPerk->GetCost());
    for (int i = 0; i < cxDescriptionLines; i++) {
        const float tTop = mConfirmWindow.mTop + 40.0f + cxLineHeight * static_cast<float>(i);
        rMainFont->DrawText(mConfirmWindow.mLft + cxPadding, tTop, 0, 1.0f, mDescriptionLines[i]);
    }
    KestrelColor::ClearMixer();
}
