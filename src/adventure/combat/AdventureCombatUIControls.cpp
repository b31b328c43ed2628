// The player's turn: the command grid with its sublists and combat items, Retreat
// and Surrender, choosing a target, and using the chosen ability.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

// The grid is 5 columns by 15 / 5 = 3 rows, with cells numbered row by row from the top left, so
// cell 7 is column 2 of row 1. The row count comes from the division, so the cell total has to
// stay a multiple of the columns.
constexpr int cxGridColumns = 5;
constexpr int cxGridCells = 15;
// The grid's top left corner and the step from one cell to the next, as the panel draws it.
constexpr float cxGridLeft = 259.0f;
constexpr float cxGridTop = 563.0f;
// With these steps cell 7 spans x from 385 to 448 and y from 624 to 685.
constexpr float cxCellStepX = 63.0f;
constexpr float cxCellStepY = 61.0f;

void PlayCue(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// A null manager reads as no press, so callers can pass the result of Fetch() without checking it.
bool Pressed(const ControlManager* pControls, const char* pName)
{
    return pControls && pControls->IsFirstPress(pName);
}

// The first entry at the cell that the member's state does not hide.
AdventureCombatActionCategory* EntryAtCell(BirchLinkedList* pList, int pCell, const char* pState)
{
    // GetListOnShow can hand over null, which counts as an empty grid.
    if (!pList) return nullptr;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rEntryValue = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        if (!rEntryValue) continue;
        if (rEntryValue->GetGridCell() != pCell) continue;
        // The search goes on past a hidden entry, so several entries can share a cell and the
        // member's state decides which one is there.
        if (rEntryValue->IsHiddenInState(pState)) continue;
        return rEntryValue;
    }
    return nullptr;
}

// Guards the static casts to AdventureCombatAction in this file; a null entry is not an ability.
bool IsAbility(AdventureCombatActionCategory* pEntry)
{
    return pEntry && pEntry->IsOfType(AdventureCombatAction::cxTypeCode);
}

} // namespace

int AdventureCombatUI::GetSlotOfMember(const AdventureCombatEntity* pEntity) const
{
    // Without this check a null entity would match a party slot that holds null.
    if (!pEntity) return -1;
    for (int i = 0; i < cxPartySlots; i++) {
        if (rActiveParty[i] == pEntity) return i;
    }
    return -1;
}

// The tail of the stack is the sublist opened last. With none open the member's own list is on
// show, and the result is null if there is no member.
BirchLinkedList* AdventureCombatUI::GetListOnShow(const AdventureCombatEntity* pMember) const
{
    if (mSubmenuStack->GetListSize() > 0) return static_cast<BirchLinkedList*>(mSubmenuStack->GetTail());
    return pMember ? pMember->GetActionList() : nullptr;
}

void AdventureCombatUI::RestartCursorSlide()
{
    // From where the cursor is drawn, so a move during a slide carries on from mid-way.
    mCursorSlideTimer = 0;
    mCursorFromX = mCursorDrawnX;
    mCursorFromY = mCursorDrawnY;
}

// Gives -1 for a point off the grid, and for every point while the panel is shifted from its
// resting place.
int AdventureCombatUI::CommandCellAt(float pX, float pY) const
{
    if (PlayerPanelShift() > 0.0f) return -1;
    // Rounding down matters left of and above the grid: x = 250 gives -0.14, which floor takes to
    // -1, while a plain cast would make it column 0. For a point inside, (400, 630) gives column 2
    // and row 1, so cell 7.
    const float tColumn = std::floor((pX - cxGridLeft) / cxCellStepX);
    const float tRow = std::floor((pY - cxGridTop) / cxCellStepY);
    // The range is tested on the floats, before the casts, because converting a float that does
    // not fit an int is undefined.
    if (tColumn < 0.0f || tColumn >= cxGridColumns || tRow < 0.0f || tRow >= cxGridCells / cxGridColumns) return -1;
    return static_cast<int>(tRow) * cxGridColumns + static_cast<int>(tColumn);
}

