// One animation of a dancer: a list of frames, each an image shown for some ticks.
#pragma once

class BirchBitmap;

class DAvaVurovMove
{
public:
    DAvaVurovMove() = default;
    ~DAvaVurovMove();
    DAvaVurovMove(const DAvaVurovMove&) = delete;
    DAvaVurovMove& operator=(const DAvaVurovMove&) = delete;
    static void DeleteThis(void* pMove);

    void AllocateFrames(int pCount);
    void SetFrame(int pIndex, const char* pImagePath, int pTicks);
    int GetFrameCount() const { return mFrameCount; }
    int GetFrameTicks(int pIndex) const;
    BirchBitmap* GetImage(int pIndex) const;

private:
    int mFrameCount = 0;
    int* mFrameTicks = nullptr;
    BirchBitmap** rFrameImages = nullptr;
};
