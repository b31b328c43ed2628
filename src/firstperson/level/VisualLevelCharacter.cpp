// The player's character cards in the first-person view: portrait, statistics,
// self menu and inventory in the upper right (or the alternate layout with a large
// portrait and a scrolling inventory), and the card of system lines.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "firstperson/interface/RemapPack.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/rooms/InventoryPack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL_opengl.h>

namespace {

// Card heights are computed from this, but RenderCharacterPane also places its rows with the fixed
// offsets 28, 30 and 52, which have to follow any change.
constexpr float cxRow = 20.0f;
// The hint under the carried things, a line for each button, drawn nearly as large as
// the rows in a warm colour that stands out from them; the height it adds to the card
// keeps both lines and their descenders above the card's frame.
constexpr const char* cxStackHintLines[2] = { "Click: use", "Right click: drop" };
// An upper limit: a line too wide for the card at this scale is drawn smaller still.
constexpr float cxHintScale = 0.9f;
constexpr float cxHintLine = 19.0f;
// Two lines of 19 and 6 to spare, 44 in all.
constexpr float cxHintRow = 2.0f * cxHintLine + 6.0f;

// The icon of a carried stack's row, as the weapon and armour rows carry theirs: the
// weapon's or the armour's for those kinds, the things' own for the rest (none when
// the data holds no such image).
BirchBitmap* StackIcon(const InventoryItem* pItem, BirchBitmap* pWeapon, BirchBitmap* pArmour)
{
    if (!pItem) return nullptr;
    if (pItem->GetItemType() == InventoryItem::cxTypeWeapon) return pWeapon;
    if (pItem->GetItemType() == InventoryItem::cxTypeArmour) return pArmour;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    // Lives until the function returns, so it covers both the existence test and the fetch.
    DataLibrary::QuietScope tQuiet(rLibrary);
    // All the remaining kinds share this one image, looked up again for each row drawn.
    return rLibrary->DoesEntryExist("Root/Images/GUI/3DUI/ItemIcon") ? rLibrary->GetBitmap("Root/Images/GUI/3DUI/ItemIcon") : nullptr;
}

// Text drawn at the largest scale of at most 1 that fits the width.
void DrawFitted(BirchFont* pFont, float pX, float pY, float pWidth, const char* pText)
{
    if (!pFont || !pText) return;
    pFont->DrawText(pX, pY, 0, VisualLevel::ResolveLargestScale(pFont, pWidth, pText), pText);
}

// The flags are static, so they govern text drawn anywhere until they are set again. Both panes
// therefore finish with ScaleBoth.
void ScaleWidthOnly()
{
    BirchFont::xScaleAffectsX = true;
    BirchFont::xScaleAffectsY = false;
}

void ScaleBoth()
{
    BirchFont::xScaleAffectsX = true;
    BirchFont::xScaleAffectsY = true;
}

} // namespace

// Draws a half-bright backing that reaches 2 units beyond the bar on each side, then the filled
// part over it: a fraction of 0.5 on a 132-unit bar fills 66. The fraction is used as given, so
// callers pass 0 to 1. Texturing and white are restored at the end for the textured drawing that
// follows.
void VisualLevel::RenderBar(KestrelColor pColor, float pX, float pY, float pW, float pH, float pFraction)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(pColor.r * 0.5f, pColor.g * 0.5f, pColor.b * 0.5f, pColor.a);
    glBegin(GL_QUADS);
    glVertex2f(pX - 2.0f, pY - 2.0f);
    glVertex2f(pX + pW + 2.0f, pY - 2.0f);
    glVertex2f(pX + pW + 2.0f, pY + pH + 2.0f);
    glVertex2f(pX - 2.0f, pY + pH + 2.0f);
    glEnd();
    glColor4f(pColor.r, pColor.g, pColor.b, pColor.a);
    glBegin(GL_QUADS);
    glVertex2f(pX, pY);
    glVertex2f(pX + pW * pFraction, pY);
    glVertex2f(pX + pW * pFraction, pY + pH);
    glVertex2f(pX, pY + pH);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// A count below 2 shows the name alone, so "Rope" with 1 stays "Rope" and with 3 becomes "Rope