// The result is a slot in mTargetList, ready for mTargetCursor, and not an index into the cards;
// -1 means no target is under the point.
int AdventureCombatUI::TargetSlotAt(float pX, float pY) const
{
    // Cards drawn later lie over earlier ones: the last under the point wins.
    for (size_t i = mTargetCards.size(); i-- > 0;) {
        const DrawnCard& rCard = mTargetCards[i];
        // The right and bottom edges are excluded, so a point on an edge shared by two cards
        // belongs to just one.
        if (pX < rCard.mLeft || pX >= rCard.mRight || pY < rCard.mTop || pY >= rCard.mBottom) continue;
        // A card whose entity is not in the target list is passed over, and the search carries on
        // to the cards beneath it.
        const int tSlot = mTargetList->GetSlotOfElementByPtr(rCard.rEntity);
        if (tSlot >= 0) return tSlot;
    }
    return -1;
}

void AdventureCombatUI::BeginTargetting(AdventureCombatEntity* pMember, AdventureCombatActionCategory* pAbility)
{
    rSelectedAbility = pAbility;
    mTargetCursor = 0;
    mFieldTimer = 0;
    mIsTargetting = true;
    // An item may pass a null action here. The list is then built with flag 0, and
    // HandleTargetChoice refuses the item when a target is confirmed.
    const AdventureCombatAction* rAction = IsAbility(pAbility) ? static_cast<AdventureCombatAction*>(pAbility) : nullptr;
    BuildTargetList(pMember, rAction ? rAction->GetTargettingFlag() : 0);
}

void AdventureCombatUI::HandlePlayerControls()
{
    AdventureCombatEntity* rMember = nullptr;
    // The member at the head of the turn order is the one being commanded; with no pack or no
    // entity there, input is ignored and the timers stand still.
    if (BirchLinkedListEntry* rHead = mTurnOrder->GetHeadEntry()) {
        if (rHead->rData) rMember = static_cast<CombatDisplayPack*>(rHead->rData)->rEntity;
    }
    if (!rMember) return;
    mCommandHighlightTimer++;
    // Counts up to 4 and stays there; RestartCursorSlide sets it back to 0.
    if (mCursorSlideTimer < 4) mCursorSlideTimer++;

    ControlManager* rControls = ControlManager::Fetch();
    // An open inspection takes all the input, so neither the grid nor the target choice reacts
    // beneath it.
    if (mIsInspecting) {
        UpdateInspection();
        return;
    }
    if (Pressed(rControls, "F1")) {
        ActivateInspection();
        return;
    }
    // The keys steer the cursors: once one is pressed, the pointer's outline and the
    // descriptions of what it rests on give way to the key cursors until it moves.
    if (rControls) {
        float tX = 0.0f, tY = 0.0f, tWheel = 0.0f;
        rControls->GetMouseCoordsF(tX, tY, tWheel);
        bool tKeyed = false;
        for (const char* rKey : { "Up", "Down", "Left", "Right", "Activate", "Cancel" }) tKeyed = tKeyed || Pressed(rControls, rKey);
        if (tKeyed) {
            // The pointer's position is kept along with the flag, so that only a real move away
            // from that spot, not a pointer at rest, gives control back to it.
            mPointerYields = true;
            mYieldedAtX = tX;
            mYieldedAtY = tY;
        } else if (mPointerYields && (tX != mYieldedAtX || tY != mYieldedAtY)) {
            mPointerYields = false;
        }
    }
    // The mode is read once per call, so the press that begins targetting in HandleCommandChoice
    // does not also confirm a target in the same call.
    if (mIsTargetting) HandleTargetChoice(rMember);
    else HandleCommandChoice(rMember);
}

