// The tile-map actor: construction, statics, position and facing, flags, images,
// special frames, the white flash, the per-tick update, activation, the player's
// controls and footsteps. The movement engine is in TilemapActorMovement.cpp.
#include "adventure/field/TilemapActor.h"

#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/field/ActorNotice.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TA_Image_Resolve_Pack.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/ThreeDimensionReal.h"
#include "core/script/LuaManager.h"
#include "present/input/ControlManager.h"
#include "world/entities/EntityManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Implements an actor standing on a tile map, from its construction to its reaction to the player.
// Setters keep paired values in step, such as pixel and tile position or facing and view angle.
// Update advances the timers once per tick, and ResolveFrame turns those timers, the facing and
// the flags into the image to show without changing anything. Images belong to the data library;
// paths that miss can be stored and looked up again in one later pass. Statics are shared by all
// actors: the constructor fills those that are still empty, and ResetStatics returns them to that
// state.
constexpr float cxPi = 3.1415925f;
constexpr float cxTileSize = 16.0f;

const char* const cxPoofPaths[4] = {
    "Root/Images/Sprites/EnemyPoof/0",
    "Root/Images/Sprites/EnemyPoof/1",
    "Root/Images/Sprites/EnemyPoof/2",
    "Root/Images/Sprites/EnemyPoof/3",
};

BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    return rLibrary->GetBitmap(pPath);
}

// The marker and poof images every actor looks for; most games have none, so a miss
// is not reported.
BirchBitmap* LookUpOptionalImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap(pPath);
}

// The text goes through "%s", so percent signs in it stay literal. The copy is released with free.
char* CopyOf(const char* pText)
{
    if (!pText) return nullptr;
    return InitializeString("%s", pText);
}

// Facings count clockwise from north in steps of 45 degrees: 0 gives -90 (up the screen), 2 gives
// 0 (right), 4 gives 90 (down).
float ViewAngleOf(int pFacing)
{
    return static_cast<float>(pFacing) * 45.0f - 90.0f;
}

} // namespace

// --- Statics ----------------------------------------------------------------------------

bool TilemapActor::xShouldStoreImagePaths = false;
// Both paths are heap copies owned by the class; a replacement must free the old text first.
char* TilemapActor::xEnemyCreationPath = nullptr;
char* TilemapActor::xEnemyShadowPath = nullptr;
int TilemapActor::xMugPlatina = 0;
int TilemapActor::xMugExperience = 0;
int TilemapActor::xMugJobPoints = 0;
BirchLinkedList* TilemapActor::xMugItemList = nullptr;
bool TilemapActor::xIsMugCheck = false;
int TilemapActor::xAutofireCooldown = 0;
// Footstep sounds are numbered from 0 to one below this; under 1 there are none.
int TilemapActor::xMaxFootstepSounds = 1;
bool TilemapActor::xAllowRender = false;
bool TilemapActor::xIsRenderingBeforeTiles = false;
bool TilemapActor::xRenderViewcone = true;
BirchBitmap* TilemapActor::xrPoofImages[4] = {};
// Set only when all four images were found, so until then each new actor tries again.
bool TilemapActor::xHasResolvedPoofImages = false;
float TilemapActor::xToughnessLookups[3][4] = {};
bool TilemapActor::xHasBuiltToughnessLookups = false;
BirchFont* TilemapActor::xrReinforcementFont = nullptr;

// Releases the shared heap data and clears the two "has" flags with it. Without that, the next
// actor would skip refilling the emptied poof and toughness tables.
void TilemapActor::ResetStatics()
{
    xShouldStoreImagePaths = false;
    free(xEnemyCreationPath);
    xEnemyCreationPath = nullptr;
    free(xEnemyShadowPath);
    xEnemyShadowPath = nullptr;
    xMugPlatina = 0;
    xMugExperience = 0;
    xMugJobPoints = 0;
    delete xMugItemList;
    xMugItemList = nullptr;
    xIsMugCheck = false;
    xAutofireCooldown = 0;
    xMaxFootstepSounds = 1;
    xAllowRender = false;
    xIsRenderingBeforeTiles = false;
    xRenderViewcone = true;
    for (BirchBitmap*& rImage : xrPoofImages) rImage = nullptr;
    xHasResolvedPoofImages = false;
    memset(xToughnessLookups, 0, sizeof(xToughnessLookups));
    xHasBuiltToughnessLookups = false;
    xrReinforcementFont = nullptr;
}

// --- Construction -------------------------------------------------------------------------

