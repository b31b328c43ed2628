// The room-graph level's character pane: the player's portrait (or a damage
// pop-up), statistics and conditions, the system lines scripts set, and the rows
// that open the self menu and examine, use, equip, unequip or drop items.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "core/base/MemoryManager.h"
#include "core/script/ScriptNumbers.h"
#include "menus/context/ContextMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/overlays/DamageAnimPack.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cstdio>

namespace {

// The statistics take at most six lines: the heading, three values and two conditions.
constexpr int cxStatisticsRows = 6;

// The lines the clickable block rises by besides the inventory lines: one for each of
// the player's weapon and armour rows, which stand above the inventory.
int CountEquipmentRows(const Actor* pPlayer)
{
    if (!pPlayer) return 0;
    return (pPlayer->GetWeapon() ? 1 : 0) + (pPlayer->GetArmor() ? 1 : 0);
}

// Why the player's own things can't be handled this turn, in the warning red the move
// refusals use, so a click on "Use" or "Drop" never passes without a word.
void RefuseItemAction(const Actor* pPlayer)
{
    const char* rText = "You can't do that right now!";
    if (pPlayer->IsControlled()) {
        rText = "You can't do that, something is controlling your actions!";
    } else if (pPlayer->IsStunned()) {
        rText = "You can't do that, you're stunned!";
    }
    MirefellLevel::AppendToConsoleStatic(rText, 0.0f, KestrelColor::MapRGBAF(1.0f, 0.4f, 0.4f, 1.0f));
}

// A lit action or "Drop" is a light red: pure red on the grey hover bar was too dark to
// read (about 2.6 to 1), this one stands at about 5 to 1 on the bar and on black.
void LitActionColor()
{
    glColor4f(1.0f, 0.6f, 0.6f, 1.0f);
}

// Where an actor carries only what it wears, taking a worn weapon or armour off drops
// it into the room: its row offers no action of its own, only "Drop" in the column
// where every row has it.
constexpr const char* cxNoAction = "";

// Whether the worn item of that row can only be dropped.
bool OnlyDrops(bool pIsWeaponRow, bool pIsArmorRow)
{
    return (pIsWeaponRow && Actor::xAllowOneWeapon) || (pIsArmorRow && Actor::xAllowOneArmor);
}

} // namespace

void MirefellLevel::ReconstituteInventory()
{
    mInventoryLineCount = 0;
    mStackedInventory->ClearList();
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (!rPlayer) return;
    rPlayer->SetReconstituteFlag(false);
    mPlayerInventorySize = rPlayer->GetInventorySize();
    for (int i = 0; i < mPlayerInventorySize; i++) {
        InventoryItem* rItem = rPlayer->GetItemBySlot(i);
        if (!rItem || !rItem->GetName()) continue;
        if (InventoryPack* rPack = static_cast<InventoryPack*>(mStackedInventory->GetElementByName(rItem->GetName()))) {
            rPack->mCount++;
            continue;
        }
        KEST_MEMORY_HERE();
        InventoryPack* nPack = static_cast<InventoryPack*>(kestmemoryalloc(sizeof(InventoryPack)));
        if (!nPack) break;
        nPack->rItem = rItem;
        nPack->mCount = 1;
        nPack->mDisplaySlot = -1;
        nPack->mLastVisibleTick = 0;
        nPack->mFadeCounter = 0;
        mStackedInventory->AddElementAsTail(rItem->GetName(), nPack, FreeThis);
        mInventoryLineCount++;
    }
}

void MirefellLevel::RebuildInventoryIfChanged()
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayer = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    if (rPlayer && rPlayer->IsOfType(Actor::cxTypeCode) && static_cast<Actor*>(rPlayer)->GetInventoryReconstituteFlag())
        ReconstituteInventory();
}

