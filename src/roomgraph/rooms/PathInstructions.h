// One entry of a room's path table: the moves (direction numbers 0..5) that lead
// from the owning room to one target room, or length -1 while it is unreached.
#pragma once

class MirefellRoom;

struct PathInstructions
{
    char* mTargetName;
    int mMoveCount;
    int* mMoves;
    int mLength;
    MirefellRoom* rTargetRoom;

    // Forgets the name and moves without freeing them.
    void Reset();
    // Frees the old moves and keeps a copy of the first n given ones.
    void CopyPathList(int pCount, const int* pMoves);
};