TilemapActor::TilemapActor()
{
    mType = cxTypeCode;
    // The two text statics read "Unset" and "None" until a script sets them.
    if (!xEnemyCreationPath) xEnemyCreationPath = CopyOf("Unset");
    if (!xEnemyShadowPath) xEnemyShadowPath = CopyOf("None");
    if (!xMugItemList) xMugItemList = new BirchLinkedList(false);

    mInstructionList = new BirchLinkedList(true);
    mSpecialFrames = new BirchLinkedList(false);
    // A one-pixel box off the map, so probes hit nothing there before ResolveActivationDimensions
    // has run.
    mActivationArea.Set(-100.0f, -100.0f, -99.0f, -99.0f);
    mRunSpeed = mMoveSpeed * 1.5f;
    // The shared switch is sampled once here; turning it on later does not affect actors that
    // already exist.
    mStoresImagePaths = xShouldStoreImagePaths;
    if (mStoresImagePaths) {
        mImagePaths = new TA_Image_Resolve_Pack();
        mImagePaths->Initialize();
    }
    // These may stay null, as a miss is expected and goes unreported.
    rExclamationImage = LookUpOptionalImage("Root/Images/Sprites/Spotted/Exclamation");
    rQuestionImage = LookUpOptionalImage("Root/Images/Sprites/Spotted/Question");
    mViewAngle = ViewAngleOf(mFacing);

    if (!xHasResolvedPoofImages) {
        bool tAllFound = true;
        for (int i = 0; i < 4; i++) {
            xrPoofImages[i] = LookUpOptionalImage(cxPoofPaths[i]);
            if (!xrPoofImages[i]) tAllFound = false;
        }
        xHasResolvedPoofImages = tAllFound;
    }
    if (!xHasBuiltToughnessLookups) {
        const float cxColours[3][4] = { { 0.0f, 0.5f, 0.2f, 1.0f }, { 0.6f, 0.0f, 0.0f, 1.0f }, { 0.4f, 0.1f, 0.8f, 1.0f } };
        memcpy(xToughnessLookups, cxColours, sizeof(xToughnessLookups));
        xHasBuiltToughnessLookups = true;
    }
}

TilemapActor::~TilemapActor()
{
    // The images are not freed here: they belong to the data library, and the special-frame list
    // only refers to them.
    FreeEnemyMembers();
    free(mActivationScript);
    free(mReserveFrame);
    delete mInstructionList;
    delete mSpecialFrames;
    if (mImagePaths) {
        mImagePaths->Delete();
        delete mImagePaths;
    }
}

bool TilemapActor::IsOfType(int pCode)
{
    return pCode == cxTypeCode;
}

// Hands the actor to the memory manager with DeleteThis as its deleter instead of deleting it on
// the spot, so code still using it in the current call is not cut off.
void TilemapActor::DeleteThroughQueue(void* pActor)
{
    if (pActor) MemoryManager::AddGarbage(pActor, RootObject::DeleteThis);
}

// --- Cutscene instructions --------------------------------------------------------------

bool TilemapActor::CanHandleInstructions() const
{
    // True once the logic tick has moved past the last flagged one, which limits the actor to one
    // instruction per tick.
    return mInstructionStamp < static_cast<int64_t>(Global::Shared()->gLogicTicks);
}

void TilemapActor::FlagHandledInstruction()
{
    mInstructionStamp = static_cast<int64_t>(Global::Shared()->gLogicTicks);
}

// --- Position and facing ------------------------------------------------------------------

int TilemapActor::TileOf(float pPixel)
{
    // Whole-number division drops the rest: pixels 16 to 31 all belong to tile 1.
    return TruncateToPixel(pPixel) / static_cast<int>(cxTileSize);
}

void TilemapActor::SetPosition(float pTileX, float pTileY)
{
    // Clamped before any conversion: a script may hand over any number. Tiles past
    // the pixel range are held where their pixels still fit.
    const int cxMostTile = 1000000000 / static_cast<int>(cxTileSize) - 1;
    auto tClampTile = [cxMostTile](float pTile) {
        const int tTile = TruncateToPixel(pTile);
        return tTile > cxMostTile ? cxMostTile : (tTile < -cxMostTile ? -cxMostTile : tTile);
    };
    mTileX = tClampTile(pTileX);
    mTileY = tClampTile(pTileY);
    // The actor stands 4 pixels right and 8 down from the tile's corner, so tile (10, 5) becomes
    // pixel (164, 88).
    mWorldX = static_cast<float>(mTileX) * cxTileSize + 4.0f;
    mWorldY = static_cast<float>(mTileY) * cxTileSize + 8.0f;
    // Moving drops a depth set by a script unless it is pinned. SetPositionByPixel follows the
    // same rule.
    if (!mIsDepthPinned) mOverrideDepth = cxNoOverrideDepth;
}

