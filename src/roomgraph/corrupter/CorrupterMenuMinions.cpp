// The corrupter menu's minions and summon tabs: the listing of the player's
// monsters with their orders and the standing orders, and the summonable monsters
// with their confirmation and the summon script.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/ScriptNumbers.h"
#include "firstperson/level/VisualLevel.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/MonsterPack.h"
#include "roomgraph/corrupter/PerkPack.h"
#include "roomgraph/corrupter/SummonPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <strings.h>

namespace {
constexpr float cxIconColumn = 12.0f;
constexpr float cxNameColumn = 44.0f;
constexpr float cxHPColumn = 204.0f;
constexpr float cxWPColumn = 332.0f;
constexpr float cxLocationColumn = 460.0f;
constexpr float cxOrdersColumn = 716.0f;
constexpr float cxCostColumn = 304.0f;
constexpr float cxHeadingTop = 60.0f;
// A row's text starts 8 below the top of its band, which is the height used for the mouse. Row 2
// covers the heights from 164 up to 196 and has its text at 172. Moving one start without the
// other makes the hover miss the drawn row.
constexpr float cxFirstRowText = 108.0f;
constexpr float cxFirstRowBand = 100.0f;
constexpr float cxRowHeight = 32.0f;
// The least room between a column's text and the next column.
constexpr float cxColumnGap = 8.0f;
constexpr float cxSummonDetail = 380.0f;
constexpr const char* cxMonsterCommand = "sMonsterCommand";

// Standing orders cycle through these; any other value stays.
const char* NextStandingOrders(const char* pOrders)
{
    // Case is ignored in the match, and the remainder wraps the end to the start: "hunt" is index
    // 2 and gives "Destroy", while "Destroy" gives (3 + 1) % 4 = 0, "Follow". Null or an unknown
    // order returns null, which callers take as no change.
    static const char* const cxCycle[] = { "Follow", "Guard", "Hunt", "Destroy" };
    for (int i = 0; i < 4; i++) {
        if (pOrders && strcasecmp(pOrders, cxCycle[i]) == 0) return cxCycle[(i + 1) % 4];
    }
    return nullptr;
}

// A text at full size, or narrowed to the column's width when it would run into the next.
void DrawInColumn(BirchFont* pFont, const char* pText, float pLeft, float pTop, float pWidth)
{
    if (!pText) return;
    const float tWidth = static_cast<float>(pFont->GetTextWidth(pText));
    // A name 304 wide in the 152 wide name column is drawn at scale 0.5. A text that fits keeps
    // scale 1, so short texts are not stretched.
    const float tScale = tWidth > pWidth ? pWidth / tWidth : 1.0f;
    pFont->DrawText(pLeft, pTop, 0, tScale, pText);
}

// A minion's own orders cycle through these; any other value stays.
const char* NextMinionOrders(const char* pOrders)
{
    // This cycle has one more step than the standing one, "Standing Orders", so a minion can be
    // handed back to the common orders. "Destroy" is index 4 and wraps to it.
    static const char* const cxCycle[] = { "Standing Orders", "Follow", "Guard", "Hunt", "Destroy" };
    for (int i = 0; i < 5; i++) {
        if (pOrders && strcasecmp(pOrders, cxCycle[i]) == 0) return cxCycle[(i + 1) % 5];
    }
    return nullptr;
}

// Null means no actor, no data list or no command entry. The tab relies on this to tell minions
// from other actors.
const char* MonsterCommandOf(Actor* pActor)
{
    DataList* rData = pActor ? pActor->GetDataList() : nullptr;
    return rData ? rData->FetchDataEntryS(cxMonsterCommand) : nullptr;
}

// A missing list or a negative slot gives null, so a hover above the first row can be passed
// straight in.
SummonPack* SummonBySlot(int pSlot)
{
    BirchLinkedList* rList = CorrupterMenu::xSummonPackList;
    if (!rList || pSlot < 0) return nullptr;
    return static_cast<SummonPack*>(rList->GetElementBySlot(pSlot));
}

int SummonCount()
{
    return CorrupterMenu::xSummonPackList ? CorrupterMenu::xSummonPackList->GetListSize() : 0;
}

// A monster's statistics (raised by the summon bonus) and its description lines, one
// line apart from the top down.
void DrawSummonDetails(BirchFont* pFont, const SummonPack& pPack, int pBonus, float pLeft, float pTop)
{
    // The bonus is added through ClampedSum instead of a plain addition, since scripts supply the
    // base values. The pack itself is left unchanged; the raise applies to the shown numbers.
    pFont->DrawTextArgs(pLeft, pTop, 0, 1.0f, "HP: %i  WP: %i", script_numbers::ClampedSum(pPack.mHitPoints, pBonus),
                        script_numbers::ClampedSum(pPack.mWillpower, pBonus));
    for (int i = 0; i < SummonPack::cxLines; i++) {
        const char* rLine = pPack.mLines[i];
        // The first description line stands one line below the statistics. A missing line is drawn
        // as empty text and keeps its space, so later lines do not move up.
        pFont->DrawText(pLeft, pTop + CorrupterMenu::cxLineHeight * static_cast<float>(i + 1), 0, 1.0f, rLine ? rLine : "");
    }
}

// An actor without an icon path, or with a path not in the library, gets null and its row is drawn
// without a picture.
BirchBitmap* LibraryImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->DoesEntryExist(pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
}
} // namespace

