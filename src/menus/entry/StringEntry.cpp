// On-screen text entry: key layout, mouse and keyboard input, backspace repeat and
// drawing of the keyboard picture with its fading pressed keys, its letter and digit
// labels as they type now, and the plate of keys that finish it.
#include "menus/entry/StringEntry.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/math/HitDetection.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/TextFit.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "present/ui/KeyHintPlate.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Top left corner of the keyboard picture. The key rectangles are separate screen coordinates, and
// Render subtracts this origin from them to find a key inside the picture. Moving the picture
// therefore means shifting the rectangles in the constructor by the same amount.
constexpr float cxPictureX = 278.0f;
constexpr float cxPictureY = 61.0f;
// The distance between the left edges of neighbouring keys. With sides of 43 it leaves a gap of 5
// in which the mouse strikes no key.
constexpr float cxKeyStep = 48.0f;
constexpr float cxKeySide = 43.0f;
constexpr int cxFlashTicks = 15;
// How far the key under the mouse shows pressed.
constexpr float cxHoverShade = 0.5f;
constexpr int cxBackspaceDelay = 15;
constexpr int cxBackspaceFloor = 5;
constexpr int cxBackspaceStep = 2;

// Digits and the signs a shift gives them.
char ShiftedDigit(char pDigit)
{
    static const char cxSigns[] = ")!@#$%^&*(";
    return cxSigns[pDigit - '0'];
}

bool IsLetter(char pCharacter)
{
    return (pCharacter >= 'a' && pCharacter <= 'z') || (pCharacter >= 'A' && pCharacter <= 'Z');
}

char SwapCase(char pCharacter)
{
    if (pCharacter >= 'a' && pCharacter <= 'z') return static_cast<char>(pCharacter - 'a' + 'A');
    if (pCharacter >= 'A' && pCharacter <= 'Z') return static_cast<char>(pCharacter - 'A' + 'a');
    return pCharacter;
}

// Physical punctuation keys: key name, the character without and with shift, and
// the slot of the on-screen key that flashes.
struct PunctuationKey
{
    // Compared with the name ControlManager gives the physical key.
    const char* mName;
    const char* mPlain;
    const char* mShifted;
    // Must agree with the slots the constructor assigns by number, or a different key on the
    // screen would light up.
    int mKey;
};
constexpr PunctuationKey cxPunctuation[] = {
    { "Tilde", "`", "~", 47 },     { "Minus", "-", "_", 44 },     { "Equals", "=", "+", 45 },
    { "LBrace", "[", "{", 50 },    { "RBrace", "]", "}", 51 },    { "Semicolon", ";", ":", 48 },
    { "Quote", "'", "\"", 49 },    { "Backslash", "\\", "|", 46 }, { "Comma", ",", "<", 41 },
    { "Period", ".", ">", 42 },    { "Slash", "/", "?", 43 },
};
} // namespace

// Picks one of two strings and appends as much of it as fits, always leaving the text terminated.
// At most 255 characters are kept: with 254 already there, adding two stores the first and drops
// the second. A null text or null choice changes nothing.
void ConditionalAppend(char* pText, bool pFlag, const char* pPlain, const char* pShifted)
{
    const char* rAdd = pFlag ? pShifted : pPlain;
    if (!pText || !rAdd) return;
    // The text is an entry's 256-character buffer: what does not fit is dropped.
    const size_t tLength = strnlen(pText, StringEntry::cxTextLen - 1);
    size_t tRoom = static_cast<size_t>(StringEntry::cxTextLen - 1) - tLength;
    size_t tAdd = strlen(rAdd);
    if (tAdd > tRoom) tAdd = tRoom;
    memcpy(pText + tLength, rAdd, tAdd);
    pText[tLength + tAdd] = '\0';
}

