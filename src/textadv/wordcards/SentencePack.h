// One line of the word-card combat's damage breakdown: an icon and a text. A
// plain record the combat allocates raw and its breakdown list frees with free().
#pragma once

class BirchBitmap;

struct SentencePack
{
    static constexpr int cxTextLen = 256;

    BirchBitmap* rIcon;
    char mText[cxTextLen];

    void Init();
};
