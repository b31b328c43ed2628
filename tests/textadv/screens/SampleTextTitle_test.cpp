// The sample text adventure's title as a player reads it: the help lines under its
// menus stand whole in the title's small face, top rows and all.
#include "textadv/screens/SampleTextFixture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <gtest/gtest.h>

namespace {

// The sample with the title's small face built as the sample's start-up builds it.
class SampleTextTitle : public ktest::SampleTextScreens
{
protected:
    void RegisterLevelFonts() override
    {
        SampleTextScreens::RegisterLevelFonts();
        RegisterSampleLevelFonts();
        ASSERT_TRUE(Run("Font_SetProperty('Add Alias', 'Sans 16', 'Hollow Regent Title Medium')"));
    }

    HollowRegentTitle* OpenTitle()
    {
        EXPECT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Title.lua')"));
        Tick();
        HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
        if (!rTitle || !rTitle->AreResourcesReady()) return nullptr;
        return rTitle;
    }

    // The title's background layers are as wide as the canvas: uploaded whole.
    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
};

// A help line that starts with a "T" shows the T whole: its bar as its top row, the widest
// row of the letter, and its stem down to the foot of the letter after it. The Options
// menu's lines for Toggle Fullscreen and the Load page's line for Previous 5, as the player
// points at each entry.
TEST_F(SampleTextTitle, TheHelpLinesKeepTheTopRowOfTheirLetters)
{
    {
        std::ofstream tSave(cxSavePath, std::ios::binary);
        tSave << "x";
    }
    struct Case
    {
        const char* mLine;
        int mMainEntry;
        int mMenu;
        int mEntry;
    };
    const Case cxCases[] = {
        { "Toggles fullscreen mode on or off.", 2, HollowRegentTitle::cxMenuOptions, HollowRegentTitle::cxOptFullscreen },
        { "These are the first savefiles.", 1, HollowRegentTitle::cxMenuLoadGame, 2 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        HollowRegentTitle* rTitle = OpenTitle();
        ASSERT_NE(rTitle, nullptr);
        ClickTitleEntry(rCase.mMainEntry);
        ASSERT_EQ(rTitle->GetCurrentMenu(), rCase.mMenu);
        Ticks(HRTMenuPack::cxSlideTicks);
        MouseTo(65.0f, 160.0f + 40.0f * static_cast<float>(rCase.mEntry));
        Tick();
        ASSERT_EQ(rTitle->GetHighlight(), rCase.mEntry);
        ASSERT_STREQ(rTitle->GetMenu(rCase.mMenu)->GetOption(rCase.mEntry)->mDescriptions[0], rCase.mLine);

        ktest::PieceReader tReader([]() { HollowRegentTitle::Fetch()->Render(); });
        const auto tLit = [&tReader](int pX, int pY) {
            const ktest::RGB tPixel = tReader.At(pX, pY);
            return std::max({ tPixel.r, tPixel.g, tPixel.b }) >= 128;
        };
        // Each line's rows, one line height apart below the menu's entries; the T in the
        // columns the line starts with, the letter after it in the next ones.
        const HRTMenuOptionPack* rRow = rTitle->GetMenu(rCase.mMenu)->GetOption(rCase.mEntry);
        const int tHeight = mLibrary->GetFont("Hollow Regent Title Medium")->GetTextHeight();
        const int tFrom = 178 + 40 * rTitle->GetMenu(rCase.mMenu)->mEntryCount;
        for (int i = 0; i < HRTMenuOptionPack::cxLines && rRow->mDescriptions[i][0] == 'T'; i++) {
            SCOPED_TRACE(rRow->mDescriptions[i]);
            int tTop = -1, tBottom = -1, tNextBottom = -1;
            int tWidest = 0, tTopWidth = 0;
            for (int y = tFrom + i * tHeight; y < tFrom + (i + 1) * tHeight; y++) {
                int tWidth = 0;
                for (int x = 63; x < 73; x++) tWidth += tLit(x, y) ? 1 : 0;
                for (int x = 74; x < 84; x++) tNextBottom = tLit(x, y) ? y : tNextBottom;
                if (!tWidth) continue;
                if (tTop < 0) tTop = y, tTopWidth = tWidth;
                tBottom = y;
                tWidest = std::max(tWidest, tWidth);
            }
            ASSERT_GE(tTop, 0) << "no line drawn";
            EXPECT_GE(tWidest, 6) << "the T's bar is drawn nowhere";
            EXPECT_EQ(tTopWidth, tWidest) << "the top row, at y " << tTop << ", is not the T's bar";
            EXPECT_EQ(tBottom, tNextBottom) << "the T's stem stops short of the letter after it";
        }
    }
}

} // namespace
