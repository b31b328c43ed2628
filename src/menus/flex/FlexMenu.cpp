// Flexible menu: construction, header, rebuilds, layout, description pane, intro,
// the per-tick input and both looks of the card.
#include "menus/flex/FlexMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/files/BirchFileSystem.h"
#include "core/math/HitDetection.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexButton.h"
#include "menus/entry/StringEntry.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool FlexMenu::xUseClassicUI = false;
bool FlexMenu::xUseDummySprites = false;
bool FlexMenu::xNeedsToLoadControls = true;
int FlexMenu::xNoHighlightTimer = 0;

namespace {
constexpr float cxCanvasCentreX = 683.0f;
constexpr float cxCanvasHeight = 768.0f;
constexpr float cxCanvasCentreY = 384.0f;
constexpr int cxIntroStart = -60;
constexpr int cxIntroEnd = 120;
constexpr int cxMouseCueMuteTicks = 15;
constexpr int cxSliderKeySteps = 20;

const char* const cxCharacterNames[] = { "Zev", "Radavidovi", "Rozidovid", "55", "JX-101", "SX-399" };
const char* const cxFormNames[] = { "Human",   "Alraune", "Bee",        "Slime",     "Werecat", "Ghost",
                                    "Male",    "Golem",   "Latex",      "Doll",      "SteamDroid",
                                    "Darkmatter", "Eldritch", "SteamLord", "Didev", "Ravoderadezez" };

float Clamp01(float pValue)
{
    if (pValue < 0.0f) return 0.0f;
    if (pValue > 1.0f) return 1.0f;
    return pValue;
}

float LineHeightOf(BirchFont* pFont)
{
    return pFont ? static_cast<float>(pFont->GetTextHeight()) : 0.0f;
}

FlexButton* ButtonOf(void* pEntry)
{
    return dynamic_cast<FlexButton*>(static_cast<BirchButton*>(pEntry));
}
} // namespace

FlexMenu::FlexMenu()
{
    mType = cxTypeCode;
    mDescriptionPane.SetWH(0.0f, 0.0f, 600.0f, 0.0f);
    mCard.SetWH(cxCanvasCentreX, cxCanvasCentreY, 20.0f, 20.0f);
    mBackBox.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
    mControlsBox.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
    mScrollUpBox.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
    mScrollDnBox.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
    Construct();

    // The flag is tested first so that later menus never look the path up.
    if (!xNeedsToLoadControls) return;
    const char* rAdventurePath = DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath");
    if (!BirchFileSystem::FileExists("%s/../../Saves/AdventureControlsSDL.lua", rAdventurePath)) return;
    xNeedsToLoadControls = false;
    if (LuaManager* rLua = LuaManager::Fetch()) {
        char* tPath = InitializeString("%s/../../Saves/AdventureControlsSDL.lua", rAdventurePath);
        rLua->ExecuteLuaFile(tPath);
        free(tPath);
    }
}

FlexMenu::~FlexMenu()
{
    // An open browser hides the map manager's extras; the flag must not outlive it.
    if (mIsLoadingMode) MapManager::xDontRenderExtras = false;
    FreeHeader();
    delete mPendingList;
    delete mLoadingList;
    delete mNoteEntry;
    if (mRebindNames) DeactivateRebindingMode(false);
}

