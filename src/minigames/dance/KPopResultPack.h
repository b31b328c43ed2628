// One pop-up of the dance: a judgement image or a score number rising and fading,
// with the score position it keeps busy while it shows.
#pragma once

class BirchBitmap;
class BirchFont;

struct KPopResultPack
{
    static constexpr int cxTextSize = 80;

    int mAge;
    float mX;
    float mY;
    int mPopupSlot;
    BirchFont* rFont;
    BirchBitmap* rImage;
    char mText[cxTextSize];

    void Initialize();
};
