// One map overlay of the text level: an image laid over the world pane that
// scrolls by its speed and repeats at its wrap size, or sits centred on the map.
#pragma once

class BirchBitmap;

struct HarshOverlayPack
{
    // Drawing modes: a centred picture, a tiling inside the mask, and any other
    // value a tiling that also covers what a centred picture marked.
    static constexpr int cxModeCentred = 0;
    static constexpr int cxModeTiled = 1;

    float mOffsetX;
    float mOffsetY;
    float mSpeedX;
    float mSpeedY;
    // Texture repeat size in pixels; never 0 or negative.
    float mWrapWidth;
    float mWrapHeight;
    // Not owned.
    BirchBitmap* rImage;
    int mMode;

    void Initialize();
    // One tick of scrolling: the offsets move by the speed and are brought back
    // within minus to plus the wrap size.
    void Scroll();
};

// The offset brought back within (-pWrap, pWrap). A non-finite offset or a wrap
// size that is not a positive finite number gives 0.
float WrapOverlayOffset(float pOffset, float pWrap);
