// The campfire's costume menu: a row of characters whose look can change and,
// for the chosen one, a grid of costumes whose scripts change it. The costume
// resolve script registers both each time the menu opens.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/menu/AdventureMenuSupport.h"
#include "adventure/menu/campfire/PickerCardNames.h"
#include "adventure/menu/GridPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "present/input/ControlManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BitmapShownBox.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <string>
#include <strings.h>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

constexpr float cxCentreX = 683.0f;
constexpr float cxCentreY = 307.2f;
constexpr int cxImgHeader = 5;
constexpr int cxImgFrame = 9;
// A card stands at three times its frame at rest and grows to four and a half times it
// while highlighted.
constexpr float cxRestScale = 3.0f;
constexpr float cxHighlightScale = 4.5f;

std::string Cut(const char* pText, size_t pLimit)
{
    std::string tText(pText);
    if (tText.size() > pLimit) tText.resize(pLimit);
    return tText;
}

void StepFade(int32_t& rFade, bool pRising)
{
    if (pRising && rFade < 10) rFade++;
    if (!pRising && rFade > 0) rFade--;
}

// Where one icon of a campfire grid sits this frame, as the hub draws its icons.
struct IconPlace
{
    float mCentreX, mCentreY, mLeft, mTop, mScale, mBrightness, mTextScale;
    // How far the icon has grown towards its highlighted size, eased: 0 at rest, 1 in full.
    float mHighlight;
};

IconPlace PlaceIcon(const GridPackage* pGrid, float pOut, float pFrameWidth, float pRestScale = cxRestScale)
{
    const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(pGrid->mUnused), 10.0f);
    IconPlace tPlace;
    tPlace.mHighlight = tHigh;
    tPlace.mBrightness = 0.75f + 0.25f * tHigh;
    tPlace.mScale = pRestScale + (cxHighlightScale - pRestScale) * tHigh;
    tPlace.mTextScale = 1.0f + 0.495f * tHigh;
    tPlace.mCentreX = cxCentreX + (pGrid->mXPos - cxCentreX) * pOut;
    tPlace.mCentreY = cxCentreY + (pGrid->mYPos - cxCentreY) * pOut;
    tPlace.mLeft = tPlace.mCentreX - pFrameWidth * tPlace.mScale / 2.0f;
    tPlace.mTop = tPlace.mCentreY - pFrameWidth * tPlace.mScale / 2.0f;
    return tPlace;
}

// The frame and, inside it, the picture pImageY of its own pixels down at pShare of the
// frame's scale, centred across the frame.
void DrawFramedIcon(BirchBitmap* pFrame, BirchBitmap* pImage, const IconPlace& pPlace, float pShare, float pImageY)
{
    glPushMatrix();
    glTranslatef(pPlace.mLeft, pPlace.mTop, 0.0f);
    glScalef(pPlace.mScale, pPlace.mScale, 1.0f);
    pFrame->Draw(0.0f, 0.0f);
    if (pImage) {
        glTranslatef(static_cast<float>(pFrame->GetTrueWidth()) * (1.0f - pShare) / 2.0f, 0.0f, 0.0f);
        glScalef(pShare, pShare, 1.0f);
        pImage->Draw(0.0f, pImageY);
    }
    glPopMatrix();
}

// A character's card shows the face a little under the card's scale, its highest shown
// row just under the ring, so that the card's two texts keep a size that reads under it.
constexpr float cxHeadingPictureShare = 0.875f;

// The card as the names inside it see it, its picture pImageY of its own pixels down at
// the character cards' share.
adventure_menu::PickerCard CardOf(const IconPlace& pPlace, float pFrameWidth, const BirchBitmap* pImage, float pImageY)
{
    adventure_menu::PickerCard tCard;
    tCard.mLeft = pPlace.mLeft;
    tCard.mTop = pPlace.mTop;
    tCard.mSide = pFrameWidth;
    tCard.mScale = pPlace.mScale;
    tCard.mPictureBottom = adventure_menu::PictureBottomIn(pImage, pImageY) * cxHeadingPictureShare;
    // The costume cards stand large, and their long names would otherwise run from one
    // side of the frame to the other: they keep a wider margin.
    tCard.mGap = 6.0f;
    return tCard;
}

