// The automap's texture maths without GL: door flips and turns, which sides each
// fog-border shape fades, and the cell an animation shows.
#include "textadv/draw/AutomapQuadTexture.h"
#include "textadv/map/TilesetAnimation.h"

#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>

namespace {

// Corners of the unit tile as (s, t) pairs: t 1 is the tile's top.
std::string Corners(const AutomapQuadTexture& pTexture)
{
    std::string tText;
    for (int i = 0; i < 4; i++) {
        tText += "(" + std::to_string(static_cast<int>(pTexture.mS[i])) + "," + std::to_string(static_cast<int>(pTexture.mT[i])) + ")";
    }
    return tText;
}

TEST(AutomapQuadTexture, DoorFlipsAndTurnsPlaceTheTextureCorners)
{
    struct Case { int mFlags; const char* mCorners; };
    // Quad corners top-left, top-right, bottom-right, bottom-left.
    const Case cxCases[] = {
        { 0, "(0,1)(1,1)(1,0)(0,0)" },
        { 1, "(1,1)(0,1)(0,0)(1,0)" },
        { 2, "(0,0)(1,0)(1,1)(0,1)" },
        { 4, "(0,0)(0,1)(1,1)(1,0)" },
        { 8, "(1,0)(0,0)(0,1)(1,1)" },
        { 16, "(1,1)(1,0)(0,0)(0,1)" },
        { 1 | 4, "(1,0)(1,1)(0,1)(0,0)" },
        { 2 | 16, "(1,0)(1,1)(0,1)(0,0)" },
    };
    for (const Case& rCase : cxCases) {
        AutomapQuadTexture tTexture = AutomapQuadTexture::Tile(0.0f, 0.0f, 1.0f, 1.0f);
        ApplyDoorFlips(tTexture, rCase.mFlags);
        EXPECT_EQ(Corners(tTexture), rCase.mCorners) << "flags " << rCase.mFlags;
    }
}

// The quad sides a piece fades: the tile's faded edges (A top; B top and left;
// C top, left and right; D all) found where the turned corners put them.
std::set<char> FadedSides(const AutomapFadePiece& pPiece)
{
    AutomapQuadTexture tTexture = AutomapQuadTexture::Tile(0.0f, 0.0f, 1.0f, 1.0f);
    ApplyPieceTurn(tTexture, pPiece.mTurn);
    const char cxSides[4] = { 'N', 'E', 'S', 'W' };
    std::set<char> tSides;
    for (int i = 0; i < 4; i++) {
        const int a = i, b = (i + 1) % 4;
        const bool tTop = tTexture.mT[a] == 1.0f && tTexture.mT[b] == 1.0f;
        const bool tLeft = tTexture.mS[a] == 0.0f && tTexture.mS[b] == 0.0f;
        const bool tRight = tTexture.mS[a] == 1.0f && tTexture.mS[b] == 1.0f;
        const bool tBottom = tTexture.mT[a] == 0.0f && tTexture.mT[b] == 0.0f;
        const bool tFaded = (tTop) || (pPiece.mTile >= 1 && tLeft) || (pPiece.mTile >= 2 && tRight) || (pPiece.mTile == 3 && tBottom);
        if (tFaded) tSides.insert(cxSides[i]);
    }
    return tSides;
}

TEST(AutomapQuadTexture, EveryFogShapeFadesItsHiddenSides)
{
    struct Case { int mShape; const char* mSides; };
    const Case cxCases[] = {
        { 1, "N" },    { 2, "E" },    { 3, "S" },     { 4, "W" },     { 5, "NW" },    { 6, "NE" },
        { 7, "ES" },   { 8, "SW" },   { 9, "EW" },    { 10, "NS" },   { 11, "NEW" },  { 12, "NES" },
        { 13, "ESW" }, { 14, "NSW" }, { 16, "NESW" },
    };
    for (const Case& rCase : cxCases) {
        AutomapFadePiece tPieces[2];
        const int tCount = AutomapFadePieces(rCase.mShape, tPieces);
        ASSERT_GE(tCount, 1) << rCase.mShape;
        std::set<char> tSides;
        for (int i = 0; i < tCount; i++) {
            const std::set<char> tPiece = FadedSides(tPieces[i]);
            tSides.insert(tPiece.begin(), tPiece.end());
        }
        EXPECT_EQ(tSides, std::set<char>(rCase.mSides, rCase.mSides + strlen(rCase.mSides))) << "shape " << rCase.mShape;
    }
    AutomapFadePiece tPieces[2];
    for (int tShape : { 0, 15, 17, 19, -1 }) EXPECT_EQ(AutomapFadePieces(tShape, tPieces), 0) << tShape;
    ASSERT_EQ(AutomapFadePieces(18, tPieces), 1);
    EXPECT_EQ(tPieces[0].mTile, 5);
    EXPECT_EQ(tPieces[0].mTurn, AutomapPieceTurn::cxStored);
}

TEST(AutomapQuadTexture, AnimationCellsWalkTheirRows)
{
    struct Case { int mStartX, mStartY, mFrames, mEndX; long long mStep; int mColumn, mRow; };
    const Case cxCases[] = {
        { 2, 3, 4, 0, 5, 3, 3 },     // one row of four from column 2
        { 0, 0, 6, 3, 4, 1, 1 },     // rows of three, two rows
        { 0, 0, 6, 3, 7, 1, 0 },     // and round again
        { 0, 1, 2, 5, 7, 2, 1 },     // a row longer than the sequence keeps its one row
        { 3, 4, 0, 0, 9, 3, 4 },     // no frames: the first cell
        { 3, 4, 0, 2, 9, 3, 4 },
    };
    for (const Case& rCase : cxCases) {
        TilesetAnimation tAnimation;
        tAnimation.Initialize();
        tAnimation.mStartX = rCase.mStartX;
        tAnimation.mStartY = rCase.mStartY;
        tAnimation.mFrameCount = rCase.mFrames;
        tAnimation.mEndX = rCase.mEndX;
        int tColumn = -1, tRow = -1;
        AutomapAnimationCell(tAnimation, rCase.mStep, tColumn, tRow);
        EXPECT_EQ(tColumn, rCase.mColumn) << rCase.mFrames << "/" << rCase.mEndX << " step " << rCase.mStep;
        EXPECT_EQ(tRow, rCase.mRow) << rCase.mFrames << "/" << rCase.mEndX << " step " << rCase.mStep;
    }
}

} // namespace
