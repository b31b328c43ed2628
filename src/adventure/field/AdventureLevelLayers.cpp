// The adventure level's purely visual state: the scrolling background, the image
// layers, per-map and major animations, dislocated tile parts, screen shake and
// falling rocks, with their per-tick effects and their places in the frame.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/DislocatedRenderPackage.h"
#include "adventure/field/PerMapAnimation.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL_opengl.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
// Keeps what the level draws besides actors and tiles and moves it on: setters fill the fields and
// lists, Update methods advance them by one tick, and Render methods draw them onto a 1366 by 768
// canvas. Images come from the DataLibrary and are never freed here. Layers are addressed by index
// and must be allocated before a setter can reach them; animations and dislocations are addressed
// by name and must be added first. A setter given an unknown index or name does nothing. The shake
// and the rocks run on their own timers and random rolls.
struct FallingRockPack
{
    // Position as handed to Draw, with no camera offset added by this code.
    float mX;
    float mY;
    // Added to mY on each update: at 6, a rock starting at row 0 reaches 768 on its 128th step and
    // is removed.
    float mSpeed;
    // Borrowed. The pack is released with plain free, so the bitmap outlives the rock.
    BirchBitmap* rImage;
};

// Returns null for a null path or when there is no library. The QuietScope lives until the return
// value is worked out, so the lookup runs inside it.
BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap(pPath);
}

// Shake lengths past this are held at it: a quiet minimum and range added together,
// and the sum negated, then still fit an int.
constexpr int cxMostShakeTicks = 1000000000;

// Clamps on both sides: 2000000000 becomes 1000000000. The longest quiet spell is then 1000000000
// + 999999999 = 1999999999, still below the int limit of 2147483647.
int ShakeTicks(int pTicks)
{
    return pTicks > cxMostShakeTicks ? cxMostShakeTicks : (pTicks < -cxMostShakeTicks ? -cxMostShakeTicks : pTicks);
}

// Makes the list n default layers (none for n below 1). A count past the most a map
// may hold makes none: the layers could not all be made.
void AllocatePacks(std::vector<OverlayPackage>& rPacks, int pCount, const char* pWhich)
{
    // Clearing comes first, so the old layers are gone even when the new count is refused.
    // Pointers got earlier from the pack getters are invalid from here on.
    rPacks.clear();
    if (pCount > AdventureLevel::cxMostImageLayers) {
        DebugManager::ForcePrint("AdventureLevel: %i %s layers are more than %i; none were made.\n", pCount, pWhich,
                                 AdventureLevel::cxMostImageLayers);
        return;
    }
    // The sign is tested before the cast, since a negative count would turn into a huge size_t.
    if (pCount > 0) rPacks.assign(static_cast<size_t>(pCount), OverlayPackage());
}

// The range check behind the index-based setters. The pointer holds only until the list is next
// allocated.
OverlayPackage* Pack(std::vector<OverlayPackage>& rPacks, int pIndex)
{
    if (pIndex < 0 || pIndex >= static_cast<int>(rPacks.size())) return nullptr;
    return &rPacks[static_cast<size_t>(pIndex)];
}
} // namespace

// ---- Single background and image layers ----
void AdventureLevel::SetBackground(const char* pPath)
{
    // A failed lookup stores null, which RenderBackgroundLayers takes as no background.
    rBackground = LookUpImage(pPath);
}

void AdventureLevel::SetBackgroundPositions(float pX, float pY)
{
    mBackgroundX = pX;
    mBackgroundY = pY;
}

// Factors on the camera position: 0 keeps the image still on the canvas, while -0.5 shifts it 100
// to the left when the camera's left edge is at 200.
void AdventureLevel::SetBackgroundScrolls(float pX, float pY)
{
    mBackgroundScrollX = pX;
    mBackgroundScrollY = pY;
}

void AdventureLevel::AllocateBackgroundPacks(int pCount)
{
    AllocatePacks(mBackgroundPacks, pCount, "background");
}

void AdventureLevel::AllocateForegroundPacks(int pCount)
{
    AllocatePacks(mForegroundPacks, pCount, "foreground");
}

