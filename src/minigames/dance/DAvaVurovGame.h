// The dance rhythm minigame over the adventure level: arrows scroll towards a box,
// the player presses the matching control in time, the lead dancer performs the
// move and the score grows with combo and perfect streak. A script builds the
// dance (dancers, moves, arrows) and switches it on; "Escape" ends it. A recording
// mode writes every press as a script line that registers the same arrow.
#pragma once

#include "core/base/RootObject.h"
#include "minigames/dance/KPopInstruction.h"
#include "minigames/dance/KPopResultPack.h"

#include <cstdio>
#include <memory>
#include <vector>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class DAvaVurovr;
struct lua_State;

class DAvaVurovGame : public RootObject
{
public:
    static constexpr int cxTypeCode = 48;
    static constexpr int cxMoves = 7;
    static constexpr int cxScorePositions = 8;
    static constexpr int cxFadeTicks = 30;
    static constexpr int cxJudgeWindow = 16;
    static constexpr float cxSecondsPerTick = 0.0166667f;
    // Images, in order: the seven arrows, the box, three encouragements, three discouragements.
    static constexpr int cxImages = 14;
    static constexpr int cxImageBox = 7;
    static constexpr int cxImageEncourage0 = 8;
    static constexpr int cxImageDiscLate = 11;
    static constexpr int cxImageDiscEarly = 12;
    static constexpr int cxImageDiscWrong = 13;

    DAvaVurovGame();
    ~DAvaVurovGame() override;

    virtual bool IsActive() const { return mIsActive; }
    void SetActive(bool pFlag) { mIsActive = pFlag; }
    // True while its fade counter is above zero.
    virtual bool IsVisible() const { return mFadeTick > 0; }

    void RegisterInstruction(int pTime, int pMove);
    void RegisterResult(float pX, float pY, BirchBitmap* pImage);
    void RegisterResult(float pX, float pY, BirchFont* pFont, const char* pText);
    void ActivateSystemOutput(const char* pPath);

    void CreateDancer(const char* pName);
    void CreateDanceMove(const char* pDancer, const char* pMove);
    void AllocateDanceMoveFrames(const char* pDancer, const char* pMove, int pCount);
    void SetDanceMoveFrame(const char* pDancer, const char* pMove, int pIndex, int pTicks, const char* pPath);
    void PositionDancers();
    DAvaVurovr* GetDancer(const char* pName) const;
    DAvaVurovr* GetLeadDancer() const;

    void GainScore(int pGrade);
    virtual void Update();
    virtual void Render();

    // --- State, for the level and for checks ------------------------------------------
    int GetFadeTick() const { return mFadeTick; }
    int GetCombo() const { return mCombo; }
    int GetPerfectStreak() const { return mPerfectStreak; }
    int GetScore() const { return mScore; }
    int GetDanceTick() const { return mDanceTick; }
    void SetDanceTick(int pTick) { mDanceTick = pTick; }
    bool IsRecording() const { return mIsRecording; }
    bool AreAssetsReady() const { return mAssetsReady; }
    float GetScorePositionX(int pSlot) const { return mScorePositions[pSlot][0]; }
    float GetScorePositionY(int pSlot) const { return mScorePositions[pSlot][1]; }
    bool IsScorePositionBusy(int pSlot) const { return mScorePositionBusy[pSlot]; }
    std::vector<KPopInstruction>& GetInstructions() { return mInstructions; }
    std::vector<KPopResultPack>& GetResults() { return mResults; }
    BirchBitmap* GetImage(int pSlot) const { return rImages[pSlot]; }
    BirchFont* GetScoreFont() const { return rScoreFont; }

    // The dance minigame of the active adventure level, or null.
    static DAvaVurovGame* Fetch();
    static void HookToLuaState(lua_State* pLuaState);

private:
    void ResolveAssets();
    void Judge(int pMove);
    void SyncMusic();

    bool mIsActive = false;
    bool mMusicStarted = false;
    int mFadeTick = 0;
    int mCombo = 0;
    int mPerfectStreak = 0;
    int mScore = 0;
    float mScorePositions[cxScorePositions][2] = {};
    bool mScorePositionBusy[cxScorePositions] = {};
    int mDanceTick = 0;
    float mPixelsPerTick = 683.0f / 180.0f;
    std::vector<KPopInstruction> mInstructions;
    std::vector<KPopResultPack> mResults;
    BirchLinkedList* mDancers = nullptr;
    bool mIsRecording = false;
    std::unique_ptr<FILE, int (*)(FILE*)> mRecordingFile{ nullptr, fclose };
    bool mAssetsReady = false;
    BirchFont* rScoreFont = nullptr;
    BirchBitmap* rImages[cxImages] = {};
};