// x3". A null name counts as empty, and text too long for the buffer is cut but still terminated.
// A null or zero-sized buffer is left untouched.
void VisualLevel::ComposeStackRow(char* sBuffer, size_t pSize, const char* pName, int pCount)
{
    if (!sBuffer || pSize == 0) return;
    if (!pName) pName = "";
    if (pCount < 2) snprintf(sBuffer, pSize, "%s", pName);
    else snprintf(sBuffer, pSize, "%s x%i", pName, pCount);
}

// Builds the menu on the first draw that has a script, then lists its buttons one to a row and
// records the card's rectangle in mSelfMenuRect.
void VisualLevel::RenderSelfMenuCard(float pLft, float pTop, float pWidth)
{
    if (!mSelfMenu && mSelfMenuScript) {
        // Stored before the script runs, so the script is run once and not on each draw, even if
        // it adds no buttons.
        mSelfMenu = new FlexMenu();
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(mSelfMenu, mSelfMenuScript);
    }
    if (!mSelfMenu) return;
    BirchLinkedList* rButtons = mSelfMenu->GetButtonList();
    const int tCount = rButtons ? rButtons->GetListSize() : 0;
    // Five buttons give 5 x 20 + 16 = 116. With none the height is 16, below the smallest card
    // side, so no frame appears though the rectangle is still set.
    mSelfMenuRect.SetWH(pLft, pTop, pWidth, static_cast<float>(tCount) * cxRow + 16.0f);
    RenderBorderCardOver(mSelfMenuRect.mLft, mSelfMenuRect.mTop, mSelfMenuRect.mRgt, mSelfMenuRect.mBot, 511);
    for (int i = 0; i < tCount; i++) {
        FlexButton* rButton = mSelfMenu->GetButtonI(i);
        // The row's position comes from the index, so a missing button leaves an empty row and
        // those after it keep their places.
        if (!rButton) continue;
        DrawFitted(rMainFont, pLft + 8.0f, pTop + 8.0f + cxRow * static_cast<float>(i), pWidth - 16.0f, rButton->GetName());
    }
}

// Draws only the contents; the caller draws the frame first. Willpower below pConfoundBelow adds
// the confounded note, and the two panes pass different limits: 1 in the standard layout, 5 in the
// alternate one.
void VisualLevel::RenderStatisticsCard(float pLft, float pTop, int pConfoundBelow)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Actor* rPlayer = GetPlayerActor();
    if (!rPlayer || !rMainFont) return;
    const CombatStats tStats = rPlayer->GetCombatStatistics();
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    auto tFraction = [](int pValue, int pMax) { return pMax > 0 ? static_cast<float>(pValue) / static_cast<float>(pMax) : 0.0f; };
    char tText[64];

    // Each row holds a letter and a value over a bar; a value's letters reach about 16
    // below the row's top, so the bar starts 19 below it and leaves the value whole.
    const float tRowH = pTop + 5.0f, tRowW = pTop + 29.0f, tRowS = pTop + 53.0f;
    constexpr float cxBarBelow = 19.0f;
    // The letters stand in a column ending where the wide W ends, the W starting clear
    // of the card's edge, and the values start one gap after that column: each letter
    // stands as far from its value as the others.
    constexpr float cxLetterGap = 6.0f;
    const float tLetterRight = pLft + 10.0f + static_cast<float>(rMainFont->GetTextWidth("W"));
    auto LetterX = [&](const char* pLetter) { return tLetterRight - static_cast<float>(rMainFont->GetTextWidth(pLetter)); };
    // With a W 14 wide the column ends at 24 and values start at 30; with one 10 wide that sum
    // would be 26, so the values start at 28, level with the bars.
    const float tValueX = std::max(pLft + 28.0f, tLetterRight + cxLetterGap);
    rMainFont->DrawText(LetterX("H"), tRowH, "H");
    snprintf(tText, sizeof(tText), "%i/%i", tStats.mHealth, tStats.mHealthMax);
    rMainFont->DrawText(tValueX, tRowH, 0, 1.0f, tText);
    RenderBar(KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f), pLft + 28.0f, tRowH + cxBarBelow, 132.0f, 4.0f,
              tFraction(tStats.mHealth, tStats.mHealthMax));
    if (rPlayer->IsStunned()) {
        snprintf(tText, sizeof(tText), "Stunned! (%i)", rPlayer->GetTurnsToRecovery());
        rMainFont->DrawText(pLft + 80.0f, tRowH, 0, 0.6f, tText);
    }

    rMainFont->DrawText(LetterX("W"), tRowW, "W");
    snprintf(tText, sizeof(tText), "%i/%i", tStats.mWillpower, tStats.mWillpowerMax);
    rMainFont->DrawText(tValueX, tRowW, 0, 1.0f, tText);
    RenderBar(KestrelColor::MapRGBAF(0.0f, 0.0f, 1.0f, 1.0f), pLft + 28.0f, tRowW + cxBarBelow, 132.0f, 4.0f,
              tFraction(tStats.mWillpower, tStats.mWillpowerMax));
    if (tStats.mWillpower < pConfoundBelow) rMainFont->DrawText(pLft + 80.0f, tRowW, 0, 0.6f, "Confounded!");

    rMainFont->DrawText(LetterX("S"), tRowS, "S");
    snprintf(tText, sizeof(tText), "%i/%i", tStats.mStamina, tStats.mStaminaMax);
    rMainFont->DrawText(tValueX, tRowS, 0, 1.0f, tText);
    RenderBar(KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f), pLft + 28.0f, tRowS + cxBarBelow, 132.0f, 4.0f,
              tFraction(tStats.mStamina, tStats.mStaminaMax));
}

