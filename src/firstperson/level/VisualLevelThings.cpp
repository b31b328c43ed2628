// The things of the player's room in the first-person view: thirteen display slots
// on a ring around the view, each keeping its thing while it stays in the room, the
// upright images with their labels, and the fading pictures of what just left.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/options/OptionsManager.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/nodes/ZoneNode.h"
#include "firstperson/rooms/VisualRoom.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/overlays/DamageAnimPack.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include <SDL_opengl.h>

namespace {

constexpr float cxDegreesToRadians = 3.1415926f / 180.0f;
constexpr float cxSlotStep = 30.0f;
constexpr const char* cxChestImage = "Root/Images/GUI/3DUI/TreasureChest";

// Labels of the things in the view: the step between lines, the plate behind them.
constexpr float cxLabelLineStep = 20.0f;
constexpr float cxLabelPlateMargin = 4.0f;
constexpr float cxLabelPlateAlpha = 0.6f;

// The left and right edges of what the window shows: the canvas, and past it the
// margins of a window wider than the canvas's shape.
void VisibleSpan(float& sLft, float& sRgt)
{
    const float tReach = DisplayManager::xScaledOffsetX > 0.0f ? DisplayManager::xScaledOffsetX : 0.0f;
    sLft = -tReach;
    sRgt = static_cast<float>(DisplayManager::cxCanvasW) + tReach;
}

// Whether the middle of a picture drawn centred on pCentreX, pHalfWidth to each side,
// is on the screen. A thing off it carries no label: moved onto the screen, the label
// would stand beside nothing. Only the middle half counts, since people and things
// taper from a wide foot to a narrow top, and a corner of the foot left at the screen's
// edge, low down where the console covers it, shows nothing of them.
bool ReachesScreen(float pCentreX, float pHalfWidth)
{
    float tLft = 0.0f, tRgt = 0.0f;
    VisibleSpan(tLft, tRgt);
    const float tMiddle = pHalfWidth * 0.5f;
    return pCentreX + tMiddle > tLft && pCentreX - tMiddle < tRgt;
}

// One line of a thing's label, centred on pCentreX with its top at pTop: white on a
// dark plate, so it reads over whatever wall or tree stands behind it. A thing near
// the edge of the open view has its label moved in just far enough to be read whole,
// clear of the interface's cards. The plate's rectangle, which counts as part of the
// thing for clicks.
TwoDimensionReal DrawThingLabel(const VisualLevel& pLevel, BirchFont* pFont, float pCentreX, float pTop, float pScale,
                                const char* pText, float pAlpha)
{
    TwoDimensionReal tPlate;
    tPlate.Set(pCentreX, pTop, pCentreX, pTop);
    if (!pFont || !pText || !pText[0]) return tPlate;
    const float tW = static_cast<float>(pFont->GetTextWidth(pText)) * pScale;
    const float tH = static_cast<float>(pFont->GetTextHeight()) * pScale;
    float tScreenLft = 0.0f, tScreenRgt = 0.0f;
    pLevel.OpenViewSpan(pTop - cxLabelPlateMargin * 0.5f, pTop + tH + cxLabelPlateMargin * 0.5f, tScreenLft, tScreenRgt);
    const float tLft = VisualLevel::PlaceLabelLeft(pCentreX, tW, tScreenLft, tScreenRgt);
    tPlate.Set(tLft - cxLabelPlateMargin, pTop - cxLabelPlateMargin * 0.5f, tLft + tW + cxLabelPlateMargin,
               pTop + tH + cxLabelPlateMargin * 0.5f);

    BirchBitmap::DrawRectFill(tPlate.mLft, tPlate.mTop, tPlate.mRgt, tPlate.mBot,
                              KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, cxLabelPlateAlpha * pAlpha));
    glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
    pFont->DrawText(tLft, pTop, 0, pScale, pText);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return tPlate;
}

// Grows a hit rectangle over a label's plate.
void CoverPlate(TwoDimensionReal& rHit, const TwoDimensionReal& pPlate)
{
    rHit.Set(std::min(rHit.mLft, pPlate.mLft), std::min(rHit.mTop, pPlate.mTop), std::max(rHit.mRgt, pPlate.mRgt),
             std::max(rHit.mBot, pPlate.mBot));
}