// ---- Minions tab ----

void CorrupterMenu::SetToMinionsMode()
{
    mMode = cxModeMinions;
    // The hover is an index into the listing, so it is dropped before the listing is rebuilt.
    mMinionHover = -1;
    RefreshMonsterListing();
}

void CorrupterMenu::RefreshMonsterListing()
{
    // Clearing comes before the entity manager is fetched, so without a manager the listing ends
    // up empty rather than holding old rows.
    mMinionListing->ClearList();
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return;
    for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RootEntity* rEntity = static_cast<RootEntity*>(rEntry->rData);
        // The type test must come before the cast, because the entity list can hold things that
        // are not actors.
        if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) continue;
        Actor* rActor = static_cast<Actor*>(rEntity);
        const char* rOrders = MonsterCommandOf(rActor);
        // An actor is listed when it has a command entry other than "Not a Monster", compared
        // without regard to case.
        if (!rOrders || strcasecmp(rOrders, "Not a Monster") == 0) continue;
        DataList* rData = rActor->GetDataList();
        BirchBitmap* rIcon = LibraryImage(rData ? rData->FetchDataEntryS("sIconPath") : nullptr);
        MonsterPack* nPack = MonsterPack::Create(rActor->GetID(), rIcon);
        if (!nPack) continue;
        // The listing takes the pack with its delete function, so ClearList on the next refresh
        // also disposes of it.
        mMinionListing->AddElementAsTail(rActor->GetName() ? rActor->GetName() : "", nPack, MonsterPack::DeleteThis);
    }
}

void CorrupterMenu::UpdateMinionsMode()
{
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);

    const bool tOverOrders = mOrdersButton.IsPointWithin(tX, tY);
    // The sound plays on entering the button, not on each tick the mouse rests there; that is why
    // the previous state is kept in mOrdersHover.
    if (tOverOrders && !mOrdersHover) PlaySound("Menu|ChangeHighlight");
    mOrdersHover = tOverOrders;

    const int tPrevious = mMinionHover;
    // The row depends on height alone, so the whole width of the screen counts. RowAt knows
    // nothing of the list's length, which is why a row past the last is tested before the sound.
    mMinionHover = RowAt(tY, cxFirstRowBand, cxRowHeight);
    if (mMinionHover != tPrevious && mMinionHover >= 0 && mMinionHover < mMinionListing->GetListSize()) {
        PlaySound("Menu|ChangeHighlight");
    }

    if (!rControls || !rControls->IsFirstPress("MouseLft")) return;
    // The button is handled first and ends the tick. Rows are judged by height alone, so without
    // the return a click here could also change the minion whose row lies at that height.
    if (tOverOrders) {
        // Unset standing orders read as "Follow", so the first click then gives "Guard". Orders
        // outside the cycle stay, though the click still sounds.
        if (const char* rNext = NextStandingOrders(GetStandingOrders())) SetStandingOrders(rNext);
        PlaySound("Menu|Select");
        return;
    }

    // The row keeps only the actor's id: an actor deleted since the listing was made is left alone.
    const MonsterPack* rPack =
        mMinionHover >= 0 ? static_cast<MonsterPack*>(mMinionListing->GetElementBySlot(mMinionHover)) : nullptr;
    Actor* rActor = rPack ? rPack->FindActor() : nullptr;
    const char* rOrders = MonsterCommandOf(rActor);
    // This one test covers an empty row, an actor that is gone and an actor without a command, and
    // each leaves the click silent.
    if (!rOrders) return;
    PlaySound("Menu|Select");
    // The data list exists here, as the orders were just read from it. The new value is a constant
    // from the cycle, so it does not depend on the entry being replaced.
    if (const char* rNext = NextMinionOrders(rOrders)) rActor->GetDataList()->AddDataEntryS(cxMonsterCommand, rNext);
}

