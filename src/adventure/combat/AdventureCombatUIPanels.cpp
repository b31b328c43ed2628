// The player panel that slides up while a party member chooses a command (portrait,
// name, health, combo points, the command grid with its combat items, and its cursor) and the info panel
// describing the cell under the cursor.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/options/OptionsManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cctype>
#include <string>

// Cells fade in along diagonals. Each step right or down adds 5 ticks to a base wait of 15, and a
// fade takes 15 ticks. Column 2, row 1 waits 15 more, so it is invisible up to timer 30, has 7/15
// at 37 and reaches 1 at 45. The result is held at 0 from below but not at 1 from above, so later
// ticks return more than 1.
float ComputeAlphaForIcon(int pColumn, int pRow, int pTimer, int pState)
{
    // In state 2 the cells keep full strength, so they leave with the sliding panel instead of
    // fading on their own.
    if (pState == 2) return 1.0f;
    // The sum is taken in 64 bits, so that a large column and row can't overflow an int before the
    // conversion to float.
    const float tDelay = static_cast<float>(static_cast<int64_t>(pColumn) + pRow) * 5.0f;
    const int v = script_numbers::TruncateToInt32(static_cast<float>(pTimer - 15) - tDelay);
    const float tAlpha = static_cast<float>(v) / 15.0f;
    return tAlpha < 0.0f ? 0.0f : tAlpha;
}

namespace {

void SetWhite(float pAlpha) { glColor4f(1.0f, 1.0f, 1.0f, pAlpha); }

void SetGreyOrWhite(bool pGrey, float pAlpha)
{
    if (pGrey) {
        // Greying changes only the colour multiplier. The alpha is kept, so a refused cell fades
        // in at the same pace as its neighbours.
        glColor4f(KestrelColor::cxGrey.r, KestrelColor::cxGrey.g, KestrelColor::cxGrey.b, pAlpha);
    } else {
        SetWhite(pAlpha);
    }
}

void DrawIfPresent(BirchBitmap* pImage, float pX, float pY)
{
    if (pImage) pImage->Draw(pX, pY);
}

// The cooldown cover: the blank cell in black at half strength, so that the command's
// name under it still reads, and the turns left.
void DrawCooldownCover(BirchBitmap* pBlank, BirchFont* pFont, float pX, float pY, int pTurns)
{
    if (pBlank) {
        glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
        pBlank->Draw(pX, pY);
    }
    // The colour goes back to opaque white even when there is no blank image, since the number
    // must not inherit the caller's grey or its fading alpha.
    SetWhite(1.0f);
    // A null font is a legal way to ask for the cover without a number; the item cells use it when
    // an item is unusable for a reason other than cooldown.
    if (pFont) {
        char tText[32];
        snprintf(tText, sizeof(tText), "%i", pTurns);
        const float w = static_cast<float>(pFont->GetTextWidth(tText));
        // Half the text width is taken off, so the number is centred 26 units right of the cell's
        // left edge whether it has one digit or two.
        pFont->DrawText(pX + 26.0f - w / 2.0f, pY + 6.0f, 0, 1.0f, tText);
    }
}

} // namespace

float AdventureCombatUI::PlayerPanelShift() const
{
    float t = std::min(1.0f, EasingFunction::QuadraticInOut(static_cast<float>(mPlayerPanelTimer), 30.0f));
    // Mode 2 runs the same curve backwards, so the panel slides out as the timer grows. With
    // mKeepCursor set it stays fully in place instead.
    if (mPlayerPanelMode == 2) t = mKeepCursor ? 1.0f : 1.0f - t;
    // This comes last because a downed party overrides both modes: the panel slides away on its
    // own timer, whatever the panel timer says.
    if (mPartyDowned) t = std::max(0.0f, 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mPartyDownedTimer), 30.0f));
    return 450.0f * (1.0f - t);
}

