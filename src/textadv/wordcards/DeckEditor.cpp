// The deck editor's set-up, the setters that scripts reach through the text level,
// and its tick: the fades, the buttons and the help mode.
#include "textadv/wordcards/DeckEditor.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Without an audio manager the call is silently dropped, so callers need no check of their own.
void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

struct HandLayout
{
    const char* mName;
    const char* mImage;
    float mLeft;
    float mTop;
};
// The position in this table is the hand's number everywhere in the editor. It also fixes the
// button pair: Wind is entry 2, so its "+" is cxFirstHandButton + 4 and its "-" the one after.
// Reordering entries changes which hand a script's number means.
const HandLayout cxHandLayout[DeckEditor::cxHands] = {
    { "Water", "Card_Water", 144.0f, 386.0f },   { "Fire", "Card_Fire", 455.0f, 386.0f },
    { "Wind", "Card_Wind", 180.0f, 518.0f },     { "Earth", "Card_Earth", 491.0f, 518.0f },
    { "Life", "Card_Life", 268.0f, 649.0f },     { "Death", "Card_Death", 579.0f, 649.0f },
    { "Attack", "Card_Attack", 268.0f, 121.0f }, { "Defend", "Card_Defend", 579.0f, 121.0f },
    { "And", "Card_And", 180.0f, 255.0f },       { "Of", "Card_Of", 491.0f, 255.0f },
};

// Top-left corners of help buttons 23 to 35.
const float cxHelpButtons[DeckEditor::cxButtons - DeckEditor::cxFirstHelpButton][2] = {
    { 1165.0f, 594.0f }, { 224.0f, 359.0f }, { 534.0f, 359.0f }, { 260.0f, 491.0f }, { 570.0f, 491.0f },
    { 347.0f, 623.0f },  { 658.0f, 623.0f }, { 347.0f, 95.0f },  { 658.0f, 95.0f },  { 260.0f, 227.0f },
    { 570.0f, 227.0f },  { 1133.0f, 107.0f }, { 1133.0f, 292.0f },
};

} // namespace

DeckEditor::DeckEditor()
{
    mType = cxTypeCode;
}

// Only the strings set through ResetString are owned here. Fonts and bitmaps come from the data
// library and are left alone.
DeckEditor::~DeckEditor()
{
    free(mPostExec);
    free(mHelpExec);
    free(mHelpHeader);
    for (char*& rLine : mHelpLines) free(rLine);
}

