// Text wrapping: the next line of a text by characters or pixels, and the bracket
// form that skips markup.
#include "present/fonts/Subdivide.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/LuaFixture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <string>

namespace {

// Runs the plain and the bracket form of Subdivide over tables of texts and compares the line
// returned and the number of source characters used up. Both tests go through Cut, which turns the
// returned C string into a Line that owns its text. The character test needs no font; the pixel
// test first builds one with known widths through a Lua script, so each limit can be worked out by
// hand.
struct Line
{
    std::string mText;
    int mConsumed;
};

// A count of used characters cannot be negative, so finding this value afterwards shows that the
// call left its output argument alone.
constexpr int cxUnwritten = -99;

Line Cut(bool pBraces, const char* pText, int pMaxChars, float pMaxWidth = 0.0f, BirchFont* pFont = nullptr,
         float pScale = 1.0f)
{
    int tConsumed = cxUnwritten;
    char* tLine = pBraces ? Subdivide::SubdivideStringBraces(tConsumed, pText, pMaxChars, pMaxWidth, pFont, pScale)
                          : Subdivide::SubdivideString(tConsumed, pText, pMaxChars, pMaxWidth, pFont, pScale);
    // The text is copied before the C string is freed, and a null result becomes readable text
    // instead of reaching the string constructor.
    Line tResult{tLine ? tLine : "(null)", tConsumed};
    free(tLine);
    return tResult;
}

TEST(Subdivide, LinesByCharacterLimit)
{
    struct Case
    {
        bool mBraces;
        const char* mText;
        int mMaxChars;
        const char* mLine;
        int mConsumed;
    };
    // In the first row the ninth character is the t of "three", so the line falls back to the
    // blank: seven characters are shown and eight used. A backslash followed by n breaks a plain
    // line but stays as text in the bracket form. Markup counts towards the character limit: "ab
    // cd[x]ef" shows only seven characters, yet is cut at a limit of ten.
    const Case cxCases[] = {
        {false, "one two three", 9, "one two", 8},
        {false, "three", 9, "three", 5},
        {false, "abcdefghijkl", 5, "abcde", 5},
        {false, "ab\ncd", 9, "ab", 3},
        {false, "ab\\ncd", 9, "ab", 4},
        {false, "\nab", 9, " ", 1},
        {false, "\\nab", 9, " ", 2},
        {false, "one two", 7, "one two", 7},
        {false, nullptr, 9, " ", cxUnwritten},
        {false, "whole text", 0, "whole text", cxUnwritten},
        // An empty text has nothing to use: the caller never steps past its end.
        {false, "", 9, "", 0},
        {true, "", 9, "", 0},
        {true, "ab[cd]ef gh", 9, "abef", 9},
        {true, "ab cd[x]ef", 10, "ab", 3},
        {true, "cd[x]ef", 10, "cdef", 7},
        {true, "[tag]", 10, "", 5},
        {true, "ab\\ncd", 20, "ab\\ncd", 6},
        {true, "ab\ncd", 20, "ab", 3},
        {true, "\nab", 20, "", 1},
        {true, "ab[c]]d", 20, "abd", 7},
        {true, "abcdefgh[x]", 5, "abcde", 5},
        {true, "x[ab]cd efg", 0, "x[ab]cd efg", cxUnwritten},
        {true, nullptr, 9, " ", cxUnwritten},
    };
    for (const Case& rCase : cxCases) {
        const Line tLine = Cut(rCase.mBraces, rCase.mText, rCase.mMaxChars);
        EXPECT_EQ(tLine.mText, rCase.mLine) << (rCase.mText ? rCase.mText : "(null)") << " " << rCase.mBraces;
        EXPECT_EQ(tLine.mConsumed, rCase.mConsumed) << (rCase.mText ? rCase.mText : "(null)") << " " << rCase.mBraces;
    }
}

class SubdividePixels : public ktest::LuaTest
{
protected:
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;
    ktest::TempDir mDir;
    // Declared before mFont so that it is destroyed after the font that was given its address.
    BirchBitmap mSheet;
    BirchFont mFont;

    // Every letter advances 10 pixels, the blank 5.
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        mLibrary = new DataLibrary();
        Global::Shared()->gDataLibrary = mLibrary;
        BirchFont::HookToLuaState(L());
        mSheet.SetSizes(256, 64);
        mFont.SetInternalBitmap(&mSheet);
        const std::string tScript = mDir.Write("Widths.lua", "for c = 97, 122 do BirchFont_SetBitmapCharacter(c, 0, 0, 8, 8, 10) end\n"
                                                             "BirchFont_SetBitmapCharacter(32, 0, 0, 1, 1, 5)\n");
        mFont.RunVariableWidthScript(tScript.c_str());
    }
    void TearDown() override
    {
        // Cleared before the delete so that the global does not point at a dead library while the
        // Lua fixture shuts down.
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
        ktest::LuaTest::TearDown();
    }
};

TEST_F(SubdividePixels, LinesByWidth)
{
    struct Case
    {
        bool mBraces;
        const char* mText;
        float mMaxWidth;
        float mScale;
        const char* mLine;
        int mConsumed;
    };
    // Bracketed letters add no width but count as used: in the last row "ab", ten characters of
    // markup, a blank, "cd" and the next blank make 16.
    const Case cxCases[] = {
        // "ab cd" is 45 wide: the "d" reaches 45 and the line ends at the blank.
        {false, "ab cd ef", 45.0f, 1.0f, "ab", 3},
        {false, "ab cd ef", 46.0f, 1.0f, "ab cd", 6},
        // One word wider than the limit comes back whole with the letter that crossed it.
        {false, "abcdefgh", 25.0f, 1.0f, "abc", 3},
        {false, "ab cd ef", 45.0f, 2.0f, "ab", 3},
        {false, "ab cd", 0.5f, 1.0f, "ab cd", cxUnwritten},
        {false, "ab cd", 45.0f, 0.0f, "ab cd", cxUnwritten},
        {true, "ab [xxxxxxxx]cd ef", 45.0f, 1.0f, "ab", 3},
        {true, "ab[xxxxxxxx] cd ef", 46.0f, 1.0f, "ab cd", 16},
    };
    for (const Case& rCase : cxCases) {
        const Line tLine = Cut(rCase.mBraces, rCase.mText, 0, rCase.mMaxWidth, &mFont, rCase.mScale);
        EXPECT_EQ(tLine.mText, rCase.mLine) << rCase.mText << " " << rCase.mMaxWidth;
        EXPECT_EQ(tLine.mConsumed, rCase.mConsumed) << rCase.mText << " " << rCase.mMaxWidth;
    }
}

} // namespace
