// The dance game's state, its dancers and arrows, the recorder, and the tick:
// fade, music kept in step with the dance clock, pop-ups, and the judging of
// presses against the arrows with grades, bells and the score.
#include "minigames/dance/DAvaVurovGame.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "minigames/dance/DAvaVurovMove.h"
#include "minigames/dance/DAvaVurovr.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/input/ControlManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Runs the dance from one clock, mDanceTick, against which the music position, the arrows' due
// times and the recorded presses are all measured. Update moves the clock on, ages what is on
// show, then reads the controls and hands one press to Judge, which picks an arrow and passes a
// grade to GainScore. Both add to mResults, and Update removes those pop-ups again. Dancers must
// be created before their moves, and moves before their frames, because calls naming an unknown
// dancer or move do nothing.
constexpr const char* cxImageNames[DAvaVurovGame::cxImages] = {
    "ArrowNon",   "ArrowTop",   "ArrowRgt",   "ArrowBot", "ArrowLft",  "ArrowAct",  "ArrowCan",
    "ArrowBox",   "Encourage0", "Encourage1", "Encourage2", "DiscLate", "DiscEarly", "DiscWrong",
};
// Degrees around the dancers' spot. They alternate between right and left, so neighbouring slots
// lie on opposite sides.
constexpr float cxScoreAngles[DAvaVurovGame::cxScorePositions] = { -7.5f, 187.5f, 22.5f, 157.5f,
                                                                    -22.5f, 202.5f, 7.5f, 172.5f };
// The lead dancer's move for each move number; move 0 has none.
constexpr const char* cxLeadMoves[DAvaVurovGame::cxMoves] = {
    nullptr, "Leg Left", "Arm Right", "Leg Right", "Arm Left", "Head Roll", "Hip Thrust",
};
// Controls in the order they are read, with their move numbers.
struct PressedControl
{
    const char* mName;
    int mMove;
};
// The order matters when several are pressed in one tick: the last match is the one recorded and
// judged.
constexpr PressedControl cxControls[] = {
    { "Left", 4 }, { "Right", 2 }, { "Up", 1 }, { "Down", 3 }, { "Activate", 5 }, { "Cancel", 6 },
};

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}
} // namespace

DAvaVurovGame::DAvaVurovGame()
{
    mType = cxTypeCode;
    // Slots lie on a circle of radius 150 around (683, 300), where PositionDancers puts the
    // dancers. The first, at -7.5 degrees, comes to about (831.7, 280.4).
    for (int i = 0; i < cxScorePositions; i++) {
        const float tAngle = 0.017453f * cxScoreAngles[i];
        mScorePositions[i][0] = 683.0f + 150.0f * std::cos(tAngle);
        mScorePositions[i][1] = 300.0f + 150.0f * std::sin(tAngle);
    }
    mDancers = new BirchLinkedList(true);
    mDancers->SetCaseSensitivity(true);
    ResolveAssets();
}

DAvaVurovGame::~DAvaVurovGame()
{
    delete mDancers;
}

void DAvaVurovGame::ResolveAssets()
{
    const bool tDebug = DebugManager::GetDebugFlag("DAvaVurov");
    if (tDebug) DebugManager::ForcePrint("== DAvaVurovGame - Getting Asset References ==\n");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) {
        rScoreFont = rLibrary->GetFont("Dance Score");
        for (int i = 0; i < cxImages; i++) {
            char tPath[96];
            snprintf(tPath, sizeof(tPath), "Root/Images/KPopSprites/UI/%s", cxImageNames[i]);
            rImages[i] = rLibrary->GetBitmap(tPath);
        }
    }
    if (tDebug) DebugManager::ForcePrint("== DAvaVurovGame - Finished Asset References ==\n");

    // Ready means the font and every image were found; one missing bitmap is enough to clear it.
    mAssetsReady = rScoreFont != nullptr;
    if (tDebug) fprintf(stderr, "Font Dance Score: %p\n", static_cast<void*>(rScoreFont));
    for (int i = 0; i < cxImages; i++) {
        if (!rImages[i]) mAssetsReady = false;
        if (tDebug) fprintf(stderr, "Image %s: %p\n", cxImageNames[i], static_cast<void*>(rImages[i]));
    }
}