void TilemapActor::SetPositionByPixel(float pX, float pY)
{
    mWorldX = pX;
    mWorldY = pY;
    mTileX = TileOf(pX);
    mTileY = TileOf(pY);
    if (!mIsDepthPinned) mOverrideDepth = cxNoOverrideDepth;
}

void TilemapActor::SetPositionByEntity(const char* pName)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!pName || !rLevel) return;
    float tX = 0.0f;
    float tY = 0.0f;
    // An unknown name leaves the actor where it was.
    if (!rLevel->GetLocationByName(pName, tX, tY)) return;
    // Shifts the found location 4 pixels right and 8 up before placing the actor.
    SetPositionByPixel(tX + cxTileSize * 0.25f, tY - cxTileSize * 0.5f);
}

void TilemapActor::SetRemainders(float pX, float pY)
{
    mRemainderX = pX;
    mRemainderY = pY;
}

void TilemapActor::SetOffsets(float pX, float pY)
{
    mOffsetX = pX;
    mOffsetY = pY;
}

void TilemapActor::SetFacing(int pFacing)
{
    // An invalid facing is ignored, so mFacing can be used as an image index after this call.
    if (pFacing < 0 || pFacing > 7) return;
    mFacing = pFacing;
    mViewAngle = ViewAngleOf(pFacing);
}

void TilemapActor::SetFacingToPoint(int pX, int pY)
{
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    // A point equal to the actor's own position gives no direction; without this test
    // GetBestFacing would answer 0 and turn the actor north.
    if (tX == mWorldX && tY == mWorldY) return;
    SetFacing(GetBestFacing(mWorldX, mWorldY, tX, tY));
}

void TilemapActor::SetFacingToNPC(const char* pName)
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rObject = rEntities && pName ? rEntities->GetEntity(pName) : nullptr;
    // The type test must come before the cast, because the entity list can hold other kinds of
    // object.
    if (!rObject || !rObject->IsOfType(cxTypeCode)) return;
    const auto* rOther = static_cast<TilemapActor*>(rObject);
    SetFacingToPoint(TruncateToPixel(rOther->GetWorldX()), TruncateToPixel(rOther->GetWorldY()));
}

int TilemapActor::GetBestFacing(float pX1, float pY1, float pX2, float pY2)
{
    if (pX1 == pX2 && pY1 == pY2) return 0;
    const float tAngle = atan2f(pY2 - pY1, pX2 - pX1);
    // West comes first because its sector straddles the jump from pi to -pi and needs both ends
    // tested together.
    if (tAngle <= -2.7488935f || tAngle >= 2.7488935f) return 6;
    if (tAngle < -1.9634953f) return 7;
    if (tAngle < -1.1780972f) return 0;
    if (tAngle < -0.39269906f) return 1;
    if (tAngle > 1.9634953f) return 5;
    if (tAngle > 1.1780972f) return 4;
    if (tAngle > 0.39269906f) return 3;
    return 2;
}

// --- Speeds, depth, flags -----------------------------------------------------------------

void TilemapActor::SetMoveSpeed(float pSpeed)
{
    // Not-a-number fails every comparison; it is treated as the slowest speed.
    mMoveSpeed = pSpeed >= 0.1f ? pSpeed : 0.1f;
}

void TilemapActor::SetFrameSpeed(float pTicks)
{
    // Not-a-number fails the first test and becomes 1. The walk timer, an int, counts
    // up to four frames of it, so a longer frame is held at the most that fits.
    if (!(pTicks >= 1.0f)) pTicks = 1.0f;
    mWalkTicksPerFrame = pTicks < cxMostTicksPerFrame ? pTicks : cxMostTicksPerFrame;
}

void TilemapActor::SetOverrideDepth(float pDepth)
{
    // A pinned depth survives both this setter and any move.
    if (mIsDepthPinned) return;
    mOverrideDepth = pDepth;
}

void TilemapActor::SetAutoAnimateFlag(bool pFlag)
{
    mAutoAnimate = pFlag;
    // Starts on a random one of the four frames: with 8 ticks per frame the timer becomes 0, 8, 16
    // or 24. Actors switched on together therefore need not step in unison.
    if (pFlag) mWalkTimer = (rand() % 4) * static_cast<int>(mWalkTicksPerFrame);
}