// Lays out every key in screen coordinates and looks up the fonts and pictures. Slots 0 to 25 are
// the letters in alphabetical order and 26 to 35 the digits from '1' to '0'; the letter order is
// what lets KeyOfCharacter compute a slot by subtraction.
StringEntry::StringEntry()
{
    int tSlot = 0;
    for (char c = 'a'; c <= 'z'; c++) {
        const char tLabel[2] = { c, '\0' };
        // Only the label and size matter for now. The position is a placeholder until the row loop
        // below places the letter.
        SetKey(tSlot++, tLabel, 0.0f, 0.0f, cxKeySide, cxKeySide);
    }
    const char* const cxDigits = "1234567890";
    for (int i = 0; i < 10; i++) {
        const char tLabel[2] = { cxDigits[i], '\0' };
        SetKey(tSlot++, tLabel, 386.0f + cxKeyStep * static_cast<float>(i), 287.0f, cxKeySide, cxKeySide);
    }
    SetKey(cxKeyShift, "Shift", 316.0f, 431.0f, 132.0f, cxKeySide);
    SetKey(cxKeySpace, "Space", 508.0f, 479.0f, 253.0f, cxKeySide);
    SetKey(cxKeyDone, "Done", 937.0f, 556.0f, 132.0f, cxKeySide);
    SetKey(cxKeyUndo, "Undo", 871.0f, 287.0f, 132.0f, cxKeySide);
    SetKey(cxKeyCaps, "Caps", 292.0f, 383.0f, 132.0f, cxKeySide);
    SetKey(41, ",", 794.0f, 431.0f, cxKeySide, cxKeySide);
    SetKey(42, ".", 794.0f + cxKeyStep, 431.0f, cxKeySide, cxKeySide);
    SetKey(43, "/", 794.0f + 2.0f * cxKeyStep, 431.0f, cxKeySide, cxKeySide);
    SetKey(44, "-", 794.0f, 239.0f, cxKeySide, cxKeySide);
    SetKey(45, "=", 794.0f + cxKeyStep, 239.0f, cxKeySide, cxKeySide);
    SetKey(46, "\\", 794.0f + 2.0f * cxKeyStep, 239.0f, cxKeySide, cxKeySide);
    SetKey(47, "`", 338.0f, 287.0f, cxKeySide, cxKeySide);
    SetKey(48, ";", 866.0f, 383.0f, cxKeySide, cxKeySide);
    SetKey(49, "'", 866.0f + cxKeyStep, 383.0f, cxKeySide, cxKeySide);
    SetKey(50, "[", 890.0f, 335.0f, cxKeySide, cxKeySide);
    SetKey(51, "]", 890.0f + cxKeyStep, 335.0f, cxKeySide, cxKeySide);
    SetKey(cxKeyCancel, "Cancel", 937.0f, 604.0f, 132.0f, cxKeySide);

    // The letters sit on three rows in keyboard order.
    const char* const cxRows[3] = { "qwertyuiop", "asdfghjkl", "zxcvbnm" };
    const float cxRowX[3] = { 410.0f, 434.0f, 458.0f };
    const float cxRowY[3] = { 335.0f, 383.0f, 431.0f };
    for (int r = 0; r < 3; r++) {
        for (int i = 0; cxRows[r][i]; i++) {
            // Turns the row's letter back into its alphabetical slot: 'w' is the second in the top
            // row, so slot 22 gets x = 410 + 48 = 458 and y = 335.
            const int tKey = cxRows[r][i] - 'a';
            mKeyRects[tKey].SetWH(cxRowX[r] + cxKeyStep * static_cast<float>(i), cxRowY[r], cxKeySide, cxKeySide);
        }
    }

    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        rHeaderFont = rLibrary->GetFont("String Entry Header");
        rMainFont = rLibrary->GetFont("String Entry Main");
        rBaseImage = rLibrary->GetBitmap("Root/Images/AdventureUI/String/Base");
        rPressedImage = rLibrary->GetBitmap("Root/Images/AdventureUI/String/Pressed");
        // Covers just the lookup that follows. The label picture is optional and mIsReady leaves
        // it out, so without it the keyboard still works and RenderLabels draws nothing.
        const DataLibrary::QuietScope tOptional(rLibrary);
        rLabelImage = rLibrary->GetBitmap("Root/Images/AdventureUI/String/Labels");
    }
    // Guards the drawing methods, which use these four pointers without testing them again.
    mIsReady = rHeaderFont && rMainFont && rBaseImage && rPressedImage;
}

// The prompt is the one thing released here; the fonts and pictures obtained from the library are
// not.
StringEntry::~StringEntry()
{
    free(mPrompt);
}

// The slot is not checked, so callers must pass one below cxKeys. A label too long for its space
// is cut.
void StringEntry::SetKey(int pSlot, const char* pLabel, float pX, float pY, float pW, float pH)
{
    snprintf(mKeyLabels[pSlot], cxLabelLen, "%s", pLabel);
    mKeyRects[pSlot].SetWH(pX, pY, pW, pH);
}

