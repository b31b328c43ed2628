// The corrupter menu's frame: construction and layout, the class-wide state, the
// header with its five tabs and Close, the dispatch to the tabs, the description
// lines and the unrolled spell strip.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/VisualLevel.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/corrupter/PerkPack.h"
#include "roomgraph/corrupter/TransformPack.h"
#include "roomgraph/level/MirefellLevel.h"
#include "world/entities/EntityManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

// Runs a full-canvas menu with five tabs. Update takes Escape first, then the header, then the
// current tab, and Render draws the backdrop, the header and that same tab, with mMode choosing in
// both. Positions are measured once, in the constructor, from the width of the texts; if the
// border image or a font is missing, no layout is made and nothing is drawn. The spell strip is
// sized, hit-tested and drawn from the same filtered spell list, so its rows agree. MP, summon
// packs, standing orders and their help are static and outlive a single menu.
int CorrupterMenu::xPlayerMP = 0;
char* CorrupterMenu::xStandingOrders = nullptr;
BirchLinkedList* CorrupterMenu::xSummonPackList = nullptr;
BirchLinkedList* CorrupterMenu::xOrdersHelpList = nullptr;

namespace {
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
// The order must match the cxMode values, because mMode indexes both these names and mTabRects.
const char* const cxTabNames[CorrupterMenu::cxTabCount] = { "Status", "Minions", "Summon", "Magic", "Transform" };

// The spells the corrupter menu can cast, in list order. A snapshot, because
// checking one runs its script, which may change the list.
std::vector<MagicPack*> MenuSpells()
{
    std::vector<MagicPack*> tSpells;
    BirchLinkedList* rList = MagicPack::xMagicList;
    for (BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        MagicPack* rSpell = static_cast<MagicPack*>(rEntry->rData);
        // The vector only borrows the pointers; the spells still belong to the list.
        if (rSpell->IsCastFromCorrupterMenu()) tSpells.push_back(rSpell);
    }
    return tSpells;
}
} // namespace

CorrupterMenu::CorrupterMenu()
{
    mType = cxTypeCode;
    mNormalColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    // A clear red: the darker one the entries once had could hardly be read on the black boxes.
    mUnaffordableColor.SetRGBAF(1.0f, 0.3f, 0.3f, 1.0f);
    mHighlightColor.SetRGBAF(1.0f, 0.5f, 0.9f, 1.0f);
    // Nothing can be hit before the layout places it.
    for (TwoDimensionReal& rRect : mTabRects) HideOffCanvas(rRect);
    HideOffCanvas(mCloseRect);
    HideOffCanvas(mCastButton);
    HideOffCanvas(mOrdersButton);
    HideOffCanvas(mConfirmWindow);
    HideOffCanvas(mConfirmButton);
    HideOffCanvas(mCancelButton);
    HideOffCanvas(mTransformList);
    HideOffCanvas(mPictureArea);
    HideOffCanvas(mActivateButton);
    mMinionListing = new BirchLinkedList(true);

    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        const char* cxBorder = "Root/Images/GUI/3DUI/CardBorder";
        // Asking first leaves a null pointer for a missing image, which the readiness test below
        // picks up.
        rBorderImage = rLibrary->DoesEntryExist(cxBorder) ? rLibrary->GetBitmap(cxBorder) : nullptr;
        if (rLibrary->FontAliasExists("Corrupter Menu Main")) rMainFont = rLibrary->GetFont("Corrupter Menu Main");
        if (rLibrary->FontAliasExists("Corrupter Menu Small")) rSmallFont = rLibrary->GetFont("Corrupter Menu Small");
    }
    // The layout measures text with the main font, so it cannot run without it. An unready menu
    // keeps its rectangles off the canvas, so no tab or Close can be clicked, but Escape still
    // closes it.
    mIsReady = rBorderImage && rMainFont && rSmallFont;
    if (mIsReady) ComputeLayout();
}

CorrupterMenu::~CorrupterMenu()
{
    // The border image and the fonts come from the DataLibrary and are not deleted here.
    delete mMinionListing;
    free(mSummonScript);
}

void CorrupterMenu::HideOffCanvas(TwoDimensionReal& rRect)
{
    // A one by one rectangle at -100 lies outside the canvas, where the mouse does not reach it.
    rRect.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
}