void TilemapActor::SetAutoAnimateFastFlag(bool pFlag)
{
    mAutoAnimateFast = pFlag;
    mWalkTimer = 0;
}

void TilemapActor::SetOscillateFlag(bool pFlag)
{
    mOscillate = pFlag;
    // A random start from 0 to 99 spreads the phase between actors.
    if (pFlag) mOscillateTimer = rand() % 100;
}

void TilemapActor::SetAutofire(float pRange)
{
    // Written as a negated test so that not-a-number also switches autofire off.
    if (!(pRange >= 1.0f)) {
        mAutofire = false;
        mAutofireRange = 0.0f;
        return;
    }
    mAutofire = true;
    mAutofireRange = pRange;
}

void TilemapActor::SetActivationScript(const char* pPath)
{
    free(mActivationScript);
    mActivationScript = nullptr;
    // The word "Null" in any letter case clears the script, just as a null pointer does.
    if (!pPath || !strcasecmp(pPath, "Null")) return;
    mActivationScript = CopyOf(pPath);
}

// Shows the walking pose at a chosen point of the cycle without moving the actor; -1 stops it
// instead. Resetting mTicksSinceMoved lets Update hold the pose for three ticks before it returns
// the actor to standing.
void TilemapActor::ForceMoving(int pTimer)
{
    if (pTimer == -1) {
        StopMoving();
        return;
    }
    mIsMoving = true;
    mWalkTimer = pTimer;
    mTicksSinceMoved = 0;
}

void TilemapActor::StopMoving()
{
    // An automatically animated actor keeps its cycle running and only loses its leftover
    // movement.
    if (!mAutoAnimate) {
        mIsMoving = false;
        // Readers of the timer treat -1 as 0; the next tick that counts up starts the cycle at 0.
        mWalkTimer = -1;
    }
    mRemainderX = 0.0f;
    mRemainderY = 0.0f;
}

void TilemapActor::BeginDying()
{
    mIsDying = true;
    mDeathTimer = 0;
}

// --- Images -------------------------------------------------------------------------------

void TilemapActor::SetMoveImage(int pFacing, int pFrame, const char* pPath)
{
    if (pFacing < 0 || pFacing >= cxFacings || pFrame < 0 || pFrame >= cxFrames) return;
    rMoveImages[pFacing][pFrame] = LookUpImage(pPath);
    // Only misses are kept, so a stored path marks an image that still needs looking up. Paths
    // longer than the 80-character field are bounded to it.
    if (mStoresImagePaths && mImagePaths && !rMoveImages[pFacing][pFrame] && pPath) {
        CopyBounded(mImagePaths->mMovePaths[pFacing][pFrame], TA_Image_Resolve_Pack::cxPathLen, pPath);
    }
}

void TilemapActor::SetRunImage(int pFacing, int pFrame, const char* pPath)
{
    if (pFacing < 0 || pFacing >= cxFacings || pFrame < 0 || pFrame >= cxFrames) return;
    rRunImages[pFacing][pFrame] = LookUpImage(pPath);
    if (mStoresImagePaths && mImagePaths && !rRunImages[pFacing][pFrame] && pPath) {
        CopyBounded(mImagePaths->mRunPaths[pFacing][pFrame], TA_Image_Resolve_Pack::cxPathLen, pPath);
    }
}

BirchBitmap* TilemapActor::GetMoveImage(int pFacing, int pFrame) const
{
    if (pFacing < 0 || pFacing >= cxFacings || pFrame < 0 || pFrame >= cxFrames) return nullptr;
    return rMoveImages[pFacing][pFrame];
}

BirchBitmap* TilemapActor::GetRunImage(int pFacing, int pFrame) const
{
    if (pFacing < 0 || pFacing >= cxFacings || pFrame < 0 || pFrame >= cxFrames) return nullptr;
    return rRunImages[pFacing][pFrame];
}

void TilemapActor::SetShadow(const char* pPath)
{
    rShadowImage = LookUpImage(pPath);
}