// The tick at which the key's flash ends, not the time left. Compare it with the tick counter to
// learn whether the flash is still running.
int StringEntry::GetHighlightTime(int pKey) const
{
    if (pKey < 0 || pKey >= cxKeys) return 0;
    return mHighlightTimes[pKey];
}

// Also drops the cancelled state, so passing false readies the entry for another use, however the
// last one ended. The text is left as it is.
void StringEntry::SetCompleteFlag(bool pFlag)
{
    mIsComplete = pFlag;
    mIsCancelled = false;
}

void StringEntry::SetPromptString(const char* pText)
{
    ResetString(mPrompt, pText);
}

// Replaces the text and cuts it to what the buffer holds. Null empties it.
void StringEntry::SetString(const char* pText)
{
    mText[0] = '\0';
    if (!pText) return;
    snprintf(mText, cxTextLen, "%s", pText);
}

// Stores an end tick instead of counting down, so nothing has to be updated while the flash fades.
// Slots out of range are ignored, which covers the -1 from KeyOfCharacter.
void StringEntry::Flash(int pKey)
{
    if (pKey < 0 || pKey >= cxKeys) return;
    mHighlightTimes[pKey] = mTickCounter + cxFlashTicks;
}

// Goes through ConditionalAppend to share its length limit, so a character typed into a full text
// is dropped.
void StringEntry::AppendCharacter(char pCharacter)
{
    const char tAdd[2] = { pCharacter, '\0' };
    ConditionalAppend(mText, false, tAdd, tAdd);
}

void StringEntry::RemoveLast()
{
    const size_t tLength = strlen(mText);
    if (tLength > 0) mText[tLength - 1] = '\0';
}

// Shift acts first, then caps lock swaps the case of letters, so the two cancel out: 'q' becomes
// 'Q' and then 'q' again. Digits answer to shift alone, '2' giving '@'. Other characters come back
// unchanged.
char StringEntry::Shifted(char pCharacter) const
{
    if (mIsShift) {
        if (pCharacter >= 'a' && pCharacter <= 'z') pCharacter = SwapCase(pCharacter);
        else if (pCharacter >= '0' && pCharacter <= '9') pCharacter = ShiftedDigit(pCharacter);
    }
    if (mIsCapsLock && IsLetter(pCharacter)) pCharacter = SwapCase(pCharacter);
    return pCharacter;
}

// Tells what a click on the key would type at this moment, using the same Shifted call as
// TypeCharacter, so the drawn labels follow shift and caps lock. Keys that act instead of typing
// give 0.
char StringEntry::GetTypedCharacter(int pKey) const
{
    if (pKey < 0 || pKey >= cxKeys) return 0;
    switch (pKey) {
    case cxKeyShift: case cxKeySpace: case cxKeyDone: case cxKeyUndo: case cxKeyCaps: case cxKeyCancel: return 0;
    default: return Shifted(mKeyLabels[pKey][0]);
    }
}

void StringEntry::TypeCharacter(char pCharacter)
{
    AppendCharacter(Shifted(pCharacter));
    ControlManager* rControls = ControlManager::Fetch();
    // A shift set by a click lasts for one character. While the physical key is held it stays on,
    // so a whole run of letters can be typed in capitals.
    if (!rControls || !rControls->IsDown("Shift")) mIsShift = false;
}

// Expects lower case, as TypeKey supplies; anything else gives -1.
int StringEntry::KeyOfCharacter(char pCharacter) const
{
    if (pCharacter >= 'a' && pCharacter <= 'z') return pCharacter - 'a';
    return -1;
}