// Images are fetched and verified before anything is laid out. If the check fails, hands and
// buttons keep no rectangles or names, and Update ignores clicks on buttons. Laying out a hand
// also zeroes its counters, so this must run before scripts set them.
void DeckEditor::Construct()
{
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        mImages.rHeaderFont = rLibrary->GetFont("Deck Editor Header");
        mImages.rMainFont = rLibrary->GetFont("Deck Editor Main");
        mImages.rSmallFont = rLibrary->GetFont("Deck Editor Small");
        mImages.rButtonFont = rLibrary->GetFont("Deck Editor Button");
        // This array and cxNames are read in parallel: entry i of one must belong to entry i of
        // the other.
        BirchBitmap** const cxSlots[8] = { &mImages.rBacking,         &mImages.rHelpInlay,      &mImages.rButtonCancel,
                                           &mImages.rButtonReset,     &mImages.rButtonSave,     &mImages.rButtonSmallAdd,
                                           &mImages.rButtonSmallSub,  &mImages.rButtonQuestion };
        const char* const cxNames[8] = { "Backing",     "HelpInlay",      "ButtonCancel",   "ButtonReset",
                                         "ButtonSave",  "ButtonSmallAdd", "ButtonSmallSub", "ButtonQuestion" };
        char tPath[96];
        for (int i = 0; i < 8; i++) {
            snprintf(tPath, sizeof(tPath), "Root/Images/AdventureUI/DeckEd/%s", cxNames[i]);
            *cxSlots[i] = rLibrary->GetBitmap(tPath);
        }
        // The large buttons reuse bitmaps already fetched. The array lies inside mImages, so it is
        // filled before the whole structure is verified.
        mImages.rButtonImages[cxButtonAccept] = mImages.rButtonSave;
        mImages.rButtonImages[cxButtonCancel] = mImages.rButtonCancel;
        mImages.rButtonImages[cxButtonDefaults] = mImages.rButtonReset;
    }
    mResourcesReady = VerifyStructure(&mImages, sizeof(mImages), sizeof(void*));
    if (!mResourcesReady) return;

    DataLibrary* rLibrary = DataLibrary::Fetch();
    char tPath[96];
    for (int h = 0; h < cxHands; h++) {
        const HandLayout& rLayout = cxHandLayout[h];
        snprintf(tPath, sizeof(tPath), "Root/Images/Thornhouse/Combat/%s", rLayout.mImage);
        SetHandBasicProperties(h, rLayout.mLeft, rLayout.mTop, 311.0f, 110.0f, rLayout.mName, rLibrary->GetBitmap(tPath));
    }
    SetButtonProperties(cxButtonAccept, 1104.0f, 653.0f, 205.0f, 74.0f, "Accept");
    SetButtonProperties(cxButtonCancel, 923.0f, 675.0f, 168.0f, 56.0f, "Cancel");
    SetButtonProperties(cxButtonDefaults, 52.0f, 672.0f, 168.0f, 56.0f, "Defaults");
    for (int h = 0; h < cxHands; h++) {
        const float tLeft = cxHandLayout[h].mLeft;
        const float tTop = cxHandLayout[h].mTop;
        // A row's tenth card ends 267 pixels right of the row: the "+" stands 4 clear of
        // it, as the "-" stands 4 clear of the first card.
        SetButtonProperties(cxFirstHandButton + 2 * h, tLeft + 271.0f, tTop + 26.0f, 24.0f, 24.0f, "+");
        // For Water, with its left at 144, the tenth card ends at 411 and the "+" spans 415 to
        // 439; the "-" spans 129 to 153, before a first card at 157.
        SetButtonProperties(cxFirstHandButton + 2 * h + 1, tLeft - 15.0f, tTop + 26.0f, 24.0f, 24.0f, "-");
    }
    for (int b = cxFirstHelpButton; b < cxButtons; b++) {
        const float* rCorner = cxHelpButtons[b - cxFirstHelpButton];
        // The setter refuses a null label and would leave the button unplaced, so a blank one is
        // passed.
        SetButtonProperties(b, rCorner[0], rCorner[1], 24.0f, 24.0f, " ");
    }
}

// The counts are saved here for Cancel to restore, so a script must set the hand counters before
// opening the editor; counts set afterwards are undone by Cancel.
void DeckEditor::Activate()
{
    mIsActive = true;
    mIsShown = true;
    for (int i = 0; i < cxHands; i++) mCountsAtOpen[i] = mHands[i].mCount;
    mRefusedHand = -1;
}

// Input stops at once, but the opening fade still has to run down, so Update must go on being
// called after closing.
void DeckEditor::Deactivate()
{
    mIsActive = false;
    mIsShown = false;
}

void DeckEditor::SetPostExec(const char* pPath)
{
    ResetString(mPostExec, pPath);
}

void DeckEditor::SetHelpExec(const char* pPath)
{
    ResetString(mHelpExec, pPath);
}

// Values are stored as given, with no check of the count against its limits. The hand's buttons
// apply the limits later: a count of 12 with a maximum of 9 stays 12 until "+" is pressed, which
// makes it 9.
void DeckEditor::SetHandCounters(int pHand, int pCount, int pMinimum, int pMaximum)
{
    if (pHand < 0 || pHand >= cxHands) return;
    mHands[pHand].mCount = pCount;
    mHands[pHand].mMinimum = pMinimum;
    mHands[pHand].mMaximum = pMaximum;
}

void DeckEditor::SetDeckMinMaxSize(int pMinimum, int pMaximum)
{
    mDeckMinimum = pMinimum;
    mDeckMaximum = pMaximum;
}

void DeckEditor::SetBonus(int pSlot, int pValue)
{
    if (pSlot < 0 || pSlot >= cxBonuses) return;
    mBonuses[pSlot] = pValue;
}

// A slot out of range reads as 0, the same as a bonus of 0.
int DeckEditor::GetBonus(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxBonuses) return 0;
    return mBonuses[pSlot];
}

void DeckEditor::SetSentenceLenBonus(const char* pText)
{
    CopyBounded(mSentenceBonus, sizeof(mSentenceBonus), pText ? pText : "");
}

void DeckEditor::SetHelpHeader(const char* pText)
{
    ResetString(mHelpHeader, pText);
}