void MirefellLevel::RenderCharacterPaneItem(const char* pLabel, const char* pAction, bool pShow, bool pActionLit,
                                            bool pDropLit, float& rY)
{
    if (!pLabel || !pAction || !rSmallFont) return;
    KestrelColor::ClearMixer();
    rSmallFont->DrawText(mCharacterIndent + 12.0f, rY, 0, 1.0f, pLabel);
    if (pShow) {
        if (pActionLit) LitActionColor();
        else KestrelColor::ClearMixer();
        rSmallFont->DrawText(mCharacterW - mCharacterIndent - 115.0f, rY, 0, 1.0f, pAction);
        if (pDropLit) LitActionColor();
        else KestrelColor::ClearMixer();
        rSmallFont->DrawText(mCharacterW - mCharacterIndent - 60.0f, rY, 0, 1.0f, "Drop");
        KestrelColor::ClearMixer();
    }
    rY += mLineHeight;
}

void MirefellLevel::RenderCharacterPaneItemNoDrop(const char* pLabel, const char* pAction, bool pShow, bool pActionLit,
                                                  bool, float& rY)
{
    if (!pLabel || !pAction || !rSmallFont) return;
    KestrelColor::ClearMixer();
    rSmallFont->DrawText(mCharacterIndent + 12.0f, rY, 0, 1.0f, pLabel);
    if (pShow) {
        if (pActionLit) LitActionColor();
        rSmallFont->DrawText(mCharacterW - mCharacterIndent - 115.0f, rY, 0, 1.0f, pAction);
        KestrelColor::ClearMixer();
    }
    rY += mLineHeight;
}

void MirefellLevel::RenderInventory(float& rY)
{
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (rPlayer && rPlayer->GetInventoryReconstituteFlag()) ReconstituteInventory();
    int tIndex = 0;
    char tLabel[256];
    for (BirchLinkedListEntry* rEntry = mStackedInventory->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        InventoryPack* rPack = static_cast<InventoryPack*>(rEntry->rData);
        if (rPack->mCount > 1) snprintf(tLabel, sizeof(tLabel), "%s x%i", rPack->rItem->GetName(), rPack->mCount);
        else snprintf(tLabel, sizeof(tLabel), "%s", rPack->rItem->GetName());
        const bool tShow = mCharacterHoverRow == tIndex + mHeaderRows;
        RenderCharacterPaneItem(tLabel, rPack->rItem->GetUseString(), tShow, mIsActionHovered, mIsDropHovered, rY);
    }
}

bool MirefellLevel::GetPortraitPlacement(const BirchBitmap* pImage, float& rCentreY, float& rScale) const
{
    if (!pImage) return false;
    // The picture fills the space between the statistics (up to six lines, or as many as
    // the system lines) and the clickable block, so that it covers neither.
    const float tRisingLines = static_cast<float>(mInventoryLineCount + CountEquipmentRows(Actor::FetchLastPlayer()));
    const float tBase = mCharacterH + (tRisingLines * mLineHeight * -1.0f + cInvOffset) + 15.0f;
    const int tTopRows = mSystemLineCount > cxStatisticsRows ? mSystemLineCount : cxStatisticsRows;
    const float tTop = mCharacterIndent + static_cast<float>(tTopRows) * mLineHeight;
    const float tTrueW = pImage->GetTrueWidth() ? static_cast<float>(pImage->GetTrueWidth()) : 1.0f;
    const float tTrueH = pImage->GetTrueHeight() ? static_cast<float>(pImage->GetTrueHeight()) : 1.0f;
    const float tScaleX = (mCharacterW - 2.0f * mCharacterIndent) / tTrueW;
    const float tScaleY = (tBase - tTop) / tTrueH;
    if (tScaleX <= 0.0f || tScaleY <= 0.0f) return false;
    rScale = tScaleX < tScaleY ? tScaleX : tScaleY;
    rCentreY = (tTop + tBase) * 0.5f;
    return true;
}