void CorrupterMenu::RenderMinionsMode()
{
    if (!mIsReady) return;
    rMainFont->DrawText(cxNameColumn, cxHeadingTop, 0, 1.0f, "Name");
    rMainFont->DrawText(cxHPColumn, cxHeadingTop, 0, 1.0f, "HP");
    rMainFont->DrawText(cxWPColumn, cxHeadingTop, 0, 1.0f, "WP");
    rMainFont->DrawText(cxLocationColumn, cxHeadingTop, 0, 1.0f, "Location");
    rMainFont->DrawText(cxOrdersColumn, cxHeadingTop, 0, 1.0f, "Orders");

    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const bool tOverOrders = mOrdersButton.IsPointWithin(static_cast<float>(tMouseX), static_cast<float>(tMouseY));
    if (tOverOrders) {
        KestrelColor::SetMixer(0.75f, 0.75f, 0.75f, 1.0f);
        // Texturing is switched off for the plain bar and must be back on before the text, which
        // is drawn from a textured font.
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        glVertex2f(mOrdersButton.mLft, mOrdersButton.mTop);
        glVertex2f(mOrdersButton.mRgt, mOrdersButton.mTop);
        glVertex2f(mOrdersButton.mRgt, mOrdersButton.mBot);
        glVertex2f(mOrdersButton.mLft, mOrdersButton.mBot);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        // White on the light grey bar would hardly read: the text goes black on it.
        KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
    }
    rMainFont->DrawTextArgs(mOrdersButton.mLft + cxPadding, mOrdersButton.mTop + cxPadding, 0, 1.0f,
                            "Current Standing Orders: %s", GetStandingOrders());
    if (tOverOrders) KestrelColor::ClearMixer();

    int tRow = 0;
    int tShown = 0;
    const char* rHoveredOrders = nullptr;
    // The row number advances in the loop header, so the skip of a missing actor still counts its
    // row. Rows drawn then agree with those UpdateMinionsMode computes from the mouse.
    for (BirchLinkedListEntry* rEntry = mMinionListing->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tRow++) {
        const MonsterPack* rPack = static_cast<MonsterPack*>(rEntry->rData);
        Actor* rActor = rPack->FindActor();
        // Rows of actors that are gone keep their place but show nothing.
        if (!rActor) continue;
        // Living minions are counted, not list entries, so the message about having none also
        // appears when every listed actor is gone.
        tShown++;
        // If the hovered row's actor is gone this stays null, and the help line falls back to the
        // standing orders.
        if (tRow == mMinionHover) rHoveredOrders = MonsterCommandOf(rActor);
        const float tTop = cxFirstRowText + cxRowHeight * static_cast<float>(tRow);
        if (rPack->rIcon) rPack->rIcon->Draw(cxIconColumn, tTop - 8.0f);
        if (tRow == mMinionHover) mHighlightColor.SetAsMixer();
        else mNormalColor.SetAsMixer();
        // Names and rooms share the row's face; only one too long for its column shrinks to fit.
        BirchFont::xScaleAffectsY = false;
        DrawInColumn(rMainFont, rActor->GetName(), cxNameColumn, tTop, cxHPColumn - cxNameColumn - cxColumnGap);
        const CombatStats tStats = rActor->GetCombatStatistics();
        rMainFont->DrawTextArgs(cxHPColumn, tTop, 0, 1.0f, "%i/%i", tStats.mHealth, tStats.mHealthMax);
        rMainFont->DrawTextArgs(cxWPColumn, tTop, 0, 1.0f, "%i/%i", tStats.mWillpower, tStats.mWillpowerMax);
        if (MirefellRoom* rRoom = rActor->GetRoom()) {
            DrawInColumn(rMainFont, rRoom->GetName(), cxLocationColumn, tTop, cxOrdersColumn - cxLocationColumn - cxColumnGap);
        }
        // The flag is shared by all fonts, so it is restored before other text is drawn.
        BirchFont::xScaleAffectsY = true;
        if (const char* rOrders = MonsterCommandOf(rActor)) {
            // The orders go through "%s" because they come from script data; a percent sign in
            // them is then printed, not read as a format.
            rMainFont->DrawTextArgs(cxOrdersColumn, tTop, 0, 1.0f, "%s", rOrders);
        }
    }
    mNormalColor.SetAsMixer();
    if (tShown == 0) {
        rMainFont->DrawText(cxNameColumn, cxFirstRowText, 0, 1.0f,
                            "You have no minions. Monsters you summon on the Summon tab serve you here.");
    }
    RenderOrdersHelp(rHoveredOrders);
    KestrelColor::ClearMixer();
}

