// Fonts in bitmap mode: a character sheet drawn as 128 fixed cells, or with a
// rectangle and an advance per character set by a width script.
#include "present/fonts/BirchFont.h"

#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

// Measures and draws text from a character image instead of a TrueType face. The sheet is set
// first, which also marks the font ready, and stays borrowed. A width script may then give each
// character a rectangle and an advance; without one the sheet is cut into 128 equal cells.
// Measuring and drawing step through the text by the same rules, so a change to one must be made
// in the other.
void BirchFont::SetInternalBitmap(BirchBitmap* pSheet)
{
    if (!pSheet) return;
    mIsBitmapMode = true;
    mFlipCharacterRows = true;
    rCharacterSheet = pSheet;
    mIsReady = true;
}

void BirchFont::RunVariableWidthScript(const char* pPath)
{
    if (!pPath) {
        // Going back to fixed cells drops the records, so a later script starts from a new table.
        mIsFixedCells = true;
        free(mCharacters);
        mCharacters = nullptr;
        return;
    }
    // Must be cleared before the script runs, because SetBitmapCharacterSizes ignores every call
    // while cells are fixed.
    mIsFixedCells = false;
    // A second script reuses the existing table, and the reset below wipes what the first one set.
    if (!mCharacters) {
        KEST_MEMORY_HERE();
        mCharacters = static_cast<BirchFontCharacter*>(kestmemoryalloc(sizeof(BirchFontCharacter) * cxFontBitmapCharacters));
        if (!mCharacters) return;
    }
    // An unset character draws nothing and takes no room.
    for (int i = 0; i < cxFontBitmapCharacters; i++) mCharacters[i] = {0.0f, 0.0f, 0.00001f, 0.00001f, 0, 0, 0};
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(this, pPath);
}

void BirchFont::SetBitmapCharacterSizes(int pCode, int pLeft, int pTop, int pRight, int pBottom, int pAdvance)
{
    if (mIsFixedCells || !mCharacters || pCode < 0 || pCode >= cxFontBitmapCharacters) return;
    BirchFontCharacter& rCharacter = mCharacters[pCode];
    // Stored ahead of the sheet check, since the advance does not depend on the image size. The
    // rectangle does, so the sheet has to be set before the script runs.
    rCharacter.mAdvance = pAdvance;
    if (!rCharacterSheet || rCharacterSheet->GetWidth() < 1 || rCharacterSheet->GetHeight() < 1) return;

    const float tSheetW = static_cast<float>(rCharacterSheet->GetWidth());
    const float tSheetH = static_cast<float>(rCharacterSheet->GetHeight());
    // Width and height stay in pixels for the quad, while the four edges become fractions of the
    // sheet. Left 64 and right 96 on a sheet 256 wide give width 32 and edges 0.25 and 0.375.
    rCharacter.mWidth = pRight - pLeft;
    rCharacter.mHeight = pBottom - pTop;
    rCharacter.mLft = pLeft / tSheetW;
    rCharacter.mTop = pTop / tSheetH;
    rCharacter.mRgt = pRight / tSheetW;
    rCharacter.mBot = pBottom / tSheetH;
    // Rows are given from the top of the image; its pixels are stored bottom row first.
    if (mFlipCharacterRows) {
        // A top edge 16 rows down a sheet 64 high is 0.25, and becomes 0.75 counted from the
        // bottom.
        rCharacter.mTop = 1.0f - rCharacter.mTop;
        rCharacter.mBot = 1.0f - rCharacter.mBot;
    }
}

const BirchFontCharacter* BirchFont::GetBitmapCharacter(int pCode) const
{
    // Accepts codes up to 255, although measuring and drawing use only those below 128.
    if (!mCharacters || pCode < 0 || pCode >= cxFontBitmapCharacters) return nullptr;
    return &mCharacters[pCode];
}

int BirchFont::GetBitmapTextWidth(const char* pText) const
{
    if (!rCharacterSheet || !pText) return 1;
    if (mIsFixedCells) {
        const float tCell = rCharacterSheet->GetWidth() / 128.0f;
        const size_t tLength = strlen(pText);
        xMeasuredCharacters += tLength;
        // Each byte takes a cell and one pixel: on a sheet 1280 wide a cell is 10, so three
        // characters measure 33. The fraction is cut off only after the whole sum.
        return static_cast<int>(static_cast<float>(tLength) * (1.0f + tCell));
    }
    if (!mCharacters) return 1;
    int tWidth = 0;
    const char* rChar = pText;
    for (; *rChar; rChar++) {
        const unsigned char tCode = static_cast<unsigned char>(*rChar);
        // Bytes of 128 and above add nothing, just as the drawing loop skips them.
        if (tCode < cxFontGlyphs) tWidth += mCharacters[tCode].mAdvance;
    }
    // The distance walked counts every byte, including those that added no width.
    xMeasuredCharacters += static_cast<size_t>(rChar - pText);
    return tWidth;
}

