// The room-graph level's entities pane: everything in the player's room other than
// the player (actors, item stacks, containers, effects), eight rows at a time, with
// a scroll bar; a click on a row opens the context menu for that thing.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"
#include "core/options/OptionsManager.h"
#include "core/script/ScriptNumbers.h"
#include "firstperson/level/VisualLevel.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/QuadDraw.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/effects/RootEffect.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The pane is drawn and handled in two passes that share the scroll offset, the hovered row and
// the row counts. RenderEntitiesPane walks the room's lists, counts every listed entry and draws
// those inside the scrolled window. HandleEntitiesPaneInput relies on the counts of the latest
// draw to limit scrolling and to tell which row the mouse is on, and the next draw highlights that
// row. A click passes the row plus the scroll offset to ShowContextMenuAround, which walks the
// same lists in the same order to find the target again.
bool OptionOn(const char* pName)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionB(pName);
}

// The actor's infection counter, truncated; false when it has none.
bool InfectionTurns(Actor* pActor, int& rTurns)
{
    DataList* rData = pActor->GetDataList();
    // rTurns is left untouched when there is no entry, so callers have to look at the result
    // first.
    const float* rValue = rData ? rData->FetchDataEntryN("iSlimeTFTurns") : nullptr;
    if (!rValue) return false;
    rTurns = script_numbers::TruncateToInt32(*rValue);
    return true;
}

} // namespace

// Things so named get no HP, WP or weapon text in the pane. Case is ignored; the first two names
// must match in full, the others only at the start. The space in "Pod " matters: "pod 3" matches,
// "Podium" does not.
bool MirefellLevel::IsObjectLikeName(const char* pName)
{
    if (!pName) return false;
    if (!strcasecmp(pName, "Harpy Nest") || !strcasecmp(pName, "Silver Mirror")) return true;
    const char* const cxPrefixes[] = { "Golem Tube", "Warp Beacon", "Pod ", "Glyph", "Rune ", "[", "Quicksand", "Sapper" };
    for (const char* rPrefix : cxPrefixes)
        if (!strncasecmp(pName, rPrefix, strlen(rPrefix))) return true;
    return false;
}

