// One instruction waiting in the text level's queue: what to do (text, key wait,
// portrait change, script call, sound, fade) and the payload it owns.
#pragma once

struct TextInstructionPack
{
    static constexpr int cxBlocker = 1;
    static constexpr int cxAppend = 2;
    static constexpr int cxImage = 3;
    static constexpr int cxRemoveImages = 4;
    static constexpr int cxDefaultImage = 5;
    static constexpr int cxExecScript = 6;
    static constexpr int cxPlaySound = 7;
    static constexpr int cxFadeOut = 8;
    static constexpr int cxFadeIn = 9;

    int mType;
    // Owned; null for the blocker and the portrait removal.
    void* mData;

    void Initialize();
    // Frees the payload by its type, then the record.
    static void DeleteThis(void* pPack);
};
