// Wall texture coordinates: offsets in texels over the texture's true size.
#include "firstperson/render/WallTexCoords.h"

#include "firstperson/geometry/WADWallPoly.h"

#include <cmath>

// Turns a wall's length, end heights and texel offsets into texture coordinates, dividing by the
// texture's size so that 1.0 is one full repeat. v grows upward, and the pegged edge keeps one v
// at both ends while the other follows each height. A size of zero or less leaves the plain 0 to 1
// range on that axis.
void ComputeWallTexCoords(const WAD_WallPoly& pWall, float pHeight1, float pHeight2, float rCoords[4][2])
{
    const float tW = pWall.mTexWidth;
    const float tH = pWall.mTexHeight;
    float tU1 = 0.0f;
    float tU2 = 1.0f;
    if (tW > 0.0f) {
        const float tDX = pWall.mX2 - pWall.mX1;
        const float tDY = pWall.mY2 - pWall.mY1;
        tU1 = pWall.mTexOffsetX / tW;
        tU2 = tU1 + sqrtf(tDX * tDX + tDY * tDY) / tW;
    }
    float tTop1 = 1.0f, tTop2 = 1.0f, tBottom1 = 0.0f, tBottom2 = 0.0f;
    if (tH > 0.0f) {
        const float tOffset = pWall.mTexOffsetY / tH;
        if (pWall.mPegBottom) {
            // With height 128, texture height 64 and no offset, bottom is 1 and top 3; unpegged,
            // top is 0 and bottom -2.
            tBottom1 = tBottom2 = 1.0f + tOffset;
            tTop1 = 1.0f + pHeight1 / tH + tOffset;
            tTop2 = 1.0f + pHeight2 / tH + tOffset;
        } else {
            tTop1 = tTop2 = tOffset;
            tBottom1 = tOffset - pHeight1 / tH;
            tBottom2 = tOffset - pHeight2 / tH;
        }
    }
    rCoords[0][0] = tU1;
    rCoords[0][1] = tTop1;
    rCoords[1][0] = tU2;
    rCoords[1][1] = tTop2;
    rCoords[2][0] = tU2;
    rCoords[2][1] = tBottom2;
    rCoords[3][0] = tU1;
    rCoords[3][1] = tBottom1;
}
