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

using SampleMenuArt = ktest::SampleDataTest;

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

// On the note keyboard, the letters a three-column face draws almost alike, W, M and
// H, are told apart: read close up, each key's letter differs from the others' in
// many pixels.
TEST_F(SampleMenuArt, TheKeyboardTellsWMAndHApart)
{
    AdventureMenu::ResetStatics();
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const std::unique_ptr<StringEntry> tEntry(new StringEntry());
    tCapture.Stop();
    ASSERT_TRUE(tEntry->IsReady());
    // The key's light ink, one cell per canvas pixel, from a close-up of the key alone.
    const auto Ink = [&](const char* pLabel) {
        std::vector<bool> tCells;
        int tKey = -1;
        for (int i = 0; i < StringEntry::cxKeys; i++) {
            if (tEntry->GetKeyLabel(i) && !strcmp(tEntry->GetKeyLabel(i), pLabel)) tKey = i;
        }
        if (tKey < 0) return tCells;
        const TwoDimensionReal tRect = tEntry->GetKeyRect(tKey);
        const ktest::CanvasReadback tShot([&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(tRect.mLft, tRect.mRgt, tRect.mBot, tRect.mTop, 0.0, 1.0);
            glMatrixMode(GL_MODELVIEW);
            tEntry->Render();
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
    };
    const char* const cxLetters[] = { "w", "m", "h" };
    std::vector<std::vector<bool>> tInk;
    for (const char* rLetter : cxLetters) {
        tInk.push_back(Ink(rLetter));
        ASSERT_FALSE(tInk.back().empty()) << rLetter;
        EXPECT_GT(std::count(tInk.back().begin(), tInk.back().end(), true), 60) << "no letter on key " << rLetter;
    }
    for (size_t a = 0; a < tInk.size(); a++) {
        for (size_t b = a + 1; b < tInk.size(); b++) {
            int tDiffer = 0;
            for (size_t i = 0; i < tInk[a].size() && i < tInk[b].size(); i++) tDiffer += tInk[a][i] != tInk[b][i] ? 1 : 0;
            // Three of the face's cells, each 3 x 3 pixels, at the least.
            EXPECT_GE(tDiffer, 30) << cxLetters[a] << " and " << cxLetters[b] << " look alike";
        }
    }
    AdventureMenu::ResetStatics();
}

} // namespace
