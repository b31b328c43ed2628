// What the campfire puts on screen, read back with glReadPixels: the hub's icons
// flying out as it opens, the save-file blocks and the quit box.
#include "adventure/menu/AdventureMenuDrawFixture.h"
#include "core/saves/SaveManager.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

const std::string cxCampfire = "Root/Images/AdventureUI/CampfireMenu/";

class CampfireDrawTest : public AdventureMenuDrawTest
{
protected:
    // A canvas of the menu's rectangle from (left, top) at half size; the window
    // pixel of a canvas point.
    void BeginHalf(float pLeft, float pTop)
    {
        mLeft = pLeft;
        mTop = pTop;
        BeginCanvas(pLeft, pTop, 2.0f);
    }
    Pixel At(const Readback& pPixels, float pX, float pY) const
    {
        return pPixels.At(static_cast<int>((pX - mLeft) / 2.0f), static_cast<int>((pY - mTop) / 2.0f));
    }
    float mLeft = 0.0f;
    float mTop = 0.0f;
};

bool IsLitRed(const Pixel& p) { return p.r > 20 && p.g < 10 && p.b < 10; }

TEST_F(CampfireDrawTest, HubIconsFlyOutFromTheCentreAndTheSelectedOneGrows)
{
    LayOutArt({ { cxCampfire + "ICO|Frame", SolidImage(10, 10, 255, 0, 0) } });
    ASSERT_TRUE(mMenu->AreImagesReady());
    mMenu->Show();
    mMenu->SetSaveMode(true);

    // Two ticks in: a fifth of the way open, the icons still close to the centre.
    Tick();
    Tick();
    ASSERT_EQ(mMenu->GetHubFade(), 2);
    BeginHalf(427.0f, 50.0f);
    mMenu->Render();
    Readback tEarly;
    // Chat sits 136.6 above the centre when open; now QuadraticOut(0.2) = 0.36 of that.
    EXPECT_TRUE(IsLitRed(At(tEarly, 683.0f, 307.2f - 136.6f * 0.36f)));
    EXPECT_FALSE(IsLitRed(At(tEarly, 683.0f, 170.6f)));
    EXPECT_FALSE(IsLitRed(At(tEarly, 546.4f, 443.8f)));

    for (int i = 0; i < 10; i++) Tick();
    ASSERT_EQ(mMenu->GetHubFade(), 10);
    BeginHalf(427.0f, 50.0f);
    mMenu->Render();
    Readback tOpen;
    for (int tEntry = 1; tEntry < AdventureMenu::cxCampfireEntries; tEntry++) {
        const GridPackage& rCell = mMenu->GetCampfireGrid(tEntry);
        EXPECT_TRUE(IsLitRed(At(tOpen, rCell.mXPos, rCell.mYPos))) << tEntry;
        // Unselected frames are 3 x 10 pixels wide, at three quarters brightness.
        EXPECT_FALSE(IsLitRed(At(tOpen, rCell.mXPos + 18.0f, rCell.mYPos))) << tEntry;
        EXPECT_NEAR(At(tOpen, rCell.mXPos, rCell.mYPos).r, 191, 3) << tEntry;
    }
    // Rest, selected, has grown to 4.5 times and full brightness.
    EXPECT_TRUE(IsLitRed(At(tOpen, 683.0f + 20.0f, 307.2f)));
    EXPECT_GT(At(tOpen, 683.0f, 307.2f).r, 250);
}

