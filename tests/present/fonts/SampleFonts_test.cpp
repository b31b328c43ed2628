// The sample data's fonts as start-up builds them: the TrueType system font, the two
// bitmap fonts from the interface archive with their width scripts, and the engine
// font script with its kerning script and aliases.
#include "boot/Startup.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/script/LuaManager.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "FontFixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <lua.hpp>

namespace {

using SampleFonts = ktest::SampleDataTest;

TEST_F(SampleFonts, StartUpBuildsTheSystemFontsAndTheEngineFonts)
{
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;

    ASSERT_TRUE(mLibrary->FontExists("System Font"));
    ASSERT_TRUE(mLibrary->FontExists("Bitmap Font"));
    ASSERT_TRUE(mLibrary->FontExists("Bitmap Font Small"));
    ASSERT_TRUE(mLibrary->FontExists("Sans 24"));
    ASSERT_TRUE(mLibrary->FontExists("Sans 36 Edged"));
    EXPECT_FLOAT_EQ(BirchFont::xDownfadeBegin, 1.5f);
    EXPECT_EQ(BirchFont::xOutlineSize, 1);

    // The TrueType system font: the default 60 pixels.
    BirchFont* rSystem = mLibrary->GetFont("Virtual Console Main");
    ASSERT_EQ(rSystem, rGlobal->gSystemFont);
    EXPECT_TRUE(rSystem->IsReady());
    EXPECT_FLOAT_EQ(rSystem->GetPixelSize(), 60.0f);

    // The kerning script ran on the registered fonts: "AV" closer, "f" on its bare width.
    BirchFont* rBody = mLibrary->GetFont("Flex Menu Main");
    ASSERT_NE(rBody, nullptr);
    const BirchFontGlyph* rA = rBody->GetGlyph('A');
    EXPECT_FLOAT_EQ(rA->mAdvances['V'], rA->mBitmapWidth - 1.0f);
    EXPECT_FLOAT_EQ(rA->mAdvances['B'], rA->mBitmapWidth + 1.0f);
    EXPECT_FLOAT_EQ(rBody->GetGlyph('f')->mAdvances['o'], rBody->GetGlyph('f')->mBitmapWidth);

    // The bitmap fonts measure by their width scripts: 13-pixel DejaVu Sans cells.
    BirchFont* rBitmap = mLibrary->GetFont("Adventure Debug Font");
    ASSERT_EQ(rBitmap, rGlobal->gBitmapFont);
    EXPECT_TRUE(rBitmap->IsBitmapMode());
    EXPECT_TRUE(rBitmap->IsVariableWidth());
    EXPECT_EQ(rBitmap->GetTextHeight(), 17);
    EXPECT_EQ(rBitmap->GetTextWidth("Hello"), 10 + 8 + 4 + 4 + 8);
    // No sample text asks for the small bitmap face by an alias any more; fonts are
    // fetched by alias only, so this test's own library gives it one.
    mLibrary->RegisterFontAlias("Bitmap Font Small", "Sample Fonts Small Face");
    BirchFont* rSmall = mLibrary->GetFont("Sample Fonts Small Face");
    ASSERT_NE(rSmall, nullptr);
    EXPECT_EQ(rSmall->GetTextHeight(), 12);

    // Each draws where it is told, in white.
    for (BirchFont* rFont : {rSystem, rBody, mLibrary->GetFont("Flex Menu Header"), rBitmap, rSmall}) {
        ASSERT_NE(rFont, nullptr);
        ktest::CanvasScope tCanvas;
        rFont->DrawText(20.0f, 30.0f, 0, 0.5f, "Hello");
        const ktest::LitBox tBox = ktest::FindLitBox(tCanvas.ReadRed());
        EXPECT_FALSE(tBox.IsEmpty());
        EXPECT_GE(tBox.mLeft, 20);
        EXPECT_LE(tBox.mLeft, 24);
    }
}

} // namespace

