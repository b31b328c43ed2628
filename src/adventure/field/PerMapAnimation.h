// A named animated image of an adventure level: a frame table played towards a
// destination frame or in a loop ("Sin", "Loop", "Reverse") while it runs.
#pragma once

class BirchBitmap;

struct PerMapAnimation
{
    static constexpr int cxLoopNone = 0;
    static constexpr int cxLoopSin = 1;
    static constexpr int cxLoopLoop = 2;
    static constexpr int cxLoopReverse = 3;

    bool mIsRunning;
    float mNumbers[3];
    float mFrameTimer;
    float mTicksPerFrame;
    float mDestinationFrame;
    int mFrameCount;
    // Owned array (malloc); the images are not owned and slots may be empty.
    BirchBitmap** rFrames;
    float mSpeed;
    bool mIsEntering;
    int mLoopMode;
    float mLoopLow;
    float mLoopHigh;
    float mLoopCounter;
    float mLoopPeriod;

    void Initialize();
    // Frees the frame table and the record (made with malloc).
    static void DeleteThis(void* pAnimation);
    // True on arrival.
    bool TickTowardsValue(float pValue, float pStep);
    void Tick();
    // The frame shown now: its slot, or null when the table or that slot is empty.
    BirchBitmap* GetShownFrame() const;
};
