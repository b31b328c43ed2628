// The dialogue engine's investigation screen, its data: the bottom-bar and talk
// rectangles, the examinable spots and found objects (scene-picture coordinates
// halved), the talkers, the time, and the reading of spots from a tile-map
// archive. The tick is in VeilwoodDialogueInvestigationUpdate.cpp, the drawing in
// VeilwoodDialogueInvestigationRender.cpp.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "core/lumps/BirchLumpManager.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/investigation/InvestigationObjectPack.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/TiledLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
// Rectangles and picture parts come in on this scale. Dividing by it gives texture coordinates
// from 0 to 1, so an edge at x 640 becomes 0.25.
constexpr float cxPictureW = 2560.0f;
constexpr float cxPictureH = 1920.0f;
// An archive object's argument: its name up to the first '|', at most 127 characters.
constexpr int cxObjectArgumentLen = 128;
} // namespace

void VeilwoodDialogue::ConstructInvestigation()
{
    // The order is relied on elsewhere: 0 and 1 are the buttons that light up under the mouse, 2
    // and 3 the row's arrows, and the slots start at 4. All stand where the bar is when fully
    // shown; GetBarDrop gives the shift while it slides.
    mBarRects[0].SetWH(24.0f, 622.0f, 49.0f, 52.0f);
    mBarRects[1].SetWH(940.0f, 629.0f, 57.0f, 45.0f);
    mBarRects[2].SetWH(65.0f, 720.0f, 21.0f, 32.0f);
    mBarRects[3].SetWH(937.0f, 720.0f, 21.0f, 32.0f);
    const float cxSlotXs[cxInventorySlots] = {99.0f, 192.0f, 285.0f, 378.0f, 470.0f, 563.0f, 653.0f, 746.0f, 839.0f};
    for (int i = 0; i < cxInventorySlots; i++) mBarRects[4 + i].SetWH(cxSlotXs[i], 687.0f, 84.0f, 73.0f);

    mTalkRects[cxTalkPortrait0].SetWH(76.0f, 169.0f, 277.0f, 577.0f);
    mTalkRects[cxTalkPortrait1].SetWH(354.0f, 169.0f, 277.0f, 577.0f);
    mTalkRects[cxTalkPortrait2].SetWH(632.0f, 169.0f, 277.0f, 577.0f);
    mTalkRects[cxTalkLeftArrow].SetWH(0.0f, 169.0f, 76.0f, 450.0f);
    mTalkRects[cxTalkRightArrow].SetWH(909.0f, 169.0f, 115.0f, 450.0f);
    // These two lie across the second and third portraits (x 460 to 904 against 354 to 909), so a
    // point here means a button or a portrait depending on whether a talker is chosen.
    mTalkRects[cxTalkLater].SetWH(460.0f, 400.0f, 444.0f, 75.0f);
    mTalkRects[cxTalkChat].SetWH(460.0f, 520.0f, 444.0f, 75.0f);
}

TwoDimensionReal VeilwoodDialogue::GetTalkButtonPanel(int pIndex) const
{
    // The button art (474 x 95) stands 15 pixels left of and 10 above the rectangle.
    const TwoDimensionReal& rBox = mTalkRects[pIndex];
    TwoDimensionReal tPanel;
    // Growing by twice the shift keeps the panel centred on its rectangle: Later, at 460 and 444
    // wide, gives a panel from 445 to 919.
    tPanel.SetWH(rBox.mLft - 15.0f, rBox.mTop - 10.0f, rBox.GetWidth() + 30.0f, rBox.GetHeight() + 20.0f);
    return tPanel;
}

void VeilwoodDialogue::ActivateInvestigationMode()
{
    // From here Update hands its ticks to the investigation screen before it reaches the
    // typewriter, and RevealRest stops as well, so unfinished text waits where it stood.
    mInvestigating = true;
    mInventoryScroll = 0;
    HideMajorScene();
    for (BirchLinkedListEntry* rEntry = mTalkables->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        static_cast<VeilwoodDialogueCharacter*>(rEntry->rData)->SetEmotion("Neutral");
}

void VeilwoodDialogue::ResetInvestigationState()
{
    mInvestigating = false;
    mHoveredBarButton = -1;
    // With the maximum at -1 no time bar is drawn.
    mInvestigationTime = -1;
    mInvestigationTimeMax = -1;
    ResetString(mGoHomeScript, "No String");
    ResetString(mGoHomeArgument, "No String");
    mEdgeScrollTimer = 0;
    mBarTimer = 0;
    mInventoryScroll = 0;
    // A close-up left open would otherwise be drawn over the next game.
    rCloseupObject = nullptr;
    mTalking = false;
    mTalkPanelTimer = 0;
    mSelectionTimer = 0;
    mTalkScroll = 0;
    mHoveredPortrait = -1;
    mSelectedTalker = -1;
    mShowToNoOneTimer = 0;
    mLookFirstTimer = 0;
    rLastSelectedTalker = nullptr;
}

// The distance the bar still stands below its shown place: the whole of cxBarSlide at timer 0,
// nothing at cxBarTicks. The drawing adds it and the hit tests take it off, so both must use this
// one value.
float VeilwoodDialogue::GetBarDrop() const
{
    return (1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mBarTimer), static_cast<float>(cxBarTicks))) * cxBarSlide;
}