namespace {

using SampleFontPixels = ktest::SampleDataTest;

// The pixels of the lit box of a red channel, row by row, with the box's size in front.
std::vector<int> LitPixels(const std::vector<uint8_t>& pRed)
{
    const ktest::LitBox tBox = ktest::FindLitBox(pRed, 1);
    std::vector<int> tPixels = {tBox.mRight - tBox.mLeft, tBox.mBottom - tBox.mTop};
    for (int y = tBox.mTop; y <= tBox.mBottom; y++) {
        for (int x = tBox.mLeft; x <= tBox.mRight; x++) tPixels.push_back(pRed[y * ktest::cxCanvasSide + x]);
    }
    return tPixels;
}

// A word gap is not a whole number of pixels, so the letters behind it start between
// pixels; the text adventure's help line ("; s or south; e or east") drew them thinner
// than the same letters elsewhere. Behind any number of gaps a letter keeps its shape,
// in the canvas's own pixels and in a window larger than the canvas, and the text still
// ends where its width says.
TEST_F(SampleFontPixels, ALetterBehindWordGapsKeepsItsShape)
{
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    BirchFont* rFont = mLibrary->GetFont("Text Level Medium");
    ASSERT_NE(rFont, nullptr);
    const float tGap = rFont->GetGlyph(' ')->mAdvances['s'];
    ASSERT_NE(tGap, static_cast<float>(static_cast<int>(tGap))) << "the gap is whole: nothing to show";

    // The canvas shown at its own size and half as large again (a 180-pixel canvas in the
    // 256 window pixels).
    for (const int tCanvasSide : {ktest::cxCanvasSide, 180}) {
        for (const char tLetter : {'s', 'e'}) {
            SCOPED_TRACE(std::string("canvas ") + std::to_string(tCanvasSide) + ", letter " + tLetter);
            std::vector<int> tAlone;
            for (int tGaps = 0; tGaps <= 5; tGaps++) {
                ktest::CanvasScope tCanvas;
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                glOrtho(0.0, tCanvasSide, tCanvasSide, 0.0, -1.0, 1.0);
                glMatrixMode(GL_MODELVIEW);
                rFont->DrawText(20.0f, 30.0f, std::string(tGaps, ' ').append(1, tLetter).c_str());
                const std::vector<int> tDrawn = LitPixels(tCanvas.ReadRed());
                if (tGaps == 0) tAlone = tDrawn;
                else EXPECT_EQ(tDrawn, tAlone) << "behind " << tGaps << " gaps";
            }
        }
    }

    const char* cxLine = "n or north; s or south; e or east";
    ktest::CanvasScope tCanvas;
    rFont->DrawText(10.0f, 30.0f, cxLine);
    const ktest::LitBox tBox = ktest::FindLitBox(tCanvas.ReadRed(), 1);
    float tPen = 0.0f;
    for (const char* c = cxLine; c[1]; c++) tPen += rFont->GetGlyph(*c)->mAdvances[static_cast<unsigned char>(c[1])];
    const BirchFontGlyph* rLast = rFont->GetGlyph('t');
    EXPECT_NEAR(tBox.mRight + 1, 10.0f + tPen + rLast->mBearingX + rLast->mBitmapWidth, 1.0f);
    EXPECT_EQ(rFont->GetTextWidth(cxLine), static_cast<int>(tPen + rLast->mAdvance));
}

// The lit columns of a drawn text split into runs at blank columns: one run per glyph
// that stands apart, with the rows it covers.
std::vector<ktest::LitBox> ColumnRuns(const std::vector<uint8_t>& pRed)
{
    std::vector<ktest::LitBox> tRuns;
    bool tInRun = false;
    for (int x = 0; x < ktest::cxCanvasSide; x++) {
        ktest::LitBox tColumn;
        for (int y = 0; y < ktest::cxCanvasSide; y++) {
            if (pRed[y * ktest::cxCanvasSide + x] < 24) continue;
            tColumn.mLeft = tColumn.mRight = x;
            tColumn.mTop = std::min(tColumn.mTop, y);
            tColumn.mBottom = std::max(tColumn.mBottom, y);
        }
        if (tColumn.IsEmpty()) {
            tInRun = false;
            continue;
        }
        if (!tInRun) tRuns.push_back(tColumn);
        ktest::LitBox& rRun = tRuns.back();
        rRun.mRight = x;
        rRun.mTop = std::min(rRun.mTop, tColumn.mTop);
        rRun.mBottom = std::max(rRun.mBottom, tColumn.mBottom);
        tInRun = true;
    }
    return tRuns;
}

// The sphere grid's small face, drawn at the sizes its stage draws it, keeps each letter
// apart: "r" does not run into the "n" of "turns", an ellipsis is three dots, and "jump"
// has no wider gap after its "j" than between its other letters.
TEST_F(SampleFonts, SphereGridFaceKeepsLettersApart)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    BirchFont* rFont = mLibrary->GetFont("Blue Sphere Main");
    ASSERT_NE(rFont, nullptr);
    auto tDraw = [rFont](float pScale, const char* pText) {
        ktest::CanvasScope tCanvas;
        rFont->DrawText(10.0f, 100.0f, 0, pScale, pText);
        return ColumnRuns(tCanvas.ReadRed());
    };