void CorrupterMenu::RenderOrdersHelp(const char* pHoveredOrders)
{
    // What the orders under the mouse do: a minion's own, or else the standing orders.
    const float tRight = 1366.0f - cxMargin;
    // The help stands one line and a padding above the button, so it follows the button wherever
    // the layout puts it.
    const float tHelpTop = mOrdersButton.mTop - cxLineHeight - cxPadding;
    const char* rOrders = pHoveredOrders ? pHoveredOrders : GetStandingOrders();
    if (const char* rHelp = GetOrdersHelp(rOrders)) {
        char tLine[512];
        // A line longer than 511 characters is cut here, and one wider than the 1342 between the
        // margins is then shrunk by DrawInColumn.
        snprintf(tLine, sizeof(tLine), "%s: %s", rOrders, rHelp);
        DrawInColumn(rMainFont, tLine, cxMargin, tHelpTop, tRight - cxMargin);
    }
    // How the orders change, beside the standing orders.
    const float tHintLeft = mOrdersButton.mRgt + 2.0f * cxPadding;
    DrawInColumn(rMainFont, "Click the standing orders to change them, or a minion's row to change its own.", tHintLeft,
                 mOrdersButton.mTop + cxPadding, tRight - tHintLeft);
}

// ---- Summon tab ----

void CorrupterMenu::SetToSummonMode()
{
    mMode = cxModeSummon;
    // Without a selection an open confirmation would be hidden yet take every click.
    mSummonSelection = -1;
    mIsConfirmingSummon = false;
}

void CorrupterMenu::SetSummonExecScript(const char* pPath)
{
    ResetString(mSummonScript, pPath);
}

// The script receives the summon code and then the cost, each as a double after its "N" tag. No MP
// is taken here. Without a script path, a pack or the script manager, nothing happens.
void CorrupterMenu::ExecuteSummon(SummonPack* pPack)
{
    if (!mSummonScript || !pPack) return;
    if (LuaManager* rLua = LuaManager::Fetch()) {
        rLua->ExecuteLuaFile(mSummonScript, 2, "N", static_cast<double>(pPack->mSummonCode), "N",
                             static_cast<double>(pPack->mCost));
    }
}

// The tab has two states. While no window is open, the mouse moves the selection and a click opens
// the confirmation; while one is open, the selection is frozen and only its buttons respond.
void CorrupterMenu::UpdateSummonMode()
{
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);
    const bool tClicked = rControls && rControls->IsFirstPress("MouseLft");

    if (!mIsConfirmingSummon) {
        const int tPrevious = mSummonSelection;
        mSummonSelection = RowAt(tY, cxFirstRowBand, cxRowHeight);
        SummonPack* rPack = SummonBySlot(mSummonSelection);
        if (tClicked && rPack) {
            mIsConfirmingSummon = true;
            // Affordability is settled once, when the window opens, and both the click handling
            // and the drawing use that answer. With 30 MP, a cost of 30 is allowed and 31 is not.
            mNotEnoughMP = rPack->mCost > xPlayerMP;
            PlaySound("Menu|Select");
        }
        if (mSummonSelection != tPrevious && rPack) PlaySound("Menu|ChangeHighlight");
        return;
    }

    if (!tClicked) return;
    if (mCancelButton.IsPointWithin(tX, tY)) {
        PlaySound("Menu|Select");
        // The selection is cleared with the window, and the next tick takes it from the mouse
        // again.
        mSummonSelection = -1;
        mIsConfirmingSummon = false;
    } else if (!mNotEnoughMP && mConfirmButton.IsPointWithin(tX, tY)) {
        PlaySound("Menu|Select");
        // The window is closed and the menu hidden before the script runs, so the script finds
        // neither open. The monster is looked up afterwards by slot, and ExecuteSummon does
        // nothing if there is none.
        mIsConfirmingSummon = false;
        SetVisibility(false);
        ExecuteSummon(SummonBySlot(mSummonSelection));
    }
}