// Sizes a card to the widest line and draws the lines in it from the console's left edge. The
// margins are added to the right and below, so each layout chooses how far the card reaches past
// its text. When there are lines and a font, it leaves the text flags at ScaleBoth.
void VisualLevel::RenderSystemLinesCard(float pMarginRight, float pMarginBelow)
{
    if (!mSystemLines || mSystemLineCount < 1 || !rMainFont) return;
    const float tTop = (rInterfaceImages[2] ? static_cast<float>(rInterfaceImages[2]->GetHeight()) : 0.0f) + 6.0f;
    float tWidest = 0.0f;
    for (int i = 0; i < mSystemLineCount; i++)
        if (mSystemLines[i]) tWidest = std::max(tWidest, static_cast<float>(rMainFont->GetTextWidth(mSystemLines[i])) * 0.75f * 1.05f);
    RenderBorderCardOver(mConsoleX + 4.0f, tTop, mConsoleX + tWidest + pMarginRight,
                         tTop + 16.5f * static_cast<float>(mSystemLineCount) + pMarginBelow, 511);
    // The alternate pane arrives here with width-only scaling, under which 0.75 would not apply to
    // the height.
    ScaleBoth();
    // Counts only the lines drawn, so a null line leaves no gap; the card's height still allows
    // for it.
    int k = 0;
    for (int i = 0; i < mSystemLineCount; i++) {
        if (!mSystemLines[i]) continue;
        rMainFont->DrawText(mConsoleX + 12.0f, tTop + 8.0f + 16.5f * static_cast<float>(k), 0, 0.75f, mSystemLines[i]);
        k++;
    }
}