void DeckEditor::SetHelpString(int pLine, const char* pText)
{
    if (pLine < 0 || pLine >= cxHelpLines) return;
    ResetString(mHelpLines[pLine], pText);
}

// The text still belongs to the editor. Setting the line again or opening a help page replaces it,
// so callers should not keep the pointer.
const char* DeckEditor::GetHelpString(int pLine) const
{
    if (pLine < 0 || pLine >= cxHelpLines) return nullptr;
    return mHelpLines[pLine];
}

int DeckEditor::GetHandCount(int pHand) const
{
    if (pHand < 0 || pHand >= cxHands) return 0;
    return mHands[pHand].mCount;
}

int DeckEditor::GetDeckSize() const
{
    // Counts come from scripts unchecked: add them where they cannot overflow.
    int64_t tSum = 0;
    for (const Hand& rHand : mHands) tSum += rHand.mCount;
    // Two counts of 2,000,000,000 give INT_MAX here rather than wrapping to a negative size that
    // would look too small.
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, tSum)));
}

// Both limits are inclusive. The minimum of each hand is a separate matter, which Accept checks
// through GetHandBelowMinimum.
bool DeckEditor::IsDeckSizeInRange() const
{
    const int tSize = GetDeckSize();
    return tSize >= mDeckMinimum && tSize <= mDeckMaximum;
}

// Gives the lowest-numbered hand that is short, or -1 when none is.
int DeckEditor::GetHandBelowMinimum() const
{
    for (int h = 0; h < cxHands; h++) {
        // A hand without a card image was never laid out, so its minimum must not block Accept.
        if (mHands[h].rCardImage && mHands[h].mCount < mHands[h].mMinimum) return h;
    }
    return -1;
}

// Besides placing the hand, this resets its count and limits to 0, so calling it again discards
// what scripts have set. A null name leaves the hand untouched.
void DeckEditor::SetHandBasicProperties(int pHand, float pLeft, float pTop, float pWidth, float pHeight, const char* pName,
                                        BirchBitmap* pImage)
{
    if (pHand < 0 || pHand >= cxHands || !pName) return;
    Hand& rHand = mHands[pHand];
    rHand.mCount = 0;
    rHand.mMinimum = 0;
    rHand.mMaximum = 0;
    rHand.mRect.SetWH(pLeft, pTop, pWidth, pHeight);
    CopyBounded(rHand.mName, sizeof(rHand.mName), pName);
    rHand.rCardImage = pImage;
}

void DeckEditor::SetButtonProperties(int pButton, float pLeft, float pTop, float pWidth, float pHeight, const char* pLabel)
{
    if (pButton < 0 || pButton >= cxButtons || !pLabel) return;
    mButtons[pButton].mRect.SetWH(pLeft, pTop, pWidth, pHeight);
    CopyBounded(mButtons[pButton].mLabel, sizeof(mButtons[pButton].mLabel), pLabel);
}

// ---- Tick ----

void DeckEditor::Update()
{
    // The fade moves one step per tick before the active check, because it must also run down once
    // the editor is closed. Reopening halfway continues from the current value instead of jumping.
    mOpenFade = mIsShown ? std::min(cxFadeTicks, mOpenFade + 1) : std::max(0, mOpenFade - 1);
    if (!mIsActive) return;
    const ControlManager* rControls = ControlManager::Fetch();
    const bool tPress = rControls && rControls->IsFirstPress("MouseLft");
    // Escape steps back one layer: out of an open help page, else out of the editor as Cancel.
    const bool tEscape = rControls && rControls->IsFirstPress("Escape");
    if (mHelpMode) {
        mHelpFade = std::min(cxFadeTicks, mHelpFade + 1);
        // The press that closes the help page ends the tick here, so it cannot also hit a button
        // beneath the page.
        if (tPress || tEscape) mHelpMode = false;
        return;
    }
    mHelpFade = std::max(0, mHelpFade - 1);
    if (tEscape) {
        HandleButtonClick(cxButtonCancel);
        return;
    }
    if (!tPress) return;
    float tX = 0.0f;
    float tY = 0.0f;
    float tWheel = 0.0f;
    // No null check is needed: tPress can be true only when the control manager exists.
    rControls->GetMouseCoordsF(tX, tY, tWheel);
    // Buttons never set up (no resources) have an empty rectangle at the origin and
    // are not hit: without resources the editor reacts to nothing.
    int tHit = -1;
    // The search stops at the first hit, so the lower-numbered button wins if two overlap.
    for (int b = 0; b < cxButtons && tHit == -1 && mResourcesReady; b++) {
        if (mButtons[b].mRect.IsPointWithin(tX, tY)) tHit = b;
    }
    // A miss passes -1, which matches no button but still clears the refused hand, so a click on
    // empty space dismisses that notice.
    HandleButtonClick(tHit);
}