int BirchFont::GetBitmapTextHeight() const
{
    if (!rCharacterSheet || !mCharacters) return 1;
    // The letter A stands for the whole font, so the height is 0 until the script has set that
    // character.
    return mCharacters['A'].mHeight;
}

void BirchFont::DrawTextBitmap(const char* pText)
{
    DrawTextBitmap(0.0f, 0.0f, 0, 1.0f, pText);
}

void BirchFont::DrawTextBitmap(float pX, float pY, const char* pText)
{
    DrawTextBitmap(pX, pY, 0, 1.0f, pText);
}

void BirchFont::DrawTextBitmap(float pX, float pY, int pFlags, const char* pText)
{
    DrawTextBitmap(pX, pY, pFlags, 1.0f, pText);
}

void BirchFont::DrawTextBitmap(float pX, float pY, int pFlags, float pScale, const char* pText)
{
    // A scale of 0 would flatten the text to nothing.
    if (!rCharacterSheet || !pText || pScale == 0.0f) return;
    // Takes x and y by reference, so from here on they hold the position that the layout flags
    // produced.
    PlaceText(pX, pY, pFlags, pScale, pText);
    const float tScaleX = xScaleAffectsX ? pScale : 1.0f;
    const float tScaleY = xScaleAffectsY ? pScale : 1.0f;

    glPushMatrix();
    if (mIsFixedCells) {
        glEnable(GL_TEXTURE_2D);
        rCharacterSheet->Bind();
        glTranslatef(pX, pY, 0.0f);
        // Scaling comes after the move, so it changes the text but not its position.
        if (pScale != 1.0f) glScalef(tScaleX, tScaleY, 1.0f);
        const float tSheetW = static_cast<float>(rCharacterSheet->GetWidth());
        const float tSheetH = static_cast<float>(rCharacterSheet->GetHeight());
        const float tCell = tSheetW / 128.0f;
        // The width is the divisor for the texture coordinates. Leaving early still has to pop the
        // matrix pushed above.
        if (tSheetW < 1.0f) {
            glPopMatrix();
            return;
        }
        // The first cell sits one cell and a pixel right of x.
        for (const char* rChar = pText; *rChar; rChar++) {
            // The moves add up from cell to cell. This one comes before the skip below, so a byte
            // of 128 or above leaves a blank cell and the text stays as wide as measured.
            glTranslatef(1.0f + tCell, 0.0f, 0.0f);
            const unsigned char tCode = static_cast<unsigned char>(*rChar);
            if (tCode >= cxFontGlyphs) continue;
            // On a sheet 1280 wide, code 65 covers pixels 650 to 660, about 0.508 to 0.516 of the
            // width.
            const float tS0 = tCode * tCell / tSheetW;
            const float tS1 = (tCode * tCell + tCell) / tSheetW;
            glBegin(GL_QUADS);
            glTexCoord2f(tS0, 0.0f); glVertex2f(0.0f, 0.0f);
            glTexCoord2f(tS1, 0.0f); glVertex2f(tCell, 0.0f);
            glTexCoord2f(tS1, 1.0f); glVertex2f(tCell, tSheetH);
            glTexCoord2f(tS0, 1.0f); glVertex2f(0.0f, tSheetH);
            glEnd();
        }
        glPopMatrix();
        return;
    }

    if (!mCharacters) {
        glPopMatrix();
        return;
    }
    glTranslatef(pX, pY, 0.0f);
    if (pScale != 1.0f) glScalef(tScaleX, tScaleY, 1.0f);
    // The texture must be bound before glBegin, as GL does not allow binding inside a begin/end
    // pair.
    rCharacterSheet->Bind();
    // All quads share one begin/end pair, where the matrix cannot be moved, so the pen position is
    // kept here and added to each corner.
    float tRunningX = 0.0f;
    glBegin(GL_QUADS);
    for (const char* rChar = pText; *rChar; rChar++) {
        const unsigned char tCode = static_cast<unsigned char>(*rChar);
        if (tCode >= cxFontGlyphs) continue;
        const BirchFontCharacter& rCharacter = mCharacters[tCode];
        const float tRight = tRunningX + rCharacter.mWidth;
        const float tBottom = static_cast<float>(rCharacter.mHeight);
        glTexCoord2f(rCharacter.mLft, rCharacter.mTop); glVertex2f(tRunningX, 0.0f);
        glTexCoord2f(rCharacter.mRgt, rCharacter.mTop); glVertex2f(tRight, 0.0f);
        glTexCoord2f(rCharacter.mRgt, rCharacter.mBot); glVertex2f(tRight, tBottom);
        glTexCoord2f(rCharacter.mLft, rCharacter.mBot); glVertex2f(tRunningX, tBottom);
        // The pen moves by the advance, not the width: a character 8 wide with advance 10 leaves a
        // gap of 2.
        tRunningX += rCharacter.mAdvance;
    }
    glEnd();
    glPopMatrix();
}