// A look's card names the look, often in more words than a character's card holds; its
// picture (the character, the same on every look) stands smaller at the card's top, so
// that the name has the card's lower part at a size that reads: at this share of the
// card's scale, or smaller down to the least where the names need the room.
constexpr float cxLookPictureShare = 0.4f;
constexpr float cxLookLeastPictureShare = 0.25f;
constexpr float cxLookPictureShareStep = 0.025f;
// The card's ring is two of the frame's pixels wide. The look's picture is placed by what
// it shows, not by its canvas (a face's canvas may start with clear rows, or reach over
// the ring): its highest shown row stands this many frame pixels under the ring.
constexpr float cxFrameEdge = 2.0f;
constexpr float cxLookPictureGap = 0.75f;
// A look's card at rest keeps a narrower margin than a highlighted one; the highlighted
// card's margin widens with it. The names' outline reaches about half a pixel past their
// measured width: the margin leaves two clear beside it.
constexpr float cxLookRestGap = 2.5f;
constexpr float cxLookHighlightGap = 6.0f;
// The sizes tried for the looks' cards at rest, from the campfire's own upwards.
constexpr float cxLookScaleStep = 0.05f;
// The largest a card at rest stands while a smaller picture can make room for the names:
// such a card and a highlighted one, 136.6 pixels apart, leave room between them for the
// "Worn" line under the upper one.
constexpr float cxLookRestMost = 3.4f;

float LookGap(float pHighlight)
{
    return cxLookRestGap + (cxLookHighlightGap - cxLookRestGap) * pHighlight;
}

// Where a look's picture stands in its card: the row of its own pixels its canvas is drawn
// at, and the foot of what it shows in frame pixels from the card's top (0 without one).
struct LookPicture
{
    float mImageY = 0.0f;
    float mShownBottom = 0.0f;
};

LookPicture LookPictureOf(const AdventureMenu::CostumeEntryPack* pPack, float pShare)
{
    LookPicture tPicture;
    if (!pPack || !pPack->rImage || pPack->mShownBottom <= pPack->mShownTop || pShare <= 0.0f) return tPicture;
    const float tShownTop = cxFrameEdge + cxLookPictureGap;
    tPicture.mImageY = tShownTop / pShare - static_cast<float>(pPack->mShownTop);
    tPicture.mShownBottom = tShownTop + static_cast<float>(pPack->mShownBottom - pPack->mShownTop) * pShare;
    return tPicture;
}

// The look being worn says so inside the foot of its own card, under its name: the
// screen pixels that line takes from the card, the font's line and the room that keeps
// its letters' feet two pixels and more off the ring.
float WornLineOf(BirchFont* pFont, const AdventureMenu::CostumeEntryPack* pPack)
{
    if (!pFont || !pPack || !pPack->mIsWorn) return 0.0f;
    return static_cast<float>(pFont->GetLineHeight()) + 7.0f;
}

// A look's card as its name sees it, at pScale with its top-left corner at the origin;
// pWornLine screen pixels at its foot are kept for the "Worn" line.
adventure_menu::PickerCard LookCardOf(const AdventureMenu::CostumeEntryPack* pPack, float pShare, float pFrameWidth,
                                      float pScale, float pGap, float pWornLine = 0.0f)
{
    adventure_menu::PickerCard tCard;
    tCard.mSide = pFrameWidth;
    if (pWornLine > 0.0f && pScale > 0.0f) tCard.mHeight = pFrameWidth - pWornLine / pScale;
    tCard.mScale = pScale;
    tCard.mPictureBottom = LookPictureOf(pPack, pShare).mShownBottom;
    tCard.mGap = pGap;
    // A highlighted card, its foot kept for the "Worn" line, may leave the name a size
    // just over the font's own, where letters run together ("Cbthes").
    tCard.mKeepLetterGaps = pWornLine > 0.0f;
    return tCard;
}