bool VeilwoodDialogue::IsOnItemRow(float pX, float pY) const
{
    // The mouse is moved into the bar's own coordinates, which spares shifting each rectangle.
    const float tY = pY - GetBarDrop();
    if (mBarRects[2].IsPointWithin(pX, tY) || mBarRects[3].IsPointWithin(pX, tY)) return true;
    // The strip reaches 3 pixels past the first and last slots, as the render fills it.
    const TwoDimensionReal& rFirst = mBarRects[4];
    const TwoDimensionReal& rLast = mBarRects[4 + cxInventorySlots - 1];
    // The gaps between slots count as the row too: the strip runs from x 96 to 926 and y 684 to
    // 763.
    return pX >= rFirst.mLft - cxItemRowMargin && pX <= rLast.mRgt + cxItemRowMargin && tY >= rFirst.mTop - cxItemRowMargin &&
           tY <= rLast.mBot + cxItemRowMargin;
}

bool VeilwoodDialogue::IsOnFoundObject(float pX, float pY) const
{
    const float tY = pY - GetBarDrop();
    // Slots that hold something at this scroll: 12 objects scrolled by 5 fill 7. A scroll past the
    // end gives a negative number, and the loop finds nothing.
    const int tFilled = std::min(cxInventorySlots, mDiscoveredObjects->GetListSize() - mInventoryScroll);
    for (int k = 0; k < tFilled; k++) {
        if (mBarRects[4 + k].IsPointWithin(pX, tY)) return true;
    }
    return false;
}

// The panel timer is left alone: with no talker chosen, the portraits are still drawn until it
// reaches 0.
void VeilwoodDialogue::DeactivateTalkingMode()
{
    mTalking = false;
    mSelectedTalker = -1;
    mShowToNoOneTimer = 0;
    mLookFirstTimer = 0;
}

void VeilwoodDialogue::ClearInvestigationData()
{
    // The close-up points at a record owned by the found list, so it is let go before the list
    // deletes its records.
    rCloseupObject = nullptr;
    mInvestigationObjects->ClearList();
    mDiscoveredObjects->ClearList();
    ResetString(mGoHomeScript, "No String");
    ResetString(mGoHomeArgument, "No String");
}

void VeilwoodDialogue::ClearInvestigationCharacterData()
{
    mTalkables->ClearList();
    // The choice refers to an entry of the list just emptied, so it cannot outlast it.
    mSelectedTalker = -1;
    rLastSelectedTalker = nullptr;
}

void VeilwoodDialogue::SetGoHomeStrings(const char* pScript, const char* pArgument)
{
    // The two are set as a pair: if either is null, both old strings stay.
    if (!pScript || !pArgument) return;
    ResetString(mGoHomeScript, pScript);
    ResetString(mGoHomeArgument, pArgument);
}

void VeilwoodDialogue::AddInvestigationObject(const char* pName, TwoDimensionReal pRect, const char* pImage,
                                              const char* pScript, const char* pArgument)
{
    AddInvestigationObject(pName, pRect, pImage, pScript, pArgument, 0.0f, 0.0f, cxPictureW, cxPictureH);
}

void VeilwoodDialogue::AddInvestigationObject(const char* pName, TwoDimensionReal pRect, const char* pImage,
                                              const char* pScript, const char* pArgument, float pX0, float pY0,
                                              float pX1, float pY1)
{
    if (!pName || !pImage || !pScript || !pArgument) return;
    // The first spot under a name wins. Adding it again changes nothing, even with another
    // rectangle or script, until the list is cleared.
    if (mInvestigationObjects->GetElementByName(pName)) return;
    auto* tPack = new InvestigationObjectPack();
    tPack->Initialize();
    tPack->rImage = veilwood::QuietBitmap(pImage);
    tPack->mTexLft = pX0 / cxPictureW;
    tPack->mTexTop = pY0 / cxPictureH;
    tPack->mTexRgt = pX1 / cxPictureW;
    tPack->mTexBot = pY1 / cxPictureH;
    // The edges are halved; the centre keeps the picture's coordinates.
    tPack->mHitbox = pRect;
    // A spot from 600 to 800 is kept as 300 to 400 while its centre still reads 700, so take the
    // middle from the edges.
    tPack->mHitbox.mLft *= 0.5f;
    tPack->mHitbox.mTop *= 0.5f;
    tPack->mHitbox.mRgt *= 0.5f;
    tPack->mHitbox.mBot *= 0.5f;
    CopyBounded(tPack->mScript, sizeof(tPack->mScript), pScript);
    CopyBounded(tPack->mArgument, sizeof(tPack->mArgument), pArgument);
    mInvestigationObjects->AddElementAsTail(pName, tPack, InvestigationObjectPack::DeleteThis);
}