DAvaVurovGame* DAvaVurovGame::Fetch()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    return rLevel ? rLevel->GetDanceMinigame() : nullptr;
}

// --- Building the dance ----------------------------------------------------------------

void DAvaVurovGame::RegisterInstruction(int pTime, int pMove)
{
    // The range check guards the image lookup below, which relies on the first image names
    // standing in move order: move 1 takes ArrowTop, move 4 ArrowLft.
    if (pMove < 0 || pMove >= cxMoves) return;
    KPopInstruction tInstruction;
    tInstruction.Initialize();
    tInstruction.mTime = pTime;
    tInstruction.mMove = pMove;
    tInstruction.rArrowImage = rImages[pMove];
    mInstructions.push_back(tInstruction);
}

void DAvaVurovGame::RegisterResult(float pX, float pY, BirchBitmap* pImage)
{
    // A bitmap that was not found gives no pop-up at all.
    if (!pImage) return;
    KPopResultPack tResult;
    tResult.Initialize();
    tResult.mX = pX;
    tResult.mY = pY;
    tResult.rImage = pImage;
    mResults.push_back(tResult);
}

void DAvaVurovGame::RegisterResult(float pX, float pY, BirchFont* pFont, const char* pText)
{
    if (!pFont || !pText) return;
    KPopResultPack tResult;
    tResult.Initialize();
    tResult.mX = pX;
    tResult.mY = pY;
    tResult.rFont = pFont;
    snprintf(tResult.mText, sizeof(tResult.mText), "%s", pText);
    mResults.push_back(tResult);
}

void DAvaVurovGame::ActivateSystemOutput(const char* pPath)
{
    // The old recording is let go first, so a null path simply stops recording. Mode "w" empties a
    // file that already exists.
    mRecordingFile.reset();
    mIsRecording = false;
    if (!pPath) return;
    mRecordingFile.reset(fopen(pPath, "w"));
    mIsRecording = mRecordingFile != nullptr;
}

void DAvaVurovGame::CreateDancer(const char* pName)
{
    // A name already taken keeps its dancer and moves. The match is case sensitive, as the
    // constructor set the list.
    if (!pName || mDancers->GetElementByName(pName)) return;
    mDancers->AddElementAsTail(pName, new DAvaVurovr(), RootObject::DeleteThis);
}

DAvaVurovr* DAvaVurovGame::GetDancer(const char* pName) const
{
    if (!pName) return nullptr;
    return static_cast<DAvaVurovr*>(mDancers->GetElementByName(pName));
}

DAvaVurovr* DAvaVurovGame::GetLeadDancer() const
{
    // CreateDancer appends at the tail, so the lead is the first dancer created.
    return static_cast<DAvaVurovr*>(mDancers->GetHead());
}

void DAvaVurovGame::CreateDanceMove(const char* pDancer, const char* pMove)
{
    DAvaVurovr* rDancer = GetDancer(pDancer);
    if (!rDancer || !pMove) return;
    rDancer->RegisterMove(pMove, new DAvaVurovMove());
}

void DAvaVurovGame::AllocateDanceMoveFrames(const char* pDancer, const char* pMove, int pCount)
{
    DAvaVurovr* rDancer = GetDancer(pDancer);
    DAvaVurovMove* rMove = rDancer ? rDancer->GetDanceMove(pMove) : nullptr;
    if (rMove) rMove->AllocateFrames(pCount);
}

void DAvaVurovGame::SetDanceMoveFrame(const char* pDancer, const char* pMove, int pIndex, int pTicks, const char* pPath)
{
    DAvaVurovr* rDancer = GetDancer(pDancer);
    DAvaVurovMove* rMove = rDancer ? rDancer->GetDanceMove(pMove) : nullptr;
    if (rMove) rMove->SetFrame(pIndex, pPath, pTicks);
}

void DAvaVurovGame::PositionDancers()
{
    for (BirchLinkedListEntry* rEntry = mDancers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<DAvaVurovr*>(rEntry->rData)->MoveTo(683.0f, 300.0f, 0);
    }
}

// --- Scoring ---------------------------------------------------------------------------