// Works once per actor: afterwards the stored paths are gone and further misses are no longer
// kept. Every stored slot is overwritten with the new result, even when that is null again.
void TilemapActor::ReresolveLocalImages()
{
    if (!mStoresImagePaths || !mImagePaths) return;
    for (int tFacing = 0; tFacing < cxFacings; tFacing++) {
        for (int tFrame = 0; tFrame < cxFrames; tFrame++) {
            const char* rMove = mImagePaths->mMovePaths[tFacing][tFrame];
            if (rMove[0]) rMoveImages[tFacing][tFrame] = LookUpImage(rMove);
            const char* rRun = mImagePaths->mRunPaths[tFacing][tFrame];
            if (rRun[0]) rRunImages[tFacing][tFrame] = LookUpImage(rRun);
        }
    }
    for (BirchLinkedListEntry* rEntry = mImagePaths->mSpecialFramePaths->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        BirchBitmap* rImage = LookUpImage(static_cast<const char*>(rEntry->rData));
        // A special frame still missing now is dropped, as its path is deleted below.
        if (rImage) mSpecialFrames->AddElementAsTail(rEntry->rName, rImage);
    }
    mStoresImagePaths = false;
    mImagePaths->Delete();
    delete mImagePaths;
    mImagePaths = nullptr;
}

void TilemapActor::ReresolveAllImages()
{
    EntityManager* rEntities = EntityManager::Fetch();
    // Does nothing unless path storing is still switched on, so this pass must run before that
    // switch is turned off.
    if (!xShouldStoreImagePaths || !rEntities) return;
    for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity && rEntity->IsOfType(cxTypeCode)) static_cast<TilemapActor*>(rEntity)->ReresolveLocalImages();
    }
}

// Fills all 32 move and 32 run slots from one naming scheme, using the same image for both. Facing
// 1, frame 2 of "Bob" reads "Root/Images/Sprites/Bob/NE|2" with eight directions and
// ".../Bob/East|2" with four. The eight-way flag wins when both flags are set.
void TilemapActor::BuildGraphicsFromName(const char* pName, bool pEightDirections, bool pTwoDirections)
{
    if (!pName) return;
    CopyBounded(mGraphicsName, sizeof(mGraphicsName), pName);
    char tPath[256] = {};
    auto tSetBoth = [this, &tPath](int pFacing, int pFrame) {
        SetMoveImage(pFacing, pFrame, tPath);
        SetRunImage(pFacing, pFrame, tPath);
    };
    // This sprite has no directions: each frame is shared by all facings, and its path uses a
    // slash before the number.
    if (!strcasecmp(pName, "BagRefill")) {
        for (int tFrame = 0; tFrame < cxFrames; tFrame++) {
            snprintf(tPath, sizeof(tPath), "Root/Images/Sprites/BagRefill/%i", tFrame);
            for (int tFacing = 0; tFacing < cxFacings; tFacing++) tSetBoth(tFacing, tFrame);
        }
        return;
    }
    static const char* const cxEightWords[cxFacings] = { "North", "NE", "East", "SE", "South", "SW", "West", "NW" };
    // The four-way scheme: north, east for the three eastern facings, south, west for the three western.
    static const char* const cxFourWords[cxFacings] = { "North", "East", "East", "East", "South", "West", "West", "West" };
    // Facings 0 to 3 use the east images and 4 to 7 the west ones, so north looks east and south
    // looks west.
    static const char* const cxTwoWords[cxFacings] = { "East", "East", "East", "East", "West", "West", "West", "West" };
    const char* const* rWords = pEightDirections ? cxEightWords : (pTwoDirections ? cxTwoWords : cxFourWords);
    for (int tFacing = 0; tFacing < cxFacings; tFacing++) {
        for (int tFrame = 0; tFrame < cxFrames; tFrame++) {
            snprintf(tPath, sizeof(tPath), "Root/Images/Sprites/%s/%s|%i", pName, rWords[tFacing], tFrame);
            tSetBoth(tFacing, tFrame);
        }
    }
    if (!strcasecmp(pName, "Scraprat")) {
        mSpecialIdle = true;
        mIsTiny = true;
    } else if (!strcasecmp(pName, "VoidRift")) {
        mRiftSequence = true;
    }
}