void CorrupterMenu::ComputeLayout()
{
    float tLeft = cxMargin;
    for (int i = 0; i < cxTabCount; i++) {
        // A tab is as wide as its text plus padding on both sides, and the next one starts one gap
        // after its right edge.
        const float tWidth = static_cast<float>(rMainFont->GetTextWidth(cxTabNames[i])) + cxPadding * 2.0f;
        mTabRects[i].SetWH(tLeft, cxMargin, tWidth, cxButtonHeight);
        tLeft = mTabRects[i].mRgt + cxGap;
    }
    const float tCloseWidth = static_cast<float>(rMainFont->GetTextWidth("Close")) + cxPadding * 2.0f;
    // Placed from the right: its right edge ends up one margin short of the canvas edge, whatever
    // the width of the text.
    mCloseRect.SetWH(cxCanvasW - tCloseWidth - cxMargin, cxMargin, tCloseWidth, cxButtonHeight);

    // Minions and summon.
    const float tOrdersWidth =
        static_cast<float>(rMainFont->GetTextWidth("Current Standing Orders: Destroy")) + cxPadding * 2.0f;
    // The width is fixed here, from the text with "Destroy" in it, and does not follow the current
    // order.
    mOrdersButton.SetWH(cxMargin, 720.0f, tOrdersWidth, cxButtonHeight);
    // The confirmation stands between the summon tab's portrait (top 36, room for 228
    // rows) and its "Cost" line at 616, so it hides neither the monster nor its price.
    mConfirmWindow.SetWH(239.05f, 264.0f, 887.9f, 344.0f);
    const float tConfirmWidth = static_cast<float>(rMainFont->GetTextWidth("Confirm")) + cxPadding * 2.0f;
    const float tCancelWidth = static_cast<float>(rMainFont->GetTextWidth("Cancel")) + cxPadding * 2.0f;
    // The window is centred, as 239.05 + 887.9 + 239.05 = 1366, and ends at 264 + 344 = 608, just
    // above the cost line. Both buttons hang from its edges, so the window has to be placed first.
    const float tButtonTop = mConfirmWindow.mBot - cxMargin - cxButtonHeight;
    mConfirmButton.SetWH(mConfirmWindow.mLft + cxMargin, tButtonTop, tConfirmWidth, cxButtonHeight);
    mCancelButton.SetWH(mConfirmWindow.mRgt - cxMargin - tCancelWidth, tButtonTop, tCancelWidth, cxButtonHeight);

    // Status: the perk list stands right of the statistics column.
    mPerkListLeft = mTabRects[cxModeSummon].mRgt + 240.0f;

    // Transform.
    mTransformList.SetWH(cxMargin, 56.0f, 240.0f, cxLineHeight);
    // These four numbers are edges and not a size: the area is 1354 - 284 = 1070 wide, the width
    // to which the transform descriptions are wrapped.
    mPictureArea.Set(284.0f, 56.0f, 1354.0f, 600.0f);
}

CorrupterMenu* CorrupterMenu::Fetch()
{
    // Null when there is no active level, so callers have to check.
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    return rLevel ? rLevel->GetCorrupterMenu() : nullptr;
}

const TwoDimensionReal& CorrupterMenu::GetTabRect(int pTab) const
{
    // An index outside the tabs yields the Close rectangle, so there is always something to refer
    // to.
    if (pTab < 0 || pTab >= cxTabCount) return mCloseRect;
    return mTabRects[pTab];
}

const char* CorrupterMenu::GetDescriptionLine(int pLine) const
{
    // An empty text instead of null lets a caller draw the result without a test.
    if (pLine < 0 || pLine >= cxDescriptionLines) return "";
    return mDescriptionLines[pLine];
}

void CorrupterMenu::SetVisibility(bool pFlag)
{
    // Only the change from hidden to shown asks for a recheck; showing a visible menu again does
    // not.
    if (pFlag && !mIsVisible) mRecheckSpells = true;
    // A summon confirmation ends with the menu; the selection stays for Confirm's summon.
    if (!pFlag) mIsConfirmingSummon = false;
    mIsVisible = pFlag;
}

// ---- Class-wide state ----

BirchLinkedList* CorrupterMenu::GetSummonPackList()
{
    // Created on first use, so code that reads xSummonPackList directly may find it null.
    if (!xSummonPackList) xSummonPackList = new BirchLinkedList(true);
    return xSummonPackList;
}

void CorrupterMenu::SetStandingOrders(const char* pOrders)
{
    ResetString(xStandingOrders, pOrders);
}