void FlexMenu::Construct()
{
    if (!xUseDummySprites) {
        for (int i = 0; i < cxCharacters; i++) mCharacterNames[i] = cxCharacterNames[i];
        for (int i = 0; i < cxForms; i++) mFormNames[i] = cxFormNames[i];
    }

    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    rCardBorder = rLibrary->GetBitmap("Root/Images/GUI/System/CardBorder");
    rUpArrow = rLibrary->GetBitmap("Root/Images/GUI/System/UpArrow");
    rDnArrow = rLibrary->GetBitmap("Root/Images/GUI/System/DnArrow");
    rMenuFont = rLibrary->GetFont("Flex Menu Main");

    {
        // Portraits are optional: a missing one is simply none.
        DataLibrary::QuietScope tQuiet(rLibrary);
        for (int c = 0; c < cxCharacters; c++) {
            for (int f = 0; f < cxForms; f++) {
                if (xUseDummySprites) {
                    rPortraits[c][f] = rLibrary->GetBitmap("Root/Images/GUI/Map/UpArrow");
                    continue;
                }
                char tPath[256];
                snprintf(tPath, sizeof(tPath), "Root/Images/GUI/LoadingImg/%s_%s", cxCharacterNames[c], cxFormNames[f]);
                rPortraits[c][f] = rLibrary->GetBitmap(tPath);
                // A form drawn without a portrait of its own shows the member's first form's,
                // so that a save made in any form keeps a face on its card.
                if (!rPortraits[c][f]) rPortraits[c][f] = rPortraits[c][0];
            }
        }
    }

    mIsReady = rCardBorder && rUpArrow && rDnArrow && rMenuFont;
    if (!mIsReady) return;

    const float tH = LineHeightOf(rMenuFont);
    mDescriptionPane.SetWH(0.0f, 0.0f, 600.0f, tH);
    mBackBox.SetWH(0.0f, 0.0f, 73.0f, tH + 24.0f);
    mControlsBox.Set(1246.0f, 0.0f, 1366.0f, tH + 24.0f);
    mScrollUpBox.SetWH(935.0f, 236.0f, 26.0f, 26.0f);
    mScrollDnBox.SetWH(935.0f, 681.0f, 26.0f, 26.0f);
}

// ---- Rebuilds ----

void FlexMenu::Clear()
{
    ResetHeader(0);
    mIsRebuilding = true;
    mLayoutValid = false;
    mIsSorted = false;
    mHasDescription = false;
    mSaysHowToChoose = false;
    rDescriptionSource = nullptr;
    rDescriptionImage = nullptr;
    ClearDescriptionLines();
    mCard.SetWH(cxCanvasCentreX, cxCanvasCentreY, 20.0f, 20.0f);
    delete mPendingList;
    mPendingList = new BirchLinkedList(true);
}

void FlexMenu::RegisterButton(BirchButton* pButton)
{
    if (!pButton) return;
    if (mIsRebuilding && mPendingList) {
        mPendingList->AddElementAsTail(pButton->GetName(), pButton, BirchButton::DeleteThis);
    } else {
        BirchMenu::RegisterButton(pButton);
    }
    mIsSorted = false;
}

void FlexMenu::SwapInPendingList()
{
    if (!mPendingList) return;
    BirchLinkedList* tOld = ReplaceButtonList(mPendingList);
    mPendingList = nullptr;
    // The new buttons were never laid out; a frame drawn between the Clear and this
    // swap may have sorted the old, empty list and left the flag set.
    mIsSorted = false;
    // The description source may have been one of the old buttons.
    if (tOld && tOld->IsElementOnList(rDescriptionSource)) rDescriptionSource = nullptr;
    delete tOld;
    // The cursor's slot was chosen on the old list; on the new one it would make Enter run
    // an entry that nobody chose and that shows no mark.
    mKeyboardCursor = -1;
}

// ---- Header ----

void FlexMenu::FreeHeader()
{
    for (int i = 0; i < mHeaderCount; i++) free(mHeaderLines[i].mText);
    free(mHeaderLines);
    mHeaderLines = nullptr;
    mHeaderCount = 0;
}

