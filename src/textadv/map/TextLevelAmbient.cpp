// The text level's per-tick map state: ambient tracks that glide between volumes
// and duck under a word combat, tileset animation counters, the automap rooms'
// fade timers, and the eased positions of entity indicators.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "textadv/map/AutomapPack.h"
#include "textadv/map/TextLevMusicPack.h"
#include "textadv/map/TilesetAnimation.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Splits the work into setting goals and walking toward them tick by tick. The track methods write
// target volumes, and UpdateAmbientTracks moves the current volumes there and passes them to the
// audio packages. Indicator changes raise mMap.mIndicatorLayoutDirty; UpdateMapAnimations advances
// the tileset counters and room timers, lays the indicators out once if needed, then eases them
// toward their targets.
constexpr float cxVolumeStep = 0.005f;
constexpr int cxIndicatorEaseTicks = 15;
constexpr float cxIndicatorOffset = 22.0f;
constexpr float cxIndicatorSpacing = 14.0f;
} // namespace

// Restarts the move from wherever the indicator stands now, so a new target in mid-move causes no
// jump. The values themselves change only as UpdateMapAnimations steps the timer.
void AutomapPackTilemapLayer::SetPositionTarget(float pX, float pY, float pAlpha)
{
    mMoveTimer = 0;
    mMoveDuration = cxIndicatorEaseTicks;
    mStartX = mX;
    mStartY = mY;
    mStartAlpha = mAlpha;
    mEndX = pX;
    mEndY = pY;
    mEndAlpha = pAlpha;
}

// Current and target volume start equal, so a new track does not glide in. A handle already in use
// is left as it is, and nothing is stored when music is blocked or no track is found.
void TextLevel::RegisterAmbientMusicTrack(const char* pMusicName, const char* pHandle, float pVolume)
{
    if (!pMusicName || !pHandle || AudioManager::xBlockMusic) return;
    if (mMap.mAmbientTracks->GetElementByName(pHandle)) return;
    AudioManager* rAudio = AudioManager::Fetch();
    AudioPackage* rTrack = rAudio ? rAudio->GetMusicPack(pMusicName) : nullptr;
    if (!rTrack) return;
    TextLevMusicPack* nTrack = static_cast<TextLevMusicPack*>(malloc(sizeof(TextLevMusicPack)));
    if (!nTrack) return;
    nTrack->Initialize();
    nTrack->rTrack = rTrack;
    nTrack->mCurrentVolume = pVolume;
    nTrack->mTargetVolume = pVolume;
    mMap.mAmbientTracks->AddElementAsTail(pHandle, nTrack);
    rTrack->Play();
    rTrack->SetVolume(pVolume);
}

// Only the target changes; UpdateAmbientTracks brings the volume there. A null or unknown handle
// is ignored.
void TextLevel::ModifyAmbientMusicTrack(const char* pHandle, float pVolume)
{
    TextLevMusicPack* rTrack = pHandle ? static_cast<TextLevMusicPack*>(mMap.mAmbientTracks->GetElementByName(pHandle)) : nullptr;
    if (rTrack) rTrack->mTargetVolume = pVolume;
}

void TextLevel::UpdateAmbientTracks()
{
    for (BirchLinkedListEntry* rEntry = mMap.mAmbientTracks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TextLevMusicPack* rTrack = static_cast<TextLevMusicPack*>(rEntry->rData);
        if (rTrack->mCurrentVolume == rTrack->mTargetVolume) continue;
        // The last step lands exactly on the target; otherwise a gap below 0.005 would be overshot
        // back and forth and the glide might never end.
        if (std::fabs(rTrack->mTargetVolume - rTrack->mCurrentVolume) <= cxVolumeStep) rTrack->mCurrentVolume = rTrack->mTargetVolume;
        else if (rTrack->mCurrentVolume < rTrack->mTargetVolume) rTrack->mCurrentVolume += cxVolumeStep;
        else rTrack->mCurrentVolume -= cxVolumeStep;
        if (rTrack->rTrack) rTrack->rTrack->SetVolume(rTrack->mCurrentVolume);
    }
}

// Saves each target before lowering it to a tenth. A track at 0.5 gets resting 0.5 and target
// 0.05, about 90 ticks away at 0.005 a tick.
void TextLevel::DuckAmbientTracks()
{
    for (BirchLinkedListEntry* rEntry = mMap.mAmbientTracks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TextLevMusicPack* rTrack = static_cast<TextLevMusicPack*>(rEntry->rData);
        rTrack->mRestingVolume = rTrack->mTargetVolume;
        rTrack->mTargetVolume = rTrack->mRestingVolume / 10.0f;
    }
    mMap.mAmbientDucked = true;
}

// Only a combat that ducked the tracks gives them back: a typing combat never
// ducks, and restoring after it would mute tracks that never had a resting volume.
void TextLevel::RestoreAmbientTracks()
{
    if (!mMap.mAmbientDucked) return;
    // Cleared so that a second call does not put old resting volumes over targets set since.
    mMap.mAmbientDucked = false;
    for (BirchLinkedListEntry* rEntry = mMap.mAmbientTracks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TextLevMusicPack* rTrack = static_cast<TextLevMusicPack*>(rEntry->rData);
        rTrack->mTargetVolume = rTrack->mRestingVolume;
    }
}