void CorrupterMenu::SetOrdersHelp(const char* pOrders, const char* pHelp)
{
    if (!pOrders) return;
    if (!xOrdersHelpList) xOrdersHelpList = new BirchLinkedList(true);
    // A later line for the same order replaces the earlier one.
    for (BirchLinkedListEntry* rEntry = xOrdersHelpList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // Letter case is ignored, so help for "destroy" replaces that for "Destroy". The loop must
        // end after the removal, because the entry it stands on is gone.
        if (strcasecmp(rEntry->rName, pOrders) == 0) {
            xOrdersHelpList->RemoveElementP(rEntry->rData);
            break;
        }
    }
    // The old line has been removed by now, so passing null help deletes the help for that order.
    if (!pHelp) return;
    char* nHelp = strdup(pHelp);
    // The copy comes from strdup, so the list is given free to release it.
    if (nHelp) xOrdersHelpList->AddElementAsTail(pOrders, nHelp, free);
}

const char* CorrupterMenu::GetOrdersHelp(const char* pOrders)
{
    if (!xOrdersHelpList || !pOrders) return nullptr;
    for (BirchLinkedListEntry* rEntry = xOrdersHelpList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // The text still belongs to the list, and the pointer is good only until help for that
        // order is set again.
        if (strcasecmp(rEntry->rName, pOrders) == 0) return static_cast<const char*>(rEntry->rData);
    }
    return nullptr;
}

// ---- Helpers ----

int CorrupterMenu::RowAt(float pY, float pFirstRow, float pRowHeight)
{
    // The test comes before the division because truncation would turn a position slightly above
    // the list into row 0. With the first row at 100 and a height of 20, y = 139 gives 1.95 and so
    // row 1, while y = 95 gives -1. There is no upper limit here; the caller compares the row with
    // its own count.
    if (pY < pFirstRow || pRowHeight <= 0.0f) return -1;
    return static_cast<int>(std::trunc((pY - pFirstRow) / pRowHeight));
}

void CorrupterMenu::PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

Actor* CorrupterMenu::PlayerActor()
{
    return Actor::FetchLastPlayer();
}

// ---- Frame ----

void CorrupterMenu::Update()
{
    // Escape leaves the menu as its Close button does, whatever the tab is showing.
    ControlManager* rControls = ControlManager::Fetch();
    if (rControls && rControls->IsFirstPress("Escape")) {
        SetVisibility(false);
        return;
    }
    // True means that a click switched the tab or closed the menu. Stopping here keeps that same
    // click from also acting inside the newly chosen tab.
    if (UpdateHeader()) return;
    switch (mMode) {
    case cxModeStatus: UpdateStatusMode(); break;
    case cxModeMinions: UpdateMinionsMode(); break;
    case cxModeSummon: UpdateSummonMode(); break;
    case cxModeMagic: UpdateMagicMode(); break;
    case cxModeTransform: UpdateTransformMode(); break;
    default: break;
    }
}

void CorrupterMenu::Render()
{
    if (!mIsReady) return;
    TwoDimensionReal tCanvas;
    tCanvas.SetWH(0.0f, 0.0f, cxCanvasW, cxCanvasH);
    // Drawing goes from back to front: the solid black has to come before the border, the header
    // and the tab.
    RenderSolidBackdrop(tCanvas);
    VisualLevel::RenderBorderCardOver(rBorderImage, 0.0f, 0.0f, cxCanvasW, cxCanvasH, 511);
    RenderHeader();
    switch (mMode) {
    case cxModeStatus: RenderStatusMode(); break;
    case cxModeMinions: RenderMinionsMode(); break;
    case cxModeSummon: RenderSummonMode(); break;
    case cxModeMagic: RenderMagicMode(); break;
    case cxModeTransform: RenderTransformMode(); break;
    default: break;
    }
}

void CorrupterMenu::RenderSolidBackdrop(const TwoDimensionReal& pRect)
{
    const KestrelColor tBlack = KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f);
    MirefellLevel::RenderBorder(pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot, 0.0f, tBlack, tBlack);
}