void FlexMenu::ResetHeader(int pCount)
{
    if (pCount > cxMaxHeaderLines) {
        DebugManager::ForcePrint("FlexMenu: a header of %i lines asked for, more than the %i a menu can hold. Refused.\n",
                                 pCount, cxMaxHeaderLines);
        return;
    }
    if (pCount < 0) pCount = 0;
    mLayoutValid = true;
    mIsSorted = false;
    mHeaderWidth = 0.0f;
    mHeaderHeight = 0.0f;
    mHeaderGap = 0.0f;
    FreeHeader();
    mShowHeader = pCount > 0;
    if (pCount < 1) return;
    KEST_MEMORY_HERE();
    mHeaderLines = static_cast<FlexHeaderLine*>(kestmemoryalloc(sizeof(FlexHeaderLine) * static_cast<size_t>(pCount)));
    if (!mHeaderLines) {
        mShowHeader = false;
        return;
    }
    for (int i = 0; i < pCount; i++) {
        mHeaderLines[i].mText = nullptr;
        mHeaderLines[i].mScale = mDefaultTextScale;
    }
    mHeaderCount = pCount;
}

void FlexMenu::SetHeaderLine(int pIndex, const char* pText, float pScale)
{
    if (pIndex < 0 || pIndex >= mHeaderCount) return;
    ResetString(mHeaderLines[pIndex].mText, pText);
    if (!(pScale > 0.0f)) pScale = mDefaultTextScale;
    if (!rMenuFont) return;
    mHeaderLines[pIndex].mScale = pScale;
    if (pText) {
        const float tWidth = static_cast<float>(rMenuFont->GetTextWidth(pText)) * pScale;
        if (tWidth > mHeaderWidth) mHeaderWidth = tWidth;
    }
    const float tHeight = static_cast<float>(pIndex + 1) * pScale * LineHeightOf(rMenuFont);
    if (tHeight > mHeaderHeight) mHeaderHeight = tHeight;
    if (mHeaderHeight > 0.0f) mHeaderGap = 20.0f;
}

const char* FlexMenu::GetHeaderText(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mHeaderCount) return nullptr;
    return mHeaderLines[pIndex].mText;
}

float FlexMenu::GetHeaderScale(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mHeaderCount) return 0.0f;
    return mHeaderLines[pIndex].mScale;
}

// ---- Layout ----

int FlexMenu::CompareButtonPriorities(const void* pA, const void* pB)
{
    const BirchLinkedListEntry* rEntryA = *static_cast<BirchLinkedListEntry* const*>(pA);
    const BirchLinkedListEntry* rEntryB = *static_cast<BirchLinkedListEntry* const*>(pB);
    const int tA = static_cast<const BirchButton*>(rEntryA->rData)->GetPriority();
    const int tB = static_cast<const BirchButton*>(rEntryB->rData)->GetPriority();
    // Compared, not subtracted: the difference of two far-apart priorities overflows.
    return (tA > tB) - (tA < tB);
}

