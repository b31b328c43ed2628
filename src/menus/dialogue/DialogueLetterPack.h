// One character of the dialogue box's text with its reveal state.
#pragma once
#include <cstdint>

struct KestrelColor;

struct DialogueLetterPack
{
    char mLetter;
    // Counts up to 4 while the letter appears; negative values wait their turn.
    int32_t mProgress;
    float mAlpha;
    bool mIsRainbow;
    // The box's text colour, shared by every letter.
    KestrelColor* rColor;

    void Initialize();
    static void DeleteThis(void* pPack);
};
