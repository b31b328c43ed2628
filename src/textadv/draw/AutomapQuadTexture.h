// Texture corners of one automap quad and the turns and mirrors the automap's
// doors and fog borders apply to them; plain maths, drawn by the automap code.
#pragma once

struct TilesetAnimation;

struct AutomapQuadTexture
{
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    float mS[4];
    float mT[4];

    // One tile of the tileset at texture position (u, v) with the tile's share of
    // the texture; the v axis runs from 1 - v at the quad's top to 1 - v - tile v.
    static AutomapQuadTexture Tile(float pU, float pV, float pTileU, float pTileV);
    // A tile at (column, row) of the tileset.
    static AutomapQuadTexture Cell(int pColumn, int pRow, float pTileU, float pTileV);
    // Every corner on the same texture point.
    static AutomapQuadTexture Point(float pS, float pT);

    void MirrorHorizontal();
    void MirrorVertical();
    // Quarter turns clockwise: one puts the texture's top-left corner at the quad's top-right.
    void Turn(int pQuarterTurns);
};

// How a fog-border or door piece is laid on its quad.
enum class AutomapPieceTurn
{
    cxStored,
    cxMirrorH,
    cxMirrorV,
    cxMirrorBoth,
    cxTopToEast,
    cxTopToWest,
};

void ApplyPieceTurn(AutomapQuadTexture& rTexture, AutomapPieceTurn pTurn);

// One piece of a fog border: which fade tile (0 A to 5 F) and how it is laid.
struct AutomapFadePiece
{
    int mTile;
    AutomapPieceTurn mTurn;
};

// The pieces of fog-border shape 1 to 16 and 18 (at most two); 0 for shapes that
// draw no piece (0, 15, 17 and anything unknown). Shape 17 is the single colour of tile A.
int AutomapFadePieces(int pShape, AutomapFadePiece rPieces[2]);

// A door tile's texture after its flip flags: 1 swaps left and right, 2 top and
// bottom, then 4, 8 and 16 turn it a quarter clockwise, a half and a quarter
// counter-clockwise.
void ApplyDoorFlips(AutomapQuadTexture& rTexture, int pFlags);

// The tileset cell an animation shows at step n (its frame index plus the room's
// phase). An end x below 1 walks one row of frame-count cells; otherwise end x is
// the length of one row and the rows repeat every frame count / end x rows, at
// least one. A frame count below 1 stays on the first cell.
void AutomapAnimationCell(const TilesetAnimation& pAnimation, long long pStep, int& rColumn, int& rRow);

// A hook handed each fade tile's texture rectangle when the fade positions are set;
// the automap keeps no inlaid copy of them, so it does nothing.
void Inlay(float pLft, float pTop, float pRgt, float pBot);
