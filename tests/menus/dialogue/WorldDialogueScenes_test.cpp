// The dialogue box's scenes and credits: where scene pictures are placed, their
// crossfade, the animation frames, the credits' darkening, item timing and closing,
// and the credits' script function refusing anything but its own items.
#include "DialogueFixture.h"

#include "core/base/RootObject.h"
#include "menus/dialogue/CreditsPack.h"
#include "present/display/DisplayManager.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using ktest::DialogueTest;

// Drives the box through the property calls a scene or credits script would make, then reads its
// getters after a counted number of ticks. The placement and darkening sums are static functions,
// so they are checked without a box, while crossfades, frames and credits items need a shown box
// and ticks. Scenes and credits are modes, entered after Show through their Activate properties.
// The credits tests share helpers that depend on their order: StartCredits first, then AddPack,
// then StepTo.
TEST(ScenePlacement, PicturesGoWhereTheirSizeAndTheResolutionSay)
{
    struct Case
    {
        int mW, mH;
        float mOx, mOy;
        bool mIgnore, mLowRes;
        // True in the cases of exactly 1366x768 or twice that at normal resolution. The offsets
        // are not applied there, so 10 and 20 still give 0.
        bool mOwn;
        float mCanvasScale, mX, mY, mScale;
    };
    // Smaller pictures are centred on 1366x768, raised by 76.8 and moved by their offset: (1366 -
    // 200) / 2 = 583 and (768 - 100) / 2 - 76.8 = 257.2. At low resolution a quarter of the size
    // is centred while the offset stays whole: (1366 - 50) / 2 + 5 = 663 and (768 - 25) / 2 - 5 -
    // 76.8 = 289.7. The ignore flag drops both centring and offset but keeps the scale.
    const Case cxCases[] = {
        {1366, 768, 10, 20, false, false, true, 1.0f, 0, 0, 1},
        {1366, 768, 10, 20, false, true, false, 1.0f, 0, 0, 2},
        {2732, 1536, 10, 20, false, false, true, 0.5f, 0, 0, 1},
        {1400, 700, 10, 20, false, true, false, 1.0f, 0, 0, 2},
        {1366, 700, 10, 20, false, false, false, 1.0f, 10, 20 - 42.8f, 1},
        {200, 100, 0, 0, false, false, false, 1.0f, 583, 257.2f, 1},
        {200, 100, 5, -5, false, true, false, 1.0f, 663, 289.7f, 4},
        {200, 100, 5, -5, true, false, false, 1.0f, 0, 0, 1},
        {200, 100, 5, -5, true, true, false, 1.0f, 0, 0, 4},
    };
    for (const Case& c : cxCases) {
        SCOPED_TRACE(testing::Message() << c.mW << "x" << c.mH << " ignore " << c.mIgnore << " low " << c.mLowRes);
        const WorldDialogue::ScenePlacement tPlace =
            WorldDialogue::ComputeScenePlacement(c.mW, c.mH, c.mOx, c.mOy, c.mIgnore, c.mLowRes);
        EXPECT_EQ(tPlace.mOwnPosition, c.mOwn);
        EXPECT_FLOAT_EQ(tPlace.mCanvasScale, c.mCanvasScale);
        EXPECT_NEAR(tPlace.mX, c.mX, 0.001f);
        EXPECT_NEAR(tPlace.mY, c.mY, 0.001f);
        EXPECT_FLOAT_EQ(tPlace.mScale, c.mScale);
    }
}