bool ReadOption(const char* pName)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionType(pName) == cxOptionTypeBool && rOptions->GetOptionB(pName);
}

BirchBitmap* ChestImage()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->DoesEntryExist(cxChestImage)) return nullptr;
    return rLibrary->GetBitmap(cxChestImage);
}

float AlphaOf(int pFade)
{
    return static_cast<float>(pFade) / static_cast<float>(ExtraEntityRenderPack::cxFadeTicks);
}

} // namespace

bool VisualLevel::ShouldEntityRender(Actor* pActor) const
{
    if (!pActor) return false;
    EntityManager* rEntities = EntityManager::Fetch();
    return !rEntities || rEntities->GetLastPlayerEntity() != pActor;
}

int VisualLevel::CountVisibleEntities() const
{
    Actor* rPlayer = GetPlayerActor();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetRoom() : nullptr;
    if (!rRoom) return 0;
    int tCount = 0;
    for (BirchLinkedListEntry* rEntry = rRoom->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (ShouldEntityRender(static_cast<Actor*>(rEntry->rData))) tCount++;
    tCount += rRoom->GetCompressedInventorySize();
    for (BirchLinkedListEntry* rEntry = rRoom->GetContainerList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (!static_cast<WorldContainer*>(rEntry->rData)->IsSelfDestructing()) tCount++;
    return tCount;
}

BirchLinkedList* VisualLevel::AssembleNewEntityList(BirchLinkedList* pActors, BirchLinkedList* pPacks,
                                                    BirchLinkedList* pContainers) const
{
    BirchLinkedList* nList = new BirchLinkedList(true);
    auto tInSlot = [this](const void* pThing) {
        for (const DisplaySlotRecord& rSlot : mDisplaySlots)
            if (rSlot.rActor == pThing || rSlot.rPack == pThing || rSlot.rContainer == pThing) return true;
        return false;
    };
    auto tAdd = [nList](Actor* pActor, InventoryPack* pPack, WorldContainer* pContainer) {
        DisplaySlotRecord* nRecord = static_cast<DisplaySlotRecord*>(malloc(sizeof(DisplaySlotRecord)));
        nRecord->rActor = pActor;
        nRecord->rPack = pPack;
        nRecord->rContainer = pContainer;
        nList->AddElementAsTail("X", nRecord, free);
    };
    for (BirchLinkedListEntry* rEntry = pActors ? pActors->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (ShouldEntityRender(rActor) && !tInSlot(rActor)) tAdd(rActor, nullptr, nullptr);
    }
    for (BirchLinkedListEntry* rEntry = pPacks ? pPacks->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext)
        if (!tInSlot(rEntry->rData)) tAdd(nullptr, static_cast<InventoryPack*>(rEntry->rData), nullptr);
    for (BirchLinkedListEntry* rEntry = pContainers ? pContainers->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext)
        if (!tInSlot(rEntry->rData)) tAdd(nullptr, nullptr, static_cast<WorldContainer*>(rEntry->rData));
    return nList;
}

void VisualLevel::RefreshEntityArray()
{
    Actor* rPlayer = GetPlayerActor();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetRoom() : nullptr;
    if (!rRoom) return;
    FillDisplaySlotsFrom(rRoom);
}

void VisualLevel::FillDisplaySlotsFrom(MirefellRoom* pRoom)
{
    BirchLinkedList* rActors = pRoom->GetEntityList();
    BirchLinkedList* rContainers = pRoom->GetContainerList();
    BirchLinkedList tPacks(false);
    for (int i = 0; i < pRoom->GetCompressedInventorySize(); i++) {
        InventoryPack* rPack = pRoom->GetItemPack(i);
        if (rPack && rPack->rItem) tPacks.AddElementAsTail("X", rPack);
    }

    // A slot keeps its thing only while the thing is still in the room; a pointer is
    // compared, never followed, since a gone thing may already be freed.
    for (DisplaySlotRecord& rSlot : mDisplaySlots) {
        const bool tKept = (rSlot.rActor && rActors->IsElementOnList(rSlot.rActor)) ||
                           (rSlot.rPack && tPacks.IsElementOnList(rSlot.rPack)) ||
                           (rSlot.rContainer && rContainers->IsElementOnList(rSlot.rContainer));
        if (!tKept) rSlot = DisplaySlotRecord{nullptr, nullptr, nullptr};
    }

    std::unique_ptr<BirchLinkedList> tNew(AssembleNewEntityList(rActors, &tPacks, rContainers));
    BirchLinkedListEntry* rNext = tNew->GetHeadEntry();
    for (DisplaySlotRecord& rSlot : mDisplaySlots) {
        if (!rNext) break;
        if (rSlot.rActor || rSlot.rPack || rSlot.rContainer) continue;
        rSlot = *static_cast<DisplaySlotRecord*>(rNext->rData);
        rNext = rNext->rNext;
    }
}

const char* VisualLevel::PlaceOnArrival(VisualRoom* pRoom, const Actor* pActor)
{
    if (!pRoom || !pActor) return nullptr;
    // The slot the person will take: the slots as the next frame fills them, worked
    // out on the side and put back.
    DisplaySlotRecord tKept[cxDisplaySlots];
    std::copy(std::begin(mDisplaySlots), std::end(mDisplaySlots), std::begin(tKept));
    FillDisplaySlotsFrom(pRoom);
    int tSlot = -1;
    for (int i = 0; i < cxDisplaySlots && tSlot < 0; i++)
        if (mDisplaySlots[i].rActor == pActor) tSlot = i;
    std::copy(std::begin(tKept), std::end(tKept), std::begin(mDisplaySlots));
    if (tSlot < 0) return nullptr;

    // The ring the room keeps, or the one it is given on this first visit; and the way
    // the view looks once it stands on the room's node: as now when it is there, else
    // along its walk there.
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    const float tRingBase = pRoom->HasRingBase() ? pRoom->GetRingBase() : tYaw + 90.0f;
    if (pRoom->GetAssociatedNodeID() != mCurrentNodeID) {
        if (const ZoneNode* rNode = GetNodeByID(pRoom->GetAssociatedNodeID()))
            tYaw = 270.0f - std::atan2(-rNode->GetY() - mViewY, rNode->GetX() - mViewX) / cxDegreesToRadians;
    }
    float tX = 0.0f, tScale = 0.0f;
    if (ComputeSlotPlacement(tRingBase, tYaw, tSlot, tX, tScale) && tX >= 0.0f && tX <= 2.0f * cxRingCentreX) return nullptr;
    // Degrees the slot stands to the left of straight ahead, within -180..180.
    const float tLeft = std::remainder(tRingBase - tYaw + cxSlotStep * static_cast<float>(tSlot) - 90.0f, 360.0f);
    if (tLeft > 135.0f || tLeft < -135.0f) return "behind you";
    return tLeft > 0.0f ? "to your left" : "to your right";
}

bool VisualLevel::ComputeSlotPlacement(float pRingBase, float pYaw, int pSlot, float& sScreenX, float& sScale)
{
    const float tAngle = (pRingBase - pYaw + cxSlotStep * static_cast<float>(pSlot)) * cxDegreesToRadians;
    const float tAX = std::cos(tAngle) * cxRingRadius;
    const float tAY = std::sin(tAngle) * cxRingRadius;
    if (tAY < 0.0f) return false;
    sScreenX = cxRingCentreX + tAX;
    float tScale = 0.65f - std::fabs(cxRingCentreX - sScreenX) * 0.0005f;
    if (tScale < 0.55f) tScale = 0.55f;
    if (tScale > 0.65f) tScale = 0.65f;
    sScale = tScale;
    return true;
}

float VisualLevel::FindFloorRowAlong(float pYaw, float pScreenX)
{
    if (!mWorld) return 0.0f;
    // The view looks level from its eye height; one unit of height at depth d spans
    // 384 / 0.75 / d canvas rows below the horizon, and a screen column lies at the
    // angle whose tangent is its distance from the middle over that same focal length.
    constexpr float cxFocalRows = 384.0f / 0.75f;
    const float tOffset = std::atan2(cxRingCentreX - pScreenX, cxFocalRows);
    const float tAlong = pYaw * cxDegreesToRadians + tOffset;
    const float tDepthPerUnit = std::cos(tOffset);
    constexpr float cxMarchStep = 4.0f;
    constexpr float cxMarchReach = 1024.0f;
    constexpr float cxStepReach = 24.0f;
    const float tDX = -std::sin(tAlong);
    const float tDY = -std::cos(tAlong);
    // From the eye where the camera stands (it may still be settling after a step).
    float tEyeX = mViewX, tEyeY = mViewY, tEyeZ = mViewZ + cxEyeHeight;
    if (const BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) {
        rCamera->Get3DPosition(tEyeX, tEyeY, tEyeZ);
        tEyeX = -tEyeX;
        tEyeY = -tEyeY;
        tEyeZ = -tEyeZ;
    }
    // The floor is followed out from the view (up and down steps alike) until it ends
    // at a wall; the row is where that last floor meets the wall.
    float tFloorHeight = tEyeZ - cxEyeHeight;
    auto tHasFloor = [&](float pD) {
        const float tX = tEyeX + tDX * pD;
        const float tY = tEyeY + tDY * pD;
        if (mWorld->GetHeightLookups().empty()) return mWorld->FindSectorOutline(tX, tY) != nullptr;
        for (WorldPolygon* rPolygon : mWorld->GetHeightLookups())
            if (rPolygon->IsPointInPlanarPolygon(tX, tY)) return true;
        return false;
    };
    bool tFloorSeen = false;
    for (float tD = cxMarchStep; tD <= cxMarchReach; tD += cxMarchStep) {
        if (tHasFloor(tD)) {
            tFloorHeight = GetFloorHeight(tEyeX + tDX * tD, tEyeY + tDY * tD, tFloorHeight + cxStepReach);
            tFloorSeen = true;
            continue;
        }
        // No floor at all in front of the eye (it stands outside the map): nothing to set down on.
        if (!tFloorSeen) return 0.0f;
        // The wall lies within the last step: halved down to a fraction of a unit.
        float tNear = tD - cxMarchStep, tFar = tD;
        for (int i = 0; i < 4; i++) {
            const float tMid = (tNear + tFar) * 0.5f;
            if (tHasFloor(tMid)) tNear = tMid;
            else tFar = tMid;
        }
        // A wall so near that the floor meets it below the canvas sets the foot on the canvas's edge.
        const float tRow = 384.0f + cxFocalRows * (tEyeZ - tFloorHeight) / (tFar * tDepthPerUnit);
        return std::isfinite(tRow) ? std::min(tRow, 768.0f) : 0.0f;
    }
    return 0.0f;
}

int VisualLevel::RenderBitmapInWorld(int pSlot, float pAlpha, BirchBitmap* pImage)
{
    if (!pImage || pSlot == -1) return -1;
    return RenderBitmapInWorldRot(pSlot, pAlpha, pImage);
}

int VisualLevel::RenderBitmapInWorldRot(int pSlot, float pAlpha, BirchBitmap* pImage)
{
    if (!pImage || pSlot < 0 || pSlot >= cxDisplaySlots) return -1;
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    float tX = 0.0f, tScale = 1.0f;
    if (!ComputeSlotPlacement(mRingBaseAngle, tYaw, pSlot, tX, tScale)) return -1;
    mLastDrawX = tX;
    mLastDrawScale = tScale;

    const float tW = static_cast<float>(pImage->GetTrueWidth());
    const float tH = static_cast<float>(pImage->GetTrueHeight());
    // The ring stands things at one height; where a wall ahead of the slot is nearer
    // than that, the floor meets it lower on the screen, and the thing is set down onto
    // the floor there rather than hanging above it.
    const float tRingFoot = cxRingImageY + tH * 0.5f * tScale;
    if (mBillboardSnapCountdown > 0 || !mSlotFloorRowKnown[pSlot]) {
        mSlotFloorRows[pSlot] = FindFloorRowAlong(tYaw, tX);
        mSlotFloorRowKnown[pSlot] = true;
    }
    const float tY = std::max(mSlotFloorRows[pSlot], tRingFoot) - tH * 0.5f * tScale;
    mLastDrawY = tY;
    const float tDepth = 0.5f - 0.01f * tScale;
    const float tGrey = 1.0f - 0.25f * (1.0f - tScale / 0.75f);
    glColor4f(tGrey, tGrey, tGrey, pAlpha);
    glTranslatef(tX, tY, -tDepth);
    glScalef(tScale, tScale, 1.0f);
    pImage->Draw(-tW * 0.5f, -tH * 0.5f);
    glScalef(1.0f / tScale, 1.0f / tScale, 1.0f);
    glTranslatef(-tX, -tY, tDepth);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    if (mBillboardSnapCountdown > 0)
        mSlotHitboxes[pSlot].Set(tX - tW * 0.5f * tScale, tY - tH * 0.5f * tScale, tX + tW * 0.5f * tScale,
                                 tY + tH * 0.5f * tScale);
    return pSlot;
}

void VisualLevel::ComposeStackLabel(char* sBuffer, size_t pSize, const char* pName, int pCount)
{
    if (!sBuffer || pSize == 0) return;
    sBuffer[0] = '\0';
    if (!pName) return;
    // The count is what tells stacks apart, so a long name gives way to it.
    char tSuffix[16] = {};
    if (pCount > 1) snprintf(tSuffix, sizeof(tSuffix), " x%i", pCount);
    const size_t tSuffixLength = strlen(tSuffix);
    const size_t tRoom = pSize - 1 > tSuffixLength ? pSize - 1 - tSuffixLength : 0;
    size_t tNameLength = strlen(pName);
    if (tNameLength > tRoom) tNameLength = tRoom;
    memcpy(sBuffer, pName, tNameLength);
    snprintf(sBuffer + tNameLength, pSize - tNameLength, "%s", tSuffix);
}

float VisualLevel::PlaceLabelLeft(float pCentreX, float pWidth, float pScreenLft, float pScreenRgt)
{
    float tLft = pCentreX - pWidth * 0.5f;
    if (tLft + pWidth + cxLabelPlateMargin > pScreenRgt) tLft = pScreenRgt - cxLabelPlateMargin - pWidth;
    if (tLft - cxLabelPlateMargin < pScreenLft) tLft = pScreenLft + cxLabelPlateMargin;
    return tLft;
}

void VisualLevel::OpenViewSpan(float pTop, float pBot, float& sLft, float& sRgt) const
{
    VisibleSpan(sLft, sRgt);
    const auto tCrosses = [pTop, pBot](float pCardTop, float pCardBot) { return pTop < pCardBot && pBot > pCardTop; };
    const float tOffX = DisplayManager::xScaledOffsetX;
    const float tOffY = DisplayManager::xScaledOffsetY;

    // The character cards stand in a column down the right side, from the top to the
    // radar's pane; the statistics (in the alternate layout) and the self menu stand
    // out to the left of it near the top.
    float tColumn = 1192.0f + tOffX;
    if (xUseAlternateUI) {
        tColumn = 1366.0f - mConsoleH + tOffX;
        const float tTop = 4.0f - tOffY;
        if (tCrosses(tTop, tTop + 88.0f)) tColumn = std::min(tColumn, tColumn - 174.0f);
    }
    if (mSelfMenuRect.GetWidth() > 0.0f && tCrosses(mSelfMenuRect.mTop, mSelfMenuRect.mBot))
        tColumn = std::min(tColumn, mSelfMenuRect.mLft);
    sRgt = std::min(sRgt, tColumn);

    // The system menu's button in the upper left corner.
    if (BirchBitmap* rButton = rInterfaceImages[2]) {
        const float tTop = 4.0f;
        if (tCrosses(tTop, tTop + static_cast<float>(rButton->GetHeight())))
            sLft = std::max(sLft, 4.0f + mConsoleX + static_cast<float>(rButton->GetWidth()));
    }
}

bool VisualLevel::IsDamageBlinkHidden(int pTicks, int pHealthDamage, int pWillDamage)
{
    return pTicks >= 0 && pTicks < 15 && pTicks % 4 < 2 && (pHealthDamage > 0 || pWillDamage > 0);
}

float VisualLevel::ComputePopupRise(int pTicks)
{
    return EasingFunction::QuadraticInOut(static_cast<float>(pTicks), 35.0f) * 60.0f;
}

int VisualLevel::DescribeDamagePopup(int pHealthDamage, int pWillDamage, DamagePopupText sTexts[2])
{
    auto tSet = [](DamagePopupText& rText, const char* pText, float pR, float pG, float pB, int pShift) {
        snprintf(rText.mText, sizeof(rText.mText), "%s", pText);
        rText.mR = pR;
        rText.mG = pG;
        rText.mB = pB;
        rText.mShift = pShift;
    };
    if (pHealthDamage == 0 && pWillDamage < 0) {
        tSet(sTexts[0], "Miss!", 0.5f, 0.5f, 0.5f, 0);
        return 1;
    }
    if (pHealthDamage < 0 && pWillDamage == 0) {
        tSet(sTexts[0], "Resist!", 1.0f, 0.4f, 0.9f, 0);
        return 1;
    }
    int tCount = 0;
    char tNumber[16];
    if (pHealthDamage > 0) {
        snprintf(tNumber, sizeof(tNumber), "%i", pHealthDamage);
        tSet(sTexts[tCount++], tNumber, 1.0f, 0.0f, 0.0f, pWillDamage > 0 ? -1 : 0);
    }
    if (pWillDamage > 0) {
        snprintf(tNumber, sizeof(tNumber), "%i", pWillDamage);
        tSet(sTexts[tCount++], tNumber, 0.8f, 0.1f, 1.0f, pHealthDamage > 0 ? 1 : 0);
    }
    return tCount;
}

bool VisualLevel::FindDamagePopupFor(const Actor* pActor, int& sTicks, int& sHealthDamage, int& sWillDamage) const
{
    // Only the first queued pop-up is playing; the others wait their turn.
    const DamageAnimPack* rPack = mDamageQueue ? static_cast<const DamageAnimPack*>(mDamageQueue->GetHead()) : nullptr;
    if (!pActor || !rPack || rPack->rActor != pActor) return false;
    sTicks = rPack->mTimer;
    sHealthDamage = rPack->mHealthDamage;
    sWillDamage = rPack->mWillpowerDamage;
    return true;
}

void VisualLevel::RenderActor(Actor* pActor, int pSlot)
{
    if (!pActor || !mIsReady) return;
    int tPopTicks = 0, tPopHealth = 0, tPopWill = 0;
    const bool tHasPopup = FindDamagePopupFor(pActor, tPopTicks, tPopHealth, tPopWill);
    if (tHasPopup && IsDamageBlinkHidden(tPopTicks, tPopHealth, tPopWill)) return;
    const bool tShowHP = ReadOption("Show Entity HP");
    const bool tShowWP = ReadOption("Show Entity WP");
    const bool tShowWeapon = ReadOption("Show Entity Weapon");
    const float tAlpha = AlphaOf(pActor->GetVisibilityTimer());

    BirchBitmap* rImage = pActor->GetActiveImage();
    int tDrawn;
    if (mBillboardHold) {
        tDrawn = RenderBitmapInWorld(pActor->GetDisplaySlot(), 1.0f, rImage);
    } else {
        tDrawn = RenderBitmapInWorld(pSlot, tAlpha, rImage);
        pActor->SetDisplaySlot(pSlot);
    }
    if (tDrawn == -1 || !rMainFont || !rImage) return;
    const bool tLabelled = ReachesScreen(mLastDrawX, static_cast<float>(rImage->GetTrueWidth()) * 0.5f * mLastDrawScale);

    const int tRender = pActor->GetRenderFlag();
    const bool tStats = tRender == 0 || tRender == 1;
    const bool tHP = tStats && tShowHP;
    const bool tWP = tStats && tShowWP;
    InventoryItem* rWeapon = pActor->GetWeapon();
    const bool tWeapon = tStats && tShowWeapon && rWeapon;

    // The statistics and weapon lines are drawn as large as the name: smaller, they
    // could not be read at the distance the ring puts people. While the hit rectangles
    // are taken, a click on the label counts as one on the picture.
    auto tLabel = [&](float pTop, const char* pText) {
        if (!tLabelled) return;
        const TwoDimensionReal tPlate = DrawThingLabel(*this, rMainFont, mLastDrawX, pTop, mLabelTextScale, pText, tAlpha);
        if (mBillboardSnapCountdown > 0) CoverPlate(mSlotHitboxes[tDrawn], tPlate);
    };
    char tLine[256];
    snprintf(tLine, sizeof(tLine), "%s", pActor->GetName() ? pActor->GetName() : "");
    float tY = mLastDrawY - static_cast<float>(rImage->GetTrueHeight()) * 0.6f * mLastDrawScale;
    if (tHP || tWP) tY -= cxLabelLineStep;
    if (tWeapon) tY -= cxLabelLineStep;
    tLabel(tY, tLine);
    tY += cxLabelLineStep;

    const CombatStats tStatsNow = pActor->GetCombatStatistics();
    tLine[0] = '\0';
    if (tHP && tWP) snprintf(tLine, sizeof(tLine), "H:%i W:%i", tStatsNow.mHealth, tStatsNow.mWillpower);
    else if (tHP) snprintf(tLine, sizeof(tLine), "(H: %i/%i)", tStatsNow.mHealth, tStatsNow.mHealthMax);
    else if (tWP) snprintf(tLine, sizeof(tLine), "(W: %i/%i)", tStatsNow.mWillpower, tStatsNow.mWillpowerMax);
    if (tLine[0]) {
        tLabel(tY, tLine);
        tY += cxLabelLineStep;
    }
    if (tWeapon && rWeapon->GetName()) {
        snprintf(tLine, sizeof(tLine), "%s", rWeapon->GetName());
        tLabel(tY, tLine);
    }

    // The pop-up rises from the top of the name line.
    if (tHasPopup) {
        DamagePopupText tTexts[2];
        const int tCount = DescribeDamagePopup(tPopHealth, tPopWill, tTexts);
        const float tRise = ComputePopupRise(tPopTicks);
        const float tPopY = mLastDrawY - static_cast<float>(rImage->GetTrueHeight()) * 0.6f * mLastDrawScale - tRise;
        for (int i = 0; i < tCount; i++) {
            const float tWidth = static_cast<float>(rMainFont->GetTextWidth(tTexts[i].mText)) * 0.5f * 3.0f;
            glColor4f(tTexts[i].mR, tTexts[i].mG, tTexts[i].mB, 1.0f);
            rMainFont->DrawText(mLastDrawX - tWidth + static_cast<float>(tTexts[i].mShift) * tRise, tPopY, 0, 3.0f, tTexts[i].mText);
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void VisualLevel::RenderInventoryPack(InventoryPack* pPack, int pSlot)
{
    if (!pPack || !mIsReady) return;
    const float tAlpha = AlphaOf(pPack->mFadeCounter);
    BirchBitmap* rImage = pPack->rItem ? pPack->rItem->Get3DImageFor() : nullptr;
    int tDrawn;
    if (mBillboardHold) {
        tDrawn = RenderBitmapInWorld(pPack->mDisplaySlot, tAlpha, rImage);
    } else {
        tDrawn = RenderBitmapInWorld(pSlot, tAlpha, rImage);
        pPack->mDisplaySlot = pSlot;
    }
    if (tDrawn == -1 || !rMainFont || !pPack->rItem || !pPack->rItem->GetName()) return;
    if (!ReachesScreen(mLastDrawX, static_cast<float>(rImage->GetTrueWidth()) * 0.5f * mLastDrawScale)) return;
    char tLabel[64];
    ComposeStackLabel(tLabel, sizeof(tLabel), pPack->rItem->GetName(), pPack->mCount);
    // Item and chest labels stand a little lower than a person's name.
    const float tY = mLastDrawY + (384.0f - cxRingImageY) - static_cast<float>(rImage->GetTrueHeight()) * 0.6f * mLastDrawScale;
    const TwoDimensionReal tPlate = DrawThingLabel(*this, rMainFont, mLastDrawX, tY, mLabelTextScale, tLabel, tAlpha);
    if (mBillboardSnapCountdown > 0) CoverPlate(mSlotHitboxes[tDrawn], tPlate);
}

void VisualLevel::RenderContainer(WorldContainer* pContainer, int pSlot)
{
    if (!pContainer || !mIsReady) return;
    const float tAlpha = AlphaOf(pContainer->GetVisibilityTimer());
    BirchBitmap* rImage = ChestImage();
    int tDrawn;
    if (mBillboardHold) {
        tDrawn = RenderBitmapInWorld(pContainer->GetRenderSlot(), tAlpha, rImage);
    } else {
        tDrawn = RenderBitmapInWorld(pSlot, tAlpha, rImage);
        pContainer->SetRenderSlot(pSlot);
    }
    if (tDrawn == -1 || !rMainFont || !pContainer->GetName()) return;
    if (!ReachesScreen(mLastDrawX, static_cast<float>(rImage->GetTrueWidth()) * 0.5f * mLastDrawScale)) return;
    char tLabel[64];
    ComposeStackLabel(tLabel, sizeof(tLabel), pContainer->GetName(), 1);
    // Item and chest labels stand a little lower than a person's name.
    const float tY = mLastDrawY + (384.0f - cxRingImageY) - static_cast<float>(rImage->GetTrueHeight()) * 0.6f * mLastDrawScale;
    const TwoDimensionReal tPlate = DrawThingLabel(*this, rMainFont, mLastDrawX, tY, mLabelTextScale, tLabel, tAlpha);
    if (mBillboardSnapCountdown > 0) CoverPlate(mSlotHitboxes[tDrawn], tPlate);
}

void VisualLevel::RenderEntitiesPane()
{
    Actor* rPlayer = GetPlayerActor();
    if (!rPlayer || !rPlayer->GetRoom()) return;
    mVisibleEntityCount = CountVisibleEntities();

    // The fading pictures run out one step a frame, from alpha 1 down to 1/15.
    ExtraEntityRenderPack* rPack = static_cast<ExtraEntityRenderPack*>(mExtraRenderList->SetToHeadAndReturn());
    while (rPack) {
        bool tRemove = rPack->mDisplaySlot == -1 || !rPack->rImage;
        if (!tRemove) {
            RenderBitmapInWorld(rPack->mDisplaySlot, AlphaOf(rPack->mFadeTimer), rPack->rImage);
            rPack->mFadeTimer--;
            tRemove = rPack->mFadeTimer < 1;
        }
        if (tRemove) mExtraRenderList->RemoveRandomPointerEntry();
        rPack = static_cast<ExtraEntityRenderPack*>(mExtraRenderList->IncrementAndGetRandomPointerEntry());
    }
    mBillboardHold = mExtraRenderList->GetListSize() > 0 && !IsMoving();
    KestrelColor::ClearMixer();

    RefreshEntityArray();
    for (int i = 0; i < cxDisplaySlots; i++) {
        const DisplaySlotRecord tSlot = mDisplaySlots[i];
        if (tSlot.rActor) RenderActor(tSlot.rActor, i);
        else if (tSlot.rPack) RenderInventoryPack(tSlot.rPack, i);
        else if (tSlot.rContainer) RenderContainer(tSlot.rContainer, i);
        else mSlotHitboxes[i].Set(-100.0f, -100.0f, -100.0f, -100.0f);
    }

    KestrelColor::ClearMixer();
    if (mVisibilityFadeCounter == 0 && mBillboardSnapCountdown > 0) mBillboardSnapCountdown--;
    mBillboardHold = false;
    KestrelColor::ClearMixer();
}
