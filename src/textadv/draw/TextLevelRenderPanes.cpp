// The text level's right-hand panes and its popup: the portrait window with its
// crossfade and info block, the locality window in list and icon modes, and the
// popup command menu on its card.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/draw/TextLevelDrawHelpers.h"
#include "textadv/level/LocalityCategory.h"
#include "textadv/level/PopupCommand.h"
#include "textadv/wordcards/WordCombat.h"

#include <SDL_opengl.h>
#include <algorithm>

namespace {

// The portrait and locality windows each pass their own number to BeginStencilMask, and the two
// differ so that their masks can be told apart in the stencil buffer.
constexpr int cxPortraitStencil = 3;
constexpr int cxLocalityStencil = 4;
// Portrait layers are centred on this point, and the width and height below only limit their
// scale. Together they describe a pane from x 982 to 1364 and from y 3 to 453.
constexpr float cxPortraitCentreX = 1173.0f;
constexpr float cxPortraitCentreY = 228.0f;
constexpr float cxPortraitWidth = 382.0f;
constexpr float cxPortraitHeight = 450.0f;
// Half of a crossfade, in timer units. The formulas in RenderPortraitCrossfade expect a timer of
// at most twice this, 15; a larger one would turn the new set's alpha negative.
constexpr float cxCrossfadeHalf = 7.5f;

// A null slot is an empty layer. One filled slot is enough for callers to pick the whole set, so
// layers of the current and default portraits are not mixed.
bool AnySet(BirchBitmap* const pLayers[TextLevel::cxPortraitLayers])
{
    for (int i = 0; i < TextLevel::cxPortraitLayers; i++) {
        if (pLayers[i]) return true;
    }
    return false;
}

// The scale that fits the largest layer of the set into the pane, never above 1.
float FitScale(BirchBitmap* const pLayers[TextLevel::cxPortraitLayers])
{
    // Starting from 1 keeps the divisions below defined when every slot is empty; the scale is
    // then 1.
    int tWidth = 1;
    int tHeight = 1;
    for (int i = 0; i < TextLevel::cxPortraitLayers; i++) {
        if (!pLayers[i]) continue;
        tWidth = std::max(tWidth, pLayers[i]->GetTrueWidth());
        tHeight = std::max(tHeight, pLayers[i]->GetTrueHeight());
    }
    // The widest and the tallest layer may be different ones, and the set shares one scale so its
    // layers stay aligned. A largest width of 764 and height of 450 give min(1, 0.5, 1) = 0.5.
    return std::min({ 1.0f, cxPortraitWidth / static_cast<float>(tWidth), cxPortraitHeight / static_cast<float>(tHeight) });
}

// The translation comes before the scale, and the image is offset by half its unscaled size, so it
// shrinks about the pane's centre and not about its corner. The mixer is left set, and callers
// clear it after their last layer.
void DrawCentred(BirchBitmap* pImage, float pScale, float pAlpha)
{
    if (!pImage) return;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    glPushMatrix();
    glTranslatef(cxPortraitCentreX, cxPortraitCentreY, 0.0f);
    glScalef(pScale, pScale, 1.0f);
    pImage->Draw(-static_cast<float>(pImage->GetTrueWidth()) / 2.0f, -static_cast<float>(pImage->GetTrueHeight()) / 2.0f);
    glPopMatrix();
}

} // namespace

// ---- Portrait ----

// While a fight runs the pane follows its hit points; the level takes them back only
// when the fight's script asks, after it ends.
int TextLevel::GetShownPlayerHP() const
{
    // The state alone does not decide: without its fight object the level's own hit points are
    // shown.
    if (mCombatState == 1 && mTypingCombat) return mTypingCombat->GetPlayerHP();
    if (mCombatState == 2 && mWordCombat) return mWordCombat->GetPlayerHP();
    return mPlayerHP;
}

int TextLevel::GetShownPlayerHPMax() const
{
    // These tests must match those in GetShownPlayerHP, or the pane would pair one source's hit
    // points with another's maximum.
    if (mCombatState == 1 && mTypingCombat) return mTypingCombat->GetPlayerHPMax();
    if (mCombatState == 2 && mWordCombat) return mWordCombat->GetPlayerHPMax();
    return mPlayerHPMax;
}

