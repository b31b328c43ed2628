// The running minigame's records, sprites cut from its sheet, the runner images
// taken from the party, the course roll, hits and the restart after a defeat.
#include "minigames/running/RunningMinigame.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/data/DataLibrary.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char* cxSheetPath = "Root/Images/Sprites/RunningMinigame/All";
constexpr const char* cxTutorialPattern = "Root/Images/Sprites/RunningMinigame/Tutorial%i";
// At 16 pixels a lane, LaneOf turns 48 into lane 3, so a fresh runner starts in the fourth of the
// six lanes.
constexpr float cxStartLanePosition = 48.0f;
// The run facings used for straight, up and down: west, north-west, south-west.
constexpr int cxRunFacings[3] = { 6, 7, 5 };
} // namespace

// --- Records ---------------------------------------------------------------------------

void RMGObstaclePack::Initialize()
{
    mFirstColumn = 0;
    mFirstLane = 0;
    mLastColumn = 0;
    mLastLane = 0;
    // -1 matches none of the three kinds, so a pack means nothing until GenerateLevel has chosen
    // one.
    mKind = -1;
}

void RMGEnemy::Initialize()
{
    mX = 0.0f;
    mY = 0.0f;
    mXSpeed = 0.0f;
    mYSpeed = 0.0f;
    mIsKnocked = false;
    // Gives 0 to 2, which stays within the three entries of mEnemySprites and mKnockedSprites.
    mVariant = rand() % 3;
}

void RMGRunnerState::Initialize()
{
    mDirection = 0;
    mRunFrame = 0;
    mJumpHold = 0;
    mLanePosition = cxStartLanePosition;
    mHeight = 0.0f;
    mVerticalSpeed = 0.0f;
}

void RMGHeart::Initialize(int pIndex)
{
    // Hearts stand 32 pixels apart: index 0 at x 16, index 1 at 48 and index 4 at 144.
    mX = 16.0f + 32.0f * static_cast<float>(pIndex);
    mY = 16.0f;
    mAngle = 0.0f;
    mXSpeed = 0.0f;
    mYSpeed = 0.0f;
    mSpin = 0.0f;
}

// --- Life ------------------------------------------------------------------------------

RunningMinigame::RunningMinigame()
{
    // The state and heart records have no default values of their own, so they are filled here
    // before anything can read them.
    for (RMGRunnerState& rState : mHistory) rState.Initialize();
    for (int i = 0; i < cxHearts; i++) mHearts[i].Initialize(i);
}

RunningMinigame::~RunningMinigame()
{
    FreeSprites();
}

// Deletes only the bitmaps cut by Construct. The sheet, the tutorial pictures and the actors'
// images are borrowed and must stay out of this list. Each pointer is nulled after the delete, so
// the destructor or another Construct can call this again without deleting a bitmap twice.
void RunningMinigame::FreeSprites()
{
    auto tFree = [](BirchBitmap*& rBitmap) {
        delete rBitmap;
        rBitmap = nullptr;
    };
    for (BirchBitmap*& rBitmap : mGroundTiles) tFree(rBitmap);
    tFree(mHeart);
    for (BirchBitmap*& rBitmap : mBar) tFree(rBitmap);
    for (BirchBitmap*& rBitmap : mDecorationASprites) tFree(rBitmap);
    for (BirchBitmap*& rBitmap : mBanner) tFree(rBitmap);
    for (BirchBitmap*& rBitmap : mDecorationBSprites) tFree(rBitmap);
    tFree(mHoleTop);
    tFree(mHurdle);
    for (BirchBitmap*& rBitmap : mSlapFrames) tFree(rBitmap);
    for (BirchBitmap*& rBitmap : mEnemySprites) tFree(rBitmap);
    for (BirchBitmap*& rBitmap : mKnockedSprites) tFree(rBitmap);
}

// --- Building --------------------------------------------------------------------------

BirchBitmap* RunningMinigame::MakeSubBitmapOf(uint32_t pTexture, int pWidth, int pHeight, float pLft, float pTop,
                                              float pRgt, float pBot)
{
    BirchBitmap* nBitmap = new BirchBitmap();
    nBitmap->AssignHandle(pTexture, false, true);
    nBitmap->SetSizes(pWidth, pHeight);
    nBitmap->SetTrueSizes(pWidth, pHeight);
    nBitmap->SetAtlasCoordinates(pLft, pTop, pRgt, pBot);
    nBitmap->FlipAtlasCoordinates();
    return nBitmap;
}

