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

// A key's light ink on the note keyboard, one cell per canvas pixel, from a close-up of
// the key alone; empty when no key bears the label.
std::vector<bool> KeyInk(StringEntry& pEntry, const char* pLabel)
{
    std::vector<bool> tCells;
    int tKey = -1;
    for (int i = 0; i < StringEntry::cxKeys; i++) {
        if (pEntry.GetKeyLabel(i) && !strcmp(pEntry.GetKeyLabel(i), pLabel)) tKey = i;
    }
    if (tKey < 0) return tCells;
    const TwoDimensionReal tRect = pEntry.GetKeyRect(tKey);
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
    }
    AdventureMenu::ResetStatics();
}

} // namespace
