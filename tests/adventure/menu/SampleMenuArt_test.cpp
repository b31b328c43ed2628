// The sample data's pause menu: start-up loads the placeholder art written at build
// time and the fonts' aliases, so a menu finds every font and image, and the
// property lines' image tags are registered; the text entry a save's note is typed
// on finds its keyboard and faces.
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "menus/entry/StringEntry.h"
#include "present/images/BirchBitmap.h"
#include "support/SampleDataFixture.h"
#include "support/CanvasReadback.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class SampleMenuArt : public ktest::SampleDataTest
{
protected:
    // The note keyboard as the sample starts it, its start-up lines kept off the output.
    std::unique_ptr<StringEntry> StartTheKeyboard()
    {
        AdventureMenu::ResetStatics();
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        std::unique_ptr<StringEntry> tEntry(new StringEntry());
        tCapture.Stop();
        return tEntry;
    }
};

TEST_F(SampleMenuArt, StartUpGivesTheMenuAllItsArt)
{
    AdventureMenu::ResetStatics();
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;

    {
        AdventureMenu tMenu;
        EXPECT_TRUE(tMenu.AreImagesReady());
    }
    ASSERT_EQ(AdventureMenu::xTextImgRemapsTotal, 6);
    EXPECT_STREQ(AdventureMenu::xTextImgRemap[0], "HP18");
    EXPECT_NE(mLibrary->GetEntry(AdventureMenu::xTextImgPath[0]), nullptr);
    AdventureMenu::ResetStatics();
}

TEST_F(SampleMenuArt, StartUpGivesTheTextEntryItsKeyboard)
{
    AdventureMenu::ResetStatics();
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const StringEntry tEntry;
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("not found"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Warning"), std::string::npos) << tPrinted;
    ASSERT_TRUE(tEntry.IsReady());

    // The entry draws the keyboard from (278, 61) and lights a key by the same place in
    // the lit picture: both reach past every key.
    for (const char* rPath : { "Root/Images/AdventureUI/String/Base", "Root/Images/AdventureUI/String/Pressed" }) {
        const BirchBitmap* rImage = static_cast<BirchBitmap*>(mLibrary->GetEntry(rPath));
        ASSERT_NE(rImage, nullptr) << rPath;
        for (int i = 0; i < StringEntry::cxKeys; i++) {
            EXPECT_LE(tEntry.GetKeyRect(i).mRgt, 278.0f + rImage->GetWidth()) << rPath << " key " << i;
            EXPECT_LE(tEntry.GetKeyRect(i).mBot, 61.0f + rImage->GetHeight()) << rPath << " key " << i;
        }
    }
    AdventureMenu::ResetStatics();
}

// The key bearing a label on the note keyboard, or -1.
int KeyOf(const StringEntry& pEntry, const char* pLabel)
{
    int tKey = -1;
    for (int i = 0; i < StringEntry::cxKeys; i++) {
        if (pEntry.GetKeyLabel(i) && !strcmp(pEntry.GetKeyLabel(i), pLabel)) tKey = i;
    }
    return tKey;
}

// A key's light ink on the note keyboard, one cell per canvas pixel, rows top first,
// from a close-up of the key alone.
std::vector<bool> KeyInkOf(StringEntry& pEntry, int pKey)
{
    std::vector<bool> tCells;
    const TwoDimensionReal tRect = pEntry.GetKeyRect(pKey);
    const ktest::CanvasReadback tShot([&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(tRect.mLft, tRect.mRgt, tRect.mBot, tRect.mTop, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        pEntry.Render();
    });
    const int tW = static_cast<int>(tRect.mRgt - tRect.mLft);
    const int tH = static_cast<int>(tRect.mBot - tRect.mTop);
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            const std::array<int, 3> tPixel = tShot.WindowPixel((2 * x + 1) * tShot.GetWidth() / (2 * tW),
                                                                (2 * y + 1) * tShot.GetHeight() / (2 * tH));
            tCells.push_back(tPixel[0] > 200 && tPixel[1] > 200 && tPixel[2] > 200);
        }
    }
    return tCells;
}

// The same found by label; empty when no key bears it.
std::vector<bool> KeyInk(StringEntry& pEntry, const char* pLabel)
{
    const int tKey = KeyOf(pEntry, pLabel);
    return tKey < 0 ? std::vector<bool>() : KeyInkOf(pEntry, tKey);
}