// Whether every look's name stands whole at the font's own size in its card at rest.
bool LookNamesFit(BirchFont* pFont, const BirchLinkedList* pEntries, float pFrameWidth, float pScale, float pShare)
{
    for (BirchLinkedListEntry* rEntry = pEntries->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureMenu::CostumeEntryPack* rPack = static_cast<const AdventureMenu::CostumeEntryPack*>(rEntry->rData);
        const char* const tLines[1] = { rEntry->rName };
        const adventure_menu::PickerCard tCard =
            LookCardOf(rPack, pShare, pFrameWidth, pScale, cxLookRestGap, WornLineOf(pFont, rPack));
        if (!adventure_menu::NamesFitInCard(pFont, tCard, tLines, 1, 1.0f)) return false;
    }
    return true;
}

// The size the looks' cards stand at when not highlighted, and their pictures' share of
// it: the campfire's own size, or larger where a look's name needs it, so that every name
// stands whole at the font's own size under its picture (the glyphs are sampled without
// smoothing, and under that size their letters lose rows and columns). The card grows up
// to the most a card at rest stands, then the picture gives way down to its least share;
// past that the card grows on with the least picture, up to the highlighted size. Names
// that no such card holds keep the campfire's own size and draw smaller in it.
void LookCardSizes(BirchFont* pFont, const BirchLinkedList* pEntries, float pFrameWidth, float& rRestScale, float& rShare)
{
    rRestScale = cxRestScale;
    rShare = cxLookPictureShare;
    if (!pFont || !pEntries || pFrameWidth <= 0.0f) return;
    for (float tShare = cxLookPictureShare; tShare >= cxLookLeastPictureShare - 0.001f; tShare -= cxLookPictureShareStep) {
        for (float s = cxRestScale; s <= cxLookRestMost + 0.001f; s += cxLookScaleStep) {
            if (!LookNamesFit(pFont, pEntries, pFrameWidth, s, tShare)) continue;
            rRestScale = s;
            rShare = tShare;
            return;
        }
    }
    for (float s = cxLookRestMost; s < cxHighlightScale; s += cxLookScaleStep) {
        if (!LookNamesFit(pFont, pEntries, pFrameWidth, s, cxLookLeastPictureShare)) continue;
        rRestScale = s;
        rShare = cxLookLeastPictureShare;
        return;
    }
}

// The name of the look marked worn in a heading's entry list, or null when none is.
const char* WornLookOf(const BirchLinkedList* pEntries)
{
    for (BirchLinkedListEntry* rEntry = pEntries ? pEntries->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        if (static_cast<const AdventureMenu::CostumeEntryPack*>(rEntry->rData)->mIsWorn) return rEntry->rName;
    }
    return nullptr;
}

// The card of a costume grid under a canvas point, as the cards stand once fully in;
// -1 when none is. Cards are drawn in grid order, a later one over an earlier: the last
// under the point wins.
int CardAt(const BirchLinkedList* pGrid, int pCards, const BirchBitmap* pFrame, float pRestScale, float pX, float pY)
{
    if (!pGrid || !pFrame) return -1;
    const float tWidth = static_cast<float>(pFrame->GetTrueWidth());
    int tHit = -1;
    int tSlot = 0;
    for (BirchLinkedListEntry* rCell = pGrid->GetHeadEntry(); rCell && tSlot < pCards; rCell = rCell->rNext, tSlot++) {
        const IconPlace tPlace = PlaceIcon(static_cast<const GridPackage*>(rCell->rData), 1.0f, tWidth, pRestScale);
        const float tSide = tWidth * tPlace.mScale;
        if (pX >= tPlace.mLeft && pX < tPlace.mLeft + tSide && pY >= tPlace.mTop && pY < tPlace.mTop + tSide) tHit = tSlot;
    }
    return tHit;
}

// A click on a card of a fully shown grid highlights it; on the highlighted card it
// chooses it (true), as the activate key does.
bool ClickOnCard(const BirchLinkedList* pGrid, int pCards, const BirchBitmap* pFrame, int pFade, int& rCursor,
                 float pRestScale = cxRestScale)
{
    float tClickX = 0.0f, tClickY = 0.0f;
    if (!adventure_menu::Clicked(tClickX, tClickY) || pFade < 10) return false;
    const int tHit = CardAt(pGrid, pCards, pFrame, pRestScale, tClickX, tClickY);
    return tHit >= 0 && adventure_menu::ClickHighlightsOrChooses(rCursor, tHit);
}

} // namespace

