// The corrupter menu drawn and read back: the header's selected and unselected
// tab texts, spells the player cannot afford, the unrolled strip, and the summon
// and perk confirmations with and without their "Confirm" button.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "menus/MenuFixtures.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/corrupter/PerkPack.h"
#include "roomgraph/corrupter/SummonPack.h"
#include "roomgraph/corrupter/TransformPack.h"
#include "roomgraph/corrupter/CorrupterFixture.h"
#include "world/entities/EntityManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using ktest::PieceRed;

class CorrupterRenderTest : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mLibraryOwner = std::make_unique<DataLibrary>();
        Global::Shared()->gDataLibrary = mLibraryOwner.get();
        mLibraryOwner->AddPath("Root/Images/GUI/3DUI/");
        // Border cells carry green 200, so a tint shows in the green channel.
        mLibraryOwner->RegisterPointer("Root/Images/GUI/3DUI/CardBorder", ktest::MakeBorderImage(24, 24, 200).release(),
                                       BirchBitmap::DeleteThis);
        BirchFont* tFont = new BirchFont();
        tFont->ConstructWith(ktest::cxTestFontPath, 20, 0);
        ASSERT_TRUE(tFont->IsReady());
        mLibraryOwner->RegisterFont("Sans 20", tFont, "None");
        mLibraryOwner->RegisterFontAlias("Sans 20", "Corrupter Menu Main");
        mLibraryOwner->RegisterFontAlias("Sans 20", "Corrupter Menu Small");
        mEntities = std::make_unique<EntityManager>();
        Global::Shared()->gEntityManager = mEntities.get();
        mControls = std::make_unique<ControlManager>();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls.get();
        mMenu = std::make_unique<CorrupterMenu>();
        ASSERT_TRUE(mMenu->IsReady());
        mMenu->SetVisibility(true);
    }
    void TearDown() override
    {
        mMenu.reset();
        Global::Shared()->gControlManager = nullptr;
        mControls.reset();
        Global::Shared()->gEntityManager = nullptr;
        mEntities.reset();
        // The fonts go before the FreeType library does.
        Global::Shared()->gDataLibrary = nullptr;
        mLibraryOwner.reset();
        ktest::FontTest::TearDown();
    }

    // One tick of the menu with a press of the button at the canvas point.
    void ClickAt(float pX, float pY)
    {
        mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        mControls->InformOfPress(-2, 1, -2);
        mControls->Update(false, false);
        mMenu->Update();
        mControls->PostUpdate();
        mControls->InformOfRelease(-2, 1, -2);
        mControls->Update(false, false);
        mControls->PostUpdate();
    }
    // The window shows the 256 x 256 canvas pixels from (pLeft, pTop).
    void View(int pLeft, int pTop)
    {
        mLeft = pLeft;
        mTop = pTop;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(pLeft, pLeft + 256.0, pTop + 256.0, pTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
    }
    ktest::Pixel At(const ktest::Readback& pPixels, float pX, float pY) const
    {
        return pPixels.At(static_cast<int>(pX) - mLeft, static_cast<int>(pY) - mTop);
    }
    // The brightest value of a channel in a canvas box.
    int Brightest(const ktest::Readback& pPixels, float pLft, float pTop, float pRgt, float pBot,
                  int ktest::Pixel::*pChannel) const
    {
        int tMax = 0;
        for (float y = pTop; y < pBot; y += 1.0f) {
            for (float x = pLft; x < pRgt; x += 1.0f) tMax = std::max(tMax, At(pPixels, x, y).*pChannel);
        }
        return tMax;
    }
    void AddSpell(const char* pName, int pCost)
    {
        MagicPack* nSpell = new MagicPack();
        nSpell->SetName(pName);
        nSpell->SetMPCost(pCost);
        nSpell->SetCorrupterMenuFlag(true);
        MagicPack::GetMagicList()->AddElementAsTail(pName, nSpell, RootObject::DeleteThis);
    }

    int mLeft = 0;
    int mTop = 0;
    std::unique_ptr<DataLibrary> mLibraryOwner;
    std::unique_ptr<EntityManager> mEntities;
    std::unique_ptr<ControlManager> mControls;
    std::unique_ptr<CorrupterMenu> mMenu;
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ktest::ValueGuard<LuaManager*> mLuaGuard{Global::Shared()->gLuaManager, nullptr};
    ktest::ValueGuard<int> mMPGuard{CorrupterMenu::xPlayerMP, 5};
    ktest::StaticListGuard mSpellGuard{MagicPack::xMagicList};
    ktest::StaticListGuard mPerkGuard{PerkPack::xPerkList};
    ktest::StaticListGuard mSummonGuard{CorrupterMenu::xSummonPackList};
    ktest::StaticListGuard mTransformGuard{TransformPack::xTransformationList};
    ktest::ValueGuard<KestrelColor> mTextColorGuard{VisualLevel::xTextColor};
    ktest::ValueGuard<bool> mScaleY{BirchFont::xScaleAffectsY};
};