void FlexMenu::AutoSortButtons()
{
    if (!mIsReady) return;
    mIsSorted = true;
    BirchLinkedList* rList = GetButtonList();
    rList->SortListUsing(CompareButtonPriorities);

    float tWidest = mHeaderWidth;
    float tTallestImage = 0.0f;
    const int tCount = rList->GetListSize();
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
         rEntry; rEntry = rEntry->rNext) {
        FlexButton* rButton = ButtonOf(rEntry->rData);
        if (!rButton) continue;
        if (rButton->GetDescription()) {
            mHasDescription = true;
            RefreshDescriptionFrom(rButton);
        }
        if (BirchBitmap* rImage = rButton->GetDescriptionImage()) {
            const float tHeight = static_cast<float>(rImage->GetTrueHeight());
            if (tHeight > tTallestImage) tTallestImage = tHeight;
        }
        rButton->SetFontSize(mDefaultTextScale);
        const float tWidth = rButton->GetTextWidth();
        if (tWidth > tWidest) tWidest = tWidth;
    }

    rDescriptionSource = nullptr;
    ClearDescriptionLines();

    float tW = tWidest + 2.0f * mMarginX + 10.0f;
    float tH = mHeaderHeight + mHeaderGap + 2.0f * mMarginY + static_cast<float>(tCount) * mButtonSpacing + 6.0f;

    float tSmallestTop = 1000.0f;
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
         rEntry; rEntry = rEntry->rNext, tSlot++) {
        BirchButton* rButton = static_cast<BirchButton*>(rEntry->rData);
        const float tTop = mMarginY + static_cast<float>(tSlot) * mButtonSpacing + mHeaderHeight + mHeaderGap;
        rButton->SetDimensionsWH(mMarginX, tTop, tWidest, mButtonSpacing);
        if (tTop < tSmallestTop) tSmallestTop = tTop;
    }

    if (!xUseClassicUI) {
        for (int i = 0; i < mHeaderCount; i++) {
            if (!mHeaderLines[i].mText) continue;
            const float tWidth =
                static_cast<float>(rMenuFont->GetTextWidth(mHeaderLines[i].mText)) * mHeaderLines[i].mScale * 1.07f;
            if (tWidth > tW) tW = tWidth;
        }
    }

    if (mHasDescription) {
        const float tLeft = tWidest + 64.0f;
        mDescriptionPane.Set(tLeft, tSmallestTop, tLeft + 500.0f, tSmallestTop + LineHeightOf(rMenuFont));
        if (tTallestImage > tH) tH = tTallestImage;
        tW = tW + 500.0f;
    }

    mLayoutValid = true;
    mLaidOutClassic = xUseClassicUI;
    mCard.SetWH(cxCanvasCentreX - tW / 2.0f, cxCanvasCentreY - tH / 2.0f, tW, tH);
}

// ---- Description pane ----

void FlexMenu::ClearDescriptionLines()
{
    for (auto& rLine : mDescriptionLines) rLine[0] = '\0';
}

const char* FlexMenu::GetDescriptionLine(int pLine) const
{
    if (pLine < 0 || pLine >= cxDescriptionLines) return nullptr;
    return mDescriptionLines[pLine];
}

void FlexMenu::SetDescriptionFlag(bool pFlag)
{
    mHasDescription = pFlag;
    rDescriptionSource = nullptr;
}

void FlexMenu::RefreshDescriptionFrom(FlexButton* pButton)
{
    if (!mHasDescription) return;
    rDescriptionSource = pButton;
    ClearDescriptionLines();
    rDescriptionImage = pButton ? pButton->GetDescriptionImage() : nullptr;
    if (!pButton) return;
    const char* rText = pButton->GetDescription();
    if (!rText) return;

    const float tWidth = (mDescriptionPane.mRgt - mDescriptionPane.mLft) - 64.0f;
    int tLine = 0;
    const size_t tLength = strlen(rText);
    size_t tCursor = 0;
    while (tCursor < tLength) {
        int tConsumed = 0;
        char* tPiece = Subdivide::SubdivideString(tConsumed, rText + tCursor, cxDescriptionLineLen - 1, tWidth,
                                                  rMenuFont, 1.0f);
        if (tPiece) {
            snprintf(mDescriptionLines[tLine], cxDescriptionLineLen, "%s", tPiece);
            free(tPiece);
        }
        // Pieces past the seventh all land on the last line, the final one staying.
        if (tLine < cxDescriptionLines - 1) tLine++;
        if (tConsumed < 1) break;
        tCursor += static_cast<size_t>(tConsumed);
    }
}

void FlexMenu::DescribeHowToChoose()
{
    // Enter with no entry chosen runs nothing: the pane says how to choose one, until an
    // entry is highlighted and described.
    // A card without a pane says it in a note under itself instead.
    if (!mHasDescription) {
        mSaysHowToChoose = true;
        return;
    }
    static const char* const cxHowToChoose[] = { "No entry is chosen yet: point at one,",
                                                 "or move to it with Up and Down,",
                                                 "then press Enter or click it." };
    rDescriptionSource = nullptr;
    rDescriptionImage = nullptr;
    ClearDescriptionLines();
    for (int i = 0; i < 3; i++) snprintf(mDescriptionLines[i], cxDescriptionLineLen, "%s", cxHowToChoose[i]);
}