bool CorrupterMenu::UpdateHeader()
{
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    // Without a ControlManager the mouse stays at 0, 0 and no click is seen.
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);
    const bool tClicked = rControls && rControls->IsFirstPress("MouseLft");

    for (int i = 0; i < cxTabCount; i++) {
        if (!mTabRects[i].IsPointWithin(tX, tY)) continue;
        // Remembers the last tab touched. It is not cleared when the mouse moves off into empty
        // space.
        mHeaderHover = i;
        // The current tab is not reset: its own update still runs this tick.
        if (!tClicked || mMode == i) continue;
        switch (i) {
        case cxModeStatus: SetToStatusMode(); break;
        case cxModeMinions: SetToMinionsMode(); break;
        case cxModeSummon: SetToSummonMode(); break;
        case cxModeMagic: SetToMagicMode(); break;
        default: SetToTransformMode(); break;
        }
        return true;
    }

    if (mCloseRect.IsPointWithin(tX, tY)) {
        // -1 stands for Close as well as for no tab. The sound plays once when the mouse reaches
        // Close after touching a tab, and not again while it rests there.
        if (mHeaderHover != -1) {
            mHeaderHover = -1;
            PlaySound("Menu|ChangeHighlight");
        }
        if (tClicked) {
            SetVisibility(false);
            return true;
        }
    }
    return false;
}

void CorrupterMenu::RenderHeader()
{
    if (!mIsReady) return;
    VisualLevel::xTextColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    // The range is checked because mMode indexes two arrays of cxTabCount entries.
    if (mMode >= 0 && mMode < cxTabCount) {
        VisualLevel::RenderTextButton(rBorderImage, rMainFont, mTabRects[mMode], cxPadding, cxTabNames[mMode]);
    }
    // The text colour is a static shared with other drawing code, so it is set before each group
    // of buttons and left white at the end.
    VisualLevel::xTextColor.SetRGBAF(0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < cxTabCount; i++) {
        if (i == mMode) continue;
        VisualLevel::RenderTextButton(rBorderImage, rMainFont, mTabRects[i], cxPadding, cxTabNames[i]);
    }
    // The MP text stands to the right of the Transform tab, which therefore has to stay the last
    // in the row.
    const TwoDimensionReal& rLast = mTabRects[cxModeTransform];
    rMainFont->DrawTextArgs(rLast.mRgt + cxGap, rLast.mTop + cxGap, 0, 1.0f, "Your MP: %i", xPlayerMP);
    VisualLevel::xTextColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    VisualLevel::RenderTextButton(rBorderImage, rMainFont, mCloseRect, cxPadding, "Close");
}

// ---- Description lines ----

void CorrupterMenu::ClearDescription()
{
    // Zero bytes make each line an empty string, which is how CountDescriptionLines finds the end.
    memset(mDescriptionLines, 0, sizeof(mDescriptionLines));
}

int CorrupterMenu::CountDescriptionLines() const
{
    // Counting stops at the first empty line, so text after a gap would not be counted.
    int tCount = 0;
    while (tCount < cxDescriptionLines && mDescriptionLines[tCount][0] != '\0') tCount++;
    return tCount;
}

void CorrupterMenu::FillDescription(const char* pText, float pWidth)
{
    ClearDescription();
    // The old lines are already cleared here, so null text leaves an empty description.
    if (!pText || !rMainFont) return;
    const char* rCursor = pText;
    int tLine = 0;
    while (*rCursor != '\0') {
        int tConsumed = 0;
        // One char of the line buffer is kept back for the terminator. The piece is allocated for
        // the caller and freed below.
        char* tPiece = Subdivide::SubdivideString(tConsumed, rCursor, cxDescriptionChars - 1, pWidth, rMainFont, 1.0f);
        if (!tPiece) break;
        // Past the last line, further pieces overwrite it.
        const int tTarget = tLine < cxDescriptionLines ? tLine : cxDescriptionLines - 1;
        snprintf(mDescriptionLines[tTarget], cxDescriptionChars, "%s", tPiece);
        free(tPiece);
        tLine++;
        const int tRemaining = static_cast<int>(strlen(rCursor));
        // A piece that consumed nothing would leave the cursor in place and the loop would never
        // end.
        if (tConsumed <= 0) break;
        // The step is limited to what is left, so the cursor stops on the terminator and not past
        // it.
        rCursor += tConsumed < tRemaining ? tConsumed : tRemaining;
    }
}

void CorrupterMenu::FillSpellDescription(MagicPack* pSpell)
{
    FillDescription(pSpell ? pSpell->GetDescription() : nullptr, 1070.0f);
}