void AdventureCombatUI::RenderPlayerPanel()
{
    if (!mResourcesLoaded || mIsEnding) return;
    // All the early returns stand before the translation below. A return added after it would have
    // to undo the shift first, or whatever is drawn next would be displaced.
    if (mPlayerPanelMode != 1 && mPlayerPanelMode != 2) return;
    // The panel always shows the entity at the head of the turn order, so a change of turn needs
    // no separate update here.
    CombatDisplayPack* rHead = static_cast<CombatDisplayPack*>(mTurnOrder->GetHead());
    if (!rHead || !rHead->rEntity) return;
    AdventureCombatEntity* rMember = rHead->rEntity;

    const float tShift = PlayerPanelShift();
    glTranslatef(0.0f, tShift, 0.0f);

    SetWhite(1.0f);
    DrawIfPresent(mArt.rPanelFrame, 0.0f, 0.0f);
    DrawIfPresent(mArt.rPortraitRingBack, 0.0f, 0.0f);
    BirchBitmap* rPortrait = rMember->GetFieldPortrait();
    if (mArt.rPortraitMask && rPortrait) {
        // The mask goes into the stencil only; the portrait shows where it lies.
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glEnable(GL_ALPHA_TEST);
        // The alpha test discards the mask's fully transparent pixels. Without it the mask's whole
        // rectangle would be written into the stencil and the portrait would not be cut to shape.
        glAlphaFunc(GL_GREATER, 0.0f);
        mArt.rPortraitMask->Draw(0.0f, 0.0f);
        glDisable(GL_ALPHA_TEST);
        // Colour and depth writes must be back on before the portrait is drawn, otherwise it and
        // everything after it would leave no colour on the screen.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        // The portrait only reads the stencil: pixels holding 1 pass, and the stored values are
        // kept as they are.
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        float tX = 0.0f;
        float tY = 0.0f;
        rMember->GetUIRenderPosition(4, tX, tY);
        OptionsManager* rOptions = OptionsManager::Fetch();
        if (rOptions && rOptions->GetOptionB("LowResAdventureMode")) {
            // The low resolution option draws the portrait at four times its size, from the same
            // position.
            rPortrait->DrawScaled(tX, tY, 4.0f, 4.0f);
        } else {
            rPortrait->Draw(tX, tY);
        }
        glDisable(GL_STENCIL_TEST);
    }
    DrawIfPresent(mArt.rPortraitRing, 0.0f, 0.0f);
    DrawIfPresent(mArt.rComboBar, 0.0f, 0.0f);
    DrawIfPresent(mArt.rNameBar, 0.0f, 0.0f);

    RenderTextToFit(mArt.rHeaderFont, 128.0f, 664.0f, 146.0f, "%s", rMember->GetDisplayName());
    RenderTextToFit(mArt.rHeaderFont, 128.0f, 739.0f, 160.0f, "%i / %i", rMember->GetHealth(), rMember->GetHealthMax());
    RenderTextToFit(mArt.rHeaderFont, 35.0f, 702.0f, 37.0f, "%i", rMember->GetComboPoints());

    // A maximum of 0 or less draws the bar empty rather than dividing by it.
    DrawIfPresent(mArt.rHealthBarBack, 0.0f, 0.0f);
    const int32_t tHealth = rMember->GetHealth();
    const int32_t tMax = rMember->GetHealthMax();
    // With no health left the fill is skipped altogether. The fraction is capped at 1, so health
    // above the maximum can't draw past the frame: 30 of 40 fills 0.75, and 50 of 40 fills 1.
    if (mArt.rHealthBarFill && tMax > 0 && tHealth > 0) {
        const float tFraction = std::min(1.0f, static_cast<float>(tHealth) / static_cast<float>(tMax));
        BirchBitmap::DrawHorizontalPercent(mArt.rHealthBarFill, tFraction);
    }
    DrawIfPresent(mArt.rHealthBarFrame, 0.0f, 0.0f);

    const char* rState = rMember->GetInternalState();
    BirchLinkedList* rList = GetListOnShow(rMember);
    if (rList) {
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatActionCategory* rCell = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
            // An entry hidden in the member's present state leaves its cell blank, while a greyed
            // one is still drawn so that the player can see it exists.
            if (!rCell || rCell->IsHiddenInState(rState)) continue;
            const int tColumn = rCell->GetUIRenderX();
            const int tRow = rCell->GetUIRenderY();
            // Columns are 63 apart and rows 61, counted from (259, 563). Column 2, row 1 lands at
            // (385, 624).
            const float tX = 259.0f + 63.0f * static_cast<float>(tColumn);
            const float tY = 563.0f + 61.0f * static_cast<float>(tRow);
            const float tAlpha = mNoSlideOut ? 1.0f : ComputeAlphaForIcon(tColumn, tRow, mPlayerPanelTimer, mPlayerPanelMode);
            bool tGrey = rCell->IsGreyedInState(rState);
            // The list mixes plain categories and abilities, so the type must be checked before
            // the cast. Only an ability has a combo point requirement; having exactly the required
            // number is enough to keep it white.
            if (rCell->IsOfType(AdventureCombatAction::cxTypeCode)) {
                const AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(rCell);
                if (rAbility->GetComboPointRequirement() > rMember->GetComboPoints()) tGrey = true;
            }
            SetGreyOrWhite(tGrey, tAlpha);
            DrawIfPresent(rCell->GetBackingImg(), tX, tY);
            DrawIfPresent(rCell->GetDisplayImg(), tX, tY);
            DrawIfPresent(rCell->GetComboImg(), tX, tY);
            if (rCell->GetCooldownRemaining() > 0) {
                DrawCooldownCover(mArt.rBlankCellRetreat, mArt.rHeaderFont, tX, tY, rCell->GetCooldownRemaining());
            }
        }
    }

    // An empty submenu stack means the top level of the grid. The item, Retreat and Surrender
    // cells exist only there, so inside a submenu the bottom row is left to the list's own
    // entries.
    if (mSubmenuStack->GetListSize() == 0) {
        // The two combat items, each only when its slot holds an item with a combat ability.
        const AdventureItem* cxItems[2] = { rMember->GetItemA(), rMember->GetItemB() };
        for (int i = 0; i < 2; i++) {
            const AdventureItem* rItem = cxItems[i];
            const AdventureCombatAction* rAbility = rItem ? rItem->GetCombatAction() : nullptr;
            if (!rAbility) continue;
            const float tX = 259.0f + 63.0f * static_cast<float>(i);
            const bool tUsable = rItem->CanBeUsedInCombatRightNow();
            const float tAlpha = mNoSlideOut ? 1.0f : ComputeAlphaForIcon(i, 2, mPlayerPanelTimer, mPlayerPanelMode);
            // An item is grey when it can't be used, and also when mFreeAction is set. In the
            // second case it gets no cover, since the item itself is still usable.
            SetGreyOrWhite(!tUsable || mFreeAction, tAlpha);
            DrawIfPresent(rAbility->GetBackingImg(), tX, 685.0f);
            DrawIfPresent(rAbility->GetDisplayImg(), tX, 685.0f);
            DrawIfPresent(rAbility->GetComboImg(), tX, 685.0f);
            if (!tUsable) {
                // The turn count is shown only when a cooldown is running. An item that is
                // unusable for another reason gets the dark cover alone, not a misleading 0.
                DrawCooldownCover(mArt.rBlankCellRetreat, rItem->GetCurrentCooldown() > 0 ? mArt.rHeaderFont : nullptr, tX, 685.0f,
                                  rItem->GetCurrentCooldown());
            }
        }
        struct FixedCell
        {
            int mColumn;
            float mX;
            BirchBitmap* rBlank;
            BirchBitmap* rIcon;
            bool mGrey;
        };
        // These cells follow the same grid as the rest: columns 3 and 4 give 259 + 189 = 448 and
        // 259 + 252 = 511, and row 2 gives 563 + 122 = 685. An unlosable battle greys both, an
        // unretreatable one only Retreat.
        const FixedCell cxCells[2] = {
            { 3, 448.0f, mArt.rBlankCellRetreat, mArt.rRetreatIcon, mUnlosable || mUnretreatable },
            { 4, 511.0f, mArt.rBlankCellSurrender, mArt.rSurrenderIcon, mUnlosable },
        };
        for (const FixedCell& rCell : cxCells) {
            const float tAlpha = mNoSlideOut ? 1.0f : ComputeAlphaForIcon(rCell.mColumn, 2, mPlayerPanelTimer, mPlayerPanelMode);
            SetGreyOrWhite(rCell.mGrey, tAlpha);
            DrawIfPresent(rCell.rBlank, rCell.mX, 685.0f);
            DrawIfPresent(rCell.rIcon, rCell.mX, 685.0f);
        }
    }

    // Cells are numbered row by row, five to a row, so cursor 13 is column 3, row 2. The cursor's
    // origin lies one unit left of and above that of the cell art, which puts it at (447, 684).
    const int tColumn = mCommandCursor % 5;
    const int tRow = mCommandCursor / 5;
    const float tTargetX = 258.0f + 63.0f * static_cast<float>(tColumn);
    const float tTargetY = 562.0f + 61.0f * static_cast<float>(tRow);
    float tCursorX = tTargetX;
    float tCursorY = tTargetY;
    // For its first 4 ticks the cursor glides from the stored starting point to the target. From
    // tick 4 on the target is used directly, so the end position is exact.
    if (mCursorSlideTimer < 4) {
        const float s = EasingFunction::QuadraticInOut(static_cast<float>(mCursorSlideTimer), 4.0f);
        tCursorX = mCursorFromX + (tTargetX - mCursorFromX) * s;
        tCursorY = mCursorFromY + (tTargetY - mCursorFromY) * s;
    }
    // The stored position is the one drawn this frame, possibly halfway through a glide, not the
    // target. It is in panel coordinates, without the panel's vertical shift.
    mCursorDrawnX = tCursorX;
    mCursorDrawnY = tCursorY;
    const float tCursorAlpha = mNoSlideOut ? 1.0f : ComputeAlphaForIcon(tColumn, tRow, mPlayerPanelTimer, mPlayerPanelMode);
    SetWhite(tCursorAlpha);
    DrawIfPresent(mArt.rGridCursor, tCursorX, tCursorY);
    // The cursor art alone is a faint edge on the lighter cells: a thick cyan frame over it
    // shows the keys' choice plainly, and stays apart from the pointer's yellow outline.
    const KestrelColor cxKeyColor = KestrelColor::MapRGBAF(0.2f, 0.95f, 1.0f, tCursorAlpha);
    constexpr float cxKeyBar = 5.0f;
    // The frame takes its size from the cursor image, so that the two coincide. Without the image
    // a box of 60 by 60 is used and the choice can still be seen.
    const float tKeyW = mArt.rGridCursor ? static_cast<float>(mArt.rGridCursor->GetTrueWidth()) : 60.0f;
    const float tKeyH = mArt.rGridCursor ? static_cast<float>(mArt.rGridCursor->GetTrueHeight()) : 60.0f;
    const float tKeyRgt = tCursorX + tKeyW;
    const float tKeyBot = tCursorY + tKeyH;
    // The bars lie inside the box, so the frame does not spill over into the neighbouring cells.
    BirchBitmap::DrawRectFill(tCursorX, tCursorY, tKeyRgt, tCursorY + cxKeyBar, cxKeyColor);
    BirchBitmap::DrawRectFill(tCursorX, tKeyBot - cxKeyBar, tKeyRgt, tKeyBot, cxKeyColor);
    BirchBitmap::DrawRectFill(tCursorX, tCursorY, tCursorX + cxKeyBar, tKeyBot, cxKeyColor);
    BirchBitmap::DrawRectFill(tKeyRgt - cxKeyBar, tCursorY, tKeyRgt, tKeyBot, cxKeyColor);
    KestrelColor::ClearMixer();
    SetWhite(1.0f);

    // The shift is undone by its exact opposite before the info panel is drawn, so that panel
    // stays put while this one slides.
    glTranslatef(0.0f, -tShift, 0.0f);
    RenderInfoPanel();
}