// Picks the image by priority: special frame, then rift sequence, then standing, then the walk or
// run cycle. The result may be null if the chosen slot has no image.
BirchBitmap* TilemapActor::ResolveFrame() const
{
    if (mIsSpecialFrameActive) return rSpecialFrameImage;
    // A climber shows its back whatever way it faces.
    const int tFacing = mIsClimbing ? cxFaceNorth : mFacing;
    if (tFacing < 0 || tFacing >= cxFacings) return nullptr;
    if (mRiftSequence) {
        // Each rift frame lasts 12 ticks, so a pass takes 48. For the first pass mRiftKind picks
        // the image row, and after it the south row repeats. At timer 30 with kind 1 the result is
        // west, frame 2.
        const int tFrame = (mRiftTimer / 12) % 4;
        int tRiftFacing = cxFaceSouth;
        if (mRiftTimer < 48) {
            if (mRiftKind == 0) tRiftFacing = cxFaceNorth;
            else if (mRiftKind == 1) tRiftFacing = cxFaceWest;
            else if (mRiftKind == 2) tRiftFacing = cxFaceEast;
        }
        return rMoveImages[tRiftFacing][tFrame < 0 ? 0 : tFrame];
    }
    if (!mIsMoving && !mAutoAnimate) return rMoveImages[tFacing][0];
    const bool tUseRun = mIsRunning || mRanThisTick;
    const float tSpeed = tUseRun ? mRunTicksPerFrame : mWalkTicksPerFrame;
    const int tTimer = mWalkTimer < 0 ? 0 : mWalkTimer;
    // At 8 ticks per frame a timer of 25 gives frame 3, and 33 wraps round to frame 0.
    const int tFrame = tSpeed > 0.0f ? static_cast<int>(static_cast<float>(tTimer) / tSpeed) % 4 : 0;
    if (mSpecialIdle) {
        // Frame 0 is the standing image, which this kind of sprite skips while moving; its cycle
        // runs 2, 1, 2, 3.
        const int tIdleFrame = tFrame == 0 ? 2 : tFrame;
        return tUseRun ? rRunImages[tFacing][tIdleFrame] : rMoveImages[tFacing][tIdleFrame];
    }
    // A missing run image falls back to the walk image of the same frame.
    if (mIsRunning && rRunImages[tFacing][tFrame]) return rRunImages[tFacing][tFrame];
    return rMoveImages[tFacing][tFrame];
}

// --- Special frames and the flash ------------------------------------------------------------

void TilemapActor::AddSpecialFrame(const char* pName, const char* pPath)
{
    if (!pName) return;
    BirchBitmap* rImage = LookUpImage(pPath);
    // A miss is remembered under its name only while paths are being stored; the list then owns
    // the copied path.
    if (rImage) mSpecialFrames->AddElementAsTail(pName, rImage);
    else if (mStoresImagePaths && mImagePaths && pPath) mImagePaths->mSpecialFramePaths->AddElementAsTail(pName, CopyOf(pPath));
}

void TilemapActor::ActivateSpecialFrame(const char* pName)
{
    if (!pName || !strcasecmp(pName, "NULL")) {
        mIsSpecialFrameActive = false;
        rSpecialFrameImage = nullptr;
        return;
    }
    rSpecialFrameImage = static_cast<BirchBitmap*>(mSpecialFrames->GetElementByName(pName));
    // The flag follows the lookup, so an unknown name returns the actor to its normal images
    // instead of showing nothing.
    mIsSpecialFrameActive = rSpecialFrameImage != nullptr;
}

int TilemapActor::GetSpecialFramesTotal() const
{
    return mSpecialFrames->GetListSize();
}

void TilemapActor::WipeSpecialFrames()
{
    mSpecialFrames->ClearList();
    // Pending paths go too, otherwise the later lookup pass would bring wiped frames back.
    if (mStoresImagePaths && mImagePaths) mImagePaths->mSpecialFramePaths->ClearList();
}

void TilemapActor::SetReserveFrame(const char* pName)
{
    free(mReserveFrame);
    mReserveFrame = CopyOf(pName);
}

// Starts the flash, or restarts it from 0 if one is running. Update swaps in the reserve frame at
// the peak.
void TilemapActor::ActivateFlashwhite()
{
    mIsFlashing = true;
    mFlashTimer = 0;
    // The sprite holds the pose it shows now for the length of the flash.
    if (!rSpecialFrameImage) rSpecialFrameImage = ResolveFrame();
    mIsSpecialFrameActive = true;
}

// Fades in over 60 ticks, stays fully white from 60 to 89, then fades out over another 60.
float TilemapActor::ComputeFlashAlpha(int pTimer)
{
    if (pTimer < 60) return EasingFunction::QuadraticOut(static_cast<float>(pTimer), 60.0f);
    if (pTimer < 90) return 1.0f;
    return 1.0f - EasingFunction::QuadraticOut(static_cast<float>(pTimer - 90), 60.0f);
}

void TilemapActor::PrintSpecialFrames() const
{
    DebugManager::ForcePrint("Printing special frames for %s\n", GetName() ? GetName() : "");
    for (BirchLinkedListEntry* rEntry = mSpecialFrames->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        DebugManager::ForcePrint(" %s %p\n", rEntry->rName ? rEntry->rName : "", rEntry->rData);
    }
}

// --- Per tick -------------------------------------------------------------------------------------

