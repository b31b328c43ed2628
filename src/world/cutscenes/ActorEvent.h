// A cutscene event that gives one instruction to a tile-map actor: face, teleport,
// walk, stop, show a frame, flash, and the party's merge and fold.
#pragma once
#include "world/cutscenes/RootEvent.h"

class TilemapActor;

class ActorEvent : public RootEvent
{
public:
    static constexpr int cxTypeCode = 5002;
    // Names held by the instructions keep at most this many characters.
    static constexpr int cxNameLen = 31;
    // Updates of a party merge: 80 trail steps, then done on the 81st.
    static constexpr int cxMergeTicks = 81;

    enum Instruction
    {
        cxNone = 0,
        cxFace = 1,
        cxTeleportTo = 2,
        cxMoveTo = 3,
        cxMoveAmount = 4,
        cxStopMove = 5,
        cxSpecialFrame = 6,
        cxFlashwhite = 7,
        cxResetMoveTimer = 8,
        cxAutoDespawn = 9,
        cxMoveToFacing = 10,
        cxPartyMerge = 11,
        cxPartyAutofold = 12,
        cxDelayMoveTimer = 13,
    };

    bool IsOfType(int pCode) override;
    bool IsComplete() override;
    void Update() override;

    unsigned int GetSubjectID() const { return mSubjectID; }
    int GetInstruction() const { return mInstruction; }
    void SetTarget(unsigned int pID) { mSubjectID = pID; }
    void SetTargetByName(const char* pName);

    void SetFaceTowards(int pX, int pY);
    void SetFaceTowards(const char* pName);
    void SetTeleportTo(int pX, int pY, int pDepth = -1);
    void SetMoveTo(int pX, int pY, float pSpeed = -1.0f);
    void SetMoveAmount(int pX, int pY);
    void SetStopMove();
    void SetChangeSpecialFrame(const char* pName);
    void SetFlashwhite(const char* pName);
    void SetResetMoveTimer();
    void SetAutoDespawn();
    void SetMoveToFacing(int pX, int pY, int pFacingX, int pFacingY, float pSpeed = -1.0f);
    void SetPartyMerge();
    void SetPartyAutofold();
    void SetDelayMoveTimer(int pTicks);

    // The facing code of a direction, y growing downwards; (0, 0) faces down.
    static int FacingOf(float pX, float pY);

    static void HookToLuaState(lua_State* pLuaState);

private:
    void SetName31(const char* pName);
    // Runs the instruction on a subject that may act this tick.
    void RunInstruction(TilemapActor* pSubject);
    static void Mark(TilemapActor* pSubject);

    bool mIsDone = false;
    int mInstruction = cxNone;
    unsigned int mSubjectID = 0;

    // One block of parameters shared by all instructions.
    float mX = 0.0f;
    float mY = 0.0f;
    float mFacingX = 0.0f;
    float mFacingY = 0.0f;
    float mSpeed = 0.0f;
    int mDepth = 0;
    int mCounter = 0;
    char mParamName[cxNameLen + 1] = {0};
};