// Returns the acting member's entry only when the pointer may choose something: a turn phase of 1,
// no inspection, a party member at the head, and no action taken yet. The pointer's position is
// handed back through the two references and is meaningful only if the result is not null.
CombatDisplayPack* AdventureCombatUI::PointerOnPartyTurn(float& pX, float& pY)
{
    if (!mResourcesLoaded || mIsEnding || mIsInspecting || mTurnPhase != 1) return nullptr;
    CombatDisplayPack* rHead = static_cast<CombatDisplayPack*>(mTurnOrder->GetHead());
    if (!rHead || !rHead->rEntity || !IsEntityInParty(rHead->rEntity) || rHead->rEntity->GetActionFlag()) return nullptr;
    const ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return nullptr;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(pX, pY, tWheel);
    // The pointer is ignored as long as it rests exactly where it was when it yielded. The first
    // movement on either axis makes it count again.
    if (mPointerYields && pX == mYieldedAtX && pY == mYieldedAtY) return nullptr;
    return rHead;
}

void AdventureCombatUI::NotePointedThings()
{
    // Read before the field redraws its cards, against the cards the last frame drew,
    // as a click reads them.
    mPointedCell = -1;
    mPointedTargetSlot = -1;
    float tX = 0.0f, tY = 0.0f;
    if (!PointerOnPartyTurn(tX, tY)) return;
    mPointedCell = CommandCellAt(tX, tY);
    // A command cell takes precedence: a target under the pointer is looked up only when no cell
    // is there, so at most one of the two notes is set.
    if (mPointedCell < 0 && mIsTargetting) mPointedTargetSlot = TargetSlotAt(tX, tY);
}