void TilemapActor::Update()
{
    // A disabled actor freezes completely: animation, flash and instructions all keep their state.
    if (mIsDisabled) return;
    if (mReinforcementTurns > 0 || mAlertBlinkTimer == 45) mPulseTicks++;

    if ((mAutoAnimate || mAutoAnimateFast) && !mIsRunning) {
        if (mNegativeMoveTimer > 0) {
            mNegativeMoveTimer--;
            // Leaves the whole update, so the flash, the tile step and the enemy mode also wait
            // until this delay has run out.
            return;
        }
        // The normal cycle advances every third tick and the fast one every tick. At 8 ticks per
        // frame a frame thus lasts 24 or 8 ticks.
        if (mAutoAnimateFast || Global::Shared()->gLogicTicks % 3 == 0) {
            mIsMoving = true;
            mWalkTimer++;
        }
        // Ends the actor after one full cycle: at 8 ticks per frame, when the timer reaches 32.
        if (mAutoDespawn && static_cast<float>(mWalkTimer) >= mWalkTicksPerFrame * 4.0f) SetSelfDestruct(true);
    } else if (mTicksSinceMoved < 3) {
        // A grace of three ticks keeps the walk cycle from snapping to the standing image during
        // short gaps between steps.
        mTicksSinceMoved++;
    } else if (!mAutoAnimate) {
        mIsMoving = false;
        mWalkTimer = 0;
    }

    if (mIsFlashing) {
        mFlashTimer++;
        // The pose changes while the sprite is white, which hides the swap. With no reserve frame
        // set, the null name ends the held pose and normal images return.
        if (mFlashTimer == static_cast<int>(cxFlashPeak)) {
            ActivateSpecialFrame(mReserveFrame);
            SetReserveFrame(nullptr);
        }
        if (mFlashTimer >= cxFlashTicks) mIsFlashing = false;
    } else if (mOscillate) {
        mOscillateTimer++;
    }

    if (mCurrentInstruction != 0) UpdateTileStep();
    if (mIsEnemy) {
        AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
        // Enemies hold still while the combat screen is visible; a missing combat object counts as
        // not visible.
        if (!rCombat || !rCombat->IsVisible()) UpdateEnemyMode();
    }
}

// --- Activation ---------------------------------------------------------------------------------

void TilemapActor::ResolveActivationDimensions()
{
    // Places a 10 by 10 box 6 pixels ahead of the actor's centre, which lies 4 pixels in from its
    // position. At (100, 100) facing east the centre is (110, 104) and the box spans 105 to 115 by
    // 99 to 109.
    const float tRadians = (static_cast<float>(mFacing) * 45.0f - 90.0f) * cxPi / 180.0f;
    const float tX = mWorldX + 4.0f + 6.0f * cosf(tRadians);
    const float tY = mWorldY + 4.0f + 6.0f * sinf(tRadians);
    mActivationArea.Set(tX - 5.0f, tY - 5.0f, tX + 5.0f, tY + 5.0f);
}

bool TilemapActor::HandleActivation(int pX, int pY)
{
    // Field enemies, wandering characters among them, answer through their own
    // handler, which never runs an activation script.
    if (mIsEnemy) return HandleEnemyActivation(pX, pY);
    if (!mActivationScript || mIsDisabled) return false;
    // The reachable box is 16 pixels square and can be lengthened by one tile in one of the four
    // main directions. At (100, 50) it spans 96 to 112 across; extended east it reaches 128.
    float tLft = mWorldX - 4.0f;
    float tTop = mWorldY - 4.0f;
    float tRgt = mWorldX + 12.0f;
    float tBot = mWorldY + 12.0f;
    if (mExtendedActivationDirection == cxFaceNorth) tTop -= cxTileSize;
    else if (mExtendedActivationDirection == cxFaceEast) tRgt += cxTileSize;
    else if (mExtendedActivationDirection == cxFaceSouth) tBot += cxTileSize;
    else if (mExtendedActivationDirection == cxFaceWest) tLft -= cxTileSize;
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    if (tX < tLft || tX > tRgt || tY < tTop || tY > tBot) return false;
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua) rLua->PushExecPop(this, mActivationScript, 1, "S", "Hello");
    // Reports the press as handled once the point is inside, so the caller stops probing.
    return true;
}

bool TilemapActor::HandleAutoActivation(int pX, int pY)
{
    if (!mAutofire) return false;
    const float tDX = static_cast<float>(pX) - mWorldX;
    const float tDY = static_cast<float>(pY) - mWorldY;
    // The range itself is excluded, and the negated form rejects not-a-number too.
    if (!(sqrtf(tDX * tDX + tDY * tDY) < mAutofireRange)) return false;
    // The cooldown is shared by all actors and is set before the script runs, even if this actor
    // has no script.
    xAutofireCooldown = 1;
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua && mActivationScript) rLua->PushExecPop(this, mActivationScript, 1, "S", "Auto");
    return true;
}