void MirefellLevel::RenderCharacterPane()
{
    glTranslatef(mCharacterX, mCharacterY, 0.0f);
    const float tIndent = mCharacterIndent;
    RenderBorder(0.0f, 0.0f, 400.0f, 600.0f, tIndent, mBorderColor, mFillColor);

    // The clickable block's first line; it rises as the inventory grows, and with the
    // weapon and armour rows, so that its last row stays inside the pane.
    const float tRisingLines = static_cast<float>(mInventoryLineCount + CountEquipmentRows(Actor::FetchLastPlayer()));
    const float tBase = mCharacterH + (tRisingLines * mLineHeight * -1.0f + cInvOffset) + 15.0f;
    // A knocked-out actor's black silhouette fades out over the portrait: over the pane's
    // black alone it would show nothing, and the pane would stand empty until the pop-up ends.
    const DamageAnimPack* rPopUp = static_cast<const DamageAnimPack*>(mDamageQueue->GetHead());
    const bool tPortraitShows = !rPopUp || IsKnockoutFading(rPopUp->mTimer, rPopUp->mIsKnockout);
    float tCentreY = 0.0f;
    float tScale = 0.0f;
    if (tPortraitShows && rActivePortrait && GetPortraitPlacement(rActivePortrait, tCentreY, tScale)) {
        const float tTrueW = rActivePortrait->GetTrueWidth() ? static_cast<float>(rActivePortrait->GetTrueWidth()) : 1.0f;
        const float tTrueH = rActivePortrait->GetTrueHeight() ? static_cast<float>(rActivePortrait->GetTrueHeight()) : 1.0f;
        glPushMatrix();
        glTranslatef(mCharacterW * 0.5f, tCentreY, 0.0f);
        glScalef(tScale, tScale, 1.0f);
        rActivePortrait->Draw(-tTrueW / 2.0f, -tTrueH / 2.0f);
        glPopMatrix();
    }
    if (rPopUp) RenderDamageAnimation();

    Actor* rPlayer = Actor::FetchLastPlayer();
    if (rPlayer && rSmallFont) {
        const CombatStats tStats = rPlayer->GetCombatStatistics();
        mTextColor.SetAsMixer();
        int tLine = 0;
        auto Line = [&](const char* pFormat, int pA, int pB) {
            rSmallFont->DrawTextArgs(tIndent, tIndent + tLine * mLineHeight, 0, 1.0f, pFormat, pA, pB);
            tLine++;
        };
        Line(" Your Stats:", 0, 0);
        Line("  Health: %i/%i", tStats.mHealth, tStats.mHealthMax);
        Line("  Willpower: %i/%i", tStats.mWillpower, tStats.mWillpowerMax);
        Line("  Stamina: %i/%i", tStats.mStamina, tStats.mStaminaMax);
        // Spells are paid in MP, so where spells can be cast the stock stands with the rest.
        if (mMagicScript) Line("  Magic: %i MP", CorrupterMenu::xPlayerMP, 0);
        if (rPlayer->IsStunned()) Line("  Stunned! (%i)", rPlayer->GetTurnsToRecovery(), 0);
        else if (tStats.mWillpower < 1) Line("  Confounded!", 0, 0);
        DataList* rData = rPlayer->GetDataList();
        const float* rSlime = rData ? rData->FetchDataEntryN("iSlimeTFTurns") : nullptr;
        const int tSlime = rSlime ? script_numbers::TruncateToInt32(*rSlime) : 0;
        if (rSlime && rPlayer->GetTeam() == 1 && tSlime > 0)
            Line("  Infected! (%i turns left)", script_numbers::ClampedDifference(30, tSlime), 0);
    }

    if (rSmallFont) {
        KestrelColor::ClearMixer();
        const float tFontHeight = static_cast<float>(rSmallFont->GetTextHeight());
        for (int i = 0; i < mSystemLineCount; i++) {
            const char* rLine = mSystemLines[i];
            if (!rLine || !rLine[0]) continue;
            const float tX = mCharacterW - 2.0f * tIndent - rSmallFont->GetTextWidth(rLine);
            rSmallFont->DrawText(tX, tIndent + i * tFontHeight, 0, 1.0f, rLine);
        }
    }

    if (rPlayer && rSmallFont) {
        if (mCharacterHoverRow != -1) {
            glDisable(GL_TEXTURE_2D);
            glColor4f(0.25f, 0.25f, 0.25f, 1.0f);
            // The letters sit a little below their row's top and their tails reach into
            // the next row's top, so the bar is set down by as much: it holds its row's
            // letters and leaves the tails of the row above out.
            const float tTop = tBase + 1.5f * mLineHeight + mCharacterHoverRow * mLineHeight + 3.0f;
            glBegin(GL_QUADS);
            glVertex2f(tIndent, tTop);
            glVertex2f(mCharacterW - tIndent, tTop);
            glVertex2f(mCharacterW - tIndent, tTop + mLineHeight);
            glVertex2f(tIndent, tTop + mLineHeight);
            glEnd();
            glEnable(GL_TEXTURE_2D);
        }
        KestrelColor::ClearMixer();
        float tY = tBase + 0.5f * mLineHeight;
        rSmallFont->DrawText(tIndent + 8.0f, tY, 0, 1.0f, "Inventory");
        tY += mLineHeight;
        mHeaderRows = 1;
        rSmallFont->DrawText(tIndent + 16.0f, tY, 0, 1.0f, "Open Self-Menu");
        tY += mLineHeight;
        mHasWeapon = false;
        char tLabel[256];
        if (InventoryItem* rWeapon = rPlayer->GetWeapon()) {
            mHeaderRows++;
            mHasWeapon = true;
            snprintf(tLabel, sizeof(tLabel), "(Weapon) %s", rWeapon->GetName());
            const bool tShow = mCharacterHoverRow == 1;
            RenderCharacterPaneItem(tLabel, OnlyDrops(true, false) ? cxNoAction : "Unequip", tShow, mIsActionHovered,
                                    mIsDropHovered, tY);
        }
        if (InventoryItem* rArmor = rPlayer->GetArmor()) {
            mHeaderRows++;
            snprintf(tLabel, sizeof(tLabel), "(Armor) %s", rArmor->GetName());
            const bool tShow = mCharacterHoverRow == mHeaderRows - 1;
            RenderCharacterPaneItem(tLabel, OnlyDrops(false, true) ? cxNoAction : "Unequip", tShow, mIsActionHovered,
                                    mIsDropHovered, tY);
        }
        RenderInventory(tY);
    }
    glTranslatef(-mCharacterX, -mCharacterY, 0.0f);
    KestrelColor::ClearMixer();
}

