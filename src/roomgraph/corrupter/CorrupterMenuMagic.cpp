// The corrupter menu's magic tab and the spell entries it adds to the context
// menu: listing, selection, the "Cast" button and quick-casting.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/items/InventoryItem.h"

#include <cstdlib>
#include <vector>

namespace {
constexpr float cxListLeft = 12.0f;
constexpr float cxListWidth = 240.0f;
constexpr float cxHeadingTop = 56.0f;
constexpr float cxFirstRow = 76.0f;
constexpr float cxDetailLeft = 284.0f;

// Every spell in list order; checks run scripts, which may change the list.
std::vector<MagicPack*> AllSpells()
{
    // The pointers are copied so that a script changing the list cannot upset the walk. A copied
    // pointer may outlive its spell, so callers ask IsListed before they use one.
    std::vector<MagicPack*> tSpells;
    BirchLinkedList* rList = MagicPack::xMagicList;
    for (BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        tSpells.push_back(static_cast<MagicPack*>(rEntry->rData));
    }
    return tSpells;
}

int SpellCount()
{
    return MagicPack::xMagicList ? MagicPack::xMagicList->GetListSize() : 0;
}

// One function entry per spell whose script accepts the target.
template <typename Target, typename Check>
void AddSpellEntries(Target* pTarget, ContextMenu* pMenu, int pKind, Check pCheck)
{
    // The target's check runs first for each spell, and an entry is built for those that pass. A
    // null target or menu adds nothing.
    if (!pTarget || !pMenu) return;
    for (MagicPack* rSpell : AllSpells()) {
        // A spell that an earlier check's script cleared is no longer offered.
        if (!MagicPack::IsListed(rSpell) || !(rSpell->*pCheck)(pTarget)) continue;
        // The pack records the target by kind and ID, not by pointer, so the kind passed in must
        // match the type of the target.
        MagicCastPack* nPack = MagicCastPack::Create(rSpell, pKind, pTarget->GetID());
        if (!nPack) continue;
        char tLabel[MagicPack::cxLabelChars + 1];
        rSpell->ComposeLabel(tLabel, sizeof(tLabel));
        KEST_MEMORY_HERE();
        ContextOption* nOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
        // The cast pack has no other owner yet, so it is freed here when the option cannot be
        // allocated. The loop then goes on to the next spell.
        if (!nOption) {
            free(nPack);
            continue;
        }
        nOption->Setup(tLabel, MagicPack::ExecuteMagicCommand, true, nPack);
        pMenu->RegisterCommand(nOption);
    }
}
} // namespace

// ---- Context entries ----

void CorrupterMenu::PopulateContextAroundActor(Actor* pActor, ContextMenu* pMenu)
{
    // The kind and the check must both belong to actors: the check decides whether the entry
    // appears, and the kind tells what sort of thing the stored ID names. The item and container
    // versions pair theirs the same way.
    AddSpellEntries(pActor, pMenu, MagicCastPack::cxKindActor, &MagicPack::AppearsOnContextActor);
}

void CorrupterMenu::PopulateContextAroundItem(InventoryItem* pItem, ContextMenu* pMenu)
{
    AddSpellEntries(pItem, pMenu, MagicCastPack::cxKindItem, &MagicPack::AppearsOnContextItem);
}

void CorrupterMenu::PopulateContextAroundContainer(WorldContainer* pContainer, ContextMenu* pMenu)
{
    AddSpellEntries(pContainer, pMenu, MagicCastPack::cxKindContainer, &MagicPack::AppearsOnContextContainer);
}

// ---- Magic tab ----

void CorrupterMenu::SetToMagicMode()
{
    mSpellSelection = -1;
    mMode = cxModeMagic;
    ClearDescription();
    // Once per opening of the menu: later visits show the earlier verdicts.
    if (!mRecheckSpells) return;
    // The request is cleared before the loop, since the checks run scripts; a request made while
    // they run then stays for the next visit.
    mRecheckSpells = false;
    for (MagicPack* rSpell : AllSpells()) {
        // The list is consulted again for each spell, because the script of an earlier check may
        // have removed it.
        if (MagicPack::IsListed(rSpell)) rSpell->RecheckMenuCast();
    }
}

// Callers make sure that the spell is not null and can be cast now. The menu is hidden before the
// cast, so whatever the cast runs finds it closed, and the spell is not touched after Cast.
void CorrupterMenu::CastFromMenu(MagicPack* pSpell)
{
    SetVisibility(false);
    pSpell->Cast(PlayerActor());
    PlaySound("Menu|Select");
}