TEST_F(CorrupterRenderTest, TheCurrentTabIsWrittenWhiteAndTheOthersGrey)
{
    ktest::CanvasScope tCanvas;
    View(0, 0);
    mMenu->Render();
    const ktest::Readback tPixels;
    // Blue marks text: the border's cells have none.
    auto tTextBlue = [&](int pTab) {
        const TwoDimensionReal& rTab = mMenu->GetTabRect(pTab);
        const float tRight = std::min(rTab.mRgt - 8.0f, 255.0f);
        return Brightest(tPixels, rTab.mLft + 8.0f, rTab.mTop + 8.0f, tRight, rTab.mBot - 8.0f, &ktest::Pixel::b);
    };
    EXPECT_GT(tTextBlue(CorrupterMenu::cxModeMinions), 240);
    EXPECT_NEAR(tTextBlue(CorrupterMenu::cxModeStatus), 128, 6);
    // The tab's frame: its top-left corner piece.
    const TwoDimensionReal& rStatus = mMenu->GetTabRect(CorrupterMenu::cxModeStatus);
    EXPECT_NEAR(At(tPixels, rStatus.mLft + 3.0f, rStatus.mTop + 3.0f).r, PieceRed(0), 2);
    // The text colour is left at the selected white.
    EXPECT_FLOAT_EQ(VisualLevel::xTextColor.g, 1.0f);
}

TEST_F(CorrupterRenderTest, SpellsBeyondTheMPAreListedInRed)
{
    AddSpell("Mend", 5);
    AddSpell("Blast", 6);
    mMenu->SetToMagicMode();
    ktest::CanvasScope tCanvas;
    View(0, 50);
    mMenu->Render();
    const ktest::Readback tPixels;
    EXPECT_GT(Brightest(tPixels, 20.0f, 76.0f, 200.0f, 96.0f, &ktest::Pixel::b), 240);
    // A clear red (1, 0.3, 0.3): not white, and light enough to read on black.
    EXPECT_NEAR(Brightest(tPixels, 20.0f, 96.0f, 200.0f, 116.0f, &ktest::Pixel::b), 77, 3);
    EXPECT_NEAR(Brightest(tPixels, 20.0f, 96.0f, 200.0f, 116.0f, &ktest::Pixel::r), 255, 3);
}

