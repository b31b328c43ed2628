// The on-screen text entry: a prompt, the text typed so far with a blinking caret
// and a 53-key keyboard picture that can be clicked or typed on. Its owner polls it
// each tick and decides what the text means.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <cstddef>

class BirchBitmap;
class BirchFont;

class StringEntry
{
public:
    static constexpr int cxKeys = 53;
    static constexpr int cxTextLen = 256;
    static constexpr int cxLabelLen = 16;
    // Slots of the special keys in key order.
    static constexpr int cxKeyShift = 36;
    static constexpr int cxKeySpace = 37;
    static constexpr int cxKeyDone = 38;
    static constexpr int cxKeyUndo = 39;
    static constexpr int cxKeyCaps = 40;
    static constexpr int cxKeyCancel = 52;
    // The text's field: the text starts at (cxTextX, cxTextY) and has room up to
    // cxTextRight; a text too long for it shows its end, the caret always in view.
    static constexpr float cxTextX = 401.0f;
    static constexpr float cxTextY = 152.0f;
    static constexpr float cxTextRight = 997.0f;
    // The letter and digit keys come first in key order; their labels follow the shift and
    // caps-lock flags when the keyboard comes with a sheet of labels: one cell per character
    // below, in this order, cxLabelColumns cells to a row, each cell a key's size.
    static constexpr int cxLabelledKeys = 36;
    static constexpr const char* cxLabelCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%^&*()";
    static constexpr int cxLabelColumns = 12;
    static constexpr int cxLabelCellSide = 43;

    StringEntry();
    ~StringEntry();
    StringEntry(const StringEntry&) = delete;
    StringEntry& operator=(const StringEntry&) = delete;

    bool IsComplete() const { return mIsComplete; }
    bool IsCancelled() const { return mIsCancelled; }
    const char* GetString() const { return mText; }
    const char* GetPrompt() const { return mPrompt; }
    bool IsShifted() const { return mIsShift; }
    bool IsCapsLocked() const { return mIsCapsLock; }
    int GetTickCounter() const { return mTickCounter; }
    int GetHoveredKey() const { return mHoveredKey; }
    int GetHighlightTime(int pKey) const;
    const TwoDimensionReal& GetKeyRect(int pKey) const { return mKeyRects[pKey]; }
    const char* GetKeyLabel(int pKey) const { return mKeyLabels[pKey]; }
    bool IsReady() const { return mIsReady; }
    // The first character of the text that the field shows.
    size_t GetShownTextStart() const;
    // The character a click on the key types now, by the shift and caps-lock flags; 0 for
    // a key that types none (Shift, Space, Done, Undo, Caps, Cancel) or a slot out of range.
    char GetTypedCharacter(int pKey) const;

    void SetCompleteFlag(bool pFlag);
    void SetPromptString(const char* pText);
    // Texts past 255 characters are cut there.
    void SetString(const char* pText);

    void Update();
    void Render();
    void Render(float pAlpha);
    // The keys that finish the entry, as the player has them bound, under pFirstLine on a
    // plate inside the keyboard's box: under its lowest keys on the left, clear of the
    // buttons on its right, so that whatever screen lies around the box stays uncovered.
    // Owners that open the entry over their own screen draw it after Render.
    void RenderKeyHints(const char* pFirstLine, float pAlpha = 1.0f);

    // When set, clicks on the on-screen keys are ignored.
    bool mMouseOff = false;

private:
    void SetKey(int pSlot, const char* pLabel, float pX, float pY, float pW, float pH);
    void Flash(int pKey);
    void AppendCharacter(char pCharacter);
    void RemoveLast();
    // A character typed by a key: shift, then caps lock, then appended; a clicked
    // shift then applies no further unless the shift control is held.
    void TypeCharacter(char pCharacter);
    // One key press from the physical keyboard, by its scancode.
    void TypeKey(int pKeyboard);
    int KeyOfCharacter(char pCharacter) const;
    // A key's label character as shift, then caps lock, change it.
    char Shifted(char pCharacter) const;
    // The letter and digit keys' labels from the sheet, as they type now.
    void RenderLabels(float pAlpha);

    bool mIsComplete = false;
    bool mIsCancelled = false;
    char* mPrompt = nullptr;
    int mTickCounter = 1;
    char mText[cxTextLen] = {};
    int mHoveredKey = -1;
    bool mIsShift = false;
    bool mIsCapsLock = false;
    int mHighlightTimes[cxKeys] = {};
    TwoDimensionReal mKeyRects[cxKeys];
    char mKeyLabels[cxKeys][cxLabelLen] = {};
    int mBackspaceDelay = 15;
    bool mIsReady = false;
    BirchFont* rHeaderFont = nullptr;
    BirchFont* rMainFont = nullptr;
    BirchBitmap* rBaseImage = nullptr;
    BirchBitmap* rPressedImage = nullptr;
    // Optional: without it the base picture's own labels stand.
    BirchBitmap* rLabelImage = nullptr;
};

// Appends the shifted text when the flag is set, else the plain one.
void ConditionalAppend(char* pText, bool pFlag, const char* pPlain, const char* pShifted);