void AdventureCombatUI::HandleCommandChoice(AdventureCombatEntity* pMember)
{
    ControlManager* rControls = ControlManager::Fetch();
    const int tOldCursor = mCommandCursor;
    // Taken before any move, as Left and Right test it to stay within the row: from cell 5, column
    // 0, Left does nothing instead of jumping to cell 4 in the row above.
    const int tColumn = mCommandCursor % cxGridColumns;
    if (Pressed(rControls, "Up")) {
        // Moves stop at the edges without wrapping: Up from cell 7 gives 2, and Up from 2 would
        // give -3 and is ignored.
        if (mCommandCursor - cxGridColumns >= 0) mCommandCursor -= cxGridColumns;
    } else if (Pressed(rControls, "Down")) {
        if (mCommandCursor + cxGridColumns < cxGridCells) mCommandCursor += cxGridColumns;
    } else if (Pressed(rControls, "Left")) {
        if (tColumn > 0) mCommandCursor--;
    } else if (Pressed(rControls, "Right")) {
        if (tColumn < cxGridColumns - 1) mCommandCursor++;
    }
    if (mCommandCursor != tOldCursor) {
        PlayCue("Menu|ChangeHighlight");
        RestartCursorSlide();
    }

    // A click on a cell chooses it at once, as Activate does with the cursor on it.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    if (adventure_menu::Clicked(tClickX, tClickY)) {
        const int tCell = CommandCellAt(tClickX, tClickY);
        if (tCell >= 0) {
            // A click on the cell already under the cursor still chooses it but leaves the slide
            // alone.
            if (tCell != mCommandCursor) {
                mCommandCursor = tCell;
                RestartCursorSlide();
            }
            tClickChooses = true;
        }
    }

    // The item, Retreat and Surrender cells have their special meaning at the top level only;
    // inside a sublist the same cell numbers belong to its entries.
    const bool tTopLevel = mSubmenuStack->GetListSize() == 0;
    const char* rState = pMember->GetInternalState();
    if (Pressed(rControls, "Activate") || tClickChooses) {
        AdventureItem* rItem = nullptr;
        if (tTopLevel && mCommandCursor == cxCellItemA) rItem = pMember->GetItemA();
        if (tTopLevel && mCommandCursor == cxCellItemB) rItem = pMember->GetItemB();
        // Without an item the cell falls through to the ordinary lookup in the list below.
        if (rItem) {
            // mFreeAction is set by HandleTargetChoice once an item or a free action has been
            // used, and from then on a further item is refused.
            if (!rItem->CanBeUsedInCombatRightNow() || mFreeAction) {
                PlayCue("Menu|Failed");
                return;
            }
            mSavedCommandCursor = mCommandCursor;
            // Set before a target is known; backing out in HandleTargetChoice clears it again.
            mActsAgain = true;
            pMember->SetMemoryCursor(mCommandCursor);
            BeginTargetting(pMember, rItem->GetCombatAction());
            PlayCue("Menu|Select");
            return;
        }
        if (tTopLevel && mCommandCursor == cxCellRetreat) {
            // Retreat is barred by either flag, while Surrender below is barred only by
            // mUnlosable.
            if (mUnlosable || mUnretreatable) {
                PlayCue("Menu|Failed");
                return;
            }
            PlayCue("Menu|Select");
            // The second argument is what tells a retreat from a surrender, which passes false.
            BeginEnding(false, true);
            pMember->SetMemoryCursor(0);
            return;
        }
        if (tTopLevel && mCommandCursor == cxCellSurrender) {
            if (mUnlosable) {
                PlayCue("Menu|Failed");
                return;
            }
            PlayCue("Menu|Select");
            BeginEnding(false, false);
            pMember->SetMemoryCursor(0);
            return;
        }

        BirchLinkedList* rList = GetListOnShow(pMember);
        AdventureCombatActionCategory* rEntry = EntryAtCell(rList, mCommandCursor, rState);
        // An empty cell does nothing and plays no cue, unlike a greyed entry, which answers with
        // the failure cue.
        if (!rEntry) return;
        if (rEntry->IsGreyedInState(rState)) {
            PlayCue("Menu|Failed");
            return;
        }
        if (IsAbility(rEntry)) {
            AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(rEntry);
            // The points must reach the requirement: 3 needed with 2 held is refused, 3 with 3
            // goes ahead.
            if (rAbility->GetCooldownRemaining() > 0 || rAbility->GetComboPointRequirement() > pMember->GetComboPoints()) {
                PlayCue("Menu|Failed");
                return;
            }
            mSavedCommandCursor = mCommandCursor;
            // The cell is remembered together with the sublist it was chosen in, or null for the
            // top level, so each list can have its own remembered place.
            pMember->SetMemoryCursorSublist(mCommandCursor, tTopLevel ? nullptr : rList);
            BeginTargetting(pMember, rAbility);
            PlayCue("Menu|Select");
            return;
        }
        if (rEntry->IsOfType(AdventureCombatActionCategory::cxTypeCode)) {
            if (rEntry->GetCooldownRemaining() > 0) {
                PlayCue("Menu|Failed");
                return;
            }
            // The category's own cell has to be stored before the next line overwrites
            // mCommandCursor with the place inside the sublist.
            pMember->SetMemoryCursorSublist(mCommandCursor, nullptr);
            mCommandCursor = mMemoryCursor ? pMember->GetMemoryCursorSublist(rEntry) : 0;
            mSavedCommandCursor = mCommandCursor;
            if (rEntry->GetSublist()) mSubmenuStack->AddElementAsTail("X", rEntry->GetSublist());
            PlayCue("Menu|Select");
            RestartCursorSlide();
        }
        return;
    }

    if ((Pressed(rControls, "Cancel") || Pressed(rControls, "MouseRgt")) && !tTopLevel) {
        // Fetched before the stack drops it, and afterwards only compared by address, to find the
        // category that opened it.
        BirchLinkedList* rClosed = static_cast<BirchLinkedList*>(mSubmenuStack->GetTail());
        mSubmenuStack->DeleteTail();
        // With the tail gone, this is the list that lies beneath the closed one, where the cursor
        // should return to the matching category.
        BirchLinkedList* rList = GetListOnShow(pMember);
        for (BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
            AdventureCombatActionCategory* rCategory = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
            if (!rCategory || IsAbility(rCategory) || rCategory->IsHiddenInState(rState)) continue;
            if (rCategory->GetSublist() != rClosed) continue;
            // A category placed off the grid could never have been opened from it.
            const int64_t tCell = rCategory->GetGridCell();
            // The cell is checked as a 64-bit value before it is narrowed to int, and the cursor
            // stays put if it is out of range.
            if (tCell >= 0 && tCell < cxGridCells) {
                mCommandCursor = static_cast<int>(tCell);
                RestartCursorSlide();
            }
            break;
        }
        PlayCue("Menu|ChangeHighlight");
    }
}