// Can be called again until it succeeds. The flag is set only once the sheet and all tutorial
// pictures have been found, so an attempt that fails looks everything up afresh next time.
void RunningMinigame::Construct()
{
    if (mIsConstructed) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    rSheet = rLibrary->GetBitmap(cxSheetPath);
    for (int i = 0; i < cxTutorialPictures; i++) {
        char tPath[96];
        snprintf(tPath, sizeof(tPath), cxTutorialPattern, i);
        rTutorial[i] = rLibrary->GetBitmap(tPath);
    }
    // The sizes are divisors below, so an empty sheet has to stop here.
    if (!rSheet || rSheet->GetTrueWidth() < 1 || rSheet->GetTrueHeight() < 1) return;

    // Cells are 16 sheet pixels; sprites that tile are pulled in by half a texel so that
    // their neighbours on the sheet do not bleed in when scaled.
    FreeSprites();
    // Every cut sprite is built on this one texture handle and differs only in its sizes and atlas
    // coordinates.
    const uint32_t tTexture = rSheet->GetGLTextureHandle();
    const float tCellW = 16.0f / static_cast<float>(rSheet->GetTrueWidth());
    const float tCellH = 16.0f / static_cast<float>(rSheet->GetTrueHeight());
    const float tHalfW = 0.5f / static_cast<float>(rSheet->GetTrueWidth());
    const float tHalfH = 0.5f / static_cast<float>(rSheet->GetTrueHeight());
    // Takes position and extent in cells, and the sprite's size in pixels. On a sheet 128 pixels
    // wide a cell is 0.125 of the width, so column 3 spans 0.375 to 0.5, and the inset is 1/256 at
    // each side.
    auto tCut = [&](float pCol, float pRow, float pCols, float pRows, int pWidth, int pHeight, bool pInset) {
        BirchBitmap* nBitmap = MakeSubBitmapOf(tTexture, pWidth, pHeight, pCol * tCellW, pRow * tCellH,
                                               (pCol + pCols) * tCellW, (pRow + pRows) * tCellH);
        if (pInset) nBitmap->MoveAtlasInBy(tHalfW, tHalfH);
        return nBitmap;
    };
    for (int i = 0; i < 3; i++) mGroundTiles[i] = tCut(static_cast<float>(i), 0.0f, 1.0f, 1.0f, 16, 16, true);
    mHeart = tCut(3.0f, 0.0f, 1.0f, 1.0f, 16, 16, false);
    for (int i = 0; i < 3; i++) mBar[i] = tCut(4.0f + static_cast<float>(i), 0.0f, 1.0f, 1.0f, 16, 16, false);
    for (int i = 0; i < 2; i++) mDecorationASprites[i] = tCut(static_cast<float>(i), 1.0f, 1.0f, 1.0f, 16, 16, true);
    for (int i = 0; i < 3; i++) mBanner[i] = tCut(2.0f + static_cast<float>(i), 1.0f, 1.0f, 1.0f, 16, 16, false);
    for (int i = 0; i < 8; i++) mDecorationBSprites[i] = tCut(static_cast<float>(i), 2.0f, 1.0f, 1.0f, 16, 16, true);
    // Two cells tall, covering rows 3 and 4; the hurdle beside it uses row 4 only.
    mHoleTop = tCut(0.0f, 3.0f, 1.0f, 2.0f, 16, 32, true);
    mHurdle = tCut(1.0f, 4.0f, 1.0f, 1.0f, 16, 16, true);
    // The slap frames are two cells wide and drawn 40 pixels tall from their top.
    for (int i = 0; i < 2; i++) mSlapFrames[i] = tCut(3.0f + 2.0f * static_cast<float>(i), 3.0f, 2.0f, 2.5f, 32, 40, true);
    for (int i = 0; i < 3; i++) {
        mEnemySprites[i] = tCut(static_cast<float>(i), 5.0f, 1.0f, 2.0f, 16, 32, true);
        mKnockedSprites[i] = tCut(static_cast<float>(i), 7.0f, 1.0f, 2.0f, 16, 32, true);
    }

    // The sprites are already cut at this point. A missing picture only leaves the flag unset, and
    // the next call frees these sprites before cutting new ones.
    for (BirchBitmap* rPicture : rTutorial) {
        if (!rPicture) return;
    }
    mIsConstructed = true;
}