// Fills mPortraitRect with a part of the image, so that rectangle must be set first and pImage
// must not be null. A remap found for the image chooses the part; without one a fixed window is
// used.
void VisualLevel::RenderPortraitQuad(BirchBitmap* pImage)
{
    // The remembered remap follows the player's current image.
    if (rLastRemap && rLastRemap->rImage != pImage) rLastRemap = nullptr;
    // An image without a remap is looked up again on each draw, since a null result is not
    // remembered.
    if (!rLastRemap) rLastRemap = FindRemapFor(pImage);
    const float tTrueW = static_cast<float>(std::max(1, pImage->GetTrueWidth()));
    const float tTrueH = static_cast<float>(std::max(1, pImage->GetTrueHeight()));
    // The window is the left 162 pixels between rows 49 and 125. V runs upward, so rows are taken
    // from 1: in an image 400 high they become 0.8775 and 0.6875.
    float tL = 0.0f, tR = 162.0f / tTrueW, tT = 1.0f - 49.0f / tTrueH, tB = 1.0f - 125.0f / tTrueH;
    if (rLastRemap) {
        tL = rLastRemap->mLftU;
        tT = rLastRemap->mTopV;
        tR = rLastRemap->mRgtU;
        tB = rLastRemap->mBotV;
    }
    pImage->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(tL, tT); glVertex2f(mPortraitRect.mLft, mPortraitRect.mTop);
    glTexCoord2f(tR, tT); glVertex2f(mPortraitRect.mRgt, mPortraitRect.mTop);
    glTexCoord2f(tR, tB); glVertex2f(mPortraitRect.mRgt, mPortraitRect.mBot);
    glTexCoord2f(tL, tB); glVertex2f(mPortraitRect.mLft, mPortraitRect.mBot);
    glEnd();
}