// Returns the entity to name when a heal would be wasted, or null when it may go ahead. With
// pCountCures set, an effect the ability would draw out of its user is enough to let it through.
AdventureCombatEntity* AdventureCombatUI::FullHealthTarget(AdventureCombatEntity* pMember, const AdventureCombatAction* pAbility,
                                                          bool pCountCures) const
{
    if (!pMember || !pAbility || !pAbility->OnlyHealsTargets()) return nullptr;
    // The low four bits hold the target code: 1 is the user, 2 to 6 one chosen target, and the
    // rest are judged on the whole list. A flag of 0x13 gives code 3.
    const int tCode = pAbility->GetTargettingFlag() & 0x0F;
    // An ability's cancel list runs on its user, whoever it heals: a heal that also draws an
    // effect out of the user still does something.
    const bool tCures = pCountCures && pAbility->CancelsAnyEffectOn(pMember);
    const auto Full = [tCures](const AdventureCombatEntity* pEntity) {
        return pEntity && pEntity->GetHealth() >= pEntity->GetHealthMax() && !tCures;
    };
    if (tCode == 1) return Full(pMember) ? pMember : nullptr;
    if (tCode >= 2 && tCode <= 6) {
        AdventureCombatEntity* rChosen = static_cast<AdventureCombatEntity*>(mTargetList->GetElementBySlot(mTargetCursor));
        return Full(rChosen) ? rChosen : nullptr;
    }
    AdventureCombatEntity* rFirst = nullptr;
    for (BirchLinkedListEntry* rEntry = mTargetList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rTarget = static_cast<AdventureCombatEntity*>(rEntry->rData);
        // One target below its maximum lets a group heal through, so the heal is refused only if
        // all are full. An empty list also ends in null and is let through.
        if (!Full(rTarget)) return nullptr;
        if (!rFirst) rFirst = rTarget;
    }
    return rFirst;
}