void DAvaVurovGame::GainScore(int pGrade)
{
    // Grade -1 is a miss, which costs no points but ends both streaks; 0 to 2 are hits of rising
    // worth.
    if (pGrade < -1 || pGrade > 2) return;
    if (pGrade == -1) {
        PlaySound("Dance|Fail");
        mCombo = 0;
        mPerfectStreak = 0;
        return;
    }

    static const int cxPoints[3] = { 100, 200, 500 };
    int tPoints = cxPoints[pGrade];
    // The caps on both streaks keep the int sum in range: at 1000000 each, a top hit is worth
    // exactly 500000000.
    if (mCombo < 1000000) mCombo++;
    // The combo already counts this hit, so the first earns no bonus. Two grade 2 hits from a
    // fresh start give 500, then 500 + 200 + 300 = 1000.
    tPoints += (mCombo - 1) * 200;
    static const char* const cxBells[4] = { "Dance|Bell0", "Dance|Bell1", "Dance|Bell2", "Dance|Bell3" };
    // Combos 1 to 3 play Bell0 to Bell2, and from 4 on it stays at Bell3.
    PlaySound(cxBells[mCombo >= 4 ? 3 : mCombo - 1]);
    if (pGrade == 2) {
        if (mPerfectStreak < 1000000) mPerfectStreak++;
        tPoints += (mPerfectStreak - 1) * 300;
    } else {
        mPerfectStreak = 0;
    }
    // Added in 64 bits so that a full score stops at the int maximum instead of overflowing.
    const int64_t tScore = static_cast<int64_t>(mScore) + tPoints;
    mScore = tScore > 2147483647 ? 2147483647 : static_cast<int>(tScore);

    // Starts at a random slot and steps round to the first free one. If all are taken the points
    // still count, but no number is shown.
    int tSlot = rand() % cxScorePositions;
    for (int i = 0; i < cxScorePositions && mScorePositionBusy[tSlot]; i++) tSlot = (tSlot + 1) % cxScorePositions;
    if (mScorePositionBusy[tSlot]) return;
    char tText[32];
    snprintf(tText, sizeof(tText), "%i", tPoints);
    const size_t tBefore = mResults.size();
    RegisterResult(mScorePositions[tSlot][0], mScorePositions[tSlot][1], rScoreFont, tText);
    // Without the font nothing was added. Leaving here keeps the slot free; marked busy with no
    // pop-up to expire, it would stay taken.
    if (mResults.size() == tBefore) return;
    mResults.back().mPopupSlot = tSlot;
    mScorePositionBusy[tSlot] = true;
}

// --- Tick ------------------------------------------------------------------------------

void DAvaVurovGame::SyncMusic()
{
    AudioManager* rAudio = AudioManager::Fetch();
    AudioPackage* rMusic = rAudio ? rAudio->GetPlayingMusic() : nullptr;
    if (!rMusic) return;
    const float tTarget = static_cast<float>(mDanceTick) * cxSecondsPerTick;
    // Small drift is let be, so the music is not made to seek on every tick.
    if (std::fabs(rMusic->GetPosition() - tTarget) >= 0.11666667f) rMusic->SeekTo(tTarget);
}