// Null for an index out of range; otherwise a pointer into the list, which the next allocation
// invalidates.
const OverlayPackage* AdventureLevel::GetBackgroundPack(int pIndex) const
{
    return pIndex >= 0 && pIndex < static_cast<int>(mBackgroundPacks.size()) ? &mBackgroundPacks[static_cast<size_t>(pIndex)] : nullptr;
}

const OverlayPackage* AdventureLevel::GetForegroundPack(int pIndex) const
{
    return pIndex >= 0 && pIndex < static_cast<int>(mForegroundPacks.size()) ? &mForegroundPacks[static_cast<size_t>(pIndex)] : nullptr;
}

// A bad index skips the lookup altogether. With a good index, a path that isn't found replaces the
// earlier image with null.
void AdventureLevel::SetBackgroundImage(int pIndex, const char* pPath)
{
    if (OverlayPackage* rPack = Pack(mBackgroundPacks, pIndex)) rPack->rImage = LookUpImage(pPath);
}

void AdventureLevel::SetForegroundImage(int pIndex, const char* pPath)
{
    if (OverlayPackage* rPack = Pack(mForegroundPacks, pIndex)) rPack->rImage = LookUpImage(pPath);
}

void AdventureLevel::SetBackgroundOffsets(int pIndex, float pX, float pY, float pParallaxX, float pParallaxY)
{
    OverlayPackage* rPack = Pack(mBackgroundPacks, pIndex);
    if (!rPack) return;
    rPack->mOffsetX = pX;
    rPack->mOffsetY = pY;
    rPack->mParallaxX = pParallaxX;
    rPack->mParallaxY = pParallaxY;
}

void AdventureLevel::SetForegroundOffsets(int pIndex, float pX, float pY, float pParallaxX, float pParallaxY)
{
    OverlayPackage* rPack = Pack(mForegroundPacks, pIndex);
    if (!rPack) return;
    rPack->mOffsetX = pX;
    rPack->mOffsetY = pY;
    rPack->mParallaxX = pParallaxX;
    rPack->mParallaxY = pParallaxY;
}

void AdventureLevel::SetBackgroundAlpha(int pIndex, float pAlpha, int pTicks)
{
    if (OverlayPackage* rPack = Pack(mBackgroundPacks, pIndex)) rPack->SetAlpha(pAlpha, pTicks);
}

void AdventureLevel::SetForegroundAlpha(int pIndex, float pAlpha, int pTicks)
{
    if (OverlayPackage* rPack = Pack(mForegroundPacks, pIndex)) rPack->SetAlpha(pAlpha, pTicks);
}

void AdventureLevel::SetBackgroundAutoscroll(int pIndex, float pX, float pY)
{
    OverlayPackage* rPack = Pack(mBackgroundPacks, pIndex);
    if (!rPack) return;
    rPack->mAutoscrollX = pX;
    rPack->mAutoscrollY = pY;
}

void AdventureLevel::SetForegroundAutoscroll(int pIndex, float pX, float pY)
{
    OverlayPackage* rPack = Pack(mForegroundPacks, pIndex);
    if (!rPack) return;
    rPack->mAutoscrollX = pX;
    rPack->mAutoscrollY = pY;
}

void AdventureLevel::SetBackgroundScaler(int pIndex, float pScale)
{
    if (OverlayPackage* rPack = Pack(mBackgroundPacks, pIndex)) rPack->mScale = pScale;
}

void AdventureLevel::SetForegroundScaler(int pIndex, float pScale)
{
    if (OverlayPackage* rPack = Pack(mForegroundPacks, pIndex)) rPack->mScale = pScale;
}

// The single background needs no tick, because its place is worked out from the camera on every
// frame.
void AdventureLevel::UpdateImageLayers()
{
    for (OverlayPackage& rPack : mBackgroundPacks) rPack.Tick();
    for (OverlayPackage& rPack : mForegroundPacks) rPack.Tick();
}