void TextLevel::RenderPortraitWindow()
{
    // The portrait and the info block are both drawn under this mask. A return added before
    // EndStencil would leave it in force for whatever is drawn next.
    textdraw::BeginStencilMask(mSkin.rMaskCharacter, cxPortraitStencil);
    // With the timer at 0, or with no previous layers to fade from, the plain path draws the
    // portrait at full alpha.
    if (mPortraitCrossfadeTimer >= 1 && AnySet(rPreviousLayers)) {
        RenderPortraitCrossfade();
    } else {
        RenderPortraitNormal();
    }
    KestrelColor::ClearMixer();

    const bool tCurrent = AnySet(rCurrentLayers);
    // The caption follows the same current-or-default choice as the layers. Here it serves only as
    // a switch: a null caption suppresses the stats and the storage lines together.
    const char* tCaption = tCurrent ? mCurrentCaption : mDefaultCaption;
    BirchFont* rFont = mSkin.rFontMedium;
    if (tCaption && rFont) {
        const float tLine = static_cast<float>(rFont->GetTextHeight());
        // This is an offset in pixels, not a row index, and the stats and storage lines share it.
        // Three text stats push the storage lines down by three line heights; the hearts do not
        // advance it, so storage lines then start at y 8.
        float tRow = 0.0f;
        const KestrelColor& rTextColor = mIsDarkMode ? KestrelColor::cxWhite : KestrelColor::cxBlack;
        rTextColor.SetAsMixer();
        const int tShownHP = GetShownPlayerHP();
        const int tShownHPMax = GetShownPlayerHPMax();
        // mCombatType picks how the stats look, 1 for text and 2 for hearts, whether or not a
        // fight is running; mCombatState is what tells that. Any other type shows storage lines
        // only.
        if (!mHideStats && mCombatType == 1) {
            rFont->DrawTextArgs(989.0f, 3.0f + tRow, 0, 1.0f, "HP: %i / %i", tShownHP, tShownHPMax);
            tRow += tLine;
            rFont->DrawTextArgs(989.0f, 3.0f + tRow, 0, 1.0f, "Atk: %i", mPlayerAttack);
            tRow += tLine;
            rFont->DrawTextArgs(989.0f, 3.0f + tRow, 0, 1.0f, "Def: %i", mPlayerDefense);
            tRow += tLine;
        } else if (!mHideStats && mCombatType == 2) {
            // A running card fight hides them under its shade and draws them again over
            // it (RenderHeartsOverCardFight); as the fight fades out these come back.
            RenderStatHearts(tShownHP, tShownHPMax, rTextColor, 1.0f);
            // RenderStatHearts clears the mixer on its way out, so the text colour has to be set
            // again for the storage lines.
            rTextColor.SetAsMixer();
        }
        for (int i = 0; i < cxStorageLines; i++) {
            // An empty line is skipped without advancing the offset, so the filled ones close up.
            if (!mStorageLines[i][0]) continue;
            rFont->DrawText(1351.0f, 8.0f + tRow, cxFontRightAlign, mStorageLines[i]);
            tRow += tLine;
        }
    }
    KestrelColor::ClearMixer();
    textdraw::EndStencil();
}

bool TextLevel::IsCardFightShown() const
{
    // The object test matters to RenderHeartsOverCardFight, which dereferences mWordCombat once
    // this has returned true.
    return mCombatState == 2 && mWordCombat;
}