// Runs once per tick. Enter and Escape are handled first and end the tick, so nothing else pressed
// in it is typed. Then come the mouse, the physical keys, the backspace repeat and finally the
// state of shift.
void StringEntry::Update()
{
    ControlManager* rControls = ControlManager::Fetch();
    float tMouseX = 0.0f;
    float tMouseY = 0.0f;
    float tWheel = 0.0f;
    if (rControls) rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);
    // Advances even without a ControlManager, so the caret keeps blinking and flashes keep fading.
    mTickCounter++;
    if (!rControls) return;

    if (rControls->IsFirstPress("Enter")) {
        mIsComplete = true;
        return;
    }
    if (rControls->IsFirstPress("Escape")) {
        mIsCancelled = true;
        return;
    }

    // Found afresh each tick, also while the mouse is off; the click test and Render check
    // mMouseOff themselves. If rectangles overlapped, the lowest slot would win.
    mHoveredKey = -1;
    for (int i = 0; i < cxKeys; i++) {
        if (IsPointWithin2DReal(tMouseX, tMouseY, mKeyRects[i])) {
            mHoveredKey = i;
            break;
        }
    }

    if (rControls->IsFirstPress("MouseLft") && !mMouseOff && mHoveredKey != -1) {
        switch (mHoveredKey) {
        case cxKeyDone: mIsComplete = true; break;
        case cxKeyCancel: mIsCancelled = true; break;
        case cxKeyUndo:
            Flash(cxKeyUndo);
            RemoveLast();
            break;
        case cxKeySpace:
            Flash(cxKeySpace);
            AppendCharacter(' ');
            break;
        // Shift and caps need no flash here, as the lines near the end of this method light them
        // for as long as they are on.
        case cxKeyShift: mIsShift = !mIsShift; break;
        case cxKeyCaps: mIsCapsLock = !mIsCapsLock; break;
        default:
            Flash(mHoveredKey);
            TypeCharacter(mKeyLabels[mHoveredKey][0]);
            break;
        }
    }

    // Every key of the tick in the order it went down: two typed within one tick
    // both count.
    for (const int tKeyboard : rControls->GetKeyboardPressesThisTick()) TypeKey(tKeyboard);

    if (rControls->IsDown("Backspace")) {
        // The wait is measured from the last removal. Flash stored that tick plus 15, so taking 15
        // off gives it back: a press at tick 100 stores 115, and with a delay of 15 the first
        // repeat falls at 115. The waits then shrink to 13, 11, 9, 7 and 5, where they stay.
        const bool tDue = mTickCounter >= mHighlightTimes[cxKeyUndo] + mBackspaceDelay - cxFlashTicks;
        if (!rControls->IsAnyKeyPressed() && tDue) {
            RemoveLast();
            Flash(cxKeyUndo);
            mBackspaceDelay -= cxBackspaceStep;
            if (mBackspaceDelay < cxBackspaceFloor) mBackspaceDelay = cxBackspaceFloor;
        }
    } else {
        // Letting go restores the full delay, so the next press does not begin at the fast rate.
        mBackspaceDelay = cxBackspaceDelay;
    }

    // Renewing the flash every tick holds the key at full strength, 15 / 15. Once the state goes
    // off, the renewals stop and the key fades like any other.
    if (mIsShift) Flash(cxKeyShift);
    if (mIsCapsLock) Flash(cxKeyCaps);

    if (rControls->IsFirstRelease("Shift")) mIsShift = false;
    else if (rControls->IsFirstPress("Shift") && !mIsShift) mIsShift = true;
}

// Handles one physical key by name. Names of a single character are typed as that character;
// longer names are actions or punctuation, and names not listed do nothing. A negative index or a
// missing ControlManager gives no name and is ignored.
void StringEntry::TypeKey(int pKeyboard)
{
    const ControlManager* rControls = ControlManager::Fetch();
    const char* rName = rControls && pKeyboard >= 0 ? rControls->GetNameOfKeyIndex(pKeyboard) : nullptr;
    if (rName && rName[0] && !rName[1]) {
        char tCharacter = rName[0];
        // Shifted raises only lower case letters, so a key named "A" must become 'a' first.
        // Otherwise shift would have no effect on it.
        if (tCharacter >= 'A' && tCharacter <= 'Z') tCharacter = SwapCase(tCharacter);
        if (IsLetter(tCharacter)) Flash(KeyOfCharacter(tCharacter));
        TypeCharacter(tCharacter);
    } else if (rName) {
        if (!strcmp(rName, "Backspace")) {
            RemoveLast();
            Flash(cxKeyUndo);
        } else if (!strcmp(rName, "Space")) {
            AppendCharacter(' ');
            Flash(cxKeySpace);
        } else if (!strcmp(rName, "CapsLock")) {
            mIsCapsLock = !mIsCapsLock;
        } else if (!strcmp(rName, "LShift") || !strcmp(rName, "RShift")) {
            mIsShift = !mIsShift;
        } else {
            for (const PunctuationKey& rKey : cxPunctuation) {
                if (strcmp(rName, rKey.mName)) continue;
                // Both characters come from the table because Shifted changes only letters and
                // digits. The text is extended directly, so caps lock plays no part.
                ConditionalAppend(mText, mIsShift, rKey.mPlain, rKey.mShifted);
                Flash(rKey.mKey);
                break;
            }
        }
    }
}

