// The parser's temporary records of a text level's map: doors, room sounds, patrol
// paths and named locations. Scripts read them through the builder queries and
// drop them with "Purge Temp Data".
#pragma once

struct TextLevelDoorPack
{
    int mX, mY, mZ;
    char mDirection; // 'N', 'E', or '?' for a door tile in neither range
    char mState[83]; // "C " and the lock word
};

struct TextLevelAudioPack
{
    int mX, mY, mZ;
    char mSound[80];
};

struct TextLevelPatrolDataPack
{
    static constexpr int cxMostNodes = 100;
    static constexpr int cxUnfilled = -10000;

    char mEnemyIdentity[80];
    char mEnemyType[80];
    int mNodeCount;
    int mNodes[cxMostNodes][3]; // x, y, floor

    void Initialize();
};

struct TextLevelLocationPack
{
    int mX, mY, mZ;
    char mName[80];
};

// True when pTile equals one of the first pCount entries of pTable; false for a
// null table or a count below 1.
bool TileMatchesInArray(int pTile, int pCount, const int* pTable);