// Borrows the images of the field actors, so it needs a level with a player actor; without one the
// earlier images stay as they are. Without a follower the companion frames are set to null, which
// removes those of a former follower.
void RunningMinigame::AssemblePlayerImages()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return;
    TilemapActor* rPlayer = rLevel->LocatePlayerActor();
    if (!rPlayer) return;
    for (int s = 0; s < 3; s++) {
        for (int f = 0; f < 4; f++) rRunnerFrames[s][f] = rPlayer->GetRunImage(cxRunFacings[s], f);
    }
    rShadow = rPlayer->GetShadowImage();
    TilemapActor* rFollower = rLevel->LocateFollowingActor(0);
    for (int s = 0; s < 3; s++) {
        for (int f = 0; f < 4; f++) rCompanionFrames[s][f] = rFollower ? rFollower->GetRunImage(cxRunFacings[s], f) : nullptr;
    }
}

// The set is 0 straight, 1 up or 2 down, and the frame 0 to 3. Any other index is ignored, and the
// bitmap replaced is not deleted because it is not owned.
void RunningMinigame::SetPlayerImg(int pSet, int pFrame, BirchBitmap* pBitmap)
{
    if (pSet < 0 || pSet > 2 || pFrame < 0 || pFrame > 3) return;
    rRunnerFrames[pSet][pFrame] = pBitmap;
}

void RunningMinigame::SetCompanionImg(int pSet, int pFrame, BirchBitmap* pBitmap)
{
    if (pSet < 0 || pSet > 2 || pFrame < 0 || pFrame > 3) return;
    rCompanionFrames[pSet][pFrame] = pBitmap;
}

void RunningMinigame::ClearColumns()
{
    // The decorations have one value per column, while ground and hazard are indexed lane first.
    for (int i = 0; i < cxColumns; i++) {
        mDecorationA[i] = 0;
        mDecorationB[i] = 0;
        for (int j = 0; j < cxLanes; j++) {
            mGround[j][i] = cxGroundPlain;
            mHazard[j][i] = cxHazardNone;
        }
    }
}

// Rolls a length of 1000 to 1299 columns, then walks c along the course and rolls one obstacle or
// gap at a time. The packs come out in column order, each starting after the one before has ended,
// except for a pair of holes that shares its columns.
void RunningMinigame::GenerateLevel()
{
    mCourseLength = rand() % 300 + 1000;
    mPacks.clear();

    // Without a checkpoint the packs start at column 20 and mCourseColumn is left alone, so Reset
    // has to zero it first.
    int c = 20;
    if (mCheckpoint >= 2) {
        c = static_cast<int>(static_cast<float>(mCourseLength) * 0.66f);
        // The course resumes seven columns before the first possible obstacle. With a length of
        // 1000, c is 660 and the course column 653.
        mCourseColumn = c - 7;
    } else if (mCheckpoint == 1) {
        c = static_cast<int>(static_cast<float>(mCourseLength) * 0.33f);
        mCourseColumn = c - 7;
    }

    // Lanes shared by hurdles and enemies: the whole width or four lanes.
    auto tWideLanes = [](RMGObstaclePack& rPack) {
        if (rand() % 100 >= 50) {
            rPack.mFirstLane = 0;
            rPack.mLastLane = 5;
        } else {
            // The first lane is 0 to 2 and the last 3 to 5, so two of the six lanes stay free.
            rPack.mFirstLane = rand() % 3;
            rPack.mLastLane = rPack.mFirstLane + 3;
        }
    };
    do {
        const int r = rand() % 100;
        RMGObstaclePack tPack;
        tPack.Initialize();
        tPack.mFirstColumn = c;
        // Out of a hundred rolls about 20 give holes, 20 hurdles, 20 enemies and 40 an empty
        // stretch of five columns.
        if (r < 20) {
            tPack.mKind = RMGObstaclePack::cxHole;
            tPack.mLastColumn = c + 3;
            const int s = rand() % 100;
            // No choice covers all six lanes: 40 in a hundred are two lanes wide, 40 are three
            // wide, and 20 are a pair at both edges that leaves lanes 2 and 3 open.
            if (s < 40) {
                tPack.mFirstLane = rand() % 5;
                tPack.mLastLane = tPack.mFirstLane + 1;
            } else if (s >= 80) {
                tPack.mFirstLane = 0;
                tPack.mLastLane = 1;
                // Copied after the kind and the columns are set, so both holes of the pair share
                // them and only the lanes differ.
                RMGObstaclePack tSecond = tPack;
                tSecond.mFirstLane = 4;
                tSecond.mLastLane = 5;
                mPacks.push_back(tSecond);
            } else {
                tPack.mFirstLane = rand() % 4;
                tPack.mLastLane = tPack.mFirstLane + 2;
            }
            mPacks.push_back(tPack);
            // The hole fills c to c + 3, so a step of six leaves two free columns before the next
            // roll.
            c += 6;
        } else if (r < 40) {
            tPack.mKind = RMGObstaclePack::cxHurdle;
            tPack.mLastColumn = c;
            tWideLanes(tPack);
            mPacks.push_back(tPack);
            c += 2;
        } else if (r < 60) {
            tPack.mKind = RMGObstaclePack::cxEnemies;
            const int s = rand() % 100;
            // One column in half of the cases, two in 30 of a hundred and four in the other 20.
            // The step of five clears even the longest, with one column to spare.
            tPack.mLastColumn = s < 50 ? c : (s < 80 ? c + 1 : c + 3);
            tWideLanes(tPack);
            mPacks.push_back(tPack);
            c += 5;
        } else {
            c += 5;
        }
    } while (c < mCourseLength - 35);

    // The new packs exist only in the list so far, so the cells must not keep obstacles of an
    // earlier course.
    ClearColumns();
}