void MirefellLevel::ClearCharacterPaneHover()
{
    mCharacterHoverRow = -1;
    mIsActionHovered = false;
    mIsDropHovered = false;
}

void MirefellLevel::HandleCharacterPaneInput(int pMouseX, int pMouseY, bool pClicked)
{
    ClearCharacterPaneHover();
    // A walk by the keys leaves the pointer where it was: the row under it belonged to the
    // room left behind, so it is not lit again until the player moves the pointer or clicks.
    Actor* rPlayer = Actor::FetchLastPlayer();
    const MirefellRoom* rRoom = rPlayer ? rPlayer->GetCurrentRoom() : nullptr;
    if (rRoom != rPaneRoom) {
        mIsPaneHoverHeld = rPaneRoom != nullptr;
        mPaneHeldX = pMouseX;
        mPaneHeldY = pMouseY;
        rPaneRoom = rRoom;
    }
    if (mIsPaneHoverHeld) {
        if (!pClicked && pMouseX == mPaneHeldX && pMouseY == mPaneHeldY) return;
        mIsPaneHoverHeld = false;
    }
    const float tX = static_cast<float>(pMouseX);
    const float tY = static_cast<float>(pMouseY);
    if (tX < 966.0f || tX > 1366.0f || tY < 0.0f || tY > 600.0f) return;
    // The header rows as the pane has them now.
    if (rPlayer) {
        mHasWeapon = rPlayer->GetWeapon() != nullptr;
        mHeaderRows = 1 + (mHasWeapon ? 1 : 0) + (rPlayer->GetArmor() ? 1 : 0);
    }
    const float tRisingLines = static_cast<float>(mInventoryLineCount + CountEquipmentRows(rPlayer));
    const float tBase = mCharacterH - tRisingLines * mLineHeight + cInvOffset + mLineHeight + 1.5f * mLineHeight;
    int tRow = -1;
    if (tY >= tBase && mLineHeight > 0.0f) tRow = static_cast<int>((tY - tBase) / mLineHeight);
    if (tRow >= mPlayerInventorySize + mHeaderRows) tRow = -1;
    mCharacterHoverRow = tRow;
    if (tRow == -1) return;
    const float tActionLft = mCharacterX + mCharacterW - mCharacterIndent - 115.0f;
    const float tUnequipW = rSmallFont ? static_cast<float>(rSmallFont->GetTextWidth("Unequip")) : 0.0f;
    const float tDropLft = mCharacterX + mCharacterW - mCharacterIndent - 60.0f;
    if (tX >= tActionLft && tX < tActionLft + tUnequipW) mIsActionHovered = true;
    else if (tX >= tDropLft && tX < mCharacterX + mCharacterW - mCharacterIndent) mIsDropHovered = true;
    if (pClicked) CharacterHandleItemUse(tRow, mIsActionHovered, mIsDropHovered);
}