// --- Registration ----------------------------------------------------------------
void AdventureMenu::AddCostumeHeading(const char* pName, const char* pAbove, const char* pBelow, const char* pImagePath)
{
    if (!pName || !pAbove || !pBelow || !pImagePath) return;
    CostumeHeadingPack* tHeading = new CostumeHeadingPack();
    tHeading->rImage = FindImage(pImagePath);
    tHeading->mImageY = adventure_menu::PictureYUnderRing(tHeading->rImage, cxHeadingPictureShare);
    tHeading->mTextAbove = Cut(pAbove, cxCostumeTextMax);
    tHeading->mTextBelow = Cut(pBelow, cxCostumeTextMax);
    tHeading->mEntryListIndex = mCostumeEntryLists->GetListSize();
    mCostumeEntryLists->AddElementAsTail("X", new BirchLinkedList(true), BirchLinkedList::DeleteThis);
    mCostumeHeadings->AddElementAsTail(pName, tHeading, CostumeHeadingPack::DeleteThis);
}

void AdventureMenu::AddCostumeEntry(const char* pHeading, const char* pName, const char* pImagePath, const char* pScript)
{
    if (!pHeading || !pName || !pImagePath || !pScript) return;
    const CostumeHeadingPack* rHeading = static_cast<const CostumeHeadingPack*>(mCostumeHeadings->GetElementByName(pHeading));
    if (!rHeading) return;
    BirchLinkedList* rEntries = static_cast<BirchLinkedList*>(mCostumeEntryLists->GetElementBySlot(rHeading->mEntryListIndex));
    if (!rEntries) return;
    CostumeEntryPack* tEntry = new CostumeEntryPack();
    tEntry->rImage = FindImage(pImagePath);
    const bitmapshown::ShownBox tShown = bitmapshown::ShownBoxOf(tEntry->rImage);
    tEntry->mShownTop = tShown.mTop;
    tEntry->mShownBottom = tShown.mBottom;
    tEntry->mScript = Cut(pScript, cxCostumeScriptMax);
    rEntries->AddElementAsTail(pName, tEntry, CostumeEntryPack::DeleteThis);
}

void AdventureMenu::SetActiveCostumeEntry(const char* pHeading, const char* pEntry)
{
    if (!pHeading || !pEntry) return;
    const CostumeHeadingPack* rHeading = static_cast<const CostumeHeadingPack*>(mCostumeHeadings->GetElementByName(pHeading));
    if (!rHeading) return;
    BirchLinkedList* rEntries = static_cast<BirchLinkedList*>(mCostumeEntryLists->GetElementBySlot(rHeading->mEntryListIndex));
    if (!rEntries) return;
    for (BirchLinkedListEntry* rEntry = rEntries->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<CostumeEntryPack*>(rEntry->rData)->mIsWorn = !strcasecmp(rEntry->rName, pEntry);
    }
}

BirchLinkedList* AdventureMenu::GetCostumeEntries(int pHeading) const
{
    const CostumeHeadingPack* rHeading = static_cast<const CostumeHeadingPack*>(mCostumeHeadings->GetElementBySlot(pHeading));
    if (!rHeading) return nullptr;
    return static_cast<BirchLinkedList*>(mCostumeEntryLists->GetElementBySlot(rHeading->mEntryListIndex));
}

void AdventureMenu::ClearCostumeLists()
{
    mCostumeHeadingGrid->ClearList();
    mCostumeHeadings->ClearList();
    mCostumeEntryLists->ClearList();
    mCostumeEntryGrid->ClearList();
}

// --- Opening and closing ---------------------------------------------------------
void AdventureMenu::ActivateCostumesMenu()
{
    if (!xCostumeResolveScript) return;
    mIsCostumeActive = false;
    mIsCostumeEntryGridActive = false;
    mCostumeHeadingCursor = 0;
    mCostumeOpenHeading = -1;
    ClearCostumeLists();

    // The script gets a copy: it may set another resolve script while it runs.
    const std::string tScript = xCostumeResolveScript;
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua) rLua->ExecuteLuaFile(tScript.c_str());

    if (mCostumeHeadings->GetListSize() < 1) {
        PlaySound("Menu|Failed");
        return;
    }
    PlaySound("Menu|Select");
    adventure_menu::LayOutIconGrid(mCostumeHeadingGrid.get(), 7, 1, 3, 0, mCostumeHeadings->GetListSize());
    mIsCostumeActive = true;
}

