// The texture coordinates of one wall piece, shared by the primitive renderer and
// the light builder so both lay a texture on a wall the same way.
#pragma once

struct WAD_WallPoly;

// (u, v) of the four corners in quad order: first end top, second end top, second
// end bottom, first end bottom. pHeight1 and pHeight2 are top minus bottom at each end.
void ComputeWallTexCoords(const WAD_WallPoly& pWall, float pHeight1, float pHeight2, float rCoords[4][2]);