// Both buffers must hold pSize bytes. They are emptied first, so a line with nothing to say comes
// back as an empty string, and text that is too long is cut off by snprintf.
void AdventureCombatUI::ComposeFullHealthLines(AdventureCombatEntity* pMember, const AdventureCombatAction* pAbility, char* pFirst,
                                               char* pSecond, size_t pSize) const
{
    if (pSize < 1) return;
    pFirst[0] = '\0';
    pSecond[0] = '\0';
    // Asked without counting cures, to learn about health alone. The second question below counts
    // them, so the two answers differ exactly when the heal is allowed just for what it draws out.
    const AdventureCombatEntity* rFull = mIsTargetting ? FullHealthTarget(pMember, pAbility, false) : nullptr;
    if (!rFull) return;
    snprintf(pFirst, pSize, "%s is at full health.", rFull->GetDisplayName());
    // A heal that is let through all the same says what it still does.
    if (const char* rCured = FullHealthTarget(pMember, pAbility) ? nullptr : pAbility->FirstCancelledEffectOn(pMember)) {
        if (rFull == pMember) snprintf(pSecond, pSize, "It only draws out %s.", rCured);
        else snprintf(pSecond, pSize, "It only draws %s out of %s.", rCured, pMember->GetDisplayName());
    }
}