// Answers false when the script changed the active level. The level that was active, and this
// editor with it, may then be gone, so the caller must return at once without touching any member.
// With no script set or no Lua manager, the answer is true and the button simply goes ahead.
bool DeckEditor::RunPostExec(const char* pArgument)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua || !mPostExec) return true;
    MapManager* rMaps = MapManager::Fetch();
    const RootLevel* rBefore = rMaps ? rMaps->GetActiveLevel() : nullptr;
    rLua->ExecuteLuaFile(mPostExec, 1, "S", pArgument);
    // The manager is fetched again because the script may have changed it. The old level is only
    // compared by address, never read.
    rMaps = MapManager::Fetch();
    return !rMaps || rMaps->GetActiveLevel() == rBefore;
}

// Called with the button under the mouse, or with Cancel for Escape. Accept, Cancel and Defaults
// close the editor; the others leave it open.
void DeckEditor::HandleButtonClick(int pButton)
{
    mRefusedHand = -1;
    if (pButton == cxButtonAccept) {
        // A refused Accept keeps the editor open with the counts as they are, so the player can go
        // on adjusting them.
        if (!IsDeckSizeInRange() || GetHandBelowMinimum() >= 0) {
            PlaySound("Menu|Failed");
            return;
        }
        // The script runs before the editor closes, while the chosen counts are in place for it to
        // read.
        if (!RunPostExec("Accept")) return;
        PlaySound("Menu|Select");
        Deactivate();
    } else if (pButton == cxButtonCancel) {
        // Only the counts go back; limits and bonuses are not part of what Activate saved.
        for (int i = 0; i < cxHands; i++) mHands[i].mCount = mCountsAtOpen[i];
        PlaySound("Menu|Select");
        Deactivate();
    } else if (pButton == cxButtonDefaults) {
        // No count changes here: restoring the default deck is left to the script, told apart from
        // Accept by its argument.
        if (!RunPostExec("Defaults")) return;
        PlaySound("Menu|Select");
        Deactivate();
    } else if (pButton >= cxFirstHandButton && pButton < cxFirstHelpButton) {
        Hand& rHand = mHands[(pButton - cxFirstHandButton) / 2];
        // Even offsets add and odd ones remove: offset 5 gives hand 5 / 2 = 2, remainder 1, so
        // Wind loses a card.
        if ((pButton - cxFirstHandButton) % 2 == 0) {
            // The sum is made in 64 bits so that a count of INT_MAX cannot overflow. The deck's
            // maximum is not considered until Accept.
            rHand.mCount = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(rHand.mCount) + 1, rHand.mMaximum));
        } else if (rHand.mMinimum > 0 && rHand.mCount == rHand.mMinimum) {
            // A kind the deck cannot do without: the editor says so instead of going quiet.
            mRefusedHand = (pButton - cxFirstHandButton) / 2;
            PlaySound("Menu|Failed");
            return;
        } else {
            // With a minimum of 0, a count of 0 stays 0 and the ordinary sound plays. A count
            // below its minimum is raised instead: 1 with a minimum of 3 becomes 3.
            rHand.mCount = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(rHand.mCount) - 1, rHand.mMinimum));
        }
        PlaySound("Menu|ChangeHighlight");
    } else if (pButton >= cxFirstHelpButton && pButton < cxButtons) {
        PlaySound("Menu|ChangeHighlight");
        ActivateHelpMode(pButton);
    }
}

// Without a help script nothing opens. With a script but no Lua manager, the page opens with its
// texts cleared, and the next click or Escape closes it.
void DeckEditor::ActivateHelpMode(int pButton)
{
    if (!mHelpExec) return;
    mHelpMode = true;
    // The old texts must go before the script runs, or lines it does not set would still show the
    // previous page.
    ResetString(mHelpHeader, nullptr);
    for (char*& rLine : mHelpLines) ResetString(rLine, nullptr);
    // The script receives the button's own number, 23 to 35, not a hand number, and chooses the
    // page from that.
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(mHelpExec, 1, "N", static_cast<double>(pButton));
}