void FlexMenu::ForgetChoice()
{
    mKeyboardCursor = -1;
    HighlightOnly(-1);
    mSaysHowToChoose = false;
    RefreshDescriptionFrom(nullptr);
}

FlexButton* FlexMenu::HighlightedButton() const
{
    for (BirchLinkedListEntry* rEntry = GetButtonList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        FlexButton* rButton = ButtonOf(rEntry->rData);
        if (rButton && rButton->IsHighlighted()) return rButton;
    }
    return nullptr;
}

void FlexMenu::DescribeHighlighted()
{
    FlexButton* rHighlighted = HighlightedButton();
    if (rHighlighted != rDescriptionSource) RefreshDescriptionFrom(rHighlighted);
}

bool FlexMenu::StepHighlightedSlider(int pDirection)
{
    FlexButton* rButton = HighlightedButton();
    if (!rButton || !rButton->IsSliderMode() || rButton->IsDragging()) return false;
    // A twentieth of the range per press, so that the keys cross any slider in twenty.
    // Worked wide: a script may give a range as wide as the whole integer type.
    const long long tRange = static_cast<long long>(rButton->GetSliderMax()) - rButton->GetSliderMin();
    const long long tStep = tRange / cxSliderKeySteps > 0 ? tRange / cxSliderKeySteps : 1;
    const long long tValue = rButton->GetSliderCursor() + pDirection * tStep;
    rButton->SetSliderCurrent(static_cast<int>(
        std::min<long long>(std::max<long long>(tValue, rButton->GetSliderMin()), rButton->GetSliderMax())));
    return true;
}

// ---- Intro ----

void FlexMenu::ActivateIntroMode()
{
    mIsIntro = true;
    mIntroCounter = cxIntroStart;
    if (Global::Shared()->gFastTitle) mIsIntro = false;
}

// ---- Ticks ----

void FlexMenu::PlayCue(const char* pName) const
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

void FlexMenu::HighlightOnly(int pSlot)
{
    int tSlot = 0;
    BirchLinkedList* rList = GetButtonList();
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
         rEntry; rEntry = rEntry->rNext, tSlot++) {
        if (FlexButton* rButton = ButtonOf(rEntry->rData)) rButton->SetHighlight(tSlot == pSlot);
    }
}

FlexButton* FlexMenu::GetButtonI(int pSlot) const
{
    return ButtonOf(GetButtonList()->GetElementBySlot(pSlot));
}

FlexButton* FlexMenu::GetButtonS(const char* pName) const
{
    if (!pName) return nullptr;
    BirchLinkedList* rList = GetButtonList();
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
         rEntry; rEntry = rEntry->rNext) {
        BirchButton* rButton = static_cast<BirchButton*>(rEntry->rData);
        const char* rName = rButton->GetName();
        if (rName && !strcmp(rName, pName)) return ButtonOf(rButton);
    }
    return nullptr;
}

bool FlexMenu::HandleCheatCode(const char* pKeyName, int& sProgress, int pLength, const char* pCode)
{
    if (!pKeyName || !pCode) return false;
    if (sProgress < 0 || sProgress >= pLength) sProgress = 0;
    char tLetter = pKeyName[0];
    if (tLetter >= 'A' && tLetter <= 'Z') tLetter = static_cast<char>(tLetter - 'A' + 'a');
    if (tLetter != pCode[sProgress]) return false;
    sProgress++;
    if (sProgress < pLength) return false;
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("World|GetCatalyst");
    return true;
}