// A heart for every two hit points up to the maximum, scaled by half from the pane's
// top-left: full, half for an odd last point, empty for the points lost. Below them
// the hit points they stand for, so the row reads as the player's own.
void TextLevel::RenderStatHearts(int pHP, int pHPMax, const KestrelColor& pLabelColor, float pAlpha)
{
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    glPushMatrix();
    glTranslatef(990.0f, 15.0f, 0.0f);
    glScalef(0.5f, 0.5f, 1.0f);
    // i is the number of hit points before this heart. With 5 of 8, i = 0 and 2 draw full, i = 4
    // draws half because 5 == 4 + 1, and i = 6 draws empty. Each heart lies 32 units after the
    // last, which the half scale turns into 16 on screen. An odd maximum still gets a heart for
    // its last point.
    for (int i = 0; i < pHPMax; i += 2) {
        BirchBitmap* rHeart = mSkin.rHeartEmpty;
        if (pHP == i + 1) rHeart = mSkin.rHeartHalf;
        else if (i < pHP) rHeart = mSkin.rHeartFull;
        if (rHeart) rHeart->Draw(16.0f * static_cast<float>(i), 0.0f);
    }
    glPopMatrix();
    BirchFont* rFont = mSkin.rFontMedium;
    if (!rFont) return;
    // The half scale was popped with the matrix, so it is applied to the height by hand to put the
    // label just under the hearts.
    const float tHeartHeight = mSkin.rHeartFull ? static_cast<float>(mSkin.rHeartFull->GetTrueHeight()) * 0.5f : 16.0f;
    // The colour is copied because the caller passes a shared constant, which must not take on
    // this alpha.
    KestrelColor tLabelColor = pLabelColor;
    tLabelColor.a *= pAlpha;
    tLabelColor.SetAsMixer();
    rFont->DrawTextArgs(990.0f, 15.0f + tHeartHeight + 2.0f, 0, 1.0f, "Your HP: %i / %i", pHP, pHPMax);
    KestrelColor::ClearMixer();
}

// The card fight shades the whole screen, the portrait pane with it. The pane's
// hearts follow the fight's hit points, so they are drawn again over the shade, as
// bright as the fight's own, instead of looking switched off. They fade in and out
// with the fight: the light label is not left over the light pane as it comes back.
void TextLevel::RenderHeartsOverCardFight()
{
    if (!IsCardFightShown() || mHideStats || mCombatType != 2) return;
    // Where the pane shows its info block at all.
    const char* tCaption = AnySet(rCurrentLayers) ? mCurrentCaption : mDefaultCaption;
    if (!tCaption || !mSkin.rFontMedium) return;
    const float tAlpha = mWordCombat->GetSceneAlpha();
    if (tAlpha <= 0.0f) return;
    // The label is white whatever mIsDarkMode says, because it lies on the fight's shade and not
    // on the pane.
    RenderStatHearts(mWordCombat->GetPlayerHP(), mWordCombat->GetPlayerHPMax(), KestrelColor::cxWhite, tAlpha);
    KestrelColor::ClearMixer();
}

void TextLevel::RenderPortraitNormal()
{
    BirchBitmap* const* rShown = AnySet(rCurrentLayers) ? rCurrentLayers : rDefaultLayers;
    const float tScale = FitScale(rShown);
    // Slots are drawn in index order, so a higher slot covers a lower one.
    for (int i = 0; i < cxPortraitLayers; i++) DrawCentred(rShown[i], tScale, 1.0f);
    KestrelColor::ClearMixer();
}

void TextLevel::RenderPortraitCrossfade()
{
    BirchBitmap* const* rShown = AnySet(rCurrentLayers) ? rCurrentLayers : rDefaultLayers;
    const float tTimer = static_cast<float>(mPortraitCrossfadeTimer);
    // The timer is read as time left, and one of the two sets is at full alpha at any moment. At
    // 10 the old set is at 1 and the new at about 0.67; at 5 the new is at 1 and the old at about
    // 0.67.
    const float tOldAlpha = tTimer > cxCrossfadeHalf ? 1.0f : tTimer / cxCrossfadeHalf;
    const float tNewAlpha = tTimer >= cxCrossfadeHalf ? 1.0f - (tTimer - cxCrossfadeHalf) / cxCrossfadeHalf : 1.0f;
    // Each set keeps its own scale, so portraits of different sizes do not resize each other
    // during the fade.
    const float tOldScale = FitScale(rPreviousLayers);
    const float tNewScale = FitScale(rShown);
    // The sets are interleaved by slot, old before new, so an old layer in a higher slot still
    // covers a new one in a lower slot.
    for (int i = 0; i < cxPortraitLayers; i++) {
        DrawCentred(rPreviousLayers[i], tOldScale, tOldAlpha);
        DrawCentred(rShown[i], tNewScale, tNewAlpha);
    }
    KestrelColor::ClearMixer();
}

// ---- Localities ----

int TextLevel::ComputeVisibleLocalityEntries() const
{
    // RenderLocalityWindow sizes its scrollbar thumb from this count, so it has to agree with the
    // rows drawn there.
    return CountLocalityRows();
}