int CorrupterMenu::GetSummonBonus()
{
    const PerkPack* rArmy = PerkPack::GetPerkByName("Army of Monsters");
    return rArmy ? rArmy->GetUnlockCount() : 0;
}

void CorrupterMenu::RenderSummonMode()
{
    if (!mIsReady) return;
    rMainFont->DrawText(cxNameColumn, cxHeadingTop, 0, 1.0f, "Name");
    rMainFont->DrawText(cxCostColumn, cxHeadingTop, 0, 1.0f, "Cost");

    const int tCount = SummonCount();
    for (int i = 0; i < tCount; i++) {
        const SummonPack* rPack = SummonBySlot(i);
        if (!rPack) continue;
        const float tTop = cxFirstRowText + cxRowHeight * static_cast<float>(i);
        if (rPack->rIcon) rPack->rIcon->Draw(cxIconColumn, tTop - 8.0f);
        // Affordability outranks the highlight here, unlike on the magic tab: a monster that costs
        // too much keeps its colour even under the mouse.
        if (rPack->mCost > xPlayerMP) mUnaffordableColor.SetAsMixer();
        else if (i == mSummonSelection) mHighlightColor.SetAsMixer();
        else mNormalColor.SetAsMixer();
        rMainFont->DrawText(cxNameColumn, tTop, 0, 1.0f, rPack->mName ? rPack->mName : "");
        rMainFont->DrawTextArgs(cxCostColumn, tTop, 0, 1.0f, "%i", rPack->mCost);
        KestrelColor::ClearMixer();
    }

    const SummonPack* rSelected = SummonBySlot(mSummonSelection);
    if (!rSelected) return;
    if (rSelected->rPortrait) {
        // Half the width is subtracted to centre the portrait on 819.6: one 200 wide starts at
        // 719.6.
        rSelected->rPortrait->Draw(819.6f - static_cast<float>(rSelected->rPortrait->GetTrueWidth()) / 2.0f, 36.0f);
    }
    // While the confirmation is open the monster's details stand inside it, under its cost.
    if (mIsConfirmingSummon) {
        // Returning here keeps the cost and details from being drawn a second time at the lower
        // position.
        RenderSummonConfirmation();
        return;
    }
    rMainFont->DrawTextArgs(cxSummonDetail, 616.0f, 0, 1.0f, "Cost: %i MP", rSelected->mCost);
    DrawSummonDetails(rMainFont, *rSelected, GetSummonBonus(), cxSummonDetail, 636.0f);
}

void CorrupterMenu::RenderSummonConfirmation()
{
    if (!mIsReady) return;
    // The order matters: the black ground, then the border card, then buttons and text, as each
    // would cover what was drawn before it.
    RenderSolidBackdrop(mConfirmWindow);
    VisualLevel::RenderBorderCardOver(rBorderImage, mConfirmWindow, 511);
    VisualLevel::RenderTextButton(rBorderImage, rMainFont, mCancelButton, cxPadding, "Cancel");
    // The button is left out when MP is short, matching UpdateSummonMode, which then ignores
    // clicks on its rectangle.
    if (!mNotEnoughMP) VisualLevel::RenderTextButton(rBorderImage, rMainFont, mConfirmButton, cxPadding, "Confirm");
    const float tLeft = mConfirmWindow.mLft + cxMargin;
    const float tTop = mConfirmWindow.mTop + cxMargin;
    rMainFont->DrawText(tLeft, tTop, 0, 1.0f, mNotEnoughMP ? "Not enough MP!" : "Really summon this monster?");
    rMainFont->DrawTextArgs(tLeft, tTop + 20.0f, 0, 1.0f, "Your MP: %i", xPlayerMP);
    const SummonPack* rSelected = SummonBySlot(mSummonSelection);
    // The slot may no longer hold a monster if the list changed; the cost then shows as -1 and the
    // details are skipped.
    rMainFont->DrawTextArgs(tLeft, tTop + 40.0f, 0, 1.0f, "Cost: %i", rSelected ? rSelected->mCost : -1);
    if (rSelected) DrawSummonDetails(rMainFont, *rSelected, GetSummonBonus(), tLeft, tTop + 3.0f * cxLineHeight);
}