void FlexMenu::Update()
{
    if (mIsRebindingMode) {
        UpdateRebindingMode();
        return;
    }
    if (mIsLoadingMode) {
        UpdateLoadingMode();
        return;
    }
    // A Clear made outside a tick (first thing in a populate script) left its
    // buttons waiting; they go live before the flag that would swap them is cleared.
    if (mIsRebuilding) SwapInPendingList();
    mIsRebuilding = false;
    if (NeedsLayout()) AutoSortButtons();

    ControlManager* rControls = ControlManager::Fetch();
    if (mIsIntro) {
        mIntroCounter++;
        MapManager::xCandidateAlpha = static_cast<float>(mIntroCounter) / static_cast<float>(cxIntroEnd);
        if (mIntroCounter >= cxIntroEnd || (rControls && rControls->IsAnyKeyPressed())) {
            mIsIntro = false;
            MapManager::xCandidateAlpha = 1.0f;
        }
        return;
    }
    if (!rControls) return;

    int tKeyboard = -1;
    int tMouse = -1;
    int tJoystick = -1;
    rControls->GetKeyPressCodes(tKeyboard, tMouse, tJoystick);
    const char* rKeyName = tKeyboard >= 0 ? rControls->GetNameOfKeyIndex(tKeyboard) : nullptr;
    if (HandleCheatCode(rKeyName, mCensusProgress, cxCensusCodeLen, cxCensusCode)) {
        mCensusProgress = 0;
        CountTreasures();
    }

    float tMouseX = 0.0f;
    float tMouseY = 0.0f;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);
    const int tMx = static_cast<int>(std::trunc(tMouseX - mCard.mLft));
    const int tMy = static_cast<int>(std::trunc(tMouseY - mCard.mTop));
    const float tFx = static_cast<float>(tMx);
    const float tFy = static_cast<float>(tMy);

    // Buttons act on the mouse only as sliders: on a press or release of the left
    // button, or while one is dragged. Other ticks skip the walk, which keeps a
    // still menu cheap.
    BirchLinkedList* rList = GetButtonList();
    if (mAnyDragging || rControls->IsFirstPress("MouseLft") || rControls->IsFirstRelease("MouseLft")) {
        mAnyDragging = false;
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            BirchButton* rButton = static_cast<BirchButton*>(rEntry->rData);
            rButton->Update(tMx, tMy);
            FlexButton* rFlex = ButtonOf(rButton);
            if (!rFlex || rFlex->IsDragging()) mAnyDragging = true;
        }
    }

    // The pointer moving picks the row under it. A card that moves or changes size under
    // a still pointer (a look applied from this menu) leaves the highlight where it was.
    const int tPointerX = static_cast<int>(std::trunc(tMouseX));
    const int tPointerY = static_cast<int>(std::trunc(tMouseY));
    if (tPointerX != mLastMouseX || tPointerY != mLastMouseY) {
        const int64_t tTicks = Global::Shared()->gLogicTicks;
        bool tFound = false;
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
             rEntry; rEntry = rEntry->rNext, tSlot++) {
            FlexButton* rButton = ButtonOf(rEntry->rData);
            if (!rButton) continue;
            const bool tWasHighlighted = rButton->IsHighlighted();
            rButton->SetHighlight(false);
            if (tFound || !rButton->IsMouseOverMe(tFx, tFy)) continue;
            tFound = true;
            rButton->SetHighlight(true);
            mKeyboardCursor = tSlot;
            if (!tWasHighlighted && tTicks >= xNoHighlightTimer) PlayCue("Menu|ChangeHighlight");
        }
        mLastMouseX = tPointerX;
        mLastMouseY = tPointerY;
    }

    const int tCount = rList->GetListSize();
    // Enter leaves the cursor on no row, so that a second Enter runs nothing, but the
    // row it ran keeps its mark: the keys then move on from the row the mark is on, not
    // from above the first row.
    const bool tUp = rControls->IsFirstPress("Up") || rControls->IsFirstPress("PageUp");
    const bool tDown = rControls->IsFirstPress("Down") || rControls->IsFirstPress("PageDn");
    if (mKeyboardCursor < 0 && (tUp || tDown)) {
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
            FlexButton* rButton = ButtonOf(rEntry->rData);
            if (!rButton || !rButton->IsHighlighted()) continue;
            mKeyboardCursor = tSlot;
            break;
        }
    }
    if (tUp) {
        mKeyboardCursor--;
        if (mKeyboardCursor < 0) mKeyboardCursor = 0;
        HighlightOnly(mKeyboardCursor);
        PlayCue("Menu|ChangeHighlight");
    }
    if (tDown) {
        mKeyboardCursor++;
        if (mKeyboardCursor >= tCount) mKeyboardCursor = tCount - 1;
        if (mKeyboardCursor < 0) mKeyboardCursor = 0;
        HighlightOnly(mKeyboardCursor);
        PlayCue("Menu|ChangeHighlight");
    }
    // Left and Right move the slider the highlight is on, so that the keys reach every
    // control of the card and not only its plain rows.
    const bool tLeft = rControls->IsFirstPress("Left");
    const bool tRight = rControls->IsFirstPress("Right");
    if (tLeft != tRight && StepHighlightedSlider(tRight ? 1 : -1)) PlayCue("Menu|ChangeHighlight");
    // Whichever moved the highlight, pointer or keys, the pane describes the entry it
    // is on, and nothing once the pointer has left every entry.
    DescribeHighlighted();
    if (mSaysHowToChoose && HighlightedButton()) mSaysHowToChoose = false;
    if (rControls->IsFirstPress("Enter")) {
        FlexButton* rButton = GetButtonI(mKeyboardCursor);
        if (rButton) rButton->Execute();
        else if (!HighlightedButton()) DescribeHowToChoose();
        mKeyboardCursor = -1;
    }
    if (rControls->IsFirstPress("MouseLft") && !mIsRebuilding) {
        // The walk ends at the button that runs: its script may change the menu.
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
             rEntry; rEntry = rEntry->rNext) {
            FlexButton* rButton = ButtonOf(rEntry->rData);
            if (!rButton || !rButton->IsMouseOverMe(tFx, tFy)) continue;
            xNoHighlightTimer = static_cast<int>(Global::Shared()->gLogicTicks) + cxMouseCueMuteTicks;
            PlayCue("Menu|Select");
            rButton->Execute();
            break;
        }
    } else if (rControls->IsFirstRelease("MouseLft")) {
        mIsDraggingScrollbar = false;
    }

    if (mIsRebuilding) {
        SwapInPendingList();
        mIsRebuilding = false;
    }
}