void MirefellLevel::CharacterHandleItemUse(int pRow, bool pActionHover, bool pDropHover)
{
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (!rPlayer) return;
    if (pRow == 0) {
        PushSelfMenu();
        return;
    }
    InventoryItem* rWeapon = rPlayer->GetWeapon();
    InventoryItem* rArmor = rPlayer->GetArmor();
    const int tWeaponRow = rWeapon ? 1 : -1;
    const int tArmorRow = rArmor ? (rWeapon ? 2 : 1) : -1;
    const int tHeaderRows = 1 + (rWeapon ? 1 : 0) + (rArmor ? 1 : 0);
    InventoryItem* rEntryItem = nullptr;
    if (pRow >= tHeaderRows) {
        InventoryPack* rPack = static_cast<InventoryPack*>(mStackedInventory->GetElementBySlot(pRow - tHeaderRows));
        rEntryItem = rPack ? rPack->rItem : nullptr;
    }
    const bool tMayAct = !rPlayer->IsStunned() && !rPlayer->IsControlled() && rPlayer->GetTeam() == 1;
    // A row that offers no action takes a click on its empty action column as a click
    // on the row.
    if (OnlyDrops(pRow == tWeaponRow, pRow == tArmorRow)) pActionHover = false;

    if ((pActionHover || pDropHover) && !tMayAct) {
        RefuseItemAction(rPlayer);
        return;
    }
    if (pActionHover) {
        if (pRow == tWeaponRow) {
            rPlayer->UnequipWeapon();
            Actor::xInstruction = Actor::cxInstructionDone;
        } else if (pRow == tArmorRow) {
            rPlayer->UnequipArmor();
            Actor::xInstruction = Actor::cxInstructionDone;
        } else if (rEntryItem) {
            rPlayer->UseItemByPtr(rEntryItem);
        }
        return;
    }
    if (pDropHover) {
        if (pRow == tWeaponRow) {
            rPlayer->DropItem(rWeapon);
            Actor::xInstruction = Actor::cxInstructionDone;
        } else if (pRow == tArmorRow) {
            rPlayer->DropItem(rArmor);
            Actor::xInstruction = Actor::cxInstructionDone;
        } else if (rEntryItem) {
            rPlayer->DropItemByPtr(rEntryItem);
            Actor::xInstruction = Actor::cxInstructionDone;
        }
        return;
    }
    if (pRow == tWeaponRow) ContextMenu::ExamineTargetItem(rWeapon);
    else if (pRow == tArmorRow) ContextMenu::ExamineTargetItem(rArmor);
    else if (rEntryItem) ContextMenu::ExamineTargetItem(rEntryItem);
}