// A left click selects a row or presses the button, while a right click selects and casts in one
// press. Only a changed selection refreshes the description and the button, so clicking the same
// spell again does neither.
void CorrupterMenu::UpdateMagicMode()
{
    const int tPrevious = mSpellSelection;
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);
    const bool tInList = tX >= cxListLeft && tX <= cxListLeft + cxListWidth;

    if (rControls && rControls->IsFirstPress("MouseLft")) {
        if (tInList) {
            // Rows are 20 high from 76, so a click at height 120 gives row 2. A click above the
            // first row gives -1, which clears the selection.
            mSpellSelection = RowAt(tY, cxFirstRow, cxLineHeight);
        } else if (mCastButton.IsPointWithin(tX, tY)) {
            // Whether the spell can be cast is asked again at the click, because the button was
            // placed when the spell was selected and things may have changed since.
            MagicPack* rSpell = MagicPack::GetSpellBySlot(mSpellSelection);
            if (rSpell && rSpell->CanCastNow()) CastFromMenu(rSpell);
        }
    }
    if (rControls && rControls->IsFirstPress("MouseRgt") && tInList) {
        mSpellSelection = RowAt(tY, cxFirstRow, cxLineHeight);
        MagicPack* rSpell = MagicPack::GetSpellBySlot(mSpellSelection);
        if (rSpell && rSpell->CanCastNow()) CastFromMenu(rSpell);
    }

    // A selection below the last spell keeps the description and button it had.
    if (mSpellSelection == tPrevious) return;
    MagicPack* rSpell = MagicPack::GetSpellBySlot(mSpellSelection);
    if (!rSpell) return;
    FillSpellDescription(rSpell);
    PlaySound("Menu|ChangeHighlight");
    if (rSpell->CanCastNow() && rMainFont) {
        // The description starts 50 below the heading, and the button follows 10 below its last
        // line. With three lines that is 56 + 50 + 60 + 10 = 176. The description must be filled
        // before this, or the count would belong to the previous spell.
        const float tTop = cxHeadingTop + 50.0f + cxLineHeight * static_cast<float>(CountDescriptionLines()) + 10.0f;
        const float tWidth = static_cast<float>(rMainFont->GetTextWidth("Cast")) + cxPadding * 2.0f;
        mCastButton.SetWH(cxDetailLeft, tTop, tWidth, cxButtonHeight);
    } else {
        // Moving the rectangle away keeps the previous spell's button from taking clicks meant for
        // nothing.
        HideOffCanvas(mCastButton);
    }
}

void CorrupterMenu::RenderMagicMode()
{
    // The fonts and the border image are used below without null checks, so nothing is drawn until
    // the menu is ready.
    if (!mIsReady) return;
    rMainFont->DrawText(cxListLeft, cxHeadingTop, 0, 1.0f, "Available Spells");
    const int tCount = SpellCount();
    for (int i = 0; i < tCount; i++) {
        const MagicPack* rSpell = MagicPack::GetSpellBySlot(i);
        if (!rSpell) continue;
        // Selection outranks affordability here: a selected spell that costs too much shows the
        // highlight colour. A cost equal to the player's MP counts as affordable.
        if (i == mSpellSelection) mHighlightColor.SetAsMixer();
        else if (rSpell->GetMPCost() > xPlayerMP) mUnaffordableColor.SetAsMixer();
        else mNormalColor.SetAsMixer();
        rMainFont->DrawText(20.0f, cxFirstRow + cxLineHeight * static_cast<float>(i), 0, 1.0f, rSpell->GetName());
    }
    KestrelColor::ClearMixer();

    const MagicPack* rSpell = MagicPack::GetSpellBySlot(mSpellSelection);
    if (!rSpell) {
        rMainFont->DrawText(cxDetailLeft, cxHeadingTop, 0, 1.0f, "Click a spell to see its description.");
        // Only the spells this menu casts answer a right click; the others are cast on a target.
        rMainFont->DrawText(cxDetailLeft, cxFirstRow, 0, 1.0f, "Right-click a spell cast from this menu to quick-cast it.");
        return;
    }
    rMainFont->DrawText(cxDetailLeft, cxHeadingTop, 0, 1.0f, rSpell->GetName());
    // A cost of zero or below reads as free.
    if (rSpell->GetMPCost() > 0) {
        rMainFont->DrawTextArgs(cxDetailLeft, cxFirstRow, 0, 1.0f, "Cost: %i (%i Available)", rSpell->GetMPCost(),
                                xPlayerMP);
    } else {
        rMainFont->DrawText(cxDetailLeft, cxFirstRow, 0, 1.0f, "Cost: Free");
    }
    for (int i = 0; i < cxDescriptionLines; i++) {
        // The first line stands at 106, which is the heading's 56 plus the 50 used in placing the
        // button; change them together or the button drifts from the text.
        rMainFont->DrawText(cxDetailLeft, 106.0f + cxLineHeight * static_cast<float>(i), 0, 1.0f, mDescriptionLines[i]);
    }
    if (rSpell->CanCastNow()) {
        VisualLevel::RenderTextButton(rBorderImage, rMainFont, mCastButton, cxPadding, "Cast");
        return;
    }
    // Where the button would stand, the reason it does not: a click, left or right, that
    // casts nothing is never left unexplained.
    const char* rReason = "This spell is not cast from this menu.";
    // The menu test comes first, so a spell that can be cast both from here and on a target is
    // reported as not castable now.
    if (rSpell->IsCastFromCorrupterMenu()) rReason = "This spell cannot be cast now.";
    else if (rSpell->IsCastFromContextMenu()) rReason = "This spell is cast on a target, not from this menu.";
    // This repeats the height computed in UpdateMagicMode, so the reason appears where the button
    // would be.
    const float tTop = cxHeadingTop + 50.0f + cxLineHeight * static_cast<float>(CountDescriptionLines()) + 10.0f;
    KestrelColor::SetMixer(1.0f, 0.5f, 0.5f, 1.0f);
    rMainFont->DrawText(cxDetailLeft, tTop + cxPadding, 0, 1.0f, rReason);
    KestrelColor::ClearMixer();
}