void AdventureMenu::DeactivateCostumesMenu()
{
    mIsCostumeActive = false;
    ClearCostumeLists();
}

void AdventureMenu::ActivateCostumeSubMenu(int pHeading)
{
    mIsCostumeEntryGridActive = false;
    mCostumeOpenHeading = -1;
    mCostumeEntryCursor = 0;
    if (pHeading < 0 || pHeading >= mCostumeHeadings->GetListSize()) return;
    BirchLinkedList* rEntries = GetCostumeEntries(pHeading);
    if (!rEntries) return;
    adventure_menu::LayOutIconGrid(mCostumeEntryGrid.get(), 7, 3, 3, 1, rEntries->GetListSize());
    const BirchBitmap* rFrame = mImagesReady ? mRes.rCampfire[cxImgFrame] : nullptr;
    mCostumeLookRestScale = cxRestScale;
    mCostumeLookPictureShare = cxLookPictureShare;
    if (rFrame) {
        LookCardSizes(mRes.rFontCampfireMain, rEntries, static_cast<float>(rFrame->GetTrueWidth()), mCostumeLookRestScale,
                      mCostumeLookPictureShare);
    }
    // The looks open on the one worn, so that the player starts from what the character has on.
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = rEntries->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        if (static_cast<const CostumeEntryPack*>(rEntry->rData)->mIsWorn) mCostumeEntryCursor = tSlot;
    }
    mIsCostumeEntryGridActive = true;
    mCostumeOpenHeading = pHeading;
}