void CorrupterMenu::FillStatusDescription(PerkPack* pPerk)
{
    // Wraps to the confirmation window's width less 15, about 873, so it depends on ComputeLayout
    // having placed that window.
    FillDescription(pPerk ? pPerk->GetDescription() : nullptr, mConfirmWindow.GetWidth() - 15.0f);
}

void CorrupterMenu::FillTransformDescription(TransformPack* pTransformation)
{
    FillDescription(pTransformation ? pTransformation->GetDescription() : nullptr, 1070.0f);
}

// ---- Unrolled strip ----

TwoDimensionReal CorrupterMenu::CalculateUnrolledSize(float pLft, float pTop, float pRgt)
{
    // Eight pixels above and below the rows plus 17 for each spell: three spells give 16 + 51 =
    // 67. The 17 has to agree with cxUnrolledRow, which the hit test and the drawing use.
    mUnrolledHeight = 16 + 17 * static_cast<int>(MenuSpells().size());
    TwoDimensionReal tRect;
    tRect.SetWH(pLft, pTop, pRgt - pLft, static_cast<float>(mUnrolledHeight));
    return tRect;
}

bool CorrupterMenu::UpdateUnrolledMenu(const TwoDimensionReal& pBounds)
{
    // Reset on every call, so the highlight goes out once the mouse leaves the strip.
    mUnrolledHover = -1;
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tY = static_cast<float>(tMouseY);
    if (!pBounds.IsPointWithin(static_cast<float>(tMouseX), tY)) return false;
    // The 8 matches the offset at which the first name is drawn. Truncation goes toward zero, so a
    // point slightly above the first row still counts as row 0.
    mUnrolledHover = static_cast<int>(std::trunc((tY - pBounds.mTop - 8.0f) / cxUnrolledRow));
    if (!rControls || !rControls->IsFirstPress("MouseLft")) return false;

    const std::vector<MagicPack*> tSpells = MenuSpells();
    // The space below the last name yields a row equal to the number of spells, which is turned
    // away here.
    if (mUnrolledHover < 0 || mUnrolledHover >= static_cast<int>(tSpells.size())) return false;
    MagicPack* rSpell = tSpells[mUnrolledHover];
    // Refreshes the spell's state at the moment of the click, so the test below does not go by an
    // older check.
    rSpell->RecheckMenuCast();
    // The check's script may have cleared the spells; a spell no longer listed is not cast.
    if (rSpell->CanCastNow() && MagicPack::IsListed(rSpell)) {
        rSpell->Cast(PlayerActor());
        PlaySound("Menu|Select");
    }
    // A click on a row counts as used even when the spell could not be cast.
    return true;
}

void CorrupterMenu::RenderUnrolledMenu(const TwoDimensionReal& pBounds)
{
    if (!mIsReady || pBounds.GetWidth() < 10.0f || pBounds.GetHeight() < 10.0f) return;
    MirefellLevel::RenderBorder(pBounds.mLft, pBounds.mTop, pBounds.mRgt, pBounds.mBot, 3.0f,
                                KestrelColor::MapRGBAI(192, 192, 192, 255), KestrelColor::MapRGBAI(0, 0, 0, 192));
    const std::vector<MagicPack*> tSpells = MenuSpells();
    // Leaves 8 pixels free on each side, matching the left offset of the names.
    const float tWidth = pBounds.GetWidth() - 16.0f;
    // Long names are squeezed in width only, so they keep their height. The switch is static and
    // affects other text, so it has to be set back after the loop.
    BirchFont::xScaleAffectsY = false;
    for (int i = 0; i < static_cast<int>(tSpells.size()); i++) {
        const MagicPack* rSpell = tSpells[i];
        // The hovered row keeps its highlight even if it costs too much. A cost equal to the MP is
        // still affordable: with 5 MP a cost of 5 is drawn normally and 6 in red.
        if (i == mUnrolledHover) mHighlightColor.SetAsMixer();
        else if (rSpell->GetMPCost() > xPlayerMP) mUnaffordableColor.SetAsMixer();
        else mNormalColor.SetAsMixer();
        const float tScale = VisualLevel::ResolveLargestScale(rSmallFont, tWidth, rSpell->GetName());
        rSmallFont->DrawText(pBounds.mLft + 8.0f, pBounds.mTop + 8.0f + cxUnrolledRow * static_cast<float>(i), 0,
                             tScale, rSpell->GetName());
    }
    BirchFont::xScaleAffectsY = true;
    // The last row's colour would otherwise tint whatever is drawn next.
    KestrelColor::ClearMixer();
}