void AdventureLevel::RenderBackgroundLayers()
{
    if (rBackground) {
        const float tX = mBackgroundX + mCameraDimensions.mLft * mBackgroundScrollX;
        const float tY = mBackgroundY + mCameraDimensions.mTop * mBackgroundScrollY;
        const float tW = static_cast<float>(rBackground->GetTrueWidth());
        const float tH = static_cast<float>(rBackground->GetTrueHeight());
        // An image that ends short of the canvas edge gets one more copy on that side. For
        // example, a 1000 wide image at -150 ends at 850, so a second copy covers 850 to 1850.
        const bool tRight = tX + tW < 1366.0f;
        const bool tBelow = tY + tH < 768.0f;
        // No matrix is pushed, so each shift back in z must be undone by an equal shift forward,
        // or everything drawn later would be displaced.
        glTranslatef(0.0f, 0.0f, -1.0f);
        // The current colour tints textured drawing, so it is set to opaque white first.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        rBackground->Draw(tX, tY);
        if (tRight) rBackground->Draw(tX + tW, tY);
        if (tBelow) rBackground->Draw(tX, tY + tH);
        // The corner is left open only when both the right and the lower side needed a copy.
        if (tRight && tBelow) rBackground->Draw(tX + tW, tY + tH);
        glTranslatef(0.0f, 0.0f, 1.0f);
    }
    glTranslatef(0.0f, 0.0f, -1.0f);
    // Layers draw in index order, so a higher index is drawn later. Each gets the camera corner
    // for its own parallax.
    for (const OverlayPackage& rPack : mBackgroundPacks) rPack.Render(mCameraDimensions.mLft, mCameraDimensions.mTop);
    glTranslatef(0.0f, 0.0f, 1.0f);
    // Whatever colour the layers leave behind must not tint the next thing drawn.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Draws at the current depth, without the z shift that the background layers get.
void AdventureLevel::RenderForegroundLayers()
{
    for (const OverlayPackage& rPack : mForegroundPacks) rPack.Render(mCameraDimensions.mLft, mCameraDimensions.mTop);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- Dislocations ----
void AdventureLevel::RegisterDislocationPack(const char* pName, const char* pLayer, int pX, int pY, int pW, int pH, float pOffsetX,
                                             float pOffsetY)
{
    // An empty or negative tile rectangle is refused here, so RenderDislocations never sees one.
    if (!pName || !pLayer || pW <= 0 || pH <= 0) return;
    // The tile range ends at x + width and y + height, which must fit an int.
    if (static_cast<int64_t>(pX) + pW > INT_MAX || static_cast<int64_t>(pY) + pH > INT_MAX) {
        DebugManager::ForcePrint("AdventureLevel: dislocation %s ends past the last tile a map can have; ignored.\n", pName);
        return;
    }
    // Allocated with malloc because the list below is given free as the deleter; Initialize takes
    // the place of a constructor.
    DislocatedRenderPackage* nPack = static_cast<DislocatedRenderPackage*>(malloc(sizeof(DislocatedRenderPackage)));
    if (!nPack) return;
    nPack->Initialize();
    // The layer is kept by name and looked up on each render, so a pack may be registered before
    // its layer exists.
    CopyField(nPack->mLayerName, sizeof(nPack->mLayerName), pLayer, "layer name", pName);
    nPack->mX = pX;
    nPack->mY = pY;
    nPack->mWidth = pW;
    nPack->mHeight = pH;
    nPack->mOffsetX = pOffsetX;
    nPack->mOffsetY = pOffsetY;
    mDislocations->AddElementAsTail(pName, nPack, &free);
}

// Moves only the drawing offset; the tile rectangle and the layer stay as registered.
void AdventureLevel::ModifyDislocationPack(const char* pName, float pX, float pY)
{
    DislocatedRenderPackage* rPack = pName ? static_cast<DislocatedRenderPackage*>(mDislocations->GetElementByName(pName)) : nullptr;
    if (!rPack) return;
    rPack->mOffsetX = pX;
    rPack->mOffsetY = pY;
}

void AdventureLevel::RenderDislocations()
{
    if (!mLayers) return;
    for (BirchLinkedListEntry* rEntry = mDislocations->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const DislocatedRenderPackage* rPack = static_cast<DislocatedRenderPackage*>(rEntry->rData);
        TileLayer* rLayer = static_cast<TileLayer*>(mLayers->GetElementByName(rPack->mLayerName));
        // A pack whose layer isn't found is passed over and the rest are still drawn.
        if (!rLayer) continue;
        // The range is given as start and end: x 10 with width 4 is passed as 10 and 14.
        // Registration has already checked that these sums fit an int.
        rLayer->RenderDislocated(rPack->mX, rPack->mY, rPack->mX + rPack->mWidth, rPack->mY + rPack->mHeight, rPack->mOffsetX,
                                 rPack->mOffsetY);
    }
}

// ---- Animations ----
PerMapAnimation* AdventureLevel::GetPerMapAnimation(const char* pName) const
{
    // Null for a null or unknown name, which the animation setters rely on to do nothing.
    return pName ? static_cast<PerMapAnimation*>(mPerMapAnimations->GetElementByName(pName)) : nullptr;
}

void AdventureLevel::AddAnimation(const char* pName, float pA, float pB, float pC)
{
    if (!pName) return;
    PerMapAnimation* nAnimation = static_cast<PerMapAnimation*>(malloc(sizeof(PerMapAnimation)));
    if (!nAnimation) return;
    nAnimation->Initialize();
    nAnimation->mNumbers[0] = pA;
    nAnimation->mNumbers[1] = pB;
    nAnimation->mNumbers[2] = pC;
    // At one tick per frame, a frame number and the frame timer are the same value.
    nAnimation->mTicksPerFrame = 1.0f;
    // An animation can hold a second heap block, rFrames, so its own DeleteThis is passed instead
    // of plain free.
    mPerMapAnimations->AddElementAsTail(pName, nAnimation, &PerMapAnimation::DeleteThis);
}

// Fills the frame table from the entries of the pattern's heading, in list order. The animation
// must have been added already.
void AdventureLevel::SetAnimationFromPattern(const char* pName, const char* pPattern, int pCount)
{
    PerMapAnimation* rAnimation = GetPerMapAnimation(pName);
    if (!rAnimation || !pPattern || pCount < 1) return;
    // Zeroed, so slots that no entry fills stay null.
    BirchBitmap** nFrames = static_cast<BirchBitmap**>(calloc(static_cast<size_t>(pCount), sizeof(BirchBitmap*)));
    if (!nFrames) return;
    // The old table goes only once the new one exists, so a failed allocation leaves the animation
    // as it was. Just the table is freed, not the bitmaps.
    free(rAnimation->rFrames);
    rAnimation->rFrames = nFrames;
    // This is the count asked for, not the count found: 5 entries with a count of 8 leave slots 5
    // to 7 null.
    rAnimation->mFrameCount = pCount;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    char* tPath = InitializeString("Root/Images/TempImg/%s/", pPattern);
    if (!tPath) return;
    BirchLinkedList* rHeading = nullptr;
    {
        DataLibrary::QuietScope tQuiet(rLibrary);
        rHeading = rLibrary->GetHeading(tPath);
    }
    int i = 0;
    // Stops at pCount, so surplus entries are never written past the table; a missing heading
    // gives no frames.
    for (BirchLinkedListEntry* rEntry = rHeading ? rHeading->GetHeadEntry() : nullptr; rEntry && i < pCount; rEntry = rEntry->rNext) {
        nFrames[i++] = rLibrary->GetBitmap(rEntry, tPath);
    }
    free(tPath);
}

void AdventureLevel::SetAnimationRender(const char* pName, bool pFlag)
{
    if (PerMapAnimation* rAnimation = GetPerMapAnimation(pName)) rAnimation->mIsRunning = pFlag;
}

void AdventureLevel::SetAnimationDestinationFrame(const char* pName, float pFrame)
{
    SetAnimationDestinationFrame(pName, pFrame, 1.0f);
}

// Leaves any loop set by SetAnimationLoop, so that the destination frame takes over.
void AdventureLevel::SetAnimationDestinationFrame(const char* pName, float pFrame, float pSpeed)
{
    PerMapAnimation* rAnimation = GetPerMapAnimation(pName);
    if (!rAnimation) return;
    rAnimation->mLoopMode = PerMapAnimation::cxLoopNone;
    rAnimation->mDestinationFrame = pFrame;
    rAnimation->mSpeed = pSpeed;
}

void AdventureLevel::SetAnimationLoop(const char* pName, float pLow, float pHigh, const char* pMode, float pSpeed, float pPeriod)
{
    PerMapAnimation* rAnimation = GetPerMapAnimation(pName);
    // Written as a negated comparison so that a NaN period is refused along with those below 1.
    if (!rAnimation || !pMode || !(pPeriod >= 1.0f)) return;
    int tMode = PerMapAnimation::cxLoopNone;
    if (!strcasecmp(pMode, "Sin")) tMode = PerMapAnimation::cxLoopSin;
    if (!strcasecmp(pMode, "Loop")) tMode = PerMapAnimation::cxLoopLoop;
    if (!strcasecmp(pMode, "Reverse")) tMode = PerMapAnimation::cxLoopReverse;
    // cxLoopNone here means the mode text was not recognised; the animation then keeps its present
    // movement.
    if (tMode == PerMapAnimation::cxLoopNone) return;
    rAnimation->mIsEntering = true;
    rAnimation->mLoopMode = tMode;
    rAnimation->mLoopLow = pLow;
    rAnimation->mLoopHigh = pHigh;
    // A new loop counts from its start instead of carrying on from the old loop's count.
    rAnimation->mLoopCounter = 0.0f;
    rAnimation->mSpeed = pSpeed;
    rAnimation->mLoopPeriod = pPeriod;
}

void AdventureLevel::SetAnimationCurrentFrame(const char* pName, float pFrame)
{
    // The timer runs in ticks, so the frame is scaled: frame 12 at 2 ticks per frame sets it to
    // 24.
    if (PerMapAnimation* rAnimation = GetPerMapAnimation(pName)) rAnimation->mFrameTimer = pFrame * rAnimation->mTicksPerFrame;
}

// The mode is switched off first, so a null or unknown name simply ends it.
void AdventureLevel::SetMajorAnimationMode(const char* pName)
{
    mIsMajorAnimation = false;
    mMajorAnimationName[0] = '\0';
    if (!GetPerMapAnimation(pName)) return;
    mIsMajorAnimation = true;
    strncpy(mMajorAnimationName, pName, sizeof(mMajorAnimationName) - 1);
    // strncpy adds no terminator when the name fills the buffer, so the last byte is set by hand.
    mMajorAnimationName[sizeof(mMajorAnimationName) - 1] = '\0';
}

void AdventureLevel::UpdatePerMapAnimations()
{
    for (BirchLinkedListEntry* rEntry = mPerMapAnimations->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        PerMapAnimation* rAnimation = static_cast<PerMapAnimation*>(rEntry->rData);
        // A stopped animation keeps its timer and loop state and resumes from there.
        if (rAnimation->mIsRunning) rAnimation->Tick();
    }
}

void AdventureLevel::RenderMajorAnimation()
{
    if (!mIsMajorAnimation) return;
    // Darkens what is already drawn by three quarters, even when there is no frame to show on top.
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f));
    const PerMapAnimation* rAnimation = GetPerMapAnimation(mMajorAnimationName);
    // A frame table with empty slots shows nothing on those frames.
    BirchBitmap* rFrame = rAnimation ? rAnimation->GetShownFrame() : nullptr;
    if (!rFrame) return;
    // Centring uses the first frame's size for every frame, so the picture keeps one corner
    // throughout. An 800 by 600 first frame gives (283, 84).
    const BirchBitmap* rFirst = rAnimation->rFrames[0];
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rFrame->Draw((1366.0f - static_cast<float>(rFirst->GetTrueWidth())) / 2.0f, (768.0f - static_cast<float>(rFirst->GetTrueHeight())) / 2.0f);
}