// --- Input -----------------------------------------------------------------------
void AdventureMenu::UpdateCostumeMenu()
{
    if (!mIsCostumeActive) {
        StepFade(mCostumeHeadingFade, false);
        StepFade(mCostumeEntryFade, false);
        return;
    }
    if (mIsCostumeEntryGridActive) {
        StepFade(mCostumeEntryFade, true);
        StepFade(mCostumeHeadingFade, false);
        UpdateCostumeMenuSub();
        return;
    }
    StepFade(mCostumeHeadingFade, true);
    StepFade(mCostumeEntryFade, false);
    if (mCostumeHeadingCursor < 0 || mCostumeHeadingCursor >= mCostumeHeadingGrid->GetListSize()) mCostumeHeadingCursor = 0;
    if (!mCostumeHeadingGrid->GetElementBySlot(mCostumeHeadingCursor)) {
        mStartedHidingThisTick = true;
        DeactivateCostumesMenu();
        PlaySound("Menu|ChangeHighlight");
        return;
    }

    mCostumeHeadingCursor = adventure_menu::StepOnIconGrid(mCostumeHeadingGrid.get(), mCostumeHeadingCursor);
    const bool tClickChooses =
        ClickOnCard(mCostumeHeadingGrid.get(), mCostumeHeadings->GetListSize(),
                    mImagesReady ? mRes.rCampfire[cxImgFrame] : nullptr, mCostumeHeadingFade, mCostumeHeadingCursor);

    if (Pressed("Activate") || tClickChooses) {
        mStartedHidingThisTick = true;
        ActivateCostumeSubMenu(mCostumeHeadingCursor);
        PlaySound("Menu|ChangeHighlight");
    } else if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        DeactivateCostumesMenu();
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::UpdateCostumeMenuSub()
{
    if (mCostumeEntryCursor < 0 || mCostumeEntryCursor >= mCostumeEntryGrid->GetListSize()) mCostumeEntryCursor = 0;
    if (!mCostumeEntryGrid->GetElementBySlot(mCostumeEntryCursor)) {
        mStartedHidingThisTick = true;
        DeactivateCostumesMenu();
        PlaySound("Menu|ChangeHighlight");
        return;
    }

    mCostumeEntryCursor = adventure_menu::StepOnIconGrid(mCostumeEntryGrid.get(), mCostumeEntryCursor);
    BirchLinkedList* rShown = GetCostumeEntries(mCostumeOpenHeading);
    const bool tClickChooses = ClickOnCard(mCostumeEntryGrid.get(), rShown ? rShown->GetListSize() : 0,
                                           mImagesReady ? mRes.rCampfire[cxImgFrame] : nullptr, mCostumeEntryFade,
                                           mCostumeEntryCursor, mCostumeLookRestScale);

    if (Pressed("Activate") || tClickChooses) {
        BirchLinkedList* rEntries = GetCostumeEntries(mCostumeOpenHeading);
        const CostumeEntryPack* rEntry =
            rEntries ? static_cast<const CostumeEntryPack*>(rEntries->GetElementBySlot(mCostumeEntryCursor)) : nullptr;
        if (!rEntry) return;
        // The script may open the menu again and so empty these lists; it runs from a copy.
        const std::string tPath =
            std::string(DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath")) + "/" + rEntry->mScript;
        const char* rHeadingName = mCostumeHeadings->GetNameOfElementBySlot(mCostumeOpenHeading);
        const char* rEntryName = rEntries->GetNameOfElementBySlot(mCostumeEntryCursor);
        const std::string tHeading = rHeadingName ? rHeadingName : "";
        const std::string tEntry = rEntryName ? rEntryName : "";
        LuaManager* rLua = LuaManager::Fetch();
        if (rLua) rLua->ExecuteLuaFile(tPath.c_str());
        // The chosen look is marked as worn, so the grid shows that the choice took.
        SetActiveCostumeEntry(tHeading.c_str(), tEntry.c_str());
        PlaySound("World|TakeItem");
    } else if (Pressed("Cancel")) {
        mIsCostumeEntryGridActive = false;
        mStartedHidingThisTick = true;
        PlaySound("Menu|ChangeHighlight");
    }
}

// --- Drawing ---------------------------------------------------------------------
void AdventureMenu::RenderCostumeMenu()
{
    // One veil and one hint under both levels, so that they do not double while the
    // two cross-fade.
    const int tFade = std::max(mCostumeHeadingFade, mCostumeEntryFade);
    if (!mImagesReady || tFade < 1) return;
    adventure_menu::DrawIconGridVeil(tFade);
    if (mRes.rFontCampfireMain) {
        const bool tInEntries = mCostumeEntryFade > mCostumeHeadingFade;
        // The keys as the player has them bound: the arrows walk the grid shown.
        const std::string tArrows = tInEntries ? "Arrows: choose a look" : "Arrows: choose a character";
        const std::string tHint = std::string(ControlManager::KeyLabel("Activate")) + ": " +
                                  (tInEntries ? "wear" : "choose") + "    " + ControlManager::KeyLabel("Cancel") + ": " +
                                  (tInEntries ? "go back" : "leave");
        adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { tArrows, tHint }, static_cast<float>(tFade) / 10.0f);
    }
    if (mCostumeHeadingFade < 1) return;
    const float tAlpha = mCostumeHeadingFade / 10.0f;
    BirchBitmap* rFrame = mRes.rCampfire[cxImgFrame];
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    mRes.rCampfire[cxImgHeader]->Draw(427.0f, 45.0f);
    mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Select a Character");
    KestrelColor::ClearMixer();

    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mCostumeHeadingFade), 10.0f);
    const float tWidth = static_cast<float>(rFrame->GetTrueWidth());
    for (int tPass = 0; tPass < 2; tPass++) {
        BirchLinkedListEntry* rHeading = mCostumeHeadings->GetHeadEntry();
        int tHeadingSlot = 0;
        for (BirchLinkedListEntry* rCell = mCostumeHeadingGrid->GetHeadEntry(); rCell && rHeading;
             rCell = rCell->rNext, rHeading = rHeading->rNext, tHeadingSlot++) {
            const IconPlace tPlace = PlaceIcon(static_cast<const GridPackage*>(rCell->rData), tOut, tWidth);
            const CostumeHeadingPack* rPack = static_cast<const CostumeHeadingPack*>(rHeading->rData);
            KestrelColor::SetMixer(tPlace.mBrightness, tPlace.mBrightness, tPlace.mBrightness, tAlpha);
            if (tPass == 0) {
                DrawFramedIcon(rFrame, rPack->rImage, tPlace, cxHeadingPictureShare, rPack->mImageY);
                continue;
            }
            // The card's two texts, one over the other, inside it under the picture.
            const char* const tLines[2] = { rPack->mTextAbove.c_str(), rPack->mTextBelow.c_str() };
            adventure_menu::DrawNamesInCard(mRes.rFontCampfireMain, CardOf(tPlace, tWidth, rPack->rImage, rPack->mImageY),
                                            tLines, 2, tPlace.mTextScale);
            // The card's own texts are the script's (a name and a calling, say); the look
            // worn is named under the card, so that a player sees the choice took.
            const char* rWorn = WornLookOf(GetCostumeEntries(tHeadingSlot));
            if (rWorn && mRes.rFontCampfireMain) {
                const std::string tWearing = std::string("Wearing: ") + rWorn;
                mRes.rFontCampfireMain->DrawText(tPlace.mCentreX, tPlace.mCentreY + tWidth * tPlace.mScale / 2.0f + 4.0f,
                                                 8, tPlace.mTextScale, tWearing.c_str());
            }
        }
    }
    KestrelColor::ClearMixer();
}

