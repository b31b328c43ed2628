// One resolved cell of a tile layer: the tileset image it is cut from, its global
// tile number, its texture rectangle and its flip code.
#pragma once
#include <cstdint>

class BirchBitmap;

struct TilesetTile
{
    // Null for an empty cell; such a cell is never drawn and never collides.
    BirchBitmap* mBitmap;
    uint16_t mTileNumber;
    float mLft;
    float mTop;
    float mRgt;
    float mBot;
    // Bit 1 mirrors across, 2 mirrors down, 4 reflects across the top-right to
    // bottom-left diagonal; applied in that order.
    uint8_t mFlipCode;
};