void VeilwoodDialogue::AddDiscoveredObject(const char* pName, const char* pImage, const char* pScript, const char* pArgument)
{
    AddDiscoveredObject(pName, pImage, pScript, pArgument, 0.0f, 0.0f, cxPictureW, cxPictureH);
}

void VeilwoodDialogue::AddDiscoveredObject(const char* pName, const char* pImage, const char* pScript,
                                           const char* pArgument, float pX0, float pY0, float pX1, float pY1)
{
    if (!pName || !pImage || !pScript || !pArgument) return;
    // An object found again keeps its first picture, script and argument; it is only shown in the
    // close-up once more.
    if (auto* rKnown = static_cast<InvestigationObjectPack*>(mDiscoveredObjects->GetElementByName(pName))) {
        rCloseupObject = rKnown;
        return;
    }
    auto* tPack = new InvestigationObjectPack();
    tPack->Initialize();
    tPack->rImage = veilwood::QuietBitmap(pImage);
    // Found objects are drawn with the picture's rows upside down.
    tPack->mTexLft = pX0 / cxPictureW;
    // Flipping swaps the edges' roles: rows 480 to 960 of 1920 give a top of 0.5 and a bottom of
    // 0.75.
    tPack->mTexTop = 1.0f - pY1 / cxPictureH;
    tPack->mTexRgt = pX1 / cxPictureW;
    tPack->mTexBot = 1.0f - pY0 / cxPictureH;
    CopyBounded(tPack->mScript, sizeof(tPack->mScript), pScript);
    CopyBounded(tPack->mArgument, sizeof(tPack->mArgument), pArgument);
    mDiscoveredObjects->AddElementAsTail(pName, tPack, InvestigationObjectPack::DeleteThis);
    rCloseupObject = tPack;
}

void VeilwoodDialogue::RegisterTalkableCharacter(const char* pName, const char* pDialoguePath)
{
    if (!pName || !pDialoguePath) return;
    // Someone already listed keeps their place and gets only the new path.
    if (auto* rKnown = static_cast<VeilwoodDialogueCharacter*>(mTalkables->GetElementByName(pName))) {
        rKnown->SetDialoguePath(pDialoguePath);
        return;
    }
    VeilwoodDialogueCharacter* rCharacter = GetCharacter(pName);
    if (!rCharacter) return;
    rCharacter->SetEmotion("Neutral");
    mTalkables->AddElementAsTail(pName, rCharacter);
    rCharacter->SetDialoguePath(pDialoguePath);
}

void VeilwoodDialogue::SetInvestigationTime(int pTicks)
{
    // Set the maximum first: while it is still -1 from a reset, a time of 50 is cut to -1. There
    // is no lower limit.
    mInvestigationTime = pTicks > mInvestigationTimeMax ? mInvestigationTimeMax : pTicks;
}

void VeilwoodDialogue::SetInvestigationTimeMax(int pTicks)
{
    // 0 and anything below -1 become 1, while -1 passes through and leaves the bar hidden. The
    // current time is not capped again here.
    mInvestigationTimeMax = pTicks == 0 || pTicks < -1 ? 1 : pTicks;
}

// --- Reading spots from an archive -------------------------------------------

void VeilwoodDialogue::ParseBLFFile(const char* pPath)
{
    if (!pPath) return;
    // An archive of its own, so one a script holds open stays open.
    BirchLumpManager tArchive;
    tArchive.Open(pPath, "BirchLumpFile100");
    if (!tArchive.IsFileOpen()) return;
    // The level serves only to read the objects; each spot's rectangle, script and argument are
    // copied into its own record before the level is deleted.
    TiledLevel* tLevel = new TiledLevel();
    tLevel->ParseFile(&tArchive);
    for (BirchLinkedListEntry* rEntry = tLevel->GetObjectData()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        HandleObject(static_cast<const ObjectInfoPack*>(rEntry->rData));
    delete tLevel;
    tArchive.Close();
}

void VeilwoodDialogue::HandleObject(const ObjectInfoPack* pObject)
{
    if (!pObject) return;
    if (!pObject->mType || strcasecmp(pObject->mType, "Examinable")) {
        fprintf(stderr, "Veilwood Dialogue BLF Parser: Warning, unhandled object type %s.\n",
                pObject->mType ? pObject->mType : "(none)");
        return;
    }
    if (!pObject->mName) return;
    char tArgument[cxObjectArgumentLen];
    // The whole name identifies the spot and only the part before the bar is its argument, so
    // "Desk|1" and "Desk|2" are two spots that both pass "Desk".
    const size_t tLength = strcspn(pObject->mName, "|");
    snprintf(tArgument, sizeof(tArgument), "%.*s", static_cast<int>(tLength < sizeof(tArgument) ? tLength : sizeof(tArgument) - 1),
             pObject->mName);
    TwoDimensionReal tRect;
    tRect.SetWH(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight);
    // The same rectangle serves twice: as the place to click, and as the part of the standard
    // picture the spot shows.
    AddInvestigationObject(pObject->mName, tRect, xInvestigationStdImg, xInvestigationStdPath, tArgument, pObject->mX,
                           pObject->mY, pObject->mX + pObject->mWidth, pObject->mY + pObject->mHeight);
}