// Handles one tick of input. A press that activates something uses up the tick and returns false
// without moving. Otherwise the result says whether a direction is held, not whether the actor got
// anywhere.
bool TilemapActor::HandlePlayerControls(bool pAllowRunning)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return false;
    mPixelsMovedThisTick = 0.0f;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return false;

    if (rControls->IsFirstPress("Activate")) {
        const TwoDimensionReal& rArea = mActivationArea;
        const float tProbes[5][2] = { { rArea.mXCenter, rArea.mYCenter }, { rArea.mLft, rArea.mTop },
                                      { rArea.mLft, rArea.mBot },         { rArea.mRgt, rArea.mTop },
                                      { rArea.mRgt, rArea.mBot } };
        // Tries the centre of the activation box first, then its corners, and stops at the first
        // success so that one press triggers one thing.
        for (const auto& rProbe : tProbes) {
            if (rLevel->ActivateAt(TruncateToPixel(rProbe[0]), TruncateToPixel(rProbe[1]))) return false;
        }
    }

    // Must precede EmulateMovement, so that this tick's movement sees the current run state.
    SetRunning(rControls->IsDown("Run") && pAllowRunning);
    const bool tLft = rControls->IsDown("Left");
    const bool tRgt = rControls->IsDown("Right");
    const bool tTop = rControls->IsDown("Up");
    const bool tBot = rControls->IsDown("Down");
    EmulateMovement(tLft, tTop, tRgt, tBot);
    // Tested after the movement, at the actor's centre, so the climbing pose matches the new
    // position.
    mIsClimbing = rLevel->IsInClimbableZone(mWorldX + 4.0f, mWorldY + 4.0f);
    return tLft || tRgt || tTop || tBot;
}

// Names a sound only on the tick when frame 1 or 3 begins: at 8 ticks per frame, timers 8 and 24
// of each 32. Left and right feet alternate. The returned text lives in the actor and is
// overwritten by the next sound.
const char* TilemapActor::GetFootstepSFX(bool pHasFollowers)
{
    if (xMaxFootstepSounds < 1 || mRunTicksPerFrame == 0.0f) return nullptr;
    // Followers make the steps audible even for an actor that is silent itself.
    if (mNoFootstepSounds && !pHasFollowers) return nullptr;
    const int tTimer = mWalkTimer < 0 ? 0 : mWalkTimer;
    const int tFrame = static_cast<int>(static_cast<float>(tTimer) / mRunTicksPerFrame) % 4;
    if (tFrame == 0 || tFrame == 2) return nullptr;
    const int tPeriod = static_cast<int>(mRunTicksPerFrame);
    if (tPeriod < 1 || tTimer % tPeriod != 0) return nullptr;

    int tRoll = rand() % xMaxFootstepSounds;
    char tFoot = 'R';
    int* rLastIndex = &mLastRightFootstep;
    if (mNextFootIsRight) {
        mNextFootIsRight = false;
    } else {
        mNextFootIsRight = true;
        tFoot = 'L';
        rLastIndex = &mLastLeftFootstep;
    }
    // Avoids playing the same sound twice running on one foot by taking the next number: with
    // three sounds, a repeated 2 becomes 0. With a single sound the repeat stands.
    if (tRoll == *rLastIndex && xMaxFootstepSounds >= 2) tRoll = (tRoll + 1) % xMaxFootstepSounds;
    *rLastIndex = tRoll;
    snprintf(mFootstepName, sizeof(mFootstepName), "World|Footstep%c_%02i", tFoot, tRoll);
    return mFootstepName;
}

ActorNotice* TilemapActor::SpawnNotice(const char* pText)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    // Checked before anything is allocated, so a notice is made only when there is a level to
    // register it with.
    if (!pText || !rLevel) return nullptr;
    // The notice appears 12 pixels right of and 8 above the drawn position, offsets included.
    const float tX = mWorldX + mOffsetX - 4.0f + 16.0f;
    const float tY = mWorldY + mOffsetY - 8.0f;
    auto* tNotice = new ActorNotice();
    tNotice->SetTimerMax(180);
    tNotice->SetText(pText);
    tNotice->MoveTo(tX, tY, 0);
    rLevel->RegisterNotice(tNotice);
    return tNotice;
}