    // "turns": t, u and r each alone; n and s stand on neighbouring columns, as every
    // letter that starts on its pen does.
    const std::vector<ktest::LitBox> tTurns = tDraw(VavuViduriLevel::cxHintScale, "turns");
    EXPECT_EQ(tTurns.size(), 4u);

    // "Get ready...": the text ends in three dots, each no wider than tall.
    const std::vector<ktest::LitBox> tReady = tDraw(VavuViduriLevel::cxCountdownScale, "Get ready...");
    ASSERT_GE(tReady.size(), 3u);
    for (size_t i = tReady.size() - 3; i < tReady.size(); i++) {
        const ktest::LitBox& rDot = tReady[i];
        EXPECT_LE(rDot.mRight - rDot.mLeft, rDot.mBottom - rDot.mTop) << "run " << i << " of " << tReady.size();
    }

    // "jump": the gap after "j" is no wider than the widest of the others.
    const std::vector<ktest::LitBox> tJump = tDraw(VavuViduriLevel::cxHintScale, "jump");
    ASSERT_EQ(tJump.size(), 4u);
    const int tAfterJ = tJump[1].mLeft - tJump[0].mRight;
    const int tOthers = std::max(tJump[2].mLeft - tJump[1].mRight, tJump[3].mLeft - tJump[2].mRight);
    EXPECT_LE(tAfterJ, tOthers);
}

// The brightest pixel of each column of a drawn text.
std::vector<int> ColumnPeaks(const std::vector<uint8_t>& pRed)
{
    std::vector<int> tPeaks(ktest::cxCanvasSide, 0);
    for (int y = 0; y < ktest::cxCanvasSide; y++) {
        for (int x = 0; x < ktest::cxCanvasSide; x++) tPeaks[x] = std::max<int>(tPeaks[x], pRed[y * ktest::cxCanvasSide + x]);
    }
    return tPeaks;
}

// The faces of the menus, the pause menu, the text adventure and the flexible menus'
// classic look, at the sizes they are drawn: a stem after an "r" starts past a dark
// column, so that "turn" does not read "tum", "Armor" "Amor" nor the two r's of "Arrows"
// one joined shape. (A round letter such as the "e" of "return" stands clear of the arm by
// its own curve.)
TEST_F(SampleFonts, LargerFacesKeepAGapAfterR)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    const struct
    {
        const char* mAlias;
        float mScale;
    } cxFaces[] = { { "Classic Level Small", 1.0f }, { "Text Level Medium", 1.0f }, { "Flex Menu Main", 1.0f },
                    { "Text Level Large", 1.0f },    { "Flex Menu Header", 1.0f },  { "Flex Button Classic", 1.5f } };
    for (const auto& rFace : cxFaces) {
        BirchFont* rFont = mLibrary->GetFont(rFace.mAlias);
        ASSERT_NE(rFont, nullptr) << rFace.mAlias;
        auto tPeaks = [&](const std::string& pText) {
            ktest::CanvasScope tCanvas;
            rFont->DrawText(10.0f, 100.0f, 0, rFace.mScale, pText.c_str());
            return ColumnPeaks(tCanvas.ReadRed());
        };
        for (const std::string tWord : { "turn", "return", "Burn", "Corner", "Armor", "Learn", "Arrows", "Mirror" }) {
            for (size_t i = 0; i + 1 < tWord.size(); i++) {
                if (tWord[i] != 'r' || std::string("nmr").find(tWord[i + 1]) == std::string::npos) continue;
                SCOPED_TRACE(std::string(rFace.mAlias) + ", \"" + tWord + "\", the \"r\" before \"" + tWord[i + 1] + "\"");
                // The last lit column of the "r": the word drawn up to it places it where
                // the whole word does.
                const std::vector<int> tUpToR = tPeaks(tWord.substr(0, i + 1));
                int tEdge = ktest::cxCanvasSide - 1;
                while (tEdge > 0 && tUpToR[tEdge] < 24) tEdge--;
                ASSERT_LT(tEdge + 1, ktest::cxCanvasSide);
                EXPECT_LT(tPeaks(tWord)[tEdge + 1], 24);
            }
        }
    }
}