// --- Hits and restarts -----------------------------------------------------------------

void RunningMinigame::PlaySound(const char* pName) const
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// The mute flag is tested here only; PlaySound itself plays regardless of it.
void RunningMinigame::PlayUnmuted(const char* pName) const
{
    if (!mIsMuted) PlaySound(pName);
}

// Does not look at mInvulnerability, only restarts it at 120, so the caller decides whether a hit
// counts.
void RunningMinigame::TakeHit()
{
    PlaySound("Combat|Impact_Ice");
    mInvulnerability = 120;
    mHitPoints--;
    // The count is lowered first, so it is now the index of the heart just lost: going from 5 to 4
    // throws heart 4. A hit at 0 gives -1 and moves no heart.
    if (mHitPoints >= 0 && mHitPoints < cxHearts) {
        RMGHeart& rHeart = mHearts[mHitPoints];
        // The ranges are 3 to 7 for x, -8 to -4 for y and -3 to 6 for the spin.
        rHeart.mXSpeed = static_cast<float>(rand() % 5 + 3);
        rHeart.mYSpeed = static_cast<float>(rand() % 5 - 8);
        rHeart.mSpin = static_cast<float>(rand() % 10 - 3);
    }
}

// Puts a run back to its start but leaves mCheckpoint alone, which is how GenerateLevel knows
// where to resume.
void RunningMinigame::Reset()
{
    mIsActive = true;
    mIsHolding = true;
    // 30 is the value from which IsFullyOpaque holds, so the restart shows at once without fading
    // in.
    mFade = 30;
    mShownTicks = 0;
    mTutorialSeen = true;
    mPhase = cxPhaseIntro;
    mPhaseTicks = 0;
    mFallStun = 0;
    mInvulnerability = 0;
    mSlap = 0;
    mSlapCooldown = 0;
    mHitPoints = cxMostHitPoints;
    mSpeed = 4.0f;
    // The whole history is cleared, not just entry 0, or the companion would go on repeating the
    // old run.
    for (RMGRunnerState& rState : mHistory) rState.Initialize();
    mEnemies.clear();
    mDefeatTicks = 0;
    for (int i = 0; i < cxHearts; i++) mHearts[i].Initialize(i);
    mCourseColumn = 0;
    mCourseLength = 0;
    mScroll = 0.0f;
    ClearColumns();
    mPacks.clear();
    // Has to come last: it may move mCourseColumn to a checkpoint, which the zero above would
    // undo.
    GenerateLevel();
}

// --- Frames ----------------------------------------------------------------------------

int RunningMinigame::LaneOf(float pLanePosition) const
{
    // Written as a negated test so that NaN also ends in lane 0 and never reaches the cast. Large
    // values are held at the last lane: 200 / 16 gives 12, which becomes 5.
    if (!(pLanePosition >= 0.0f)) return 0;
    const int tLane = static_cast<int>(pLanePosition / 16.0f);
    return tLane > cxLanes - 1 ? cxLanes - 1 : tLane;
}

// Looks only at the lane and the fixed runner column, not at the height, so a runner jumping
// across a hole counts as over it.
bool RunningMinigame::IsOverHole(const RMGRunnerState& pState) const
{
    return mHazard[LaneOf(pState.mLanePosition)][cxRunnerColumn] == cxHazardHole;
}

// Off the ground or over a hole the picture is fixed: 1 while the vertical speed is negative,
// otherwise 2. On the ground each picture lasts six ticks and four make a cycle, so a run frame of
// 17 shows picture 2 and 24 is back at 0.
int RunningMinigame::ResolveFrame(const RMGRunnerState& pState) const
{
    if (pState.mHeight != 0.0f || pState.mVerticalSpeed < 0.0f || IsOverHole(pState)) {
        return pState.mVerticalSpeed < 0.0f ? 1 : 2;
    }
    return (pState.mRunFrame / 6) % 4;
}