void TextLevel::RenderLocalityWindow()
{
    if (!mLocalityTree) return;
    // Sorting waits for the next draw, so several changes to the tree cost one sort. It has to
    // come before the rows, whose numbers follow the list order.
    if (mLocalityTreeDirty) {
        mLocalityTreeDirty = false;
        SortLocalityWindow();
    }
    BirchFont* rFont = mSkin.rFontMedium;
    if (!rFont) return;
    // The mask opens only after the early returns above, so none of them can leave it in force.
    textdraw::BeginStencilMask(mSkin.rMaskLocality, cxLocalityStencil);

    const KestrelColor& rTextColor = mIsDarkMode ? KestrelColor::cxWhite : KestrelColor::cxBlack;
    // The highlight bar is filled with the text colour, so the text on it takes the opposite one.
    const KestrelColor& rHighlightColor = mIsDarkMode ? KestrelColor::cxBlack : KestrelColor::cxWhite;
    const float tLine = static_cast<float>(rFont->GetTextHeight());
    const float tLft = mLocalityWindow.mLft;
    const float tRgt = mLocalityWindow.mRgt;
    // The scroll is in pixels. Rows scrolled off the top still pass through Row, because they must
    // advance tY and the row number; the mask hides them.
    float tY = mLocalityWindow.mTop - static_cast<float>(mLocalityScroll);

    // One row: the highlight bar under it when it is the highlighted row.
    const auto Row = [&](int pRow, float pX, const char* pFormat, const char* pName, int pCount) {
        if (pRow >= 0 && pRow == mLocalityHighlight) {
            textdraw::FillRect(tLft, tY + 4.0f, tRgt, tY + tLine + 2.0f, rTextColor);
            rHighlightColor.SetAsMixer();
        } else {
            rTextColor.SetAsMixer();
        }
        // Only the closed category's format uses the count; for the others it is a spare argument.
        // A null name prints as empty text.
        rFont->DrawTextArgs(pX, tY, 0, 1.0f, pFormat, pName ? pName : "", pCount);
        tY += tLine;
    };

    if (!mLocalityIconMode) {
        int tRow = 0;
        for (BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            // Rows run strictly downwards, so once one starts below the pane no later one can
            // show.
            if (tY > mLocalityWindow.mBot) break;
            const LocalityCategory* rBase = static_cast<const LocalityCategory*>(rEntry->rData);
            // A null child list marks a plain entry, bracketed whatever mIsOpen says. A closed
            // category shows its number of children, as in "+ Name (3)", and an open one is
            // followed by its children, indented.
            if (!rBase->mChildren) {
                Row(tRow++, tLft + 5.0f, "  [%s]", rBase->mName, 0);
                continue;
            }
            if (!rBase->mIsOpen) {
                Row(tRow++, tLft + 5.0f, "+ %s (%i)", rBase->mName, rBase->mChildren->GetListSize());
                continue;
            }
            Row(tRow++, tLft + 5.0f, "- %s", rBase->mName, 0);
            for (BirchLinkedListEntry* rChild = rBase->mChildren->GetHeadEntry(); rChild; rChild = rChild->rNext) {
                // This leaves only the inner loop; tY stays past the bottom, so the outer test
                // then ends the drawing.
                if (tY > mLocalityWindow.mBot) break;
                Row(tRow++, tLft + 30.0f, "[%s]", static_cast<const LocalityCategory*>(rChild->rData)->mName, 0);
            }
        }
    } else {
        // The rows start 37 lower to clear the icon strip. This gap scrolls away with them, while
        // the strip itself stays fixed to the pane's top.
        tY += 37.0f;
        // Starting at -1 gives row 0 to the first child and not to the first header. If the first
        // open category has two children, they are rows 0 and 1, the next header takes 2 and its
        // first child is 3.
        int tRow = -1;
        for (BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (tY > mLocalityWindow.mBot) break;
            const LocalityCategory* rBase = static_cast<const LocalityCategory*>(rEntry->rData);
            // In this mode a closed category takes neither a line nor a row number; its icon is
            // all that shows.
            if (!rBase->mIsOpen) continue;
            // Headers take a row number but are never highlighted.
            rTextColor.SetAsMixer();
            rFont->DrawTextArgs(tLft + 5.0f, tY, 0, 1.0f, "[%s]", rBase->mName ? rBase->mName : "");
            tY += tLine;
            tRow++;
            if (!rBase->mChildren) continue;
            for (BirchLinkedListEntry* rChild = rBase->mChildren->GetHeadEntry(); rChild; rChild = rChild->rNext) {
                if (tY > mLocalityWindow.mBot) break;
                Row(tRow++, tLft + 30.0f, "[%s]", static_cast<const LocalityCategory*>(rChild->rData)->mName, 0);
            }
        }

        // The icons are drawn after the rows, so scrolled text passes beneath them. Clearing the
        // mixer keeps the text colour from tinting them.
        KestrelColor::ClearMixer();
        int tCell = 0;
        // The cell advances even where an icon is missing, so a category's place in the strip
        // depends only on its place in the list: the third one is at tLft + 68.
        for (BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tCell++) {
            const LocalityCategory* rBase = static_cast<const LocalityCategory*>(rEntry->rData);
            BirchBitmap* rIcon = rBase->mIsOpen ? rBase->rIcon : rBase->rIconSecond;
            if (rIcon) rIcon->Draw(tLft + 4.0f + 32.0f * static_cast<float>(tCell), mLocalityWindow.mTop + 6.0f);
        }

        const int tRows = ComputeVisibleLocalityEntries();
        // The thumb runs in a track 221 high from y 513. A scroll of half the span puts its top at
        // 623.5, and its height is the share of the span that the visible rows cover. The test on
        // tLine keeps the span from being zero.
        if (tRows > cxLocalityRowsIcons && tLine > 0.0f) {
            if (mSkin.rScrollbar) mSkin.rScrollbar->Draw(1333.0f, 490.0f);
            const float tSpan = (static_cast<float>(tRows) + 0.7f) * tLine;
            const float tTop = 513.0f + static_cast<float>(mLocalityScroll) / tSpan * 221.0f;
            const float tHeight = static_cast<float>(cxLocalityRowsIcons) * tLine / tSpan * 221.0f;
            textdraw::FillRect(1334.0f, tTop, 1356.0f, tTop + tHeight, KestrelColor::MapRGBI(137, 110, 83));
        }
    }
    KestrelColor::ClearMixer();
    textdraw::EndStencil();
}