TEST_F(DialogueTest, SceneChangesCrossfadeAndRestartTheFade)
{
    BirchBitmap* rA = AddImage("SceneA");
    BirchBitmap* rB = AddImage("SceneB");
    mBox->Show();
    ASSERT_TRUE(Run("WD_SetProperty('Activate Scene')\n"
                    "WD_SetProperty('Set Scene Fade Time', 20)\n"
                    "WD_SetProperty('Set Scene Image', 'Root/Images/Test/Dialogue/SceneA')"));
    EXPECT_TRUE(mBox->IsScenesMode());
    EXPECT_EQ(mBox->GetSceneImage(), rA);
    EXPECT_EQ(mBox->GetPreviousSceneImage(), nullptr);
    Steps(5);
    EXPECT_EQ(mBox->GetSceneFadeTimer(), 5);

    // A second change within the fade: the picture fading in becomes the one fading out.
    ASSERT_TRUE(Run("WD_SetProperty('Set Ignore Scene Offsets', true)\n"
                    "WD_SetProperty('Set Scene Image', 'Root/Images/Test/Dialogue/SceneB')"));
    EXPECT_EQ(mBox->GetPreviousSceneImage(), rA);
    EXPECT_EQ(mBox->GetSceneImage(), rB);
    EXPECT_EQ(mBox->GetSceneFadeTimer(), 0);
    // Choosing a picture clears the flag, so a script that wants it for the new picture must set
    // it afterwards.
    EXPECT_FALSE(mBox->IsIgnoringSceneOffsets());
    Steps(30);
    EXPECT_EQ(mBox->GetSceneFadeTimer(), 20);

    // A path with no picture is not refused: the current slot becomes empty and SceneB still moves
    // to the previous one. The fast change leaves the fade timer at its end.
    ASSERT_TRUE(Run("WD_SetProperty('Set Scene Image Fast', 'Root/Images/Test/Dialogue/Nothing')"));
    EXPECT_EQ(mBox->GetSceneImage(), nullptr);
    EXPECT_EQ(mBox->GetPreviousSceneImage(), rB);
    EXPECT_EQ(mBox->GetSceneFadeTimer(), 20);

    ASSERT_TRUE(Run("WD_SetProperty('Set Scene Fade Time', 0)"));
    EXPECT_EQ(mBox->GetSceneFadeTime(), 45);
    EXPECT_EQ(mBox->GetSceneTimer(), 0);

    // The end of the hide fade leaves scenes.
    mBox->Hide();
    Steps(30);
    EXPECT_FALSE(mBox->IsScenesMode());
}

// The frame is the scene timer divided by the ticks per frame, held at the last one: with 10 ticks
// each, timer 29 gives frame 2 and timer 500 still gives frame 3.
TEST_F(DialogueTest, AnimationFramesFollowTheSceneTimerAndHoldTheLast)
{
    BirchBitmap* rFrames[4] = {AddImage("F0"), AddImage("F1"), AddImage("F2"), AddImage("F3")};
    mBox->Show();
    struct Case
    {
        int mStart;
        std::vector<std::pair<int, int>> mTickFrame; // ticks since allocation, expected frame (-1 none)
    };
    // A negative start delays the first frame: from -5, four ticks reach -1 and show nothing, the
    // fifth reaches 0. The second case also proves that allocating again resets the timer.
    const Case cxCases[] = {
        {0, {{0, 0}, {9, 0}, {10, 1}, {29, 2}, {30, 3}, {500, 3}}},
        {-5, {{0, -1}, {4, -1}, {5, 0}, {15, 1}}},
    };
    for (const Case& c : cxCases) {
        SCOPED_TRACE(c.mStart);
        // Four frames take indices 0 to 3, so the last two calls, with 4 and -1, are out of range
        // and must leave the frames as they are.
        ASSERT_TRUE(Run("WD_SetProperty('Activate Scene')\n"
                        "WD_SetProperty('Allocate Animation', 4, 10, " + std::to_string(c.mStart) + ")\n"
                        "for i = 0, 3 do WD_SetProperty('Set Animation Frame', i, 'Root/Images/Test/Dialogue/F' .. i) end\n"
                        "WD_SetProperty('Set Animation Frame', 4, 'Root/Images/Test/Dialogue/F0')\n"
                        "WD_SetProperty('Set Animation Frame', -1, 'Root/Images/Test/Dialogue/F0')"));
        EXPECT_EQ(mBox->GetSceneFrameCount(), 4);
        int tTicks = 0;
        for (const auto& rPair : c.mTickFrame) {
            Steps(rPair.first - tTicks);
            tTicks = rPair.first;
            EXPECT_EQ(mBox->GetCurrentSceneFrame(), rPair.second == -1 ? nullptr : rFrames[rPair.second]) << tTicks;
        }
    }
}

// A refused count also discards the animation that was there: the first allocation's 3 frames
// become 0 and no frame is left to show.
TEST_F(DialogueTest, FrameCountsTooLargeOrNegativeMakeNoFrames)
{
    mBox->Show();
    ASSERT_TRUE(Run("WD_SetProperty('Activate Scene')\nWD_SetProperty('Allocate Animation', 3, 0, 7)"));
    EXPECT_EQ(mBox->GetSceneFrameCount(), 3);
    EXPECT_EQ(mBox->GetSceneTimer(), 7);
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run("WD_SetProperty('Allocate Animation', 2147483647, 1, 0)"));
        EXPECT_NE(tCapture.Stop().find("Refused an animation of 2147483647 frames"), std::string::npos);
    }
    EXPECT_EQ(mBox->GetSceneFrameCount(), 0);
    EXPECT_EQ(mBox->GetCurrentSceneFrame(), nullptr);
    ASSERT_TRUE(Run("WD_SetProperty('Allocate Animation', -4, 1, 0)"));
    EXPECT_EQ(mBox->GetSceneFrameCount(), 0);
}

