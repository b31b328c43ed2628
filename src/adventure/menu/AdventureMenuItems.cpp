// The pause menu's items screen (the party's gear and the inventory in one table)
// and the menus' shared text functions: the item description block and lines
// with image tags.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

using namespace adventure_menu;

namespace {

// Makes an 18 pixel stat icon 24 pixels wide in the header.
constexpr float cxHeaderIconScale = 4.0f / 3.0f;
constexpr float cxPropertiesHeadingY = 82.0f;
constexpr float cxCanvasWidth = 1366.0f;
// Between the last table row and the item's title at 557, so the notice covers neither.
constexpr float cxItemsNoticeY = 522.0f;
// The table's rows, 23 pixels apart, across the frame.
constexpr float cxItemsRowsTop = 146.0f;
// The click test in UpdateItemsMenu uses these bounds, while RenderItemsMenu draws its rows with
// the same numbers written out (146, 23, 22 and 1349). Change both together, or clicks will land
// on a different row than the one seen.
constexpr float cxItemsRowPitch = 23.0f;
constexpr float cxItemsRowsLeft = 22.0f;
constexpr float cxItemsRowsRight = 1349.0f;

} // namespace

namespace adventure_menu {

// Draws the part of pImage that pDim marks out in pixels, stretched to a 32 by 32 square with its
// upper left corner at pX, pY. The colour is whatever the caller has set.
void DrawFace(BirchBitmap* pImage, const TwoDimensionReal& pDim, float pX, float pY)
{
    // The sizes are divisors below, so an image without width or height is not drawn.
    if (!pImage || pImage->GetWidth() < 1 || pImage->GetHeight() < 1) return;
    const float tW = static_cast<float>(pImage->GetWidth());
    const float tH = static_cast<float>(pImage->GetHeight());
    // The image may be only a part of a larger texture, so the pixel position becomes a share of
    // the image's own range. For a width of 100, a range of 0.5 to 0.75 and mLft 20, that is 0.5 +
    // 0.25 * 0.2 = 0.55.
    const float tU0 = pImage->GetAtlasLft() + (pImage->GetAtlasRgt() - pImage->GetAtlasLft()) * (pDim.mLft / tW);
    const float tU1 = pImage->GetAtlasLft() + (pImage->GetAtlasRgt() - pImage->GetAtlasLft()) * (pDim.mRgt / tW);
    // Texture rows count from the image's bottom.
    const float tV0 = pImage->GetAtlasBot() + (pImage->GetAtlasTop() - pImage->GetAtlasBot()) * (pDim.mTop / tH);
    const float tV1 = pImage->GetAtlasBot() + (pImage->GetAtlasTop() - pImage->GetAtlasBot()) * (pDim.mBot / tH);
    // The texture has to be bound before glBegin; OpenGL does not allow a bind between glBegin and
    // glEnd.
    pImage->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(tU0, tV0); glVertex2f(pX, pY);
    glTexCoord2f(tU1, tV0); glVertex2f(pX + 32.0f, pY);
    glTexCoord2f(tU1, tV1); glVertex2f(pX + 32.0f, pY + 32.0f);
    glTexCoord2f(tU0, tV1); glVertex2f(pX, pY + 32.0f);
    glEnd();
}

} // namespace adventure_menu

void AdventureMenu::SetToItemsMenu()
{
    AdventureInventory* rInventory = Inventory();
    // The list is built on entry only; updating and drawing read it as it stands, so a row number
    // keeps its meaning while the screen is open.
    if (rInventory) rInventory->BuildExtendedItemList();
    mCurrentMode = cxModeItems;
    mCursor = 0;
    mItemsNotice.clear();
}