// The faces typed fields are drawn in (the campfire's password, a save's note on the
// on-screen keyboard): each glyph of a text with an exclamation mark ends before a dark
// column that the next one leaves dark, so that "a!a" does not read "aba" nor "x!x" one mark.
TEST_F(SampleFonts, TypedFieldFacesKeepAnExclamationMarkApart)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    for (const char* rAlias : { "Adventure Menu Main", "String Entry Header" }) {
        BirchFont* rFont = mLibrary->GetFont(rAlias);
        ASSERT_NE(rFont, nullptr) << rAlias;
        auto tPeaks = [rFont](const std::string& pText) {
            ktest::CanvasScope tCanvas;
            rFont->DrawText(10.0f, 100.0f, 0, 1.0f, pText.c_str());
            return ColumnPeaks(tCanvas.ReadRed());
        };
        for (const std::string tText : { "a!a", "x!x", "!!" }) {
            for (size_t i = 1; i < tText.size(); i++) {
                SCOPED_TRACE(std::string(rAlias) + ", \"" + tText + "\" after \"" + tText.substr(0, i) + "\"");
                const std::vector<int> tUpTo = tPeaks(tText.substr(0, i));
                int tEdge = ktest::cxCanvasSide - 1;
                while (tEdge > 0 && tUpTo[tEdge] < 24) tEdge--;
                ASSERT_LT(tEdge + 1, ktest::cxCanvasSide);
                EXPECT_LT(tPeaks(tText.substr(0, i + 1))[tEdge + 1], 24);
            }
        }
    }
}

// The sample's start-up, and the text adventure launcher's own lines that build the
// closing words' face.
void LoadLargeFaces(LuaManager* pLua)
{
    ktest::StderrCapture tCapture;
    pLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    std::ifstream tLaunch("Data/TextAdventure/Launch.lua");
    std::string tLine, tLines;
    while (std::getline(tLaunch, tLine)) {
        if (tLine.find("\"Sans 96\"") == std::string::npos) continue;
        tLines += tLine + "\n";
        while (tLine.back() == ',' && std::getline(tLaunch, tLine)) tLines += tLine + "\n";
    }
    ASSERT_EQ(luaL_dostring(pLua->GetLuaState(), tLines.c_str()), 0) << tLines;
}

// The large faces' words as the text adventure shows them: the fights' closing words in
// the face its launcher registers, the title menu's entries in its outlined face.
struct LargeFaceWord
{
    const char* mAlias;
    const char* mWord;
};
const LargeFaceWord cxLargeFaceWords[] = { { "Typing Combat Title", "VICTORY!" },
                                           { "Word Combat Title", "DEFEAT!" },
                                           { "Hollow Regent Title Large", "Fullscreen" },
                                           { "Hollow Regent Title Large", "Difficulty" } };

// The text adventure's large faces as it draws them: the fights' closing words in the
// face its launcher registers, and the title menu's entries in the outlined heading
// face, at their own size. Each letter ends before a dark column and the next one
// leaves it whole: "I" does not run into "C", nor "l" into "s", nor "f" into "f".
TEST_F(SampleFonts, TextAdventureLargeFacesKeepLettersApart)
{
    LoadLargeFaces(mLua);
    if (HasFatalFailure()) return;
    // ... and the options screen's heading in the outlined heading face.
    std::vector<LargeFaceWord> tCases(std::begin(cxLargeFaceWords), std::end(cxLargeFaceWords));
    tCases.push_back({ "Text Lev Options Header", "Fullscreen" });
    for (const LargeFaceWord& rCase : tCases) {
        BirchFont* rFont = mLibrary->GetFont(rCase.mAlias);
        ASSERT_NE(rFont, nullptr) << rCase.mAlias;
        const std::string tWord = rCase.mWord;
        float tPen = 0.0f;
        for (size_t i = 0; i + 1 < tWord.size(); i++) {
            SCOPED_TRACE(std::string(rCase.mAlias) + ", \"" + tWord + "\" after \"" + tWord.substr(0, i + 1) + "\"");
            // The word drawn so that this pair stands in the canvas, and drawn up to
            // the first letter of the pair.
            auto tDraw = [&](const std::string& pText) {
                ktest::CanvasScope tCanvas;
                rFont->DrawText(10.0f - tPen, 60.0f, 0, 1.0f, pText.c_str());
                return tCanvas.ReadRed();
            };
            const std::vector<uint8_t> tUpTo = tDraw(tWord.substr(0, i + 1));
            const std::vector<uint8_t> tWhole = tDraw(tWord);
            const std::vector<int> tPeaks = ColumnPeaks(tUpTo);
            int tEdge = ktest::cxCanvasSide - 1;
            while (tEdge > 0 && tPeaks[tEdge] < 24) tEdge--;
            ASSERT_LT(tEdge + 1, ktest::cxCanvasSide);
            EXPECT_LT(ColumnPeaks(tWhole)[tEdge + 1], 24);
            int tChanged = 0;
            for (int y = 0; y < ktest::cxCanvasSide; y++) {
                for (int x = 0; x <= tEdge; x++) tChanged += tUpTo[y * ktest::cxCanvasSide + x] != tWhole[y * ktest::cxCanvasSide + x];
            }
            EXPECT_EQ(tChanged, 0) << "pixels of the letter before changed";
            tPen += rFont->GetKerningBetween(static_cast<unsigned char>(tWord[i]), static_cast<unsigned char>(tWord[i + 1]));
        }
    }
}