// ---- Screen shake and falling rocks ----
void AdventureLevel::SetScreenShake(int pTicks)
{
    // The sign holds the state: positive counts down shaking ticks, negative counts up through a
    // quiet spell, and zero is idle.
    mShakeTimer = pTicks;
}

void AdventureLevel::SetScreenShakePeriodicity(int pBurst, int pQuietMin, int pQuietRange)
{
    mShakeBurst = ShakeTicks(pBurst);
    mShakeQuietMin = ShakeTicks(pQuietMin);
    mShakeQuietRange = ShakeTicks(pQuietRange);
    // The cycle opens with a quiet spell of the minimum length. A minimum of 0 leaves the timer
    // idle.
    mShakeTimer = -mShakeQuietMin;
}

void AdventureLevel::AddShakeSoundEffect(const char* pSound)
{
    if (!pSound) return;
    char* nCopy = InitializeString("%s", pSound);
    // The entries can share the key "X" because they are picked by random roll, never by name.
    if (nCopy) mShakeSounds->AddElementAsTail("X", nCopy, &free);
}

void AdventureLevel::UpdateScreenShake()
{
    if (mShakeTimer > 0) {
        mShakeTimer--;
        // Without a quiet minimum the shake is a single one and the timer rests at zero.
        if (mShakeTimer == 0 && mShakeQuietMin > 0) {
            // With a minimum of 200 and a range of 100 the spell lasts 200 to 299 ticks. The range
            // is tested first because a modulo by zero is undefined.
            mShakeTimer = mShakeQuietRange > 0 ? -(mShakeQuietMin + rand() % mShakeQuietRange) : -mShakeQuietMin;
        }
    } else if (mShakeTimer < 0) {
        mShakeTimer++;
        if (mShakeTimer == 0) {
            // The quiet spell is over: the burst starts and one sound is rolled. A shake started
            // through SetScreenShake doesn't pass here, so it plays none.
            mShakeTimer = mShakeBurst;
            const char* rSound = static_cast<const char*>(mShakeSounds->GetEntryByRandomRoll());
            AudioManager* rAudio = AudioManager::Fetch();
            if (rSound && rAudio) rAudio->PlaySound(rSound);
        }
    }
}