// RegisterAnimationToRoom looks the animation up by name, so this has to run before it. Tick or
// frame counts below 1 are refused.
void TextLevel::RegisterAnimation(const char* pName, int pTicksPerFrame, int pStartX, int pStartY, int pFrameCount, int pEndX)
{
    if (!pName || pTicksPerFrame < 1 || pFrameCount < 1) return;
    TilesetAnimation* nAnimation = static_cast<TilesetAnimation*>(malloc(sizeof(TilesetAnimation)));
    if (!nAnimation) return;
    nAnimation->Initialize();
    nAnimation->mTicksPerFrame = pTicksPerFrame;
    nAnimation->mStartX = pStartX;
    nAnimation->mStartY = pStartY;
    nAnimation->mFrameCount = pFrameCount;
    nAnimation->mEndX = pEndX;
    nAnimation->mCurrentX = pStartX;
    nAnimation->mCurrentY = pStartY;
    mMap.mTilesetAnimations->AddElementAsTail(pName, nAnimation);
}

// Gives each indicator a target around its room's position. Where a room holds several, kinds 1
// and -1 stack in columns to the west and east, kind 2 runs along the south, and other kinds stay
// in the middle.
void TextLevel::ComputeIndicatorPositions()
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AutomapPack* rRoom = static_cast<const AutomapPack*>(rEntry->rData);
        const bool tIsLone = rRoom->mIndicators->GetListSize() == 1;
        int tCountA = 0, tCountB = 0, tCountC = 0;
        for (BirchLinkedListEntry* rItem = rRoom->mIndicators->GetHeadEntry(); rItem; rItem = rItem->rNext) {
            AutomapPackTilemapLayer* rIndicator = static_cast<AutomapPackTilemapLayer*>(rItem->rData);
            float tAlpha = rRoom->mIsVisible ? 1.0f : 0.0f;
            float tDepth = mMap.mIndicatorDepthC;
            float tOffsetX = 0.0f, tOffsetY = 0.0f;
            const int tKind = rIndicator->mIndicatorKind;
            // A single indicator sits in the middle, except kind 2, which takes the place of the
            // first in its row.
            if (tIsLone) {
                if (tKind == 2) {
                    tOffsetX = -cxIndicatorOffset;
                    tOffsetY = cxIndicatorOffset;
                    tDepth = mMap.mIndicatorDepthB;
                }
            } else if (tKind == 1) {
                tOffsetX = -cxIndicatorOffset;
                // The count is used before it grows, so successive items get offsets -22, -8 and
                // 6.
                tOffsetY = cxIndicatorSpacing * tCountA++ - cxIndicatorOffset;
                tDepth = mMap.mIndicatorDepthA;
            } else if (tKind == -1) {
                tOffsetX = cxIndicatorOffset;
                tOffsetY = cxIndicatorSpacing * tCountB++ - cxIndicatorOffset;
                tDepth = mMap.mIndicatorDepthB;
            } else if (tKind == 2) {
                tOffsetX = cxIndicatorSpacing * tCountC++ - cxIndicatorOffset;
                tOffsetY = cxIndicatorOffset;
                tDepth = mMap.mIndicatorDepthB;
            } else {
                // Stays opaque even when the room is not visible.
                tAlpha = 1.0f;
            }
            rIndicator->SetPositionTarget(rRoom->mX * mCellWidth + tOffsetX, rRoom->mY * mCellHeight + tOffsetY, tAlpha);
            rIndicator->mDepth = tDepth;
            // Kind -2 and newcomers skip the slide: with 14 of 15 ticks already counted, the next
            // step ends the move. A newcomer would otherwise glide in from 0, 0.
            if (tKind == -2 || rIndicator->mIsNew) {
                rIndicator->mIsNew = 0;
                rIndicator->mMoveTimer = rIndicator->mMoveDuration - 1;
            }
        }
    }
}

void TextLevel::UpdateMapAnimations()
{
    for (BirchLinkedListEntry* rEntry = mMap.mTilesetAnimations->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<TilesetAnimation*>(rEntry->rData)->Advance();
    }
    UpdateRoomTimers();
    // Many changes in one tick cost a single layout, done before the easing loop so that the moves
    // start in the same tick.
    if (mMap.mIndicatorLayoutDirty) {
        mMap.mIndicatorLayoutDirty = false;
        ComputeIndicatorPositions();
    }
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AutomapPack* rRoom = static_cast<const AutomapPack*>(rEntry->rData);
        for (BirchLinkedListEntry* rItem = rRoom->mIndicators->GetHeadEntry(); rItem; rItem = rItem->rNext) {
            AutomapPackTilemapLayer* rIndicator = static_cast<AutomapPackTilemapLayer*>(rItem->rData);
            if (rIndicator->mMoveTimer >= rIndicator->mMoveDuration) continue;
            rIndicator->mMoveTimer++;
            const float tT = EasingFunction::QuadraticOut(static_cast<float>(rIndicator->mMoveTimer), static_cast<float>(rIndicator->mMoveDuration));
            rIndicator->mX = rIndicator->mStartX + (rIndicator->mEndX - rIndicator->mStartX) * tT;
            rIndicator->mY = rIndicator->mStartY + (rIndicator->mEndY - rIndicator->mStartY) * tT;
            rIndicator->mAlpha = rIndicator->mStartAlpha + (rIndicator->mEndAlpha - rIndicator->mStartAlpha) * tT;
        }
    }
}
