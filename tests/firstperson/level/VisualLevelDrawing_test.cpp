// The first-person interface drawn and read back: a billboard straight ahead at its
// scale and tint with its click box, the console slid away leaving only its
// buttons, and both card layouts with the rectangles the clicks test.
#include "core/base/BirchLinkedList.h"
#include "firstperson/FirstPersonFixture.h"
#include "menus/MenuFixtures.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <vector>

namespace {

using ktest::ProbeLevel;

// Fixture for tests that draw into a real GL context and read pixels or rectangles back. It builds
// one room called Hall with the player in it and ticks the level once, so each test starts from a
// level that has already run a frame. Tests then call a single render method directly and check
// the rectangles that drawing left behind, since those are what clicks are tested against.
class ViewDrawingTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        ktest::FirstPersonTest::SetUp();
        // A failed assertion leaves SetUp at once and gtest skips the test body, but TearDown
        // still runs. That is why mState is an optional: resetting an empty one does nothing.
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        mState.emplace();
        mLevel = BuildLevel(NodeFile({ { "A", 0.0f, 0.0f, 48.0f, { { 0.0f, 0 } } } }), { { "Hall", "A" } });
        mPlayer = AddActor("Player", mLevel->GetRoomByNodeID(1), true);
        Tick(mLevel);
    }
    void TearDown() override
    {
        // The base fixture goes first, so whatever it releases is released while the GL state
        // scope still exists.
        ktest::FirstPersonTest::TearDown();
        mState.reset();
    }
    // A solid red image of the size, its true size the same.
    std::unique_ptr<BirchBitmap> Solid(int pW, int pH)
    {
        // The vector starts as zeros, so only red and alpha need writing; the cast comes first so
        // the product is computed in size_t rather than int.
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = 255;
            tPixels[i + 3] = 255;
        }
        auto tImage = std::make_unique<BirchBitmap>(tPixels.data(), pW, pH);
        tImage->SetTrueSizes(pW, pH);
        return tImage;
    }

    std::optional<ktest::GLStateScope> mState;
    ktest::ValueGuard<float> mOffsetX{DisplayManager::xScaledOffsetX, 0.0f};
    ktest::ValueGuard<float> mOffsetY{DisplayManager::xScaledOffsetY, 0.0f};
    ktest::ValueGuard<bool> mAlternate{VisualLevel::xUseAlternateUI, false};
    ProbeLevel* mLevel = nullptr;
    Actor* mPlayer = nullptr;
};

TEST_F(ViewDrawingTest, ABillboardAheadIsDrawnAtItsScaleAndTint)
{
    auto tImage = Solid(40, 40);
    // At this yaw slot 0 of the ring lies straight ahead; adding 180 degrees further down puts the
    // same slot behind the view.
    const float tYaw = mLevel->GetRingBaseAngle() - 90.0f;
    SetYaw(tYaw);
    mLevel->SetSnapCountdown(2);
    ktest::CanvasScope tCanvas;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The ring's centre (683, 345.6) comes to (128, 128) of the test canvas.
    glTranslatef(128.0f - 683.0f, 128.0f - 345.6f, 0.0f);
    EXPECT_EQ(mLevel->RenderBitmapInWorld(0, 1.0f, tImage.get()), 0);
    const ktest::Readback tPixels;
    // 40 pixels at 0.65 are 26 across: 115 .. 141; grey 1 - 0.25 x (1 - 0.65 / 0.75).
    EXPECT_NEAR(tPixels.At(128, 128).r, static_cast<int>(255.0f * (1.0f - 0.25f * (1.0f - 0.65f / 0.75f))), 2);
    // The samples stand a pixel or two either side of the edges at 115 and 141, so 116 must be red
    // while 113 and 143 keep the clear colour.
    EXPECT_EQ(tPixels.At(116, 128).r > 200, true);
    EXPECT_EQ(tPixels.At(113, 128).r, 0);
    EXPECT_EQ(tPixels.At(143, 128).r, 0);
    // The hitbox stays in interface coordinates and ignores the translation above: half of 26 is
    // 13, giving 683 - 13 = 670 on the left and 345.6 + 13 = 358.6 at the bottom.
    const TwoDimensionReal& rBox = mLevel->GetSlotHitbox(0);
    EXPECT_NEAR(rBox.mLft, 683.0f - 13.0f, 1e-3f);
    EXPECT_NEAR(rBox.mBot, 345.6f + 13.0f, 1e-3f);

    // Behind the view nothing is drawn and the box stays.
    SetYaw(tYaw + 180.0f);
    // A result of -1 means nothing was drawn. A slot behind the view, a negative slot and a null
    // image all give it, and the first of these keeps the box from the earlier draw.
    EXPECT_EQ(mLevel->RenderBitmapInWorld(0, 1.0f, tImage.get()), -1);
    EXPECT_NEAR(mLevel->GetSlotHitbox(0).mLft, 670.0f, 1e-3f);
    EXPECT_EQ(mLevel->RenderBitmapInWorld(-1, 1.0f, tImage.get()), -1);
    EXPECT_EQ(mLevel->RenderBitmapInWorld(0, 1.0f, nullptr), -1);
}

