// The box of the pixels a bitmap shows (any alpha above none), in its canvas, so that a
// screen can place a picture by what the player sees of it rather than by its rectangle.
#pragma once

#include <cstdint>

class BirchBitmap;

namespace bitmapshown {

// A box of canvas pixels: left and top inside, right and bottom one past.
struct ShownBox
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
    bool IsEmpty() const { return mRight <= mLeft || mBottom <= mTop; }
};

// The box of the texels with alpha above none among pWidth x pHeight RGBA texels
// (row 0 first); empty when every one is clear.
ShownBox ShownBoxOfTexels(const uint8_t* pTexels, int pWidth, int pHeight);

// The box of the bitmap's shown pixels in its canvas (its offset counted), read back from
// its texture as it draws (its rectangle there and its flips). When the texture cannot be
// read (none, or tiled) it is the image's whole rectangle; empty for a null bitmap or an
// image with nothing shown.
ShownBox ShownBoxOf(const BirchBitmap* pBitmap);

} // namespace bitmapshown