// Works in a fixed order: keys move the cursor, the window follows, a click may then pick a row in
// that window, and last the item under the resulting cursor is acted on.
void AdventureMenu::UpdateItemsMenu()
{
    AdventureInventory* rInventory = Inventory();
    const int n = rInventory ? rInventory->GetExtendedItemList()->GetListSize() : 0;
    // Tells the scrolling which way the cursor went, and tells the notice whether it moved at all.
    const int tOldCursor = mCursor;

    if (Pressed("Up")) {
        if (mCursor > 0) mCursor--;
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Down")) {
        if (mCursor < n - 1) mCursor++;
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Left")) {
        if (mCursor > 0) {
            // Jumps ten rows and stops at the first: from row 7 this gives -3, then 0.
            mCursor -= 10;
            if (mCursor < 0) mCursor = 0;
        }
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Right")) {
        mCursor += 10;
        // Stops at the last row: with 25 items, row 20 goes to 30 and then to 24.
        if (mCursor >= n) mCursor = n - 1;
        PlaySound("Menu|ChangeHighlight");
    }

    if (mCursor < tOldCursor) {
        // Moving up keeps two rows in sight above the cursor where the list has them: at cursor 9
        // with offset 8 the gap is 1, so the offset becomes 7.
        if (mCursor - mItemsScrollOffset < 2) {
            mItemsScrollOffset = mCursor - 2;
            if (mItemsScrollOffset < 0) mItemsScrollOffset = 0;
        }
    } else if (mCursor > tOldCursor) {
        // Moving down lets the cursor get 13 rows below the window's first: at cursor 20 with
        // offset 5 the gap is 15, so the offset becomes 7.
        if (mCursor - mItemsScrollOffset > 13) mItemsScrollOffset = mCursor - 13;
        // Keeps the window from running past the last item. A list shorter than the window makes
        // the offset negative here, which the click test and the drawing both treat as 0.
        if (mItemsScrollOffset > n - cxItemsRows) mItemsScrollOffset = n - cxItemsRows;
    }

    // A click on a row highlights its item, a click on the highlighted row chooses it.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    // The left and top edges belong to the table, the right and bottom ones do not, so no point in
    // it can yield a row below the last one drawn.
    if (Clicked(tClickX, tClickY) && tClickX >= cxItemsRowsLeft && tClickX < cxItemsRowsRight &&
        tClickY >= cxItemsRowsTop && tClickY < cxItemsRowsTop + cxItemsRows * cxItemsRowPitch) {
        // The height within the table divided by the row height, cut to a whole number, plus the
        // first row shown: a click at y 200 is 54 / 23, so row 2 on screen, and with offset 5 it
        // is item 7.
        const int tRow = std::max(0, mItemsScrollOffset) + static_cast<int>((tClickY - cxItemsRowsTop) / cxItemsRowPitch);
        if (tRow == mCursor) {
            tClickChooses = true;
        } else if (tRow < n) {
            // Rows left empty under a short list are not items, so a click there changes nothing.
            // The window need not follow a click, since the row was already in sight.
            mCursor = tRow;
            PlaySound("Menu|ChangeHighlight");
        }
    }

    // The notice speaks of one item, so it goes as soon as the cursor leaves that item, by key or
    // by click.
    if (mCursor != tOldCursor) mItemsNotice.clear();
    // The screen only shows the gear: "Activate" says where an item is put to use instead
    // of doing nothing.
    if ((Pressed("Activate") || tClickChooses) && rInventory) {
        BirchLinkedList* rList = rInventory->GetExtendedItemList();
        const AdventureItem* rItem = static_cast<const AdventureItem*>(rList->GetElementBySlot(mCursor));
        if (rItem) {
            const char* rName = rItem->GetName() ? rItem->GetName() : "";
            // A worn item's row carries its wearer's name; the pack's carry "Null".
            const char* rOwner = rList->GetNameOfElementBySlot(mCursor);
            // A missing name counts as not worn, just as "Null" does.
            const bool tWorn = rOwner && strcasecmp(rOwner, "Null");
            AdventureCombatUI* rCombat = Combat();
            // Looked up for the display name; if the character is not found, the notice falls back
            // on the name in the row.
            const AdventureCombatEntity* rWearer = tWorn && rCombat ? rCombat->GetPartyMemberS(rOwner) : nullptr;
            // Combat items are equipment as well, so the branches below must test for them before
            // the general equipment case, which would otherwise answer for them.
            const bool tCombatItem = rItem->IsEquipment() && rItem->GetEquipSlot() == AdventureItem::cxKindCombatItem;
            if (tCombatItem && tWorn)
                mItemsNotice = std::string(rName) + " is worn by " + (rWearer ? rWearer->GetDisplayName() : rOwner) +
                               " in an Item slot: it is used in battle.";
            else if (tCombatItem)
                mItemsNotice = std::string(rName) + " is used in battle: wear it in an Item slot on the Equipment screen.";
            else if (rItem->IsEquipment())
                mItemsNotice = std::string(rName) + " is worn, not used: change gear on the Equipment screen.";
            else if (rItem->IsUpgradeable())
                mItemsNotice = std::string(rName) + " is a gem: set gems with Socket Gems on the Equipment screen.";
            else
                mItemsNotice = std::string(rName) + " cannot be used from the pack.";
            // Every branch only explains, and nothing is used or changed, hence the sound of a
            // refused action.
            PlaySound("Menu|Failed");
        }
    }
    if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mItemsNotice.clear();
        // SetToItemsMenu resets the cursor but not the offset, so it is zeroed here for the next
        // opening to start at the top.
        mItemsScrollOffset = 0;
        SetToMainMenu();
        PlaySound("Menu|ChangeHighlight");
    }
}