void StringEntry::Render()
{
    Render(1.0f);
}

// Index of the first character to draw. When the text is wider than its field, the beginning is
// left out so that the end, where typing happens, stays in view.
size_t StringEntry::GetShownTextStart() const
{
    // Room is kept for the caret whether it shows or not, so the text stands still
    // while it blinks.
    if (!rHeaderFont) return 0;
    const float tCaret = static_cast<float>(rHeaderFont->GetTextWidth("_"));
    return TextFit::TailStart(rHeaderFont, mText, cxTextRight - cxTextX - tCaret);
}

void StringEntry::Render(float pAlpha)
{
    // Written as a negated comparison so that an alpha that is not a number is refused along with
    // zero and below.
    if (!mIsReady || !(pAlpha > 0.0f)) return;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);

    rBaseImage->Draw(cxPictureX, cxPictureY);
    const char* rShown = mText + GetShownTextStart();
    rHeaderFont->DrawText(cxTextX, cxTextY, 0, 1.0f, rShown);
    // The caret shows for 15 ticks and hides for the next 15.
    if (mTickCounter % 30 < 15) {
        rHeaderFont->DrawText(cxTextX + static_cast<float>(rHeaderFont->GetTextWidth(rShown)), cxTextY, 0, 1.0f, "_");
    }
    if (mPrompt) rHeaderFont->DrawText(683.0f, 83.0f, cxFontCenterX, 1.0f, mPrompt);

    const float tW = static_cast<float>(rPressedImage->GetWidth());
    const float tH = static_cast<float>(rPressedImage->GetHeight());
    if (tW > 0.0f && tH > 0.0f) {
        rPressedImage->Bind();
        glBegin(GL_QUADS);
        for (int i = 0; i < cxKeys; i++) {
            // The key under the mouse stays half pressed, so the player sees which key a
            // click will strike; a flash over it still shows in full.
            const float tFlash = mHighlightTimes[i] < mTickCounter
                                     ? 0.0f
                                     : static_cast<float>(mHighlightTimes[i] - mTickCounter) / cxFlashTicks;
            const float tMark = i == mHoveredKey && !mMouseOff ? cxHoverShade : 0.0f;
            if (tFlash <= 0.0f && tMark <= 0.0f) continue;
            const float tAlpha = (tFlash > tMark ? tFlash : tMark) * pAlpha;
            glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
            const TwoDimensionReal& rKey = mKeyRects[i];
            const float tCorners[4][2] = {
                { rKey.mLft, rKey.mTop }, { rKey.mRgt, rKey.mTop }, { rKey.mRgt, rKey.mBot }, { rKey.mLft, rKey.mBot } };
            for (const auto& rCorner : tCorners) {
                // The pressed picture shares the frame of the base picture, so each key cuts out
                // the patch lying over itself: a left edge at 386 is 386 - 278 = 108 pixels in.
                // The vertical coordinate is flipped because the texture's origin is at the
                // bottom.
                glTexCoord2f((rCorner[0] - cxPictureX) / tW, 1.0f - (rCorner[1] - cxPictureY) / tH);
                glVertex2f(rCorner[0], rCorner[1]);
            }
        }
        glEnd();
    }
    RenderLabels(pAlpha);
    KestrelColor::ClearMixer();
}