void AdventureMenu::RenderCostumeMenuSub()
{
    if (!mImagesReady || mCostumeEntryFade < 1) return;
    BirchLinkedList* rEntries = GetCostumeEntries(mCostumeOpenHeading);
    if (!rEntries) return;
    const float tAlpha = mCostumeEntryFade / 10.0f;
    BirchBitmap* rFrame = mRes.rCampfire[cxImgFrame];
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    mRes.rCampfire[cxImgHeader]->Draw(427.0f, 45.0f);
    mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Select a Character");
    KestrelColor::ClearMixer();

    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mCostumeEntryFade), 10.0f);
    const float tWidth = static_cast<float>(rFrame->GetTrueWidth());
    const float tRestScale = mCostumeLookRestScale;
    for (int tPass = 0; tPass < 2; tPass++) {
        BirchLinkedListEntry* rEntry = rEntries->GetHeadEntry();
        for (BirchLinkedListEntry* rCell = mCostumeEntryGrid->GetHeadEntry(); rCell && rEntry;
             rCell = rCell->rNext, rEntry = rEntry->rNext) {
            const IconPlace tPlace = PlaceIcon(static_cast<const GridPackage*>(rCell->rData), tOut, tWidth, tRestScale);
            KestrelColor::SetMixer(tPlace.mBrightness, tPlace.mBrightness, tPlace.mBrightness, tAlpha);
            const CostumeEntryPack* rPack = static_cast<const CostumeEntryPack*>(rEntry->rData);
            if (tPass == 0) {
                DrawFramedIcon(rFrame, rPack->rImage, tPlace, mCostumeLookPictureShare,
                               LookPictureOf(rPack, mCostumeLookPictureShare).mImageY);
            } else {
                const char* const tLines[1] = { rEntry->rName };
                const float tWornLine = WornLineOf(mRes.rFontCampfireMain, rPack);
                adventure_menu::PickerCard tCard = LookCardOf(rPack, mCostumeLookPictureShare, tWidth, tPlace.mScale,
                                                              LookGap(tPlace.mHighlight), tWornLine);
                tCard.mLeft = tPlace.mLeft;
                tCard.mTop = tPlace.mTop;
                adventure_menu::DrawNamesInCard(mRes.rFontCampfireMain, tCard, tLines, 1, tPlace.mTextScale);
                // The look being worn says so inside the foot of its own card, under its name and
                // clear of the ring, at the font's own size: it never reads as the next card's.
                const float tBelowY = tPlace.mTop + (tWidth - cxFrameEdge) * tPlace.mScale - tWornLine;
                if (tWornLine > 0.0f) {
                    mRes.rFontCampfireMain->DrawText(tPlace.mCentreX, tBelowY, 8, 1.0f, "Worn");
                }
            }
        }
    }
    KestrelColor::ClearMixer();
}