void DAvaVurovGame::Update()
{
    // 1-4.
    if (mIsActive) {
        if (mFadeTick < cxFadeTicks) mFadeTick++;
    } else if (mFadeTick > 0) {
        mFadeTick--;
    }
    if (!mMusicStarted) {
        // Set before the manager is looked up, so the music is asked for once, even when no
        // manager is there.
        mMusicStarted = true;
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic("DanceMusic");
    }
    // The clock runs on while the game is inactive too, and halts at the int maximum.
    if (mDanceTick < 2147483647) mDanceTick++;
    SyncMusic();

    // 5-7.
    for (KPopInstruction& rInstruction : mInstructions) {
        if (rInstruction.mIsJudged && rInstruction.mFadeAge < 1000000) rInstruction.mFadeAge++;
    }
    for (BirchLinkedListEntry* rEntry = mDancers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<DAvaVurovr*>(rEntry->rData)->Update();
    }
    for (auto tIt = mResults.begin(); tIt != mResults.end();) {
        tIt->mAge++;
        if (tIt->mAge > 64) {
            // The slot must be released before the erase, which destroys the record holding its
            // number.
            if (tIt->mPopupSlot >= 0 && tIt->mPopupSlot < cxScorePositions) mScorePositionBusy[tIt->mPopupSlot] = false;
            tIt = mResults.erase(tIt);
        } else {
            ++tIt;
        }
    }

    // 8-11.
    if (!mIsActive) return;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    if (rControls->IsFirstPress("Escape")) {
        mIsActive = false;
        return;
    }
    DAvaVurovr* rLead = GetLeadDancer();
    if (!rLead) return;
    int tPressed = -1;
    for (const PressedControl& rControl : cxControls) {
        if (!rControls->IsFirstPress(rControl.mName)) continue;
        // Each pressed control starts its move on the lead dancer, but tPressed keeps just the
        // last: Left with Cancel is judged as move 6.
        rLead->SetActiveMove(cxLeadMoves[rControl.mMove]);
        tPressed = rControl.mMove;
    }
    if (tPressed < 0) return;

    // 12.
    if (mIsRecording && mRecordingFile) {
        const float tSeconds = static_cast<float>(mDanceTick) * cxSecondsPerTick;
        // Writes the press as a script call, with the time in seconds and the factor 60.0 left for
        // the script to multiply.
        fprintf(mRecordingFile.get(), "KPop_SetProperty(\"Register Action\", %f * 60.0, %i)\n", tSeconds, tPressed);
        // Flushed line by line, so presses already recorded outlast a sudden stop of the program.
        fflush(mRecordingFile.get());
    }

    // 13-15.
    Judge(tPressed);
}

void DAvaVurovGame::Judge(int pMove)
{
    KPopInstruction* rTarget = nullptr;
    int64_t tDelta = 0;
    // Takes the first unjudged arrow inside the window in the order registered, not the nearest in
    // time. A press that finds none costs nothing.
    for (KPopInstruction& rInstruction : mInstructions) {
        if (rInstruction.mIsJudged) continue;
        tDelta = static_cast<int64_t>(rInstruction.mTime) - mDanceTick;
        if (tDelta >= -cxJudgeWindow && tDelta <= cxJudgeWindow) {
            rTarget = &rInstruction;
            break;
        }
    }
    if (!rTarget) return;
    // Marked before the move is compared, so a wrong press uses the arrow up as well. The mark
    // also starts its fade count in Update.
    rTarget->mIsJudged = true;

    DAvaVurovr* rLead = GetLeadDancer();
    int tImage = cxImageDiscWrong;
    if (rTarget->mMove != pMove) {
        GainScore(-1);
    } else {
        // A positive difference is a press before the arrow was due.
        struct Grade
        {
            int mLowest;
            int mGrade;
            float mBoost;
            int mImage;
        };
        // Rows must run from the highest bound down, as the first one not above tDelta wins. An
        // arrow due at 600 and pressed at tick 596 gives 4: it fails 9 and 6, passes 3, and earns
        // grade 1 with boost 0.5. Grade 2 covers -3 to 2.
        static const Grade cxGrades[] = {
            { 9, -1, 0.0f, cxImageDiscLate },          { 6, 0, 0.25f, cxImageEncourage0 },
            { 3, 1, 0.5f, cxImageEncourage0 + 1 },     { -3, 2, 0.75f, cxImageEncourage0 + 2 },
            { -6, 1, 0.5f, cxImageEncourage0 + 1 },    { -9, 0, 0.25f, cxImageEncourage0 },
            { -16, -1, 0.0f, cxImageDiscEarly },
        };
        for (const Grade& rGrade : cxGrades) {
            if (tDelta < rGrade.mLowest) continue;
            GainScore(rGrade.mGrade);
            if (rGrade.mGrade >= 0 && rLead) rLead->SetSizeBoost(rGrade.mBoost);
            tImage = rGrade.mImage;
            break;
        }
    }
    // This verdict holds no score slot, so it can show beside the points number that GainScore may
    // have added.
    RegisterResult(683.0f, 505.0f, rImages[tImage]);
}