// Draws over each labelled key the character it would type now, taken from a grid of square cells.
// The order of cxLabelCharacters must match the cells, counted left to right and then down.
void StringEntry::RenderLabels(float pAlpha)
{
    if (!rLabelImage) return;
    const float tW = static_cast<float>(rLabelImage->GetWidth());
    const float tH = static_cast<float>(rLabelImage->GetHeight());
    if (tW <= 0.0f || tH <= 0.0f) return;
    const float tCell = static_cast<float>(cxLabelCellSide);
    rLabelImage->Bind();
    // Set again because the pressed keys drawn before leave their own alpha as the current colour.
    glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
    glBegin(GL_QUADS);
    for (int i = 0; i < cxLabelledKeys; i++) {
        const char* rAt = strchr(cxLabelCharacters, GetTypedCharacter(i));
        // Looking for 0 makes strchr return the terminator, not null. The second test therefore
        // skips the keys that type nothing.
        if (!rAt || !*rAt) continue;
        const int tCellIndex = static_cast<int>(rAt - cxLabelCharacters);
        const float tLeft = tCell * static_cast<float>(tCellIndex % cxLabelColumns);
        const float tTop = tCell * static_cast<float>(tCellIndex / cxLabelColumns);
        // Skips a cell that would reach beyond the picture, so a smaller sheet leaves labels out
        // instead of sampling outside it.
        if (tLeft + tCell > tW || tTop + tCell > tH) continue;
        // The cell over the key, centred: a key as wide as its cell shows it whole.
        const TwoDimensionReal& rKey = mKeyRects[i];
        // Rounded down so the cell starts on a whole pixel when the centring leaves a half.
        const float tX = std::floor((rKey.mLft + rKey.mRgt - tCell) / 2.0f);
        const float tY = std::floor((rKey.mTop + rKey.mBot - tCell) / 2.0f);
        const float tS0 = tLeft / tW, tS1 = (tLeft + tCell) / tW;
        const float tT0 = 1.0f - tTop / tH, tT1 = 1.0f - (tTop + tCell) / tH;
        glTexCoord2f(tS0, tT0); glVertex2f(tX, tY);
        glTexCoord2f(tS1, tT0); glVertex2f(tX + tCell, tY);
        glTexCoord2f(tS1, tT1); glVertex2f(tX + tCell, tY + tCell);
        glTexCoord2f(tS0, tT1); glVertex2f(tX, tY + tCell);
    }
    glEnd();
}

// Puts the plate below the keyboard, flush with its leftmost key and just under the keys it would
// otherwise cover. A null or empty first line leaves only the line of key names.
void StringEntry::RenderKeyHints(const char* pFirstLine, float pAlpha)
{
    if (!mIsReady || pAlpha <= 0.0f) return;
    const std::string tKeys = std::string(ControlManager::KeyLabel("Enter")) + ": done    " +
                              ControlManager::KeyLabel("Escape") + ": cancel    " +
                              ControlManager::KeyLabel("Backspace") + ": undo";
    std::vector<std::string> tLines;
    if (pFirstLine && pFirstLine[0]) tLines.emplace_back(pFirstLine);
    tLines.push_back(tKeys);
    float tWidest = 0.0f;
    for (const std::string& rLine : tLines) {
        tWidest = std::max(tWidest, static_cast<float>(rMainFont->GetTextWidth(rLine.c_str())));
    }
    // Only the keys the keyboard lays out; a slot it leaves unused has no size.
    const auto Laid = [&](int pKey) {
        const TwoDimensionReal& rKey = mKeyRects[pKey];
        return rKey.mRgt > rKey.mLft && rKey.mBot > rKey.mTop;
    };
    float tLeft = 1366.0f;
    for (int i = 0; i < cxKeys; i++) {
        if (Laid(i)) tLeft = std::min(tLeft, mKeyRects[i].mLft);
    }
    const float tRight = tLeft + tWidest + 16.0f;
    float tTop = 0.0f;
    for (int i = 0; i < cxKeys; i++) {
        // Only keys starting left of the plate's right edge push it down. With the left edge at
        // 292 and text 400 wide, the right edge is 708 and Space, ending at 522, is the lowest, so
        // the plate starts at 534. Text 700 wide reaches 1008, which brings in Cancel, ending at
        // 647, and moves the start to 659.
        if (Laid(i) && mKeyRects[i].mLft < tRight) tTop = std::max(tTop, mKeyRects[i].mBot);
    }
    const float tPlateTop = tTop + 12.0f;
    // The height follows the number of lines, with padding above and below, so the optional first
    // line makes the plate grow downwards.
    const float tPlateBottom = tPlateTop + key_hint_plate::TextHeight(rMainFont, static_cast<int>(tLines.size())) +
                               2.0f * key_hint_plate::cxPadding;
    key_hint_plate::Draw(rMainFont, tLines, tLeft, tPlateTop, tPlateBottom, pAlpha);
}