// The box around a key's ink, in pixels from the key's corner; mRgt and mBot are the
// last inked column and row, and mLft is past the key when nothing is inked.
struct InkBox
{
    int mLft, mTop, mRgt, mBot;
};
InkBox BoxOfInk(const std::vector<bool>& pInk, int pWidth)
{
    InkBox tBox = { pWidth, static_cast<int>(pInk.size()), -1, -1 };
    for (size_t i = 0; i < pInk.size(); i++) {
        if (!pInk[i]) continue;
        const int tX = static_cast<int>(i) % pWidth, tY = static_cast<int>(i) / pWidth;
        tBox = { std::min(tBox.mLft, tX), std::min(tBox.mTop, tY), std::max(tBox.mRgt, tX), std::max(tBox.mBot, tY) };
    }
    return tBox;
}

// A stroke from the label's top right to its bottom left: below and above the bars that
// span the whole label, every row holds one run of ink, and the runs step leftwards.
// Gives how many places the stroke passes through, or 0 when the label has no such stroke.
int DiagonalSteps(const std::vector<bool>& pInk, int pWidth)
{
    const InkBox tBox = BoxOfInk(pInk, pWidth);
    int tSteps = 0, tLastStart = pWidth;
    for (int y = tBox.mTop; y <= tBox.mBot; y++) {
        int tRuns = 0, tStart = -1, tInked = 0;
        for (int x = tBox.mLft; x <= tBox.mRgt; x++) {
            const bool tHere = pInk[y * pWidth + x];
            const bool tBefore = x > tBox.mLft && pInk[y * pWidth + x - 1];
            tInked += tHere ? 1 : 0;
            if (tHere && !tBefore && tRuns++ == 0) tStart = x;
        }
        if (tInked == tBox.mRgt - tBox.mLft + 1) continue;
        if (tRuns != 1 || tStart > tLastStart) return 0;
        if (tStart < tLastStart) tSteps++;
        tLastStart = tStart;
    }
    return tSteps;
}

// Cells inked on one key and not on the other.
int InkDiffer(const std::vector<bool>& pA, const std::vector<bool>& pB)
{
    int tDiffer = 0;
    for (size_t i = 0; i < pA.size() && i < pB.size(); i++) tDiffer += pA[i] != pB[i] ? 1 : 0;
    return tDiffer;
}

// On the note keyboard, the letters a three-column face draws almost alike, W, M and
// H, are told apart: read close up, each key's letter differs from the others' in
// many pixels.
TEST_F(SampleMenuArt, TheKeyboardTellsWMAndHApart)
{
    const std::unique_ptr<StringEntry> tEntry = StartTheKeyboard();
    ASSERT_TRUE(tEntry->IsReady());
    const char* const cxLetters[] = { "w", "m", "h" };
    std::vector<std::vector<bool>> tInk;
    for (const char* rLetter : cxLetters) {
        tInk.push_back(KeyInk(*tEntry, rLetter));
        ASSERT_FALSE(tInk.back().empty()) << rLetter;
        EXPECT_GT(std::count(tInk.back().begin(), tInk.back().end(), true), 60) << "no letter on key " << rLetter;
    }
    for (size_t a = 0; a < tInk.size(); a++) {
        for (size_t b = a + 1; b < tInk.size(); b++) {
            // Three of the face's cells, each 3 x 3 pixels, at the least.
            EXPECT_GE(InkDiffer(tInk[a], tInk[b]), 30) << cxLetters[a] << " and " << cxLetters[b] << " look alike";
        }
    }
    AdventureMenu::ResetStatics();
}