void AdventureCombatUI::RenderPointerHover()
{
    float tX = 0.0f, tY = 0.0f;
    CombatDisplayPack* rHead = PointerOnPartyTurn(tX, tY);
    if (!rHead) return;

    // A frame of bars, so that it keeps its width however the canvas is scaled.
    const KestrelColor cxHoverColor = KestrelColor::MapRGBAF(1.0f, 0.85f, 0.3f, 1.0f);
    constexpr float cxBar = 3.0f;
    // Draws the four sides as filled bars inside the given rectangle. A caller that wants the
    // frame around something has to enlarge the rectangle itself.
    const auto Frame = [&cxHoverColor](float pLft, float pTop, float pRgt, float pBot) {
        BirchBitmap::DrawRectFill(pLft, pTop, pRgt, pTop + cxBar, cxHoverColor);
        BirchBitmap::DrawRectFill(pLft, pBot - cxBar, pRgt, pBot, cxHoverColor);
        BirchBitmap::DrawRectFill(pLft, pTop, pLft + cxBar, pBot, cxHoverColor);
        BirchBitmap::DrawRectFill(pRgt - cxBar, pTop, pRgt, pBot, cxHoverColor);
        KestrelColor::ClearMixer();
    };
    // An empty cell takes no outline: there is nothing under the pointer to choose. At
    // the top level Retreat, Surrender and a combat item fill their cells; elsewhere an
    // entry of the list on show that the member's state does not hide.
    const int tCell = CommandCellAt(tX, tY);
    bool tHoldsCommand = false;
    if (tCell >= 0) {
        AdventureCombatEntity* rMember = rHead->rEntity;
        const bool tTopLevel = mSubmenuStack->GetListSize() == 0;
        if (tTopLevel && (tCell == cxCellRetreat || tCell == cxCellSurrender)) {
            tHoldsCommand = true;
        } else if (tTopLevel && (tCell == cxCellItemA || tCell == cxCellItemB)) {
            const AdventureItem* rItem = tCell == cxCellItemA ? rMember->GetItemA() : rMember->GetItemB();
            tHoldsCommand = rItem && rItem->GetCombatAction();
        } else if (BirchLinkedList* rList = GetListOnShow(rMember)) {
            const char* rState = rMember->GetInternalState();
            // The loop ends at the first entry that sits in this cell and is visible. A hidden
            // entry does not stop it, so another entry sharing the cell can still be found.
            for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry && !tHoldsCommand; rEntry = rEntry->rNext) {
                const AdventureCombatActionCategory* rEntryValue = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
                tHoldsCommand = rEntryValue && rEntryValue->GetGridCell() == tCell && !rEntryValue->IsHiddenInState(rState);
            }
        }
    }
    if (tHoldsCommand) {
        // The cell's box is the one the grid cursor covers.
        const float tLft = 258.0f + 63.0f * static_cast<float>(tCell % 5);
        const float tTop = 562.0f + 61.0f * static_cast<float>(tCell / 5);
        const float tW = mArt.rGridCursor ? static_cast<float>(mArt.rGridCursor->GetTrueWidth()) : 60.0f;
        const float tH = mArt.rGridCursor ? static_cast<float>(mArt.rGridCursor->GetTrueHeight()) : 60.0f;
        Frame(tLft, tTop, tLft + tW, tTop + tH);
        return;
    }
    // Cards are considered only while a target is being chosen and no command cell has been
    // outlined, the same order of precedence as in NotePointedThings.
    if (!mIsTargetting) return;
    // The target's card the point falls on: the last drawn of those under it, as a click takes it.
    for (size_t i = mTargetCards.size(); i-- > 0;) {
        const DrawnCard& rCard = mTargetCards[i];
        // Left and top edges belong to the card, right and bottom ones do not, so a point on the
        // border between two touching cards falls on just one of them.
        if (tX < rCard.mLeft || tX >= rCard.mRight || tY < rCard.mTop || tY >= rCard.mBottom) continue;
        // A card may have been drawn for an entity that is not in the target list; a negative slot
        // says so, and the search goes on to the cards beneath it.
        if (mTargetList->GetSlotOfElementByPtr(rCard.rEntity) < 0) continue;
        // Widening by the bar's thickness puts the frame around the card, not over its edge: a
        // card from 100 to 200 is framed from 97 to 203.
        Frame(rCard.mLeft - cxBar, rCard.mTop - cxBar, rCard.mRight + cxBar, rCard.mBottom + cxBar);
        return;
    }
}

