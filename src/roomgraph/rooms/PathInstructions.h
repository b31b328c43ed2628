// One entry of a room's path table: the moves (direction numbers 0..5) that lead
// from the owning room to one target room, or length -1 while it is unreached.
#pragma once

class MirefellRoom;

struct PathInstructions
{
    // Lies in the block of names of the owning room's table, which the tables of a
    // level's rooms may share; freed with the last table that holds it.
    char* mTargetName;
    int* mMoves;
    MirefellRoom* rTargetRoom;
    int mMoveCount;
    int mLength;
    // False while the moves lie in the owning room's block of moves (a table's
    // breadth-first build lays them out there) or are null: only the entry's own
    // copy is freed through it.
    bool mOwnsMoves;

    // Forgets the name and moves without freeing them.
    void Reset();
    // Frees the old moves when they are the entry's own, and keeps a copy of the
    // first n given ones.
    void CopyPathList(int pCount, const int* pMoves);
    // The same, pointing at n moves that the owning room keeps.
    void ShareMoves(int pCount, int* pMoves);
};