TEST(CreditsTiming, TheDarkeningRisesHoldsAndFalls)
{
    // With 600 ticks the value stays 0 until 15, rises over 30 ticks to 1 at 45 and falls over the
    // last 30: (30 - 15) / 30 and (600 - 585) / 30 both give 0.5. Past the end it stays at 0
    // instead of turning negative.
    const std::pair<int, float> cxCases[] = {{0, 0.0f},   {15, 0.0f},  {30, 0.5f},  {45, 1.0f}, {300, 1.0f},
                                             {570, 1.0f}, {585, 0.5f}, {600, 0.0f}, {650, 0.0f}};
    for (const auto& rCase : cxCases)
        EXPECT_FLOAT_EQ(WorldDialogue::ComputeCreditsAlpha(rCase.first, 600), rCase.second) << rCase.first;
}

class CreditsTest : public DialogueTest
{
protected:
    void StartCredits(int pTicks)
    {
        mBox->Show();
        ASSERT_TRUE(Run("WD_SetProperty('Activate Credits', 'Root/Images/Test/Dialogue/Nothing')\n"
                        "WD_SetProperty('Set Credits Total Ticks', " + std::to_string(pTicks) + ")"));
    }
    // Credits must be running, because the list is null once they have closed. EXPECT is used
    // since ASSERT cannot stand in a function that returns a value. Finished items leave the list,
    // so use the returned pointer only while the item is listed.
    CreditsPack* AddPack(int pStart, int pIn, int pHold, int pOut)
    {
        const int tBefore = mBox->GetCreditsList()->GetListSize();
        // Creating an item also makes it the active object, which is where WD_SetCreditsProperty
        // writes. The final pop takes it off again, so later calls cannot reach it.
        EXPECT_TRUE(Run("WD_SetProperty('Create Credits Pack')\n"
                        "WD_SetCreditsProperty('Set Time to Start', " + std::to_string(pStart) + ")\n"
                        "WD_SetCreditsProperty('Set Mode As Fades', " + std::to_string(pIn) + ", " +
                        std::to_string(pHold) + ", " + std::to_string(pOut) + ")\n"
                        "DL_PopActiveObject()"));
        EXPECT_EQ(mBox->GetCreditsList()->GetListSize(), tBefore + 1);
        return static_cast<CreditsPack*>(mBox->GetCreditsList()->GetTail());
    }
    // Does nothing when the timer is already there. The target must lie within the credits'
    // length, as the loop has no other way out.
    void StepTo(int pTimer)
    {
        while (mBox->GetCreditsTimer() < pTimer) Step();
    }
};

TEST_F(CreditsTest, AnItemFadesInHoldsFadesOutAndLeaves)
{
    StartCredits(600);
    CreditsPack* rPack = AddPack(100, 20, 60, 20);
    // The stages end at 120, 180 and 200. Alpha is the square of the linear fade: one tick of 20
    // gives 0.05 * 0.05 = 0.0025, nineteen give 0.9025. At 200 the item is invisible but still
    // listed, and it leaves one tick later.
    const std::pair<int, float> cxAlphas[] = {{100, 0.0f},  {101, 0.0025f}, {119, 0.9025f}, {120, 1.0f},
                                              {180, 1.0f},  {181, 0.9025f}, {200, 0.0f}};
    for (const auto& rCase : cxAlphas) {
        StepTo(rCase.first);
        ASSERT_EQ(mBox->GetCreditsList()->GetListSize(), 1) << rCase.first;
        EXPECT_NEAR(rPack->ComputeAlpha(rCase.first), rCase.second, 0.0001f) << rCase.first;
    }
    StepTo(201);
    EXPECT_EQ(mBox->GetCreditsList()->GetListSize(), 0);
}

TEST_F(CreditsTest, TheFadeOutRunsOverTheFadeInLengthAndUnsetItemsLeaveAtOnce)
{
    StartCredits(600);
    // The stages end at 30, 90 and 100. At 100 the fade-out has run 10 ticks of 30, so two thirds
    // remain and alpha is 4 / 9, about 0.444.
    CreditsPack* rPack = AddPack(0, 30, 60, 10);
    StepTo(100);
    ASSERT_EQ(mBox->GetCreditsList()->GetListSize(), 1);
    EXPECT_NEAR(rPack->ComputeAlpha(100), 1.0f - (1.0f - (2.0f / 3.0f) * (2.0f / 3.0f)), 0.0001f);
    StepTo(101);
    EXPECT_EQ(mBox->GetCreditsList()->GetListSize(), 0);

    ASSERT_TRUE(Run("WD_SetProperty('Create Credits Pack')\nDL_PopActiveObject()\n"
                    "WD_SetProperty('Create Credits Pack')\nWD_SetCreditsProperty('Set Mode As Scroll', 2.5)\n"
                    "DL_PopActiveObject()"));
    EXPECT_EQ(mBox->GetCreditsList()->GetListSize(), 2);
    Step();
    EXPECT_EQ(mBox->GetCreditsList()->GetListSize(), 0);
}