TEST_F(ViewDrawingTest, ASlidAwayConsoleLeavesItsButtonsTwoHundredFiftyLower)
{
    // A known button size makes the expected rectangles computable; the button stands on the
    // console's upper edge at 518, so its top is 518 minus its height of 20.
    mLibrary->GetBitmap("Root/Images/GUI/3DUI/SkipTurnBtn")->SetSizes(30, 20);
    mLevel->SetUIConstants();
    ktest::CanvasScope tCanvas;
    mLevel->RenderConsolePane();
    EXPECT_FLOAT_EQ(mLevel->GetSkipTurnRect().mTop, 518.0f - 20.0f);
    EXPECT_FLOAT_EQ(mLevel->GetSkipTurnRect().GetWidth(), 30.0f);
    // At 20 the slide is complete: the button's top is 518 + 250 - 20 = 748 and its bottom 768, so
    // it still shows at the foot of the screen.
    mLevel->SetConsoleSlide(20);
    mLevel->RenderConsolePane();
    EXPECT_FLOAT_EQ(mLevel->GetSkipTurnRect().mTop, 518.0f + 250.0f - 20.0f);
    mLevel->SetConsoleSlide(10);
    mLevel->RenderConsolePane();
    EXPECT_FLOAT_EQ(mLevel->GetSkipTurnRect().mTop, 518.0f + 125.0f - 20.0f) << "half way at half time";
}

TEST_F(ViewDrawingTest, TheStandardCardsLayTheirRectangles)
{
    // Three items of one name and type become a single stack, so the card needs one stack row
    // besides its two fixed rows.
    for (int i = 0; i < 3; i++) {
        InventoryItem* nItem = new InventoryItem();
        nItem->SetName("Potion");
        nItem->SetItemType(InventoryItem::cxTypeConsumable);
        mPlayer->ReceiveItem(nItem);
    }
    ktest::CanvasScope tCanvas;
    mLevel->RenderCharacterPane();
    EXPECT_EQ(mLevel->GetStackedInventory()->GetListSize(), 1) << "the changed inventory was stacked first";
    const TwoDimensionReal& rPortrait = mLevel->GetPortraitRect();
    EXPECT_FLOAT_EQ(rPortrait.mLft, 1200.0f);
    EXPECT_FLOAT_EQ(rPortrait.mTop, 12.0f);
    EXPECT_FLOAT_EQ(rPortrait.GetWidth(), 154.0f);
    EXPECT_FLOAT_EQ(rPortrait.GetHeight(), 64.0f);
    // Three rows of 20 and 16 of padding start at y 156. The clickable part is inset by 8 at both
    // ends, so it runs from 164 to 224, exactly the three rows.
    const TwoDimensionReal& rInventory = mLevel->GetInventoryRect();
    EXPECT_FLOAT_EQ(rInventory.mTop, 156.0f + 8.0f);
    EXPECT_FLOAT_EQ(rInventory.mBot, 156.0f + 3.0f * 20.0f + 16.0f - 8.0f);
    EXPECT_EQ(mLevel->GetVisibleInventoryRows(), 2) << "the standard layout leaves the alternate's fields alone";
}