void AdventureLevel::SetRockFallChance(int pChance)
{
    mRockChance = pChance;
}

void AdventureLevel::AddRockFallImage(const char* pPath)
{
    // No deleter is given, as the bitmaps are borrowed. Failed lookups are not added, so the list
    // holds no null images.
    if (BirchBitmap* rImage = LookUpImage(pPath)) mRockImages->AddElementAsTail("X", rImage);
}

void AdventureLevel::UpdateRockFalls()
{
    if (mRockChance <= 0) return;
    // The roll runs from 0 to 9999 and the limit itself counts, so a chance of 99 succeeds on 100
    // of 10000 values, or 1 percent of ticks.
    if (rand() % 10000 <= mRockChance) {
        FallingRockPack* nRock = static_cast<FallingRockPack*>(malloc(sizeof(FallingRockPack)));
        if (nRock) {
            nRock->mX = static_cast<float>(rand() % 1366);
            nRock->mY = 0.0f;
            nRock->mSpeed = 6.0f;
            nRock->rImage = static_cast<BirchBitmap*>(mRockImages->GetEntryByRandomRoll());
            mFallingRocks->AddElementAsTail("X", nRock, &free);
        }
    }
    BirchLinkedListEntry* rEntry = mFallingRocks->GetHeadEntry();
    while (rEntry) {
        FallingRockPack* rRock = static_cast<FallingRockPack*>(rEntry->rData);
        // The next entry is read before the rock can be removed, since removal may free the
        // current one.
        rEntry = rEntry->rNext;
        rRock->mY += rRock->mSpeed;
        if (rRock->mY >= 768.0f) mFallingRocks->RemoveElementP(rRock);
    }
}

void AdventureLevel::RenderRockFalls()
{
    for (BirchLinkedListEntry* rEntry = mFallingRocks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const FallingRockPack* rRock = static_cast<FallingRockPack*>(rEntry->rData);
        if (rRock->rImage) rRock->rImage->Draw(rRock->mX, rRock->mY);
    }
}