TEST_F(CreditsTest, CreditsCloseTheBoxAfterTheirLengthOrOnEscape)
{
    StartCredits(600);
    // This item is gone by tick 31, so the credits run on with an empty list: their length closes
    // them, not the last item.
    AddPack(0, 10, 10, 10);
    StepTo(599);
    EXPECT_TRUE(mBox->IsCreditsMode());
    EXPECT_TRUE(mBox->IsShown());
    Step();
    EXPECT_FALSE(mBox->IsCreditsMode());
    EXPECT_FALSE(mBox->IsShown());
    EXPECT_EQ(mBox->GetCreditsList(), nullptr);

    StartCredits(600);
    Steps(3);
    Press(SDL_SCANCODE_ESCAPE);
    Step();
    Release(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(mBox->IsCreditsMode());
    EXPECT_FALSE(mBox->IsShown());
    EXPECT_EQ(mBox->GetCreditsTimer(), 3);
}

TEST_F(CreditsTest, TheCreditsFunctionWritesOnlyIntoItsOwnItems)
{
    struct Case
    {
        const char* mCode;
        const char* mMessage;
    };
    // The count in the message includes the property name, so one value makes 2 args. A refusal is
    // printed without raising a script error, which is why Run still succeeds.
    const Case cxCases[] = {
        {"WD_SetCreditsProperty()", "WD_SetCreditsProperty: Failed, invalid argument list."},
        {"WD_SetCreditsProperty('Set Position', 1, 2)", "WD_SetCreditsProperty: Failed, rActiveObject was wrong type"},
        {"WD_SetProperty('Create Credits Pack')\nWD_SetCreditsProperty('Set Position', 1)\nDL_PopActiveObject()",
         "WD_SetCreditsProperty: Failed, cannot resolve Set Position with 2 args."},
        {"WD_SetProperty('Create Credits Pack')\nWD_SetCreditsProperty('Spin', 1)\nDL_PopActiveObject()",
         "WD_SetCreditsProperty: Failed, cannot resolve Spin with 2 args."},
    };
    StartCredits(600);
    for (const Case& c : cxCases) {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run(c.mCode));
        EXPECT_NE(tCapture.Stop().find(c.mMessage), std::string::npos) << c.mCode;
    }

    // Another kind of active object is left untouched.
    RootObject tOther;
    // The library is given the address of a local object, so it has to be popped before the test
    // ends.
    mLibrary.PushActiveEntity(&tOther);
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run("WD_SetCreditsProperty('Set Text', 'Hello', 0, 1.0, 'Nothing')"));
        EXPECT_NE(tCapture.Stop().find("rActiveObject was wrong type"), std::string::npos);
    }
    mLibrary.PopActiveEntity();

    // Outside credits no item is made, so the function finds none.
    mBox->DeactivateCreditsMode();
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run("WD_SetProperty('Create Credits Pack')\nWD_SetCreditsProperty('Set Time to Start', 5)"));
        EXPECT_NE(tCapture.Stop().find("rActiveObject was wrong type"), std::string::npos);
    }
}

TEST_F(CreditsTest, TextsAreCutAt127Characters)
{
    StartCredits(600);
    const std::string tLong(200, 'w');
    ASSERT_TRUE(Run("WD_SetProperty('Create Credits Pack')\n"
                    "WD_SetCreditsProperty('Set Text', '" + tLong + "', 8, 2.0, 'Nothing')\n"
                    "WD_SetCreditsProperty('Set Position', 40, 50)\n"
                    "DL_PopActiveObject()"));
    const CreditsPack* rPack = static_cast<CreditsPack*>(mBox->GetCreditsList()->GetTail());
    // Building a std::string reads up to the terminating zero, so equality also proves that one
    // follows the 127 characters.
    EXPECT_EQ(std::string(rPack->mText), tLong.substr(0, 127));
    EXPECT_EQ(rPack->mFlags, 8);
    EXPECT_FLOAT_EQ(rPack->mScale, 2.0f);
    EXPECT_EQ(rPack->rFont, nullptr);
    EXPECT_FLOAT_EQ(rPack->mX, 40.0f);
    EXPECT_FLOAT_EQ(rPack->mY, 50.0f);
}

} // namespace