void AdventureCombatUI::HandleTargetChoice(AdventureCombatEntity* pMember)
{
    ControlManager* rControls = ControlManager::Fetch();
    const int tCode = mTargettingFlags & 0x0F;
    // For these codes Left raises mTargetCursor and Right lowers it; for the others it is the
    // reverse.
    const bool tPartyCode = tCode == 2 || tCode == 3 || tCode == 7 || tCode == 9;
    // An empty list gives -1, so the cursor cannot move forward.
    const int tLast = mTargetList->GetListSize() - 1;
    const bool tLeft = Pressed(rControls, "Left");
    const bool tRight = !tLeft && Pressed(rControls, "Right");
    if (tLeft || tRight) {
        // Party targets are listed left to right as the party stands, enemies the other way.
        const bool tForward = tLeft == tPartyCode;
        if (tForward && mTargetCursor < tLast) mTargetCursor++;
        if (!tForward && mTargetCursor > 0) mTargetCursor--;
        PlayCue("Menu|ChangeHighlight");
    }

    // A click on a target's card chooses that target at once; an ability aimed at a
    // whole side takes the side of any of its cards.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    const bool tClicked = adventure_menu::Clicked(tClickX, tClickY);
    if (tClicked) {
        const int tSlot = TargetSlotAt(tClickX, tClickY);
        // Only codes 1 to 6 move the cursor to the clicked card; for the rest any listed card
        // confirms the whole group.
        if (tSlot >= 0 && tCode >= 1 && tCode <= 6) mTargetCursor = tSlot;
        tClickChooses = tSlot >= 0;
    }

    const bool tTopLevel = mSubmenuStack->GetListSize() == 0;
    if (Pressed(rControls, "Activate") || tClickChooses) {
        AdventureItem* rItem = nullptr;
        // The command cursor has not moved since targetting began, so it still tells whether an
        // item or a list entry is being used.
        if (tTopLevel && mCommandCursor == cxCellItemA) rItem = pMember->GetItemA();
        if (tTopLevel && mCommandCursor == cxCellItemB) rItem = pMember->GetItemB();
        if (rItem) {
            if (!rItem->CanBeUsedInCombatRightNow() || !rItem->GetCombatAction()) {
                PlayCue("Menu|Failed");
                return;
            }
            AdventureCombatAction* rAction = rItem->GetCombatAction();
            // A heal on someone at full health would spend a dose for nothing: refused, and
            // the panel says why.
            if (FullHealthTarget(pMember, rAction)) {
                PlayCue("Menu|Failed");
                return;
            }
            // The action was fetched and every refusal settled before this point, so a dose is
            // spent only when the action really runs.
            rItem->ConsumeCombatAction();
            rAction->Execute(pMember, mTargetList.get(), mTargetCursor);
            pMember->SetActionFlag(true);
            rSelectedAbility = nullptr;
            mCommandHighlightTimer = 0;
            // The member keeps the turn after an item, and mFreeAction makes HandleCommandChoice
            // refuse another one.
            mKeepCursor = mFreeAction = mActsAgain = mNoSlideOut = true;
            PlayCue("Menu|Select");
            return;
        }
        if (tTopLevel && (mCommandCursor == cxCellRetreat || mCommandCursor == cxCellSurrender)) return;

        BirchLinkedList* rList = GetListOnShow(pMember);
        // The entry must still be visible in the member's present state, and the type check is
        // what makes the cast below valid.
        if (!EntryAtCell(rList, mCommandCursor, pMember->GetInternalState()) || !IsAbility(rSelectedAbility)) return;
        AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(rSelectedAbility);
        if (FullHealthTarget(pMember, rAbility)) {
            PlayCue("Menu|Failed");
            return;
        }
        mCommandHighlightTimer = 0;
        // Tested before the free action, so an ability that is both leaves mFreeAction as it was.
        // A toggle therefore does not use up the item allowance.
        if (rAbility->IsToggleAction()) {
            mKeepCursor = mActsAgain = mNoSlideOut = true;
        } else if (rAbility->IsFreeAction()) {
            mKeepCursor = mActsAgain = mNoSlideOut = mFreeAction = true;
        } else {
            mKeepCursor = mActsAgain = mNoSlideOut = false;
        }
        mSublistActsAgain = false;
        mStateChange = false;
        const char* rNewState = rAbility->GetStateChangeFlag();
        const char* rState = pMember->GetInternalState();
        // A change counts only if the member acts again and the names differ beyond letter case:
        // "Calm" to "calm" is no change, while having no state before is one.
        if (mActsAgain && rNewState && (!rState || strcasecmp(rNewState, rState))) mStateChange = true;

        // An ability from a sublist puts its cooldown on the category in the top list that holds
        // the sublist, which blocks the whole category from being opened.
        if (!tTopLevel) {
            BirchLinkedList* rOpen = static_cast<BirchLinkedList*>(mSubmenuStack->GetTail());
            BirchLinkedList* rTop = pMember->GetActionList();
            for (BirchLinkedListEntry* rEntry = rTop ? rTop->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
                AdventureCombatActionCategory* rCategory = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
                if (rCategory && rCategory->GetSublist() == rOpen) {
                    // One is added, so a cooldown of 2 is stored as 3 and even 0 closes the
                    // category until it has counted down. The sum is made in 64 bits so that the
                    // largest int cannot overflow before clamping.
                    rCategory->SetCooldownRemaining(script_numbers::ClampToInt32(static_cast<int64_t>(rAbility->GetCategoryCooldown()) + 1));
                    break;
                }
            }
            if (mActsAgain) mSublistActsAgain = true;
        } else if (rAbility->GetCategoryCooldown() > 0) {
            // At the top level the cooldown goes on the ability itself, without the added one, and
            // is then carried over to related entries in the member's list.
            rAbility->SetCooldownRemaining(rAbility->GetCategoryCooldown());
            rAbility->ApplyParallelCooldowns(pMember->GetActionList());
        }

        // Runs before the combo points are changed below, so the ability still finds the member
        // with the points it was chosen with.
        rAbility->Execute(pMember, mTargetList.get(), mTargetCursor);
        pMember->SetActionFlag(true);
        PlayCue("Menu|Select");
        rAbility->CancelEffects(pMember);
        // An ability with a requirement spends everything: needing 3 with 5 held leaves 0, not 2.
        // Any other adds what it generates, so 2 held and 1 generated makes 3.
        if (rAbility->GetComboPointRequirement() >= 1) pMember->SetComboPoints(0);
        else pMember->SetComboPoints(script_numbers::ClampToInt32(static_cast<int64_t>(pMember->GetComboPoints()) + rAbility->GetComboPointGeneration()));
        mIsTargetting = false;
        rSelectedAbility = nullptr;
        return;
    }

    // Back to the grid: the Cancel key, a right click, or a click on another command,
    // which then chooses that command at once.
    const int tClickedCell = tClicked ? CommandCellAt(tClickX, tClickY) : -1;
    // A click on the command already being aimed is not another command and leaves targetting
    // open.
    const bool tOtherCommand = tClickedCell >= 0 && tClickedCell != mCommandCursor;
    if (Pressed(rControls, "Cancel") || Pressed(rControls, "MouseRgt") || tOtherCommand) {
        mKeepCursor = false;
        // Undoes the flag that choosing an item set early.
        mActsAgain = false;
        mIsTargetting = false;
        PlayCue("Menu|ChangeHighlight");
        // Targetting is already off here, so the handler reads the click as a fresh choice, moves
        // the cursor to that cell and may begin targetting anew.
        if (tOtherCommand) HandleCommandChoice(pMember);
    }
}