TEST_F(ViewDrawingTest, ALevelAfterALevelWithRemapsKeepsNoOldRemap)
{
    auto tFace = Solid(200, 160);
    mLibrary->AddPath("Root/Images/Portraits/Main/Face");
    BirchBitmap* rFace = tFace.release();
    // The library takes over the released image here and frees it through DeleteThis, so the test
    // must not delete it.
    mLibrary->RegisterPointer("Root/Images/Portraits/Main/Face", rFace, BirchBitmap::DeleteThis);
    mPlayer->SetActiveImage(rFace);
    mLevel->CreateRemapPack("Root/Images/Portraits/Main/Face", 10.0f, 10.0f, 100.0f, 50.0f);
    {
        ktest::CanvasScope tCanvas;
        mLevel->RenderCharacterPane();
    }
    // The next level has no remaps: its portrait shows the default window.
    ProbeLevel* rNext = new ProbeLevel();
    // The new level replaces the old one, so mLevel is cleared below to keep the test from using a
    // stale pointer.
    mMaps->ReceiveLevel(rNext);
    mLevel = nullptr;
    // The lookup uses the very image the old level had a remap for, so a remap surviving the
    // change would be found here.
    EXPECT_EQ(rNext->FindRemapFor(rFace), nullptr);
    ktest::CanvasScope tCanvas;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    rNext->RenderCharacterPane();
    EXPECT_EQ(rNext->GetRemapList()->GetListSize(), 0);
}

TEST_F(ViewDrawingTest, TheAlternateCardsScrollTwentyStacks)
{
    VisualLevel::xUseAlternateUI = true;
    // The names differ, so nothing stacks: 20 stacks and the two fixed rows make 22, far more than
    // the pane can show.
    for (int i = 0; i < 20; i++) {
        InventoryItem* nItem = new InventoryItem();
        nItem->SetName(("Herb" + std::to_string(i)).c_str());
        nItem->SetItemType(InventoryItem::cxTypeConsumable);
        mPlayer->ReceiveItem(nItem);
    }
    mLevel->SetUIConstants();
    ktest::CanvasScope tCanvas;
    mLevel->RenderCharacterPane();
    // From y 396, rows of 20 and 16 more must end above the room map at 518.
    EXPECT_EQ(mLevel->GetVisibleInventoryRows(), 5);
    // Five rows end at 396 + 100 + 16 = 512, above 518; a sixth would reach 532. The clickable
    // part stops 8 pixels earlier, at 504.
    EXPECT_FLOAT_EQ(mLevel->GetInventoryRect().mBot, 396.0f + 5.0f * 20.0f + 16.0f - 8.0f);
    EXPECT_LT(mLevel->GetScrollUpRect().mLft, 1366.0f);
    EXPECT_GT(mLevel->GetScrollUpRect().mLft, 1116.0f) << "the scroll bar is drawn";
    EXPECT_FLOAT_EQ(mLevel->GetPortraitRect().mLft, 1116.0f + 8.0f);

    // Everything fits: the scroll buttons are parked off the screen.
    mPlayer->DropEverything();
    mLevel->ReconstituteInventory();
    mLevel->RenderCharacterPane();
    EXPECT_FLOAT_EQ(mLevel->GetScrollUpRect().mLft, -1000.0f);
}

} // namespace
