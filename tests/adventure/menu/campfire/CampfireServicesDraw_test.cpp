// What the campfire's chat, costume and skillbook screens put on screen, read back
// with glReadPixels over solid-colour fixture art.
#include "adventure/menu/AdventureMenuDrawFixture.h"
#include "core/base/Common.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

const std::string cxCampfire = "Root/Images/AdventureUI/CampfireMenu/";

class CampfireServicesDrawTest : public AdventureMenuDrawTest
{
protected:
    // Campfire mode with the hub already faded out behind a service.
    void OpenCampfire()
    {
        mMenu->Show();
        mMenu->SetSaveMode(true);
    }
    void Settle()
    {
        for (int i = 0; i < 12; i++) Tick();
    }
    // Icons not under the cursor are drawn at three quarters of full brightness.
    static bool Reddish(const Pixel& p) { return p.r > 150 && p.g < 60 && p.b < 60; }
    static bool Greenish(const Pixel& p) { return p.g > 150 && p.r < 60 && p.b < 60; }
    static bool Bluish(const Pixel& p) { return p.b > 150 && p.r < 60 && p.g < 60; }
    // The brightest channel over a band of rows.
    static int Brightest(const Readback& pPixels, int pTop, int pBottom)
    {
        int tMax = 0;
        for (int y = pTop; y < pBottom; y++) {
            for (int x = 0; x < 256; x++) tMax = std::max<int>(tMax, pPixels.At(x, y).r);
        }
        return tMax;
    }
};

TEST_F(CampfireServicesDrawTest, ChatPortraitsFlyOutAndTheChosenOneGrows)
{
    mLibrary->AddPath("Root/Images/Test/Art/");
    mLibrary->RegisterPointer("Root/Images/Test/Art/Mei", SolidImage(40, 40, 255, 0, 0), BirchBitmap::DeleteThis);
    LayOutArt({ { cxCampfire + "CHATICO|Frame", SolidImage(40, 40, 0, 0, 0, 0) },
                { cxCampfire + "ICO|Frame", SolidImage(40, 40, 0, 255, 0) } });
    OpenCampfire();
    mMenu->AddChatEntity("Mei", "Chat.lua", "Root/Images/Test/Art/Mei");
    mMenu->AddChatEntity("Zev", "Chat.lua", "Root/Images/Test/Art/Missing");
    mMenu->ActivateChatMenu();

    // Halfway through the fade-in both still sit near the centre.
    for (int i = 0; i < 2; i++) Tick();
    BeginCanvas(600.0f, 200.0f);
    mMenu->Render();
    EXPECT_FALSE(Greenish(Readback().At(815 - 600, 307 - 200)));
    Settle();

    // Mei, chosen, spans 683 -+ 29.9; Zev, in the plain frame, 819.6 -+ 20.
    BeginCanvas(600.0f, 200.0f);
    mMenu->Render();
    Readback tPixels;
    struct Case { int mX; int mY; bool mRed; bool mGreen; };
    const Case cxCases[] = {
        { 683, 307, true, false }, { 656, 281, true, false }, { 716, 307, false, false },
        { 819, 307, false, true }, { 802, 300, false, true }, { 797, 307, false, false },
    };
    for (const Case& rCase : cxCases) {
        const Pixel p = tPixels.At(rCase.mX - 600, rCase.mY - 200);
        EXPECT_EQ(Reddish(p), rCase.mRed) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(Greenish(p), rCase.mGreen) << rCase.mX << "," << rCase.mY;
    }
}

TEST_F(CampfireServicesDrawTest, CostumeIconsSitInTheirFramesUnderTheirTops)
{
    mLibrary->AddPath("Root/Images/Test/Art/");
    mLibrary->RegisterPointer("Root/Images/Test/Art/Look", SolidImage(10, 10, 255, 0, 0), BirchBitmap::DeleteThis);
    LayOutArt({ { cxCampfire + "ICO|Frame", SolidImage(10, 10, 0, 0, 255) } });
    OpenCampfire();
    const std::string tScript = Script("Costumes.lua",
                                       "AM_SetProperty('Register Costume Heading', 'Mei', 'A', 'B', 'Root/Images/Test/Art/Look') "
                                       "AM_SetProperty('Register Costume Entry', 'Mei', 'One', 'Root/Images/Test/Art/Look', 'x.lua') "
                                       "AM_SetProperty('Register Costume Entry', 'Mei', 'Two', 'Root/Images/Test/Art/Look', 'x.lua')");
    ResetString(AdventureMenu::xCostumeResolveScript, tScript.c_str());
    mMenu->ActivateCostumesMenu();
    Settle();

    // The chosen heading at 4.5 times: frame 660.5..705.5 x 284.7..329.7, its picture at
    // seven eighths of that scale with its top two and three quarter frame pixels down:
    // from 297.1 on, inside the frame's top.
    BeginCanvas(560.0f, 130.0f);
    mMenu->Render();
    Readback tHeading;
    // Off the centre line, clear of the heading's texts.
    EXPECT_FALSE(Reddish(tHeading.At(700 - 560, 276 - 130)));
    EXPECT_TRUE(Bluish(tHeading.At(700 - 560, 290 - 130)));
    EXPECT_TRUE(Reddish(tHeading.At(700 - 560, 300 - 130)));
    EXPECT_TRUE(Reddish(tHeading.At(700 - 560, 322 - 130)));

    // The entry grid: the second costume above the first at three times, 30 pixels
    // wide from 155.6, its picture at four tenths of that scale inside the card, its top
    // two and three quarter frame pixels down: from 163.85 to 175.85. The first, chosen
    // at four and a half times from 284.7, has its picture from 297.1 to 315.1.
    mMenu->ActivateCostumeSubMenu(0);
    Settle();
    BeginCanvas(560.0f, 130.0f);
    mMenu->Render();
    Readback tEntries;
    EXPECT_FALSE(Reddish(tEntries.At(683 - 560, 160 - 130)));
    EXPECT_TRUE(Reddish(tEntries.At(683 - 560, 166 - 130)));
    EXPECT_TRUE(Reddish(tEntries.At(683 - 560, 174 - 130)));
    EXPECT_TRUE(Bluish(tEntries.At(683 - 560, 182 - 130)));
    EXPECT_FALSE(Reddish(tEntries.At(683 - 560, 292 - 130)));
    EXPECT_TRUE(Reddish(tEntries.At(683 - 560, 300 - 130)));
    EXPECT_FALSE(Reddish(tEntries.At(683 - 560, 144 - 130)));
}

TEST_F(CampfireServicesDrawTest, SkillbookNamesAreWhiteOnTheCursorAndGreyElsewhere)
{
    LayOutArt({});
    AddMember("Mei", 0);
    AddMember("Zev", 1);
    OpenCampfire();
    mMenu->SetToSkillbookMode();
    // Rows at 169 - 32 and 221 - 32 on the canvas.
    for (int tCursor : { 0, 1 }) {
        if (tCursor == 1) PressKey(cxDown);
        ASSERT_EQ(mMenu->GetCursor(), tCursor);
        BeginCanvas(555.0f, 120.0f);
        mMenu->Render();
        Readback tPixels;
        const int tFirst = Brightest(tPixels, 137 - 120, 137 - 120 + 30);
        const int tSecond = Brightest(tPixels, 189 - 120, 189 - 120 + 30);
        EXPECT_GT(tCursor == 0 ? tFirst : tSecond, 200);
        EXPECT_NEAR(tCursor == 0 ? tSecond : tFirst, 128, 20);
    }
}

} // namespace
} // namespace ktest