// Draws the frame and headings, then the visible rows, and last the notice, scrollbar and key
// hint. The highlighted row also draws its item's description under the table, from within the row
// loop.
void AdventureMenu::RenderItemsMenu()
{
    if (!mImagesReady) return;
    const AdventureMenuResources& r = mRes;
    r.rInventoryFrames->Draw(0.0f, 0.0f);
    r.rFontInventoryHeader->DrawText(683.0f, 24.0f, cxFontCenterX, 2.0f, "Inventory");
    r.rFontEquipHeader->DrawText(57.0f, 98.0f, 0, 1.0f, "Name");
    r.rFontEquipHeader->DrawText(470.0f, 98.0f, 0, 1.0f, "Value");
    r.rFontEquipHeader->DrawText(580.0f, 98.0f, 0, 1.0f, "Gems");
    // The header's icons stand a third larger than the stat icons elsewhere, so that their
    // letters read across the wide table; each sits a little left of its column's figures,
    // which keeps the last one in sight well clear of the frame's right edge. Columns past
    // the screen's edge are not seen, so their icons are not drawn half in sight either.
    for (int k = 0; k < cxStatCodes; k++) {
        const float tX = 755.0f + 32.0f * k;
        // An icon that would cross the right edge ends the row of icons: column 18 starts at 1331
        // and ends at 1355, which fits in 1366, but column 19 would end at 1387.
        if (tX + 18.0f * cxHeaderIconScale > cxCanvasWidth) break;
        r.rStatIcons[k]->DrawScaled(tX, 116.0f, cxHeaderIconScale, cxHeaderIconScale);
    }
    // In the column headings' face, above the icons it heads: at their height it would run
    // into the icons.
    r.rFontEquipHeader->DrawText(1178.0f, cxPropertiesHeadingY, cxFontCenterX, 1.0f, "Properties");

    AdventureInventory* rInventory = Inventory();
    BirchLinkedList* rList = rInventory ? rInventory->GetExtendedItemList() : nullptr;
    const int n = rList ? rList->GetListSize() : 0;
    AdventureCombatUI* rCombat = Combat();

    BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr;
    // Walks to the first visible entry; a negative offset skips none.
    for (int i = 0; i < mItemsScrollOffset && rEntry; i++) rEntry = rEntry->rNext;
    // The row in the whole list, compared with mCursor, while tRow counts from the top of the
    // window. Both advance with the entry, also past one without an item.
    int tIndex = mItemsScrollOffset < 0 ? 0 : mItemsScrollOffset;
    int tCountdown = cxItemsRows;
    for (int tRow = 0; tRow < cxItemsRows && rEntry; tRow++, rEntry = rEntry->rNext, tIndex++) {
        AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        const float y = 146.0f + 23.0f * tRow;
        // Stripes are tied to the places on screen, so they stand still while the items scroll
        // through them.
        if (tCountdown % 2 == 1) BirchBitmap::DrawRectFill(22.0f, y, 1349.0f, y + 23.0f, KestrelColor::cxBlack);
        tCountdown--;
        if (!rItem) continue;

        if (rItem->GetIconImage()) rItem->GetIconImage()->Draw(57.0f, y);
        if (rEntry->rName && strcasecmp(rEntry->rName, "Null") && rCombat && rCombat->DoesCharacterExist(rEntry->rName)) {
            AdventureCombatEntity* rWearer = rCombat->GetPartyMemberS(rEntry->rName);
            if (rWearer && rWearer->GetFaceImg()) {
                TwoDimensionReal tDim;
                rWearer->GetFaceDim(tDim);
                DrawFace(rWearer->GetFaceImg(), tDim, 79.0f, y);
            }
        }
        if (tIndex == mCursor) {
            // Comes before the red is set, so the description keeps its normal colour.
            RenderItemDescription(rItem);
            KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
        }
        const char* rName = rItem->GetName() ? rItem->GetName() : "";
        r.rFontEquipMain->DrawText(111.0f, y, 0, 1.0f, rName);
        // A count is shown from two upwards; a single item needs none.
        if (rItem->IsStackable() && rItem->GetStackSize() > 1) {
            KestrelColor::SetMixer(0.0f, 1.0f, 0.0f, 1.0f);
            // A space's width apart, so the count does not run into the name.
            const float tCountX = 111.0f + r.rFontEquipMain->GetTextWidth(rName) + r.rFontEquipMain->GetTextWidth(" ");
            r.rFontStatusSmall->DrawTextArgs(tCountX, y + 5.0f, 0, 1.0f, "x%i", rItem->GetStackSize());
            KestrelColor::ClearMixer();
        }
        char tValue[32];
        // A value of -1 marks an item without a price.
        if (rItem->GetValue() == -1) snprintf(tValue, sizeof(tValue), "N/A");
        else snprintf(tValue, sizeof(tValue), "%i", rItem->GetValue());
        // Starts at 565 less the text's width, so that figures of different lengths end on one
        // line.
        r.rFontEquipMain->DrawText(565.0f - r.rFontEquipMain->GetTextWidth(tValue), y, 0, 1.0f, tValue);
        KestrelColor::ClearMixer();

        for (int j = 0; j < rItem->GetGemSlots(); j++) {
            // The empty slot goes first, so that a gem set in it lies on top.
            r.rGemSlot->Draw(580.0f + 22.0f * j, y);
            AdventureItem* rGem = rItem->GetGemInSlot(j);
            if (rGem && rGem->GetIconImage()) rGem->GetIconImage()->Draw(580.0f + 22.0f * j, y);
        }
        for (int k = 0; k < cxStatCodes; k++) {
            // The same k as in the header loop, which is what puts the figure under its own icon.
            const int tValueK = rItem->GetPropertyByInventoryHeaders(k, false);
            if (tValueK != 0) {
                // Centred on the column: for k = 2 that is 762 + 64 + 9 = 835. Zeros are left out,
                // so only the stats an item has stand out.
                r.rFontStatusSmall->DrawTextArgs(762.0f + 32.0f * k + 9.0f, y + 4.0f, cxFontCenterX, 1.0f, "%i", tValueK);
            }
            // Separators go between columns, so the last one gets none.
            if (k < cxStatCodes - 1) {
                const float tSepX = 762.0f + 32.0f * (k + 1);
                BirchBitmap::DrawRectFill(tSepX - 9.0f, y, tSepX - 7.0f, y + 23.0f,
                                          KestrelColor::MapRGBAF(0.3f, 0.3f, 0.3f, 1.0f));
            }
        }
    }
    KestrelColor::ClearMixer();

    // Under the table, above the description's title.
    if (!mItemsNotice.empty()) {
        KestrelColor::SetMixer(1.0f, 0.9f, 0.5f, 1.0f);
        r.rFontEquipMain->DrawText(683.0f, cxItemsNoticeY, cxFontCenterX, 1.0f, mItemsNotice.c_str());
        KestrelColor::ClearMixer();
    }

    if (n > cxItemsRows) {
        // A negative offset is drawn as 0, as in the rows, so the thumb cannot rise above its
        // track.
        const float s = static_cast<float>(mItemsScrollOffset < 0 ? 0 : mItemsScrollOffset);
        // The visible share of a 366 pixel track: with 60 items and offset 15, the thumb starts at
        // 138 + 91.5 = 229.5.
        DrawScrollThumb(r.rScrollbarFront, 1321.0f, 138.0f + 366.0f * s / n, 138.0f + 366.0f * (s + cxItemsRows) / n);
        r.rScrollbarBack->Draw(0.0f, 0.0f);
    }
    // What each key does here, with the keys as the player has them bound: in the title
    // band left of "Inventory", as the item's description may run down to the foot.
    const std::string tKeys = std::string("Arrows: choose    ") + ControlManager::KeyLabel("Activate") + ": use    " +
                              ControlManager::KeyLabel("Cancel") + ": back";
    DrawKeyHintAtTop(r.rFontCampfireMain, { tKeys });
}