// ---- Popup ----

void TextLevel::RenderPopupWindow()
{
    if (!mPopupList || mPopupList->GetListSize() < 1) return;
    const float tLft = mPopupRect.mLft;
    const float tTop = mPopupRect.mTop;
    const float tRgt = mPopupRect.mRgt;
    const float tBot = mPopupRect.mBot;
    if (mSkin.rPopupBorderCard) {
        KestrelColor::ClearMixer();
        // The outer fifth of the card's texture on each side maps to a fixed 4 pixels, so only the
        // middle stretches. A popup from x 100 to 300 is cut at 100, 104, 296 and 300.
        const float tXs[4] = { tLft, tLft + 4.0f, tRgt - 4.0f, tRgt };
        const float tYs[4] = { tTop, tTop + 4.0f, tBot - 4.0f, tBot };
        const float tFractions[4] = { 0.0f, 0.2f, 0.8f, 1.0f };
        mSkin.rPopupBorderCard->DrawNineSlice(tXs, tYs, tFractions);
    }
    BirchFont* rFont = mSkin.rFontMedium;
    // Without a font the card is still drawn, but with no commands on it.
    if (!rFont) return;
    const float tLine = static_cast<float>(rFont->GetTextHeight());
    float tY = tTop + 3.0f;
    int tRow = 0;
    for (BirchLinkedListEntry* rEntry = mPopupList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tRow++) {
        const PopupCommand* rCommand = static_cast<const PopupCommand*>(rEntry->rData);
        // A highlight number outside the list matches no row, so nothing is highlighted.
        if (tRow == mPopupHighlight) {
            textdraw::FillRect(tLft + 4.0f, tY, tRgt - 4.0f, tY + tLine - 1.0f, KestrelColor::cxBlack);
            KestrelColor::cxWhite.SetAsMixer();
        } else {
            KestrelColor::cxBlack.SetAsMixer();
        }
        // A command without text still takes its line and can be highlighted, which keeps row
        // numbers equal to list positions.
        if (rCommand->mText) rFont->DrawText(tLft + 6.0f, tY - 3.0f, 0, rCommand->mText);
        tY += tLine;
    }
    KestrelColor::ClearMixer();
}