// A code or a note mixes letters and digits: on the keyboard each digit reads as itself
// beside the letter it most resembles. Read close up, the two keys' ink differs in at
// least half the pixels either of them inks.
TEST_F(SampleMenuArt, TheKeyboardTellsDigitsFromLookalikeLetters)
{
    const std::unique_ptr<StringEntry> tEntry = StartTheKeyboard();
    ASSERT_TRUE(tEntry->IsReady());
    const struct
    {
        const char* mLetter;
        const char* mDigit;
    } cxPairs[] = { { "z", "2" }, { "o", "0" }, { "s", "5" }, { "b", "8" } };
    for (const auto& rPair : cxPairs) {
        const std::vector<bool> tLetter = KeyInk(*tEntry, rPair.mLetter);
        const std::vector<bool> tDigit = KeyInk(*tEntry, rPair.mDigit);
        ASSERT_FALSE(tLetter.empty()) << rPair.mLetter;
        ASSERT_FALSE(tDigit.empty()) << rPair.mDigit;
        int tEither = 0;
        for (size_t i = 0; i < tLetter.size() && i < tDigit.size(); i++) tEither += tLetter[i] || tDigit[i] ? 1 : 0;
        ASSERT_GT(tEither, 60) << "no ink on " << rPair.mLetter << " or " << rPair.mDigit;
        EXPECT_GE(2 * InkDiffer(tLetter, tDigit), tEither)
            << rPair.mLetter << " and " << rPair.mDigit << " look alike: " << InkDiffer(tLetter, tDigit) << " of "
            << tEither << " inked pixels differ";
        // Alone on its key a letter must not pass for a thin digit: it stands as wide.
        const int tWidth = static_cast<int>(tEntry->GetKeyRect(KeyOf(*tEntry, rPair.mDigit)).mRgt -
                                            tEntry->GetKeyRect(KeyOf(*tEntry, rPair.mDigit)).mLft);
        const InkBox tLetterBox = BoxOfInk(tLetter, tWidth), tDigitBox = BoxOfInk(tDigit, tWidth);
        EXPECT_GE(tLetterBox.mRgt - tLetterBox.mLft, tDigitBox.mRgt - tDigitBox.mLft)
            << rPair.mLetter << " is drawn narrower than " << rPair.mDigit;
    }

    // Each reads as itself on its own key: the Z's diagonal crosses it from corner to
    // corner where the 2 curves; the O is open in the middle where the 0 has its slash.
    const struct
    {
        const char* mLabel;
        bool mHasDiagonal;
        bool mInkedInTheMiddle;
    } cxFaces[] = { { "z", true, true }, { "2", false, false }, { "o", false, false }, { "0", false, true } };
    for (const auto& rFace : cxFaces) {
        const std::vector<bool> tInk = KeyInk(*tEntry, rFace.mLabel);
        ASSERT_FALSE(tInk.empty()) << rFace.mLabel;
        const int tWidth = static_cast<int>(tEntry->GetKeyRect(KeyOf(*tEntry, rFace.mLabel)).mRgt -
                                            tEntry->GetKeyRect(KeyOf(*tEntry, rFace.mLabel)).mLft);
        const InkBox tBox = BoxOfInk(tInk, tWidth);
        ASSERT_LE(tBox.mLft, tBox.mRgt) << "no ink on " << rFace.mLabel;
        EXPECT_EQ(DiagonalSteps(tInk, tWidth) >= 4, rFace.mHasDiagonal)
            << rFace.mLabel << ": a diagonal through " << DiagonalSteps(tInk, tWidth) << " places";
        EXPECT_EQ(tInk[((tBox.mTop + tBox.mBot) / 2) * tWidth + (tBox.mLft + tBox.mRgt) / 2], rFace.mInkedInTheMiddle)
            << rFace.mLabel << "'s middle";
    }

    // Every key's label sits inside its key, clear of its frame.
    constexpr int cxMargin = 4;
    for (int i = 0; i < StringEntry::cxKeys; i++) {
        const TwoDimensionReal tRect = tEntry->GetKeyRect(i);
        const int tW = static_cast<int>(tRect.mRgt - tRect.mLft), tH = static_cast<int>(tRect.mBot - tRect.mTop);
        const InkBox tBox = BoxOfInk(KeyInkOf(*tEntry, i), tW);
        EXPECT_LE(tBox.mLft, tBox.mRgt) << "no label on key " << tEntry->GetKeyLabel(i);
        EXPECT_GE(tBox.mLft, cxMargin) << tEntry->GetKeyLabel(i);
        EXPECT_GE(tBox.mTop, cxMargin) << tEntry->GetKeyLabel(i);
        EXPECT_LT(tBox.mRgt, tW - cxMargin) << tEntry->GetKeyLabel(i);
        EXPECT_LT(tBox.mBot, tH - cxMargin) << tEntry->GetKeyLabel(i);
    }
    AdventureMenu::ResetStatics();
}

} // namespace