void AdventureCombatUI::RenderInfoPanel()
{
    // The text waits until the highlight timer reaches 15, so while that timer is lower nothing is
    // described.
    if (!mResourcesLoaded || mCommandHighlightTimer < 15 || mTurnPhase == 2) return;
    if (IsAnythingAnimating()) return;
    CombatDisplayPack* rHead = static_cast<CombatDisplayPack*>(mTurnOrder->GetHead());
    if (!rHead || !rHead->rEntity) return;
    AdventureCombatEntity* rMember = rHead->rEntity;
    BirchFont* rHeader = mArt.rHeaderFont;
    BirchFont* rSmall = mArt.rSmallFont;
    if (!rHeader || !rSmall) return;

    const float tLineH = static_cast<float>(rSmall->GetTextHeight());
    float tY = 590.0f;
    auto Title = [rHeader](const char* pText) {
        const float w = static_cast<float>(rHeader->GetTextWidth(pText));
        const float h = static_cast<float>(rHeader->GetTextHeight());
        // Titles are centred on the point (739, 558) in both directions, so their length and the
        // font's height don't need to be known in advance.
        rHeader->DrawText(739.0f - w / 2.0f, 558.0f - h / 2.0f, 0, 1.0f, pText);
    };
    SetWhite(1.0f);
    const bool tTopLevel = mSubmenuStack->GetListSize() == 0;
    const int tCell = DescribedCell();
    // Cell 13 is row 2, column 3, where the player panel draws Retreat, and 14 is Surrender beside
    // it. Inside a submenu the same numbers belong to the list, hence the test for the top level.
    if (tTopLevel && tCell == 13) {
        Title("Retreat");
        RenderStringByCursor(596.0f, tY, rSmall, "Flee from combat. No experience or items");
        RenderStringByCursor(596.0f, tY, rSmall, "are awarded.");
        // A refused command says why, in the cooldown line's place.
        if (mUnlosable || mUnretreatable) RenderStringByCursor(596.0f, tY, rSmall, "There is no fleeing from this battle.");
        return;
    }
    if (tTopLevel && tCell == 14) {
        Title("Surrender");
        RenderStringByCursor(596.0f, tY, rSmall, "Lay down on the ground and give up.");
        RenderStringByCursor(596.0f, tY, rSmall, "Instantly lose the battle.");
        // The unlosable notice wins over the warning, since a battle that can't be surrendered
        // needs no word on what a defeat costs.
        if (mUnlosable) {
            RenderStringByCursor(596.0f, tY, rSmall, "This battle cannot be lost: no giving up.");
        } else if (mDefeatScript) {
            // The defeat's own scene decides what losing costs; it may end the adventure.
            RenderStringByCursor(596.0f, tY, rSmall, "A defeat may end the adventure: progress");
            RenderStringByCursor(596.0f, tY, rSmall, "since the last save would be lost.");
        }
        return;
    }
    if (tTopLevel && (tCell == cxCellItemA || tCell == cxCellItemB)) {
        const AdventureItem* rItem = tCell == cxCellItemA ? rMember->GetItemA() : rMember->GetItemB();
        const AdventureCombatAction* rAbility = rItem ? rItem->GetCombatAction() : nullptr;
        // Without a usable ability the code falls through to the list search below, and if nothing
        // matches there, to the message for an empty item cell.
        if (rAbility) {
            Title(rItem->GetName() ? rItem->GetName() : "");
            // Written as a skill's target line is, in brackets, so both read alike.
            char tTarget[64];
            snprintf(tTarget, sizeof(tTarget), "(%s)", rAbility->GetTargetString());
            RenderStringByCursor(596.0f, tY, rSmall, tTarget);
            // An item whose maximum is 0 or less has no charge line at all.
            if (rItem->GetChargesMax() > 0) {
                char tCharges[64];
                snprintf(tCharges, sizeof(tCharges), "Charges: %i/%i", static_cast<int>(rItem->GetCharges()),
                         static_cast<int>(rItem->GetChargesMax()));
                RenderStringByCursor(596.0f, tY, rSmall, tCharges);
            }
            for (int i = 0; i < 64; i++) {
                // The description ends when a line reports that it printed nothing; 64 is only an
                // upper bound. This call does not move tY on, so the step is added by hand and the
                // lines after it land below the text.
                if (!rAbility->PrintDescriptionLine(596.0f, tY, i, rMember, rSmall)) break;
                tY += tLineH;
            }
            // A greyed item refuses the choice, and says why under its help.
            char tWhy[96] = "";
            const int tCooldown = rItem->GetCurrentCooldown();
            // The first reason that applies is the one shown: cooldown, then any other cause that
            // makes the item unusable, then the limit for the turn. An item on cooldown is thus
            // never described as out of charges.
            if (tCooldown > 0) {
                snprintf(tWhy, sizeof(tWhy), "Cooling down: usable again in %i turn%s.", tCooldown, tCooldown == 1 ? "" : "s");
            } else if (!rItem->CanBeUsedInCombatRightNow()) {
                snprintf(tWhy, sizeof(tWhy), "No charges left.");
            } else if (mFreeAction) {
                snprintf(tWhy, sizeof(tWhy), "Only one item or free action a turn.");
            }
            char tCure[96] = "";
            // Asked only when nothing refuses the item yet. Both buffers have the same size, so
            // the one size passed fits either.
            if (!tWhy[0]) ComposeFullHealthLines(rMember, rAbility, tWhy, tCure, sizeof(tWhy));
            if (tWhy[0]) RenderStringByCursor(596.0f, tY, rSmall, tWhy);
            if (tCure[0]) RenderStringByCursor(596.0f, tY, rSmall, tCure);
            return;
        }
    }
    BirchLinkedList* rList = GetListOnShow(rMember);
    if (!rList) return;
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rCell = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        // Entries are matched by their grid cell and not by their place in the list. The first
        // match is described, and the function returns after it.
        if (!rCell || rCell->GetGridCell() != tCell) continue;
        Title(rCell->GetName() ? rCell->GetName() : "");
        int tFirstLine = 1;
        if (rCell->IsOfType(AdventureCombatAction::cxTypeCode)) {
            const AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(rCell);
            char tText[256];
            snprintf(tText, sizeof(tText), "(%s)", rAbility->GetTargetString());
            rSmall->DrawText(596.0f, tY, 0, 1.0f, tText);
            tFirstLine = 2;
        }
        int tLine = tFirstLine - 1;
        for (int i = 0; i < 64; i++, tLine++) {
            if (!rCell->PrintDescriptionLine(596.0f, 590.0f + tLineH * static_cast<float>(tLine), i, rMember, rSmall)) break;
        }
        // An entry on cooldown refuses the choice: the panel says for how long.
        const int tCooldown = rCell->GetCooldownRemaining();
        if (tCooldown > 0) {
            char tText[64];
            snprintf(tText, sizeof(tText), "Cooling down: usable again in %i turn%s.", tCooldown, tCooldown == 1 ? "" : "s");
            rSmall->DrawText(596.0f, 590.0f + tLineH * static_cast<float>(tLine), 0, 1.0f, tText);
            tLine++;
        }
        // A greyed entry refuses the choice as well, and says why on the next line.
        char tWhy[160] = "";
        char tCure[160] = "";
        // Being greyed by the state outranks a shortage of combo points, so only one of the two
        // reasons is given. Either one can follow a cooldown line.
        if (rCell->IsGreyedInState(rMember->GetInternalState())) {
            std::string tState = rMember->GetInternalState();
            // tolower is defined only for values of an unsigned char (and EOF), hence the inner
            // cast: a plain char may be negative.
            for (char& rChar : tState) rChar = static_cast<char>(std::tolower(static_cast<unsigned char>(rChar)));
            snprintf(tWhy, sizeof(tWhy), "Cannot be used while %s.", tState.c_str());
        } else if (rCell->IsOfType(AdventureCombatAction::cxTypeCode)) {
            const int tNeeded = static_cast<AdventureCombatAction*>(rCell)->GetComboPointRequirement();
            if (tNeeded > rMember->GetComboPoints()) {
                snprintf(tWhy, sizeof(tWhy), "Needs %i combo point%s.", tNeeded, tNeeded == 1 ? "" : "s");
            } else if (rCell == rSelectedAbility) {
                ComposeFullHealthLines(rMember, static_cast<AdventureCombatAction*>(rCell), tWhy, tCure, sizeof(tCure));
            }
        }
        // The increment happens only if a reason is printed, so the second text goes on the line
        // below it, or takes its place when there is none.
        if (tWhy[0]) rSmall->DrawText(596.0f, 590.0f + tLineH * static_cast<float>(tLine++), 0, 1.0f, tWhy);
        if (tCure[0]) rSmall->DrawText(596.0f, 590.0f + tLineH * static_cast<float>(tLine), 0, 1.0f, tCure);
        return;
    }
    // The cursor may rest on a cell that holds nothing; Activate does nothing there, and
    // the panel says so rather than going blank.
    const bool tItemCell = tTopLevel && (tCell == cxCellItemA || tCell == cxCellItemB);
    RenderStringByCursor(596.0f, tY, rSmall, tItemCell ? "Empty: no item for use in battle is held here." : "Empty: no command here.");
}