void MirefellLevel::RenderEntitiesPane()
{
    // No matrix is pushed, so the opposite translation at the end has to be reached on every path;
    // an early return would shift whatever is drawn next.
    glTranslatef(mEntitiesX, mEntitiesY, 0.0f);
    // With -1 no row can be hovered, which is what the input pass needs when the room or a font is
    // missing and the list is skipped.
    mEntitiesLastDrawnRow = -1;
    mEntitiesTotalRows = 0;
    const float tIndent = mEntitiesIndent;
    RenderBorder(0.0f, 0.0f, 400.0f, 168.0f, tIndent, mBorderColor, mFillColor);
    const bool tShowHP = OptionOn("Show Entity HP");
    const bool tShowWP = OptionOn("Show Entity WP");
    const bool tShowWeapon = OptionOn("Show Entity Weapon");
    const bool tShowIcons = OptionOn("Show Entity Icons");

    Actor* rPlayer = Actor::FetchLastPlayer();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetCurrentRoom() : nullptr;
    if (rRoom && rMainFont && rSmallFont) {
        float tY = 2.0f * tIndent;
        const float tStep = mLineHeight + 2.0f;
        // The room's name is the pane's caption, not one of its rows: it stands centred
        // over the list in the frame's grey between two rules, so it does not read as
        // something to click like the white rows under it.
        const char* rRoomName = rRoom->GetName() ? rRoom->GetName() : "";
        const float tListLft = 4.5f * tIndent;
        const float tListRgt = 400.0f - 3.0f * tIndent - (rImages[8] ? static_cast<float>(rImages[8]->GetWidth()) : 0.0f);
        const float tNameW = static_cast<float>(rMainFont->GetTextWidth(rRoomName)) * mTextScale;
        // A name wider than the list starts at its left edge rather than outside it. With an
        // indent of 4, no arrow image and a name 100 wide, the list runs from 18 to 388 and the
        // name starts at (18 + 388 - 100) / 2 = 153.
        const float tNameLft = std::max(tListLft, (tListLft + tListRgt - tNameW) / 2.0f);
        const float tRuleY = tY + mLineHeight / 2.0f;
        mBorderColor.SetAsMixer();
        rMainFont->DrawText(tNameLft, tY, 0, mTextScale, rRoomName);
        glDisable(GL_TEXTURE_2D);
        // When the name fills the width there is no room for rules, and their ends would cross. In
        // the example above they run from 18 to 145 and from 261 to 388.
        if (tNameLft - 8.0f > tListLft) {
            quaddraw::FillQuad(tListLft, tRuleY, tNameLft - 8.0f, tRuleY + 1.0f);
            quaddraw::FillQuad(tNameLft + tNameW + 8.0f, tRuleY, tListRgt, tRuleY + 1.0f);
        }
        glEnable(GL_TEXTURE_2D);
        mTextColor.SetAsMixer();
        tY += tStep;
        int tSkip = mEntitiesScroll;
        int tRow = 0;
        // Every entry counts; only eight after the skipped ones are drawn.
        auto NextRow = [&]() -> bool {
            // Counting comes before both tests so that the total covers hidden entries too. With
            // 12 entries and a scroll of 3, entries 0 to 2 are skipped, 3 to 10 become rows 0 to
            // 7, and 11 is only counted.
            mEntitiesTotalRows++;
            if (tSkip > 0) {
                tSkip--;
                return false;
            }
            if (tRow >= cxEntitiesRows) return false;
            mEntitiesLastDrawnRow = tRow;
            tRow++;
            return true;
        };
        auto RowColour = [&]() {
            // NextRow has just stored the current row in mEntitiesLastDrawnRow, so this compares
            // the row being drawn with the one the mouse was on at the last input pass.
            if (mEntitiesLastDrawnRow == mEntitiesHoverRow) mHighlightColor.SetAsMixer();
            else mTextColor.SetAsMixer();
        };

        for (BirchLinkedListEntry* rEntry = rRoom->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            Actor* rActor = static_cast<Actor*>(rEntry->rData);
            // The same entries must be passed over here as in ShowContextMenuAround, and before
            // NextRow counts them. Otherwise a click would open the menu of a different thing than
            // the row shows.
            if (rActor == rPlayer || rActor->IsObscured()) continue;
            if (!NextRow()) continue;
            const bool tObjectLike = IsObjectLikeName(rActor->GetName());
            const float tNameX = 4.5f * tIndent + (tShowIcons ? 4.0f * tIndent : 0.0f);
            if (tShowIcons) {
                const float tIconX = 3.5f * tIndent;
                const float tIconY = tY + 0.5f * mLineHeight;
                rActor->GetLocalColor().SetAsMixer();
                switch (rActor->GetRenderFlag()) {
                case Actor::cxRenderHuman: MirefellRoom::RenderHumanSymbol(tIconX, tIconY + 5.0f); break;
                case Actor::cxRenderMonster: MirefellRoom::RenderMonsterSymbol(tIconX, tIconY + 5.0f); break;
                case Actor::cxRenderTube: MirefellRoom::RenderTubeSymbol(tIconX, tIconY + 5.0f); break;
                case Actor::cxRenderMirror: MirefellRoom::RenderMirrorSymbol(tIconX, tIconY + 5.0f); break;
                case Actor::cxRenderNest: MirefellRoom::RenderNestSymbol(tIconX, tIconY + 5.0f); break;
                case Actor::cxRenderCoffin: MirefellRoom::RenderCoffinSymbol(tIconX, tIconY); break;
                case Actor::cxRenderGlyph:
                    // Scale and translation are undone by hand in reverse order, since the rows
                    // that follow use the same matrix.
                    glTranslatef(tIconX, tIconY, 0.0f);
                    glScalef(0.45f, 0.45f, 1.0f);
                    MirefellRoom::RenderGlyphSymbol(0.0f, -10.0f);
                    glScalef(1.0f / 0.45f, 1.0f / 0.45f, 1.0f);
                    glTranslatef(-tIconX, -tIconY, 0.0f);
                    break;
                default: break;
                }
                mTextColor.SetAsMixer();
            }
            RowColour();
            rMainFont->DrawText(tNameX, tY, 0, mTextScale, rActor->GetName() ? rActor->GetName() : "");
            mTextColor.SetAsMixer();

            // The small text sits 3 lower than the name; the end of the loop takes this off again,
            // so rows stay exactly tStep apart.
            tY += 3.0f;
            const CombatStats tStats = rActor->GetCombatStatistics();
            InventoryItem* rWeapon = rActor->GetWeapon();
            int tInfection = 0;
            const bool tHasInfection = InfectionTurns(rActor, tInfection);
            float tWeaponScale = 1.0f;
            // Only when an infection value will follow is the weapon squeezed: it gets the 22
            // indents between columns 72 and 94, short of the infection column at 96.
            if (rActor->GetTeam() == 1 && tHasInfection && tInfection > 0 && rWeapon)
                tWeaponScale = VisualLevel::ResolveLargestScale(rSmallFont, 94.0f * tIndent - 72.0f * tIndent, rWeapon->GetName());
            // This flag is static and so shared by all fonts; it is put back after the values, or
            // later text would be drawn with it off too.
            const bool tOldScaleAffectsY = BirchFont::xScaleAffectsY;
            BirchFont::xScaleAffectsY = false;
            // Each value is labelled and starts at its column, or a space past the end of
            // the one before when that runs long, so two values never run together.
            float tColumnEnd = 0.0f;
            auto tColumn = [&](float pColumnX, float pScale, const char* pText) {
                // With tNameX at 18 and an indent of 4, HP starts at 18 + 36 * 4 = 162 and WP at
                // 242. If the HP text and its space end at 250, WP starts at 250 instead.
                const float tX = std::max(tNameX + pColumnX * tIndent, tColumnEnd);
                rSmallFont->DrawText(tX, tY, 0, pScale, pText);
                tColumnEnd = tX + (rSmallFont->GetTextWidth(pText) + rSmallFont->GetTextWidth(" ")) * pScale;
            };
            char tValue[128];
            if (tShowHP && !tObjectLike) {
                snprintf(tValue, sizeof(tValue), "HP %i/%i", tStats.mHealth, tStats.mHealthMax);
                tColumn(36.0f, mTextScale, tValue);
            }
            if (tShowWP && !tObjectLike) {
                snprintf(tValue, sizeof(tValue), "WP %i/%i", tStats.mWillpower, tStats.mWillpowerMax);
                tColumn(56.0f, mTextScale, tValue);
            }
            if (tShowWeapon && rWeapon && !tObjectLike) {
                snprintf(tValue, sizeof(tValue), "(%s)", rWeapon->GetName() ? rWeapon->GetName() : "");
                tColumn(72.0f, mTextScale * tWeaponScale, tValue);
            }
            if (tHasInfection && rActor->GetTeam() == 1 && tInfection != 0) {
                // The number shown counts up as the counter falls: a counter of 12 reads "(Inf:
                // 18)". A counter of 0 shows nothing.
                snprintf(tValue, sizeof(tValue), "(Inf: %i)", script_numbers::ClampedDifference(30, tInfection));
                tColumn(96.0f, mTextScale * 0.85f, tValue);
            }
            BirchFont::xScaleAffectsY = tOldScaleAffectsY;
            tY = tY - 3.0f + tStep;
        }
        for (int i = 0; i < rRoom->GetCompressedInventorySize(); i++) {
            InventoryPack* rPack = rRoom->GetItemPack(i);
            // Empty packs are dropped before they are counted, as ShowContextMenuAround does, to
            // keep the indices equal.
            if (!rPack || !rPack->rItem) continue;
            if (!NextRow()) continue;
            RowColour();
            rMainFont->DrawTextArgs(4.5f * tIndent, tY, 0, mTextScale, "%s x%i", rPack->rItem->GetName(), rPack->mCount);
            tY += tStep;
        }
        for (BirchLinkedListEntry* rEntry = rRoom->GetContainerList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (!NextRow()) continue;
            RowColour();
            const char* rName = static_cast<WorldContainer*>(rEntry->rData)->GetName();
            rMainFont->DrawText(4.5f * tIndent, tY, 0, mTextScale, rName ? rName : "");
            tY += tStep;
        }
        // Effects have to stay last. ShowContextMenuAround does not look at them, so their indices
        // lie past its final container and a click on one opens no menu; placed earlier they would
        // shift the entries after them.
        for (BirchLinkedListEntry* rEntry = rRoom->GetEffectList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (!NextRow()) continue;
            RowColour();
            const char* rName = static_cast<RootEffect*>(rEntry->rData)->GetDisplayName();
            rSmallFont->DrawText(4.5f * tIndent, tY, 0, mTextScale, rName ? rName : "");
            tY += tStep;
        }
    }

    // The scroll bar.
    KestrelColor::ClearMixer();
    if (BirchBitmap* rArrow = rImages[8]) {
        const float tImageW = static_cast<float>(rArrow->GetWidth());
        const float tImageH = static_cast<float>(rArrow->GetHeight());
        const float tBarX = 400.0f - tIndent - tImageW;
        rArrow->Draw(tBarX, tIndent, 2);
        rArrow->Draw(tBarX, 168.0f - tIndent - tImageH);
        const float tTop = tIndent + tImageH;
        const float tBottom = 168.0f - tIndent - tImageH;
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        quaddraw::FillQuad(tBarX, tTop, tBarX + 2.0f, tBottom);
        quaddraw::FillQuad(400.0f - tIndent - 2.0f, tTop, 400.0f - tIndent, tBottom);
        // Guards the divisions below when the room lists nothing.
        if (mEntitiesTotalRows > 0) {
            const float tSpan = tBottom - tTop;
            const float tA = static_cast<float>(mEntitiesScroll) / mEntitiesTotalRows;
            // The thumb covers the visible share of the list. With 12 entries and a scroll of 2 it
            // runs from 2/12 to 10/12 of the track; with 5 entries 8/5 is cut to 1 and it fills
            // the track.
            float tB = static_cast<float>(mEntitiesScroll + cxEntitiesRows) / mEntitiesTotalRows;
            if (tB > 1.0f) tB = 1.0f;
            const float tLft = tBarX + 2.0f;
            const float tRgt = 400.0f - tIndent - 2.0f;
            glColor4f(0.1f, 0.1f, 0.1f, 1.0f);
            quaddraw::FillQuad(tLft, tTop + tA * tSpan, tRgt, tTop + tB * tSpan);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            quaddraw::FillQuad(tLft + 2.0f, tTop + tA * tSpan + 2.0f, tRgt - 2.0f, tTop + tB * tSpan - 2.0f);
        }
        glEnable(GL_TEXTURE_2D);
    }
    glTranslatef(-mEntitiesX, -mEntitiesY, 0.0f);
    KestrelColor::ClearMixer();
}