// Lays out the standard view from the top down, recording the portrait and inventory rectangles as
// it goes. mStackedInventory must exist whenever mIsReady is true. Without a player the frames are
// still drawn, and so are any stacks.
void VisualLevel::RenderCharacterPane()
{
    if (!mIsReady) return;
    if (xUseAlternateUI) {
        RenderAltCharacterPane();
        return;
    }
    Actor* rPlayer = GetPlayerActor();
    const float tOffX = DisplayManager::xScaledOffsetX;
    const float tOffY = DisplayManager::xScaledOffsetY;

    ScaleWidthOnly();
    const float tL = 1192.0f + tOffX;
    const float tR = tL + 170.0f;
    const float tT = 4.0f - tOffY;
    RenderSelfMenuCard(tL - 180.0f, tT, 180.0f);

    // Mask 63 leaves out the bottom row. The next card starts 8 above this one's bottom, just
    // where its side pieces stop, and its top edge closes the join; the statistics card meets the
    // inventory the same way.
    RenderBorderCardOver(tL, tT, tR, tT + 80.0f, 63);
    mPortraitRect.Set(tL + 8.0f, tT + 8.0f, tR - 8.0f, tT + 80.0f - 8.0f);
    if (rPlayer && rPlayer->GetActiveImage()) RenderPortraitQuad(rPlayer->GetActiveImage());

    RenderBorderCardOver(tL, tT + 72.0f, tR, tT + 160.0f, 63);
    RenderStatisticsCard(tL, tT + 72.0f, 1);
    ScaleBoth();

    RenderSystemLinesCard(160.0f, 140.0f);
    // Has to come before the stacks are counted, or the card could be sized for a list that has
    // since changed.
    if (rPlayer && rPlayer->GetInventoryReconstituteFlag()) ReconstituteInventory();

    const int tStacks = mStackedInventory->GetListSize();
    // Weapon and armour keep their rows even when nothing is equipped.
    const int tRows = tStacks + 2;
    const float tT3 = tT + 152.0f;
    // Under carried things a small line names what the mouse does to them, since a
    // right click drops one at once.
    const float tHintH = tStacks > 0 ? cxHintRow : 0.0f;
    // Three stacks give 5 x 20 + 16 + 44 = 160; with none there is no hint and the height is 56.
    const float tBottom = tT3 + static_cast<float>(tRows) * cxRow + 16.0f + tHintH;
    RenderBorderCardOver(tL, tT3, tR, tBottom, 255);
    // Clicks answer on the rows; the hint line is no row.
    mInventoryRect.Set(tL + 8.0f, tT3 + 8.0f, tR - 8.0f, tBottom - tHintH - 8.0f);
    // Takes off 20 for the icon column and 12 to keep clear on the right.
    const float tFit = mInventoryRect.GetWidth() - 32.0f;
    if (rPlayer) {
        InventoryItem* rWeapon = rPlayer->GetWeapon();
        InventoryItem* rArmor = rPlayer->GetArmor();
        if (rInterfaceImages[3]) rInterfaceImages[3]->Draw(tL + 8.0f, tT3 + 8.0f);
        DrawFitted(rMainFont, tL + 28.0f, tT3 + 8.0f, tFit, rWeapon && rWeapon->GetName() ? rWeapon->GetName() : "No Weapon");
        if (rInterfaceImages[4]) rInterfaceImages[4]->Draw(tL + 8.0f, tT3 + 30.0f);
        DrawFitted(rMainFont, tL + 28.0f, tT3 + 28.0f, tFit, rArmor && rArmor->GetName() ? rArmor->GetName() : "No Armor");
    }
    // Below the 8 of padding and the two equipment rows, with 4 more to set the stacks apart.
    // Rounding down puts the rows on whole units.
    float tY = std::floor(tT3 + 52.0f);
    char tRow[128];
    // tY moves on after the last stack too, so it ends where the hint begins.
    for (BirchLinkedListEntry* rEntry = mStackedInventory->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tY += cxRow) {
        const InventoryPack* rPack = static_cast<const InventoryPack*>(rEntry->rData);
        if (BirchBitmap* rIcon = StackIcon(rPack->rItem, rInterfaceImages[3], rInterfaceImages[4])) rIcon->Draw(tL + 8.0f, tY);
        ComposeStackRow(tRow, sizeof(tRow), rPack->rItem ? rPack->rItem->GetName() : "", rPack->mCount);
        DrawFitted(rMainFont, tL + 28.0f, tY, tFit, tRow);
    }
    if (tStacks > 0 && rMainFont) {
        glColor4f(1.0f, 0.84f, 0.45f, 1.0f);
        for (int i = 0; i < 2; i++) {
            const char* rLine = cxStackHintLines[i];
            // The width allows 10 units clear on either side. A line that would fit at full size
            // is held to 0.9, and one that fits only at 0.7 gets 0.7.
            const float tScale = std::min(cxHintScale, VisualLevel::ResolveLargestScale(rMainFont, tR - tL - 20.0f, rLine));
            rMainFont->DrawText(tL + 10.0f, tY + 1.0f + cxHintLine * static_cast<float>(i), 0, tScale, rLine);
        }
        // Colour is global state, so without this the warm tint would carry over to whatever is
        // drawn next.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    ScaleBoth();
}

// Lays out the view with the large portrait, whose card is as wide as the console is high. The
// inventory below shows only the rows that fit above mLowerRightPane, starting from
// mInventoryScroll, and the scroll rectangles are updated on each draw.
void VisualLevel::RenderAltCharacterPane()
{
    if (!mIsReady) return;
    Actor* rPlayer = GetPlayerActor();
    const float tOffX = DisplayManager::xScaledOffsetX;
    const float tOffY = DisplayManager::xScaledOffsetY;
    const float tS = mConsoleH;

    ScaleWidthOnly();
    const float tCL = 1366.0f - tS + tOffX;
    const float tCR = 1366.0f + tOffX;
    const float tCT = 4.0f - tOffY;
    const float tCB = 404.0f - tOffY;

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    RenderBorderCardOver(tCL - 174.0f, tCT, tCL, tCT + 88.0f, 511);
    RenderStatisticsCard(tCL - 174.0f, tCT, 5);
    RenderSelfMenuCard(tCL - 174.0f, tCT + 88.0f, 174.0f);

    RenderBorderCardOver(tCL, tCT, tCR, tCB, 63);
    mPortraitRect.Set(tCL + 8.0f, tCT + 8.0f, tCR - 8.0f, tCB - 8.0f);
    if (rPlayer && rPlayer->GetActiveImage() && rActivePortrait) {
        BirchBitmap* rImage = rPlayer->GetActiveImage();
        rImage->Bind();
        const float tTW = static_cast<float>(std::max(1, rImage->GetTrueWidth()));
        const float tTH = static_cast<float>(std::max(1, rImage->GetTrueHeight()));
        const float tSX = mPortraitRect.GetWidth() / tTW;
        // Keeps 25 units of the height free. A rectangle 384 high and an image 718 high give 359 /
        // 718 = 0.5, and the smaller of the two scales is used so the whole image fits with its
        // proportions kept.
        const float tSY = (mPortraitRect.GetHeight() - 25.0f) / tTH;
        // The scale is undone below by its reciprocal, which a zero would make infinite.
        if (tSX != 0.0f && tSY != 0.0f) {
            const float tScale = std::min(tSX, tSY);
            const float tCX = (mPortraitRect.mLft + mPortraitRect.mRgt) * 0.5f;
            const float tCY = (mPortraitRect.mTop + mPortraitRect.mBot - 25.0f) * 0.5f;
            glTranslatef(tCX, tCY, 0.0f);
            glScalef(tScale, tScale, 1.0f);
            // Centred on the origin, which the translation has moved to the portrait's middle. The
            // 25 is in image units here, so at a scale of 0.5 it lowers the picture by 12.5.
            rActivePortrait->Draw(-tTW * 0.5f, 25.0f - tTH * 0.5f);
            // Undoes the two transforms in reverse order, since no matrix was pushed; leaving this
            // block early would displace everything drawn later.
            glScalef(1.0f / tScale, 1.0f / tScale, 1.0f);
            glTranslatef(-tCX, -tCY, 0.0f);
        }
    }

    if (rPlayer && rPlayer->GetTeam() == 1 && rMainFont) {
        DataList* rData = rPlayer->GetDataList();
        const float* rSlime = rData ? rData->FetchDataEntryN("iSlimeTFTurns") : nullptr;
        // Converting a float that is not finite or too large for an int is undefined, so the range
        // is checked before the cast. A value such as 0.5 passes here, becomes 0 and shows
        // nothing.
        if (rSlime && std::isfinite(*rSlime) && *rSlime > 0.0f && *rSlime < 1.0e6f) {
            const int tTurns = static_cast<int>(*rSlime);
            if (tTurns > 0) {
                char tText[64];
                // The data counts turns passed, so 12 is shown as 18 left.
                snprintf(tText, sizeof(tText), "  Infected! (%i turns left)", 30 - tTurns);
                rMainFont->DrawText(mPortraitRect.mLft + 4.0f, mPortraitRect.mTop + 4.0f, 0, 0.75f, tText);
            }
        }
    }

    RenderSystemLinesCard(16.0f, 16.0f);
    if (rPlayer && rPlayer->GetInventoryReconstituteFlag()) ReconstituteInventory();
    // The system lines may have switched to scaling both ways, and the rows below are to be fitted
    // by width only.
    ScaleWidthOnly();

    const int tRows = mStackedInventory->GetListSize() + 2;
    const float tT3 = tCB - 8.0f;
    // Rows are dropped until the card ends above the lower pane. With the card's top at 396 and
    // the pane's at 600, nine rows end at 592 and fit while ten would end at 612, so twelve rows
    // become nine.
    int tVisible = tRows;
    while (tVisible > 0 && tT3 + static_cast<float>(tVisible) * cxRow + 16.0f >= mLowerRightPane.mTop) tVisible--;
    // How many rows the card has room for, which can be more than are drawn once the list is
    // scrolled near its end.
    mVisibleInventoryRows = tVisible;
    const float tBottom = tT3 + static_cast<float>(tVisible) * cxRow + 16.0f;
    RenderBorderCardOver(tCL, tT3, tCR, tBottom, 255);
    mInventoryRect.Set(tCL + 8.0f, tT3 + 8.0f, tCR - 8.0f, tBottom - 8.0f);
    const float tFit = mInventoryRect.GetWidth() - 32.0f;

    float tY = tT3 + 8.0f;
    char tRow[128];
    // The scroll position counts the equipment rows as well, so a scroll of 1 hides the weapon and
    // starts with the armour. It must not be negative. A row skipped with continue still takes up
    // its space.
    for (int tDrawn = 0, tIndex = mInventoryScroll; tDrawn < tVisible && tIndex < tRows; tDrawn++, tIndex++, tY += cxRow) {
        if (tIndex == 0) {
            if (!rPlayer) continue;
            InventoryItem* rWeapon = rPlayer->GetWeapon();
            if (rInterfaceImages[3]) rInterfaceImages[3]->Draw(tCL + 8.0f, tY);
            DrawFitted(rMainFont, tCL + 28.0f, tY, tFit, rWeapon && rWeapon->GetName() ? rWeapon->GetName() : "No Weapon");
        } else if (tIndex == 1) {
            if (!rPlayer) continue;
            InventoryItem* rArmor = rPlayer->GetArmor();
            if (rInterfaceImages[4]) rInterfaceImages[4]->Draw(tCL + 8.0f, tY - 2.0f);
            DrawFitted(rMainFont, tCL + 28.0f, tY, tFit, rArmor && rArmor->GetName() ? rArmor->GetName() : "No Armor");
        } else {
            // Stacks follow the two equipment rows, so row 2 is slot 0.
            const InventoryPack* rPack = static_cast<const InventoryPack*>(mStackedInventory->GetElementBySlot(tIndex - 2));
            if (!rPack) continue;
            if (BirchBitmap* rIcon = StackIcon(rPack->rItem, rInterfaceImages[3], rInterfaceImages[4])) rIcon->Draw(tCL + 8.0f, tY);
            ComposeStackRow(tRow, sizeof(tRow), rPack->rItem ? rPack->rItem->GetName() : "", rPack->mCount);
            DrawFitted(rMainFont, tCL + 28.0f, tY, tFit, tRow);
        }
    }

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    BirchBitmap* rButton = rImages[8];
    // The scroll column appears only when some rows don't fit and the button image is present; one
    // image serves for both buttons.
    if (tVisible < tRows && rButton) {
        const float tW = static_cast<float>(rButton->GetWidth());
        const float tH = static_cast<float>(rButton->GetHeight());
        const float tBX = mInventoryRect.mRgt - 4.0f - tW;
        const float tTop = mInventoryRect.mTop + 4.0f;
        const float tE = mInventoryRect.mRgt - 4.0f;
        const float tF = mInventoryRect.mBot - 24.0f;
        mScrollUpRect.SetWH(tBX, tTop, tW, tH);
        rButton->Draw(tBX, tTop, 2);
        mScrollDnRect.SetWH(tBX, tF, tW, tH);
        rButton->Draw(tBX, tF, 0);
        // The track runs from the bottom of the upper button to the top of the lower one, between
        // two black rails 2 units wide.
        const float tC = tTop + tH;
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(tBX, tC); glVertex2f(tBX + 2.0f, tC); glVertex2f(tBX + 2.0f, tF); glVertex2f(tBX, tF);
        glVertex2f(tE - 2.0f, tC); glVertex2f(tE, tC); glVertex2f(tE, tF); glVertex2f(tE - 2.0f, tF);
        glEnd();
        if (tVisible > 0) {
            // The thumb covers the visible share of the list: nine of twelve rows at scroll 3 run
            // from 0.25 to 1. The lower end is capped so that a larger scroll can't push it past
            // the track.
            const float tA = static_cast<float>(mInventoryScroll) / static_cast<float>(tRows);
            const float tB = std::min(1.0f, static_cast<float>(mInventoryScroll + tVisible) / static_cast<float>(tRows));
            const float tY0 = tC + tA * (tF - tC);
            const float tY1 = tC + tB * (tF - tC);
            glColor4f(0.1f, 0.1f, 0.1f, 1.0f);
            glBegin(GL_QUADS);
            glVertex2f(tBX + 2.0f, tY0); glVertex2f(tE - 2.0f, tY0); glVertex2f(tE - 2.0f, tY1); glVertex2f(tBX + 2.0f, tY1);
            glEnd();
            // Set in by 2 on each side, so the dark quad beneath remains as a border.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glBegin(GL_QUADS);
            glVertex2f(tBX + 4.0f, tY0 + 2.0f); glVertex2f(tE - 4.0f, tY0 + 2.0f); glVertex2f(tE - 4.0f, tY1 - 2.0f); glVertex2f(tBX + 4.0f, tY1 - 2.0f);
            glEnd();
        }
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        // Moved far off the screen, so that places left from an earlier draw don't go on answering
        // where no buttons are shown.
        mScrollUpRect.SetWH(-1000.0f, -1000.0f, 1.0f, 1.0f);
        mScrollDnRect.SetWH(-1000.0f, -1000.0f, 1.0f, 1.0f);
    }
    ScaleBoth();
}
