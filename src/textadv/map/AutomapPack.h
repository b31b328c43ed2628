// One room of the text level's map, shared by the floor parser, the builder world,
// the automap and the world-pane pointer; connection records use the same layout.
#pragma once
#include <cstdint>

class BirchLinkedList;

// One tile of a room's automap block, or one entity indicator drawn in a room.
struct AutomapPackTilemapLayer
{
    int mColumn;
    int mRow;
    int mKind;
    uint8_t mFlipFlags;
    uint8_t mIsNew;
    int mIndicatorKind;
    int mMoveTimer;
    int mMoveDuration;
    float mX;
    float mY;
    float mDepth;
    float mAlpha;
    float mStartX, mStartY, mStartAlpha;
    float mEndX, mEndY, mEndAlpha;
    bool mIsHostile;
    int mHostileColumn;
    int mHostileRow;
    float mTexLft, mTexTop, mTexRgt, mTexBot;
    float mHostileTexLft, mHostileTexTop, mHostileTexRgt, mHostileTexBot;

    void Initialize();
    // Starts a 15-tick eased move from the current values to these.
    void SetPositionTarget(float pX, float pY, float pAlpha);
};

struct AutomapPack
{
    static constexpr int cxNameLen = 80;
    static constexpr int cxMostTileLayers = 32;

    // Exit mask bits; the diagonals come from connections only.
    static constexpr uint16_t cxExitN = 0x01;
    static constexpr uint16_t cxExitE = 0x02;
    static constexpr uint16_t cxExitS = 0x04;
    static constexpr uint16_t cxExitW = 0x08;
    static constexpr uint16_t cxExitNW = 0x10;
    static constexpr uint16_t cxExitNE = 0x20;
    static constexpr uint16_t cxExitSE = 0x40;
    static constexpr uint16_t cxExitSW = 0x80;
    static constexpr uint16_t cxExitUp = 0x100;
    static constexpr uint16_t cxExitDown = 0x200;

    char mName[cxNameLen];
    char mIdentity[cxNameLen];
    bool mIsUnenterable;
    bool mNoSeePlayer;
    float mX, mY, mZ;
    float mEndX, mEndY;
    float mScreenLft, mScreenTop;
    bool mIsHovered;
    int mHoverEdge;
    int mDoorEdges;
    bool mIsExplored;
    bool mIsVisible;
    bool mRoomFlags[4];
    int mRevealTimer;
    int mShapeTimer;
    int mShape;
    int mCornerTimer;
    uint8_t mCornerMask;
    int mPrevShapeTimer;
    int mPrevShape;
    int mPrevCornerTimer;
    uint8_t mPrevCornerMask;
    int mVisOverride[4]; // north, east, south, west
    int mVisDown;
    AutomapPack* rRoomA;
    AutomapPack* rRoomB;
    uint16_t mExitMask;
    uint16_t mOpenEdgeMask;
    int mAnimationPhase;
    int mTileLayerCount;
    AutomapPackTilemapLayer mTileLayers[cxMostTileLayers];
    BirchLinkedList* mIndicators;  // owning, by name
    BirchLinkedList* mAnimations;  // not owning, by name
    int mSouthIndicatorColumn, mSouthIndicatorRow;
    int mEastIndicatorColumn, mEastIndicatorRow;
    char mStrangerGroup[cxNameLen];

    // Takes the name cut to 79 characters (null reads as empty) and makes both lists.
    void Initialize(const char* pName);
    static void DeleteThis(void* pPack);
};

// Copies at most pSize - 1 characters and always terminates; null copies as empty.
void CopyCut(char* pTarget, int pSize, const char* pSource);

// The fade-border shape (0 to 16) of a room whose visible neighbours are the mask bits N 1, E 2, S 4, W 8.
int AutomapShapeForNeighbours(int pMask);