void MirefellLevel::HandleEntitiesPaneInput(int pMouseX, int pMouseY, bool pClicked, bool pHeld)
{
    // The list may have shrunk since the last scroll. The upper limit goes first because it is
    // negative for a short list: 5 entries give -3, which the next line raises to 0.
    if (mEntitiesScroll > mEntitiesTotalRows - cxEntitiesRows) mEntitiesScroll = mEntitiesTotalRows - cxEntitiesRows;
    if (mEntitiesScroll < 0) mEntitiesScroll = 0;

    const float tX = static_cast<float>(pMouseX);
    const float tY = static_cast<float>(pMouseY);
    const float tIndent = mEntitiesIndent;
    const bool tInPaneY = tY >= mEntitiesY && tY <= mEntitiesY + mEntitiesH;
    mEntitiesHoverRow = -1;
    // The 30 units at the right are left to the scroll bar, so using it does not also click a row.
    if (tX >= mEntitiesX && tX <= mEntitiesX + mEntitiesW - 30.0f && tInPaneY) {
        const float tFirstRow = mEntitiesY + 3.0f * tIndent + mLineHeight;
        const float tRowHeight = mLineHeight + 2.0f;
        if (tY >= tFirstRow && tRowHeight > 0.0f) {
            // With a row height of 20, a mouse 45 below the first row gives row 2. Anything below
            // the last drawn row counts as no row.
            const int tRow = static_cast<int>((tY - tFirstRow) / tRowHeight);
            mEntitiesHoverRow = tRow > mEntitiesLastDrawnRow ? -1 : tRow;
        }
        // The hovered row counts within the window, the menu's index over the whole list: row 2 at
        // a scroll of 3 is entry 5.
        if (pClicked && mEntitiesHoverRow != -1) ShowContextMenuAround(mEntitiesHoverRow + mEntitiesScroll);
    }

    if (tX >= mEntitiesX + mEntitiesW - 21.0f && tX <= mEntitiesX + mEntitiesW && tInPaneY && pClicked) {
        // The top 21 units step up and the bottom 21 step down, one row a click; a press anywhere
        // between starts a drag.
        if (tY < mEntitiesY + 21.0f) {
            if (mEntitiesScroll > 0) mEntitiesScroll--;
        } else if (tY > mEntitiesY + mEntitiesH - 21.0f) {
            if (mEntitiesScroll < mEntitiesTotalRows - cxEntitiesRows) mEntitiesScroll++;
        } else {
            mIsDragging = true;
            mDragStartOffset = mEntitiesScroll;
            mDragStartY = pMouseY;
        }
    }

    if (mIsDragging) {
        // Keeps the division below from meeting zero. It changes the member itself, so the pane's
        // later layout uses the raised value too.
        if (mLineHeight < 1.0f) mLineHeight = 1.0f;
        // Measured from where the drag began rather than from the last call, so the fractions cut
        // off do not add up. At a line height of 18, moving 45 down scrolls 2 rows. The mouse may
        // leave the pane meanwhile.
        int tOffset = mDragStartOffset + static_cast<int>((pMouseY - mDragStartY) / mLineHeight);
        if (tOffset > mEntitiesTotalRows - cxEntitiesRows) tOffset = mEntitiesTotalRows - cxEntitiesRows;
        if (tOffset < 0) tOffset = 0;
        mEntitiesScroll = tOffset;
    }
    // Done last, so the movement up to the release still counts.
    if (!pHeld) mIsDragging = false;
}