// Shared by the items screen and the gem list. Draws the name at a fixed height, then the wrapped
// description, then the property lines, each part starting where the one before ended.
void AdventureMenu::RenderItemDescription(AdventureItem* pItem)
{
    if (!mImagesReady || !pItem) return;
    BirchFont* rHeader = mRes.rFontEquipHeader;
    BirchFont* rMain = mRes.rFontEquipMain;
    rHeader->DrawTextArgs(683.0f, 557.0f, cxFontCenterX, 1.0f, "%s", pItem->GetName() ? pItem->GetName() : "");

    float y = 613.0f;
    const char* rDescription = pItem->GetDescription();
    if (rDescription) {
        // Descriptions are script text: they go in as "%s", never as the format.
        int tOffset = 0;
        while (rDescription[tOffset] != '\0') {
            int tConsumed = 0;
            // Gives one line that fits 1318 pixels and reports in tConsumed how much text it took.
            // The line is this loop's to free.
            char* tLine = Subdivide::SubdivideString(tConsumed, &rDescription[tOffset], -1, 1318.0f, rMain, 1.0f);
            if (tLine) RenderAndAdvance(22.0f, y, rMain, "%s", tLine);
            free(tLine);
            // A step that takes no text would repeat for ever, so the description ends there.
            if (tConsumed < 1) break;
            tOffset += tConsumed;
        }
    }
    const float h = static_cast<float>(rMain->GetTextHeight());
    // Leaves a gap of three quarters of a line between description and properties; it scales with
    // the font.
    y += 0.75f * h;

    // Stands in for the tag tables when there are none, so DrawTextImg gets a real array along
    // with a count of 0.
    static const char* const cxNoTags[1] = { nullptr };
    // The count and both arrays are needed together; with one of them missing, the lines are drawn
    // without image tags.
    const bool tHasRemaps = xTextImgRemapsTotal > 0 && xTextImgRemap && xTextImgPath;
    // Must come before the lines are counted and read, as it prepares them.
    pItem->ResolvePropertyLines(0);
    float x = 22.0f;
    for (int i = 0; i < pItem->GetPropertyLinesTotal(); i++) {
        rMain->DrawTextImg(x, y, 0, 1.0f, pItem->GetPropertyLine(i), tHasRemaps ? xTextImgRemapsTotal : 0,
                           tHasRemaps ? xTextImgRemap : cxNoTags, tHasRemaps ? xTextImgPath : cxNoTags);
        // Three lines to a row, at x 22, 247 and 472; after the third, the next starts again at 22
        // one row lower.
        if (i % 3 == 2) {
            x = 22.0f;
            y += h + 2.0f;
        } else {
            x += 225.0f;
        }
    }
}

