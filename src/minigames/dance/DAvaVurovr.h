// A dancer of the dance game: glides between places, pulses on a good hit and
// plays one of its moves, falling back to the first (idle) move when one ends.
#pragma once

#include "core/base/RootObject.h"

class BirchLinkedList;
class DAvaVurovMove;

class DAvaVurovr : public RootObject
{
public:
    static constexpr int cxTypeCode = 49;
    static constexpr int cxPulseTicks = 12;

    DAvaVurovr();
    ~DAvaVurovr() override;

    void RegisterMove(const char* pName, DAvaVurovMove* pMove);
    DAvaVurovMove* GetDanceMove(const char* pName) const;
    void SetActiveMove(const char* pName);
    void MoveTo(float pX, float pY, int pTicks);
    void SetSizeBoost(float pBoost);

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    int GetActiveMove() const { return mActiveMove; }
    int GetFrameTick() const { return mFrameTick; }
    int GetFrameIndex() const { return mFrameIndex; }
    int GetPulseTick() const { return mPulseTick; }
    float GetSizeBoost() const { return mSizeBoost; }
    int GetMoveCount() const;

    void Update();
    void Render();

private:
    float mX = 0.0f;
    float mY = 0.0f;
    int mGlideTick = 0;
    int mGlideLength = 0;
    float mGlideStartX = 0.0f;
    float mGlideStartY = 0.0f;
    float mGlideTargetX = 0.0f;
    float mGlideTargetY = 0.0f;
    int mActiveMove = 0;
    int mFrameTick = 0;
    int mFrameIndex = 0;
    int mPulseTick = cxPulseTicks;
    float mSizeBoost = 0.0f;
    BirchLinkedList* mMoves = nullptr;
};