// The same words read evenly: the nearest ink of two letters that lean away from each
// other ("RY", "AT") stays near the word's usual distance between letters, so that the
// banner does not read "VICTOR Y!"; where the corners stay farther, the pair stands as
// close as its dark column lets it, a fraction of the word's usual gap between boxes.
TEST_F(SampleFonts, TextAdventureLargeFacesSpaceLettersEvenly)
{
    LoadLargeFaces(mLua);
    if (HasFatalFailure()) return;
    for (const LargeFaceWord& rCase : cxLargeFaceWords) {
        BirchFont* rFont = mLibrary->GetFont(rCase.mAlias);
        ASSERT_NE(rFont, nullptr) << rCase.mAlias;
        const std::string tWord = rCase.mWord;
        auto tDraw = [&](float pX, char pLetter) {
            ktest::CanvasScope tCanvas;
            const char tText[2] = { pLetter, '\0' };
            rFont->DrawText(pX, 60.0f, 0, 1.0f, tText);
            return tCanvas.ReadRed();
        };
        std::vector<float> tGaps;
        std::vector<int> tApart;
        for (size_t i = 0; i + 1 < tWord.size(); i++) {
            const std::vector<uint8_t> tFirst = tDraw(10.0f, tWord[i]);
            const std::vector<uint8_t> tSecond =
                tDraw(10.0f + rFont->GetKerningBetween(static_cast<unsigned char>(tWord[i]), static_cast<unsigned char>(tWord[i + 1])), tWord[i + 1]);
            // The rightmost ink of the first letter and the leftmost of the second on
            // every row, and the nearest two of them.
            std::vector<int> tRight(ktest::cxCanvasSide, -1), tLeft(ktest::cxCanvasSide, -1);
            for (int y = 0; y < ktest::cxCanvasSide; y++) {
                for (int x = 0; x < ktest::cxCanvasSide; x++) {
                    if (tFirst[y * ktest::cxCanvasSide + x] >= 24) tRight[y] = x;
                    if (tLeft[y] < 0 && tSecond[y * ktest::cxCanvasSide + x] >= 24) tLeft[y] = x;
                }
            }
            float tNearest = 1.0e9f;
            for (int y = 0; y < ktest::cxCanvasSide; y++) {
                if (tRight[y] < 0) continue;
                for (int v = 0; v < ktest::cxCanvasSide; v++) {
                    if (tLeft[v] < 0) continue;
                    const float tX = static_cast<float>(tLeft[v] - tRight[y]), tY = static_cast<float>(v - y);
                    tNearest = std::min(tNearest, std::sqrt(tX * tX + tY * tY));
                }
            }
            ASSERT_LT(tNearest, 1.0e9f) << rCase.mWord << " at " << i;
            tGaps.push_back(tNearest);
            tApart.push_back(*std::min_element(tLeft.begin(), tLeft.end(), [](int a, int b) { return (a < 0 ? 1 << 20 : a) < (b < 0 ? 1 << 20 : b); }) -
                             *std::max_element(tRight.begin(), tRight.end()) - 1);
        }
        std::vector<float> tSorted = tGaps;
        std::sort(tSorted.begin(), tSorted.end());
        const float tMedian = tSorted[tSorted.size() / 2];
        std::vector<int> tSortedApart = tApart;
        std::sort(tSortedApart.begin(), tSortedApart.end());
        const int tUsualApart = tSortedApart[tSortedApart.size() / 2];
        for (size_t i = 0; i < tGaps.size(); i++) {
            SCOPED_TRACE(std::string(rCase.mAlias) + ", \"" + tWord.substr(i, 2) + "\" in \"" + tWord + "\"");
            if (tApart[i] * 4 > tUsualApart) EXPECT_LE(tGaps[i], tMedian * 1.7f) << "the word's median " << tMedian << ", the boxes " << tApart[i] << " apart";
        }
    }
}

} // namespace