TEST_F(CampfireDrawTest, FileBlocksShowSelectionEmptySlotsAndSaves)
{
    LayOutArt({ { "Root/Images/AdventureUI/SaveMenu/GridBackingCh0", SolidImage(240, 100, 0, 0, 255) } });
    ASSERT_TRUE(mMenu->AreImagesReady());
    SaveManager tSaves;
    ValueGuard<SaveManager*> tSavesGuard{ Global::Shared()->gSaveManager };
    Global::Shared()->gSaveManager = &tSaves;
    mDir.Write("Game/Adventure/Keep.txt", "");
    mDir.Write("Saves/Keep.txt", "");
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") + "')"));
    tSaves.SetSavegameName("At the fire");
    ASSERT_TRUE(tSaves.SaveAdventureFile(AdventureMenu::GetSaveSlotPath(1).c_str()));
    mMenu->ScanExistingFiles();
    ASSERT_NE(mMenu->GetSavePreview(1), nullptr);

    BeginHalf(0.0f, 0.0f);
    mMenu->RenderFileBlock(0, 0.0f, 0.0f, true, 1.0f);
    mMenu->RenderFileBlock(1, 256.0f, 0.0f, false, 1.0f);
    mMenu->RenderFileBlock(2, 0.0f, 200.0f, true, 0.5f);
    Readback tPixels;
    // The backing: full blue when selected, half when not, half again at half alpha.
    EXPECT_GT(At(tPixels, 230.0f, 60.0f).b, 250);
    EXPECT_NEAR(At(tPixels, 256.0f + 230.0f, 60.0f).b, 128, 3);
    EXPECT_NEAR(At(tPixels, 230.0f, 260.0f).b, 128, 3);

    // An empty slot's label sits centred at mid-height; a save puts its note low down.
    const auto LitInRow = [&](float pLeft, float pRight, float pY) {
        int tLit = 0;
        for (float x = pLeft; x < pRight; x += 2.0f) tLit += At(tPixels, x, pY).r > 60 ? 1 : 0;
        return tLit;
    };
    EXPECT_GT(LitInRow(60.0f, 180.0f, 54.0f), 0);
    EXPECT_EQ(LitInRow(256.0f + 60.0f, 256.0f + 180.0f, 54.0f), 0);
    int tNoteLit = 0;
    for (float y = 88.0f; y < 100.0f; y += 2.0f) tNoteLit += LitInRow(256.0f + 5.0f, 256.0f + 100.0f, y);
    EXPECT_GT(tNoteLit, 0);
}

TEST_F(CampfireDrawTest, QuitBoxWidensForItsConfirmationAndFadesToBlack)
{
    LayOutArt({ { "Root/Images/GUI/System/CardBorder", SolidImage(24, 24, 0, 255, 0) } });
    ASSERT_TRUE(mMenu->AreImagesReady());
    mMenu->Show();
    mMenu->SetToQuitMenu();
    Tick();
    const auto IsBorder = [](const Pixel& p) { return p.g > 200 && p.r < 60; };

    BeginHalf(427.0f, 200.0f);
    mMenu->Render();
    Readback tList;
    EXPECT_TRUE(IsBorder(At(tList, 563.0f, 300.0f)));
    EXPECT_TRUE(IsBorder(At(tList, 803.0f, 300.0f)));
    EXPECT_FALSE(IsBorder(At(tList, 520.0f, 300.0f)));
    EXPECT_FALSE(IsBorder(At(tList, 683.0f, 300.0f)));

    PressKey(cxDown);
    PressKey(cxActivate);
    ASSERT_TRUE(mMenu->IsQuitConfirming());
    BeginHalf(427.0f, 200.0f);
    mMenu->Render();
    Readback tConfirm;
    EXPECT_TRUE(IsBorder(At(tConfirm, 515.0f, 290.0f)));
    EXPECT_TRUE(IsBorder(At(tConfirm, 850.0f, 290.0f)));
    EXPECT_FALSE(IsBorder(At(tConfirm, 563.0f, 350.0f)));

    PressKey(cxRight);
    PressKey(cxActivate);
    ASSERT_TRUE(mMenu->IsQuitting());
    while (mMenu->GetQuitTicks() < 15) Tick();
    BeginHalf(427.0f, 200.0f);
    mMenu->Render();
    Readback tFading;
    EXPECT_NEAR(At(tFading, 515.0f, 290.0f).g, 128, 4);
    // Ticked directly from here: the map manager's own tick would act on the title flag.
    while (mMenu->GetQuitTicks() < 30) mMenu->UpdateQuitMenu();
    BeginHalf(427.0f, 200.0f);
    mMenu->Render();
    EXPECT_EQ(Readback().CountLit(), 0);
}

} // namespace
} // namespace ktest