// Formats one line, draws it with its image tags and moves rY down by the font's height, so that
// calls in a row stack their lines. Text that did not come from the program must be passed as an
// argument to "%s", since percent signs in pFormat are interpreted.
void RenderAndAdvance(float pX, float& rY, BirchFont* pFont, const char* pFormat, ...)
{
    // Nothing is drawn, and rY stays where it was.
    if (!pFont || !pFormat) return;
    // Longer lines are cut at 255 characters.
    char tLine[256];
    va_list tArgs;
    va_start(tArgs, pFormat);
    // Cuts to the buffer's size and still ends the text with a zero, so a long line loses its tail
    // and nothing more.
    vsnprintf(tLine, sizeof(tLine), pFormat, tArgs);
    va_end(tArgs);

    static const char* const cxNoTags[1] = { nullptr };
    const bool tHasRemaps = AdventureMenu::xTextImgRemapsTotal > 0 && AdventureMenu::xTextImgRemap &&
                            AdventureMenu::xTextImgPath;
    pFont->DrawTextImg(pX, rY, 0, 1.0f, tLine, tHasRemaps ? AdventureMenu::xTextImgRemapsTotal : 0,
                       tHasRemaps ? AdventureMenu::xTextImgRemap : cxNoTags,
                       tHasRemaps ? AdventureMenu::xTextImgPath : cxNoTags);
    rY += static_cast<float>(pFont->GetTextHeight());
}

// Wraps pText to pWidth and draws it downwards from pY. The height is tracked in a local copy, so
// the caller does not learn where the text ended.
void RenderLineBounded(float pX, float pY, float pWidth, BirchFont* pFont, const char* pText)
{
    if (!pText || !pFont) return;
    // Keeps a zero, negative or tiny width from reaching the line splitting.
    if (pWidth < 10.0f) pWidth = 10.0f;
    float y = pY;
    int tOffset = 0;
    while (pText[tOffset] != '\0') {
        int tConsumed = 0;
        char* tLine = Subdivide::SubdivideString(tConsumed, &pText[tOffset], -1, pWidth, pFont, 1.0f);
        // The text goes in as an argument, so a percent sign in it is drawn as it stands.
        if (tLine) RenderAndAdvance(pX, y, pFont, "%s", tLine);
        // Also right when no line came back, since free accepts null.
        free(tLine);
        // Without progress the same piece would be split again without end.
        if (tConsumed < 1) break;
        tOffset += tConsumed;
    }
}