// The chosen spell is written in the highlight colour, which reads on the menu's black
// as well as plain text does: a contrast of at least 4.5 to 1, and still not white.
TEST_F(CorrupterRenderTest, TheChosenSpellReadsOnBlack)
{
    AddSpell("Mend", 5);
    mMenu->SetToMagicMode();
    ClickAt(30.0f, 80.0f);
    ASSERT_EQ(mMenu->GetSpellSelection(), 0);
    ktest::CanvasScope tCanvas;
    View(0, 50);
    mMenu->Render();
    const ktest::Readback tPixels;
    // The border has no blue: the bluest pixel of "Mend", below the heading's last
    // pixels, is the text's own colour.
    ktest::Pixel tText;
    for (float y = 80.0f; y < 96.0f; y += 1.0f)
        for (float x = 20.0f; x < 80.0f; x += 1.0f)
            if (At(tPixels, x, y).b > tText.b) tText = At(tPixels, x, y);
    const auto Linear = [](int pValue) {
        const float c = pValue / 255.0f;
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const float tLuminance = 0.2126f * Linear(tText.r) + 0.7152f * Linear(tText.g) + 0.0722f * Linear(tText.b);
    EXPECT_GE((tLuminance + 0.05f) / 0.05f, 4.5f) << tText.r << "," << tText.g << "," << tText.b;
    EXPECT_FALSE(tText.r > 235 && tText.g > 235 && tText.b > 235) << "the chosen spell stands out from the others";
}

TEST_F(CorrupterRenderTest, TheUnrolledStripIsAFramedBoxOfSpellNames)
{
    AddSpell("Mend", 1);
    AddSpell("Blast", 9);
    ktest::CanvasScope tCanvas;
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    View(0, 0);
    const TwoDimensionReal tRect = mMenu->CalculateUnrolledSize(10.0f, 10.0f, 235.0f);
    ASSERT_FLOAT_EQ(tRect.GetHeight(), 50.0f);
    mMenu->RenderUnrolledMenu(tRect);
    const ktest::Readback tPixels;
    EXPECT_NEAR(At(tPixels, 11.0f, 30.0f).r, 192, 2);
    EXPECT_NEAR(At(tPixels, 230.0f, 12.0f).r, 192, 2);
    // Black at alpha 192 over the grey ground.
    EXPECT_NEAR(At(tPixels, 228.0f, 40.0f).r, 25, 3);
    EXPECT_GT(Brightest(tPixels, 18.0f, 18.0f, 220.0f, 35.0f, &ktest::Pixel::b), 240);
    // Rows are 17 apart in a taller font: the second row is read below the first one's glyphs.
    EXPECT_LT(Brightest(tPixels, 18.0f, 41.0f, 220.0f, 52.0f, &ktest::Pixel::b), 100);
    EXPECT_NEAR(Brightest(tPixels, 18.0f, 41.0f, 220.0f, 52.0f, &ktest::Pixel::r), 255, 3);
    // Nothing for a box under 10 pixels high.
    TwoDimensionReal tFlat = tRect;
    tFlat.mBot = tFlat.mTop + 9.0f;
    glClear(GL_COLOR_BUFFER_BIT);
    mMenu->RenderUnrolledMenu(tFlat);
    EXPECT_NEAR(ktest::Readback().At(11, 12).r, 102, 2);
}

TEST_F(CorrupterRenderTest, TheSummonConfirmationOffersConfirmOnlyWhenAffordable)
{
    SummonPack* tImp = SummonPack::Create();
    tImp->SetName("Imp");
    tImp->mCost = 6;
    CorrupterMenu::GetSummonPackList()->AddElementAsTail("Imp", tImp, SummonPack::DeleteThis);
    mMenu->SetToSummonMode();
    const TwoDimensionReal tConfirm = mMenu->GetConfirmButton();
    for (const int tMP : { 5, 6 }) {
        CorrupterMenu::xPlayerMP = tMP;
        ClickAt(100.0f, 112.0f);
        ASSERT_TRUE(mMenu->IsConfirmingSummon()) << tMP;
        ktest::CanvasScope tCanvas;
        View(239, 400);
        mMenu->Render();
        const ktest::Readback tPixels;
        // The top edge piece of "Confirm" only when the monster is affordable.
        const ktest::Pixel tEdge = At(tPixels, tConfirm.mLft + 20.0f, tConfirm.mTop + 3.0f);
        if (tMP == 6) EXPECT_NEAR(tEdge.r, PieceRed(1), 2);
        else EXPECT_LT(tEdge.r, 10);
        ClickAt(mMenu->GetCancelButton().mLft + 4.0f, mMenu->GetCancelButton().mTop + 4.0f);
        ASSERT_FALSE(mMenu->IsConfirmingSummon());
    }
}

TEST_F(CorrupterRenderTest, ATooDearPerkTintsItsConfirmationAndOffersOnlyCancel)
{
    Actor* tPlayer = new Actor();
    tPlayer->SetPlayerControlled(true);
    mEntities->RegisterPointer("Player", tPlayer, RootObject::DeleteThis);
    PerkPack* tPerk = new PerkPack();
    tPerk->SetName("Wings");
    tPerk->SetCost(6);
    PerkPack::GetPerkList()->AddElementAsTail("Wings", tPerk, RootObject::DeleteThis);
    mMenu->SetToStatusMode();
    const TwoDimensionReal tConfirm = mMenu->GetConfirmButton();
    const TwoDimensionReal tCancel = mMenu->GetCancelButton();
    ClickAt(mMenu->GetPerkListLeft() + 10.0f, 86.0f);
    ASSERT_TRUE(mMenu->IsConfirmingPerk());
    for (const int tMP : { 5, 6 }) {
        CorrupterMenu::xPlayerMP = tMP;
        {
            ktest::CanvasScope tCanvas;
            View(239, 400);
            mMenu->Render();
            const ktest::Readback tPixels;
            const ktest::Pixel tEdge = At(tPixels, tConfirm.mLft + 20.0f, tConfirm.mTop + 3.0f);
            if (tMP == 6) EXPECT_NEAR(tEdge.g, 200, 2);
            else EXPECT_LT(tEdge.r, 10);
        }
        {
            ktest::CanvasScope tCanvas;
            View(870, 400);
            mMenu->Render();
            const ktest::Readback tPixels;
            const ktest::Pixel tEdge = At(tPixels, tCancel.mLft + 20.0f, tCancel.mTop + 3.0f);
            EXPECT_NEAR(tEdge.r, PieceRed(1), 2) << tMP;
            EXPECT_NEAR(tEdge.g, tMP == 6 ? 200 : 100, 2) << tMP;
        }
    }
}

TEST_F(CorrupterRenderTest, EveryTabDrawsItsContentsAndLeavesTheColourWhite)
{
    Actor* tPlayer = new Actor();
    tPlayer->SetPlayerControlled(true);
    tPlayer->GetDataList()->DefineEntryS("sTrueFormPath", "Root/Images/GUI/3DUI/CardBorder");
    mEntities->RegisterPointer("Player", tPlayer, RootObject::DeleteThis);
    Actor* tImp = new Actor();
    tImp->GetDataList()->DefineEntryS("sMonsterCommand", "Guard");
    tImp->GetDataList()->DefineEntryS("sIconPath", "Root/Images/GUI/3DUI/CardBorder");
    mEntities->RegisterPointer("Imp", tImp, RootObject::DeleteThis);
    AddSpell("Mend", 9);
    PerkPack* tPerk = new PerkPack();
    tPerk->SetMaxUnlocks(3);
    PerkPack::GetPerkList()->AddElementAsTail("Claws", tPerk, RootObject::DeleteThis);
    SummonPack* tPack = SummonPack::Create();
    tPack->SetName("Imp");
    tPack->rPortrait = static_cast<BirchBitmap*>(mLibraryOwner->GetEntry("Root/Images/GUI/3DUI/CardBorder"));
    CorrupterMenu::GetSummonPackList()->AddElementAsTail("Imp", tPack, SummonPack::DeleteThis);
    TransformPack* tForm = new TransformPack();
    tForm->SetName("Wolf");
    tForm->SetDisplayImageS("Root/Images/GUI/3DUI/CardBorder");
    TransformPack::GetTransformationList()->AddElementAsTail("Wolf", tForm, RootObject::DeleteThis);

    // Each draw leaves the colour white. What the tab drew under the header is read as
    // the brightest blue there (the heading is white; the border's cells have no blue),
    // and the first row of a list tab as the brightest red in its band (its entry is
    // white, red or in the highlight). The confirmation windows stand to the right of
    // the boxes read.
    auto tDraw = [&](const char* pWhat, float pRowTop = -1.0f) {
        ktest::CanvasScope tCanvas;
        View(0, 0);
        glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
        mMenu->Render();
        float tColor[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, tColor);
        EXPECT_FLOAT_EQ(tColor[1], 1.0f) << pWhat;
        EXPECT_FLOAT_EQ(tColor[3], 1.0f) << pWhat;
        EXPECT_TRUE(BirchFont::xScaleAffectsY) << pWhat;
        const ktest::Readback tPixels;
        EXPECT_GT(Brightest(tPixels, 8.0f, 52.0f, 235.0f, 250.0f, &ktest::Pixel::b), 200) << pWhat << ": the tab is drawn";
        if (pRowTop >= 0.0f) {
            EXPECT_GT(Brightest(tPixels, 16.0f, pRowTop, 235.0f, pRowTop + 20.0f, &ktest::Pixel::r), 90)
                << pWhat << ": the first row is drawn";
        }
        return tPixels.CountLit();
    };
    mMenu->SetToStatusMode();
    tDraw("status");
    ClickAt(mMenu->GetPerkListLeft() + 10.0f, 86.0f);
    ASSERT_TRUE(mMenu->IsConfirmingPerk());
    tDraw("status confirmation");
    mMenu->SetToMinionsMode();
    ASSERT_EQ(mMenu->GetMinionListing()->GetListSize(), 1);
    const int tWithImp = tDraw("minions");
    // A minion deleted while the tab is open leaves its row blank.
    mEntities->RemovePointer("Imp");
    EXPECT_LT(tDraw("minions without the imp"), tWithImp);
    mMenu->SetToSummonMode();
    ClickAt(100.0f, 112.0f);
    tDraw("summon", 100.0f);
    mMenu->SetToMagicMode();
    ClickAt(30.0f, 80.0f);
    tDraw("magic", 76.0f);
    mMenu->SetToTransformMode();
    ClickAt(30.0f, 80.0f);
    ASSERT_EQ(mMenu->GetTransformSelection(), 0);
    tDraw("transform", 76.0f);
}

} // namespace