void FlexMenu::UpdateInactive()
{
    BirchLinkedList* rList = GetButtonList();
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
         rEntry; rEntry = rEntry->rNext) {
        if (FlexButton* rButton = ButtonOf(rEntry->rData)) rButton->SetHighlight(false);
    }
}

// ---- Drawing ----

void FlexMenu::RenderVersionText(bool pAtBottom)
{
    Global* rGlobal = Global::Shared();
    BirchFont* rFont = rGlobal->gBitmapFont;
    if (!rFont) return;
    const float tTop = pAtBottom ? cxCanvasHeight - 4.0f - static_cast<float>(rFont->GetTextHeight()) : 0.0f;
    rFont->DrawText(pAtBottom ? 4.0f : 0.0f, tTop, 0, 1.0f, rGlobal->gVersionText);
}

void FlexMenu::Render()
{
    if (!mIsReady) return;
    // The version stamp belongs to the title's menus. A menu opened over a running level
    // (a system menu) leaves it out: there it would lie on the level's own corner
    // buttons and read as a panel of the game.
    const MapManager* rMaps = MapManager::Fetch();
    if (!rMaps || !rMaps->GetActiveLevel()) RenderVersionText(mIsRebindingMode || mIsLoadingMode);
    if (mIsRebindingMode) {
        RenderRebindingMode();
        return;
    }
    if (mIsLoadingMode) {
        RenderLoadingMode();
        return;
    }

    if (NeedsLayout()) AutoSortButtons();
    if (!mLayoutValid) return;

    glTranslatef(mCard.mLft, mCard.mTop, 0.0f);
    const float tAlpha = Clamp01(mIsIntro ? static_cast<float>(mIntroCounter) / static_cast<float>(cxIntroEnd) : 1.0f);
    const float tW = mCard.mRgt - mCard.mLft;
    const float tH = mCard.mBot - mCard.mTop;
    const float tLineH = LineHeightOf(rMenuFont);

    if (xUseClassicUI) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.7f, 0.7f, 0.7f, tAlpha);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(tW, 0.0f);
        glVertex2f(tW, tH);
        glVertex2f(0.0f, tH);
        glEnd();
        const float tB = mFrameBorder;
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        glBegin(GL_QUADS);
        glVertex2f(tB, tB);
        glVertex2f(tW - tB, tB);
        glVertex2f(tW - tB, tH - tB);
        glVertex2f(tB, tH - tB);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        // Lines go down from the margin as in the modern look: the font draws from the
        // text's top, so stepping a line down first would put the last line over the
        // first button.
        if (mShowHeader) {
            glColor4f(0.0f, 0.0f, 0.0f, tAlpha);
            float tY = mMarginY;
            for (int i = 0; i < mHeaderCount; i++) {
                if (!mHeaderLines[i].mText) continue;
                rMenuFont->DrawText(mMarginX, tY, 0, mHeaderLines[i].mScale, mHeaderLines[i].mText);
                tY += mHeaderLines[i].mScale * tLineH;
            }
        }
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        // The card is opaque: menus open over a running view, whose labels and panes
        // would otherwise show through between the buttons.
        VisualLevel::RenderBorderCardOver(rCardBorder, 0.0f, 0.0f, tW, tH, 511,
                                          KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, tAlpha));
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        float tY = mMarginY;
        for (int i = 0; i < mHeaderCount; i++) {
            if (!mHeaderLines[i].mText) continue;
            rMenuFont->DrawText(mMarginX, tY, 0, mHeaderLines[i].mScale, mHeaderLines[i].mText);
            tY += mHeaderLines[i].mScale * tLineH;
        }
    }

    BirchLinkedList* rList = GetButtonList();
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry();
         rEntry; rEntry = rEntry->rNext) {
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        if (FlexButton* rButton = ButtonOf(rEntry->rData)) rButton->Render();
    }

    glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
    if (rDescriptionImage) rDescriptionImage->Draw(0.0f, 0.0f);
    // The description reads in the look's text colour: white on the classic card's
    // white inset would not show.
    if (xUseClassicUI) glColor4f(0.0f, 0.0f, 0.0f, tAlpha);
    for (int i = 0; i < cxDescriptionLines; i++) {
        if (!mDescriptionLines[i][0]) continue;
        rMenuFont->DrawText(mDescriptionPane.mLft, mDescriptionPane.mTop + static_cast<float>(i) * tLineH, 0, 1.0f,
                            mDescriptionLines[i]);
    }

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(-mCard.mLft, -mCard.mTop, 0.0f);
    if (mSaysHowToChoose) RenderHowToChooseNote();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

TwoDimensionReal FlexMenu::GetHowToChooseNoteBox() const
{
    const float tW = static_cast<float>(rMenuFont ? rMenuFont->GetTextWidth(cxHowToChooseNote) : 0) + 24.0f;
    const float tH = static_cast<float>(rMenuFont ? rMenuFont->GetTextHeight() : 0) + 24.0f;
    TwoDimensionReal tBox;
    tBox.Set(683.0f - tW / 2.0f, mCard.mBot + 12.0f, 683.0f + tW / 2.0f, mCard.mBot + 12.0f + tH);
    return tBox;
}

void FlexMenu::RenderHowToChooseNote()
{
    const TwoDimensionReal tBox = GetHowToChooseNoteBox();
    RenderLookBox(rCardBorder, tBox, false, true);
    rMenuFont->DrawText(tBox.mLft + 12.0f, tBox.mTop + 12.0f, 0, 1.0f, cxHowToChooseNote);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
