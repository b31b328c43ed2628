// The dialogue box drawn under the real GL driver with the sample data: the major
// sequence with two portraits and the named box, the decision card, topics mode,
// and word wrap measured with the real font. Pixels are read at one canvas pixel
// per window pixel, so canvas coordinates are pixel coordinates.
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/DialogueActor.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/DialogueTopic.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"
#include "../../present/fonts/FontFixtures.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <string>

namespace {

// The canvas drawn one 256 x 256 piece at a time into the test window, each piece
// under a projection that puts it at one canvas pixel per window pixel, so canvas
// coordinates are pixel coordinates. The drawing is run again for every piece.
class CanvasTarget
{
public:
    static constexpr int cxSide = 256;

    bool IsReady() const { return SDL_GL_GetCurrentContext() != nullptr; }
    void Draw(std::function<void()> pDraw) { mDraw = std::move(pDraw); }

    // The colour at a canvas point.
    void At(int pX, int pY, int rRGB[3]) const
    {
        RenderPiece(pX, pY);
        uint8_t tPixel[4] = {};
        glReadPixels(0, cxSide - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        for (int i = 0; i < 3; i++) rRGB[i] = tPixel[i];
    }
    // Whether the point is within a few steps of the colour.
    ::testing::AssertionResult Near(int pX, int pY, int pR, int pG, int pB) const
    {
        int tRGB[3];
        At(pX, pY, tRGB);
        if (abs(tRGB[0] - pR) <= 12 && abs(tRGB[1] - pG) <= 12 && abs(tRGB[2] - pB) <= 12)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << pX << ", " << pY << "): " << tRGB[0] << "," << tRGB[1] << ","
                                             << tRGB[2] << " instead of " << pR << "," << pG << "," << pB;
    }
    // Counts the pixels of a rectangle that satisfy the test.
    template <typename Test>
    int Count(int pLft, int pTop, int pRgt, int pBot, Test pTest) const
    {
        int tCount = 0;
        std::vector<uint8_t> tPixels(static_cast<size_t>(cxSide) * cxSide * 4);
        for (int tY = pTop; tY < pBot; tY += cxSide) {
            for (int tX = pLft; tX < pRgt; tX += cxSide) {
                RenderPiece(tX, tY);
                const int tWidth = std::min(cxSide, pRgt - tX);
                const int tHeight = std::min(cxSide, pBot - tY);
                glReadPixels(0, cxSide - tHeight, tWidth, tHeight, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
                for (size_t i = 0; i < static_cast<size_t>(tWidth) * tHeight * 4; i += 4)
                    if (pTest(tPixels[i], tPixels[i + 1], tPixels[i + 2])) tCount++;
            }
        }
        return tCount;
    }

private:
    // Draws the canvas with (pX, pY) at the window's top-left corner.
    void RenderPiece(int pX, int pY) const
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(pX, pX + cxSide, pY + cxSide, pY, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, cxSide, cxSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (mDraw) mDraw();
        glFinish();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        glReadBuffer(GL_BACK);
    }

    std::function<void()> mDraw;
};

class SampleDialogue : public ktest::SampleDataTest
{
protected:
    ktest::ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager, nullptr};
    ktest::ValueGuard<int> mAppendStack{WorldDialogue::xAppendStack, 0};
    ktest::ValueGuard<uint32_t> mTicks{rGlobal->gLogicTicks, 0};
    MapManager* mMaps = nullptr;
    ControlManager* mControls = nullptr;
    WorldDialogue* mBox = nullptr;

    void SetUp() override
    {
        ktest::SampleDataTest::SetUp();
        mControls = new ControlManager();
        mControls->SetupControls();
        rGlobal->gControlManager = mControls;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mBox = WorldDialogue::Fetch();
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    void TearDown() override
    {
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        MemoryManager::ManualFlush();
        rGlobal->gControlManager = nullptr;
        delete mControls;
        WorldDialogue::SetTopicsDirectory(nullptr);
        ktest::SampleDataTest::TearDown();
    }

    void Steps(int pCount)
    {
        for (int i = 0; i < pCount; i++) {
            mControls->Update(false, false);
            mBox->Update();
            mControls->PostUpdate();
            rGlobal->gLogicTicks++;
        }
    }
    void RunSample()
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Dialogue/Sample.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    }
};

TEST_F(SampleDialogue, MajorSequenceShowsTwoPortraitsAndTheNamedBox)
{
    RunSample();
    ASSERT_TRUE(mBox->IsConstructed());
    Steps(60);
    ASSERT_TRUE(mBox->IsBlocking());
    EXPECT_STREQ(mBox->GetDisplayName(), "Jun");

    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    // Jun speaks: lit, happy, at full size in slot 1. Mei waits darkened, mirrored in slot 4.
    EXPECT_TRUE(tCanvas.Near(410, 400, 220, 40, 40));
    EXPECT_TRUE(tCanvas.Near(410, 240, 255, 255, 0));
    EXPECT_TRUE(tCanvas.Near(956, 400, 20, 100, 30));
    EXPECT_TRUE(tCanvas.Near(956, 262, 128, 110, 100));
    // Outside the portraits the canvas is darkened: 0.1 grey at 0.8 alpha over black.
    EXPECT_TRUE(tCanvas.Near(700, 100, 20, 20, 20));
    // The name panel and the box along the bottom.
    EXPECT_TRUE(tCanvas.Near(160, 580, 60, 40, 20));
    EXPECT_TRUE(tCanvas.Near(1300, 750, 19, 29, 84));
    // The speaker's name in the panel and the text in the box have bright letters.
    auto Bright = [](int pR, int pG, int pB) { return pR > 150 && pG > 150 && pB > 150; };
    EXPECT_GT(tCanvas.Count(200, 545, 330, 585, Bright), 20);
    EXPECT_GT(tCanvas.Count(42, 600, 400, 640, Bright), 50);
}

TEST_F(SampleDialogue, DecisionCardFollowsTheBlock)
{
    RunSample();
    Steps(60);
    mBox->BypassBlock();
    Steps(60);
    ASSERT_TRUE(mBox->IsDecisionMode());
    ASSERT_FALSE(mBox->HasTextFlowing());

    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    // The card's light frame runs round its bottom-left corner and up its left edge;
    // inside the frame, corner and middle alike, the box's dark blue fill.
    EXPECT_TRUE(tCanvas.Near(18, 538, 200, 200, 230));
    EXPECT_TRUE(tCanvas.Near(18, 505, 200, 200, 230));
    EXPECT_TRUE(tCanvas.Near(22, 535, 20, 30, 90));
    EXPECT_TRUE(tCanvas.Near(150, 505, 20, 30, 90));
    // The cursor stands at the first decision, the texts in white beside it.
    auto White = [](int pR, int pG, int pB) { return pR > 200 && pG > 200 && pB > 200; };
    const int tLineHeight = mLibrary->GetFont("World Dialogue Main")->GetTextHeight();
    const int tCardTop = 540 - 2 * tLineHeight - 25;
    EXPECT_GT(tCanvas.Count(41, tCardTop + 15, 47, tCardTop + 15 + tLineHeight / 2, White), 5);
    EXPECT_GT(tCanvas.Count(49, tCardTop + 8, 200, tCardTop + 8 + tLineHeight, White), 20);
}

TEST_F(SampleDialogue, TopicsModeListsMeisTopicsUnread)
{
    RunSample();
    Steps(60);
    mBox->BypassBlock();
    Steps(60);
    // As the first decision does when chosen.
    mBox->SetDecisionMode(false);
    mLua->ExecuteLuaFile("Data/Scripts/Dialogue/SampleChoice.lua", 1, "S", "Topics");
    Steps(60);
    ASSERT_TRUE(mBox->IsTopicsMode());
    ASSERT_EQ(mBox->GetTopicListing()->GetListSize(), 2);

    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    const int tLineHeight = mLibrary->GetFont("World Dialogue Main")->GetTextHeight();
    auto Magenta = [](int pR, int pG, int pB) { return pR > 150 && pG < 80 && pB > 150; };
    auto White = [](int pR, int pG, int pB) { return pR > 200 && pG > 200 && pB > 200; };
    // "The Weather" (unread) in the left column, "Goodbye" in white in the right one.
    EXPECT_GT(tCanvas.Count(54, 592, 400, 592 + tLineHeight, Magenta), 20);
    EXPECT_EQ(tCanvas.Count(54, 592, 400, 592 + tLineHeight, White), 0);
    EXPECT_GT(tCanvas.Count(514, 592, 800, 592 + tLineHeight, White), 20);

    // Choosing it runs Mei's script, whose answer leads back to the listing, now read.
    mControls->InformOfPress(SDL_SCANCODE_Z, -2, -2);
    Steps(1);
    mControls->InformOfRelease(SDL_SCANCODE_Z, -2, -2);
    EXPECT_FALSE(mBox->IsTopicsMode());
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Mei"), 1);
    Steps(80);
    ASSERT_TRUE(mBox->IsTopicsMode());
    tCanvas.Draw([this] { mBox->Render(); });
    EXPECT_EQ(tCanvas.Count(54, 592, 400, 592 + tLineHeight, Magenta), 0);
    EXPECT_GT(tCanvas.Count(54, 592, 400, 592 + tLineHeight, White), 20);
}

TEST_F(SampleDialogue, LongTextWrapsItsLastWordAt1280)
{
    RunSample();
    struct Case
    {
        std::string mText;
        std::string mSecondLineStart;
    };
    std::string tWords;
    while (tWords.size() < 200) tWords += "word ";
    tWords += "LASTWORD";
    const Case cxCases[] = {
        {tWords, "word"},
        {std::string(300, 'W'), "W"},
    };
    BirchFont* rFont = mLibrary->GetFont("World Dialogue Main");
    for (const Case& rCase : cxCases) {
        mBox->Show();
        mBox->SetTargetAutoresolve(false);
        mBox->AppendString(rCase.mText.c_str());
        BirchLinkedList* rLines = mBox->ResolveActiveDialogueList();
        ASSERT_GE(rLines->GetListSize(), 2);
        std::string tFirst;
        BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(0));
        for (int i = 0; i < rLine->GetListSize(); i++)
            tFirst += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        // Each line stops at the letter that reached 1280 pixels, or before the word that did.
        EXPECT_LT(rFont->GetTextWidth(tFirst.c_str()), 1280 + rFont->GetTextWidth("WW"));
        EXPECT_GT(rFont->GetTextWidth(tFirst.c_str()), 1280 - rFont->GetTextWidth("word word "));
        std::string tSecond;
        rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(1));
        for (int i = 0; i < rLine->GetListSize(); i++)
            tSecond += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        EXPECT_EQ(tSecond.compare(0, rCase.mSecondLineStart.size(), rCase.mSecondLineStart), 0) << tSecond;
        if (rCase.mText[0] == 'w') {
            EXPECT_EQ(tFirst.back(), ' ');
        }
        // Nothing is lost or doubled by moving the word.
        std::string tAll;
        for (int l = 0; l < rLines->GetListSize(); l++) {
            rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
            for (int i = 0; i < rLine->GetListSize(); i++)
                tAll += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        }
        EXPECT_EQ(tAll, rCase.mText);
    }
}

} // namespace

namespace {

TEST_F(SampleDialogue, NormalBoxShowsTheNameAsWrittenOverTheField)
{
    RunSample();
    mBox->Show();
    mBox->AppendString("Mei: Plain box.");
    Steps(40);
    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    // No darkening, no portraits: the field stays as it was above the box.
    EXPECT_TRUE(tCanvas.Near(700, 100, 0, 0, 0));
    EXPECT_TRUE(tCanvas.Near(410, 400, 0, 0, 0));
    EXPECT_TRUE(tCanvas.Near(160, 580, 60, 40, 20));
    EXPECT_TRUE(tCanvas.Near(1300, 750, 19, 29, 84));
    EXPECT_STREQ(mBox->GetDisplayName(), "Mei");
    // The narrator's text shows the box without its name panel.
    mBox->Show();
    mBox->AppendString("Narrator: Quiet.");
    Steps(40);
    tCanvas.Draw([this] { mBox->Render(); });
    EXPECT_TRUE(tCanvas.Near(160, 545, 0, 0, 0));
    EXPECT_TRUE(tCanvas.Near(1300, 750, 19, 29, 84));
}

TEST_F(SampleDialogue, RainbowLettersTakeTheThreeColours)
{
    RunSample();
    mBox->Show();
    mBox->SetInstantTextFlag(true);
    mBox->AppendString("[SPOOKY]Spooky letters of many widths");
    Steps(1);
    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    const int tLineHeight = mLibrary->GetFont("World Dialogue Main")->GetTextHeight();
    auto Orange = [](int pR, int pG, int pB) { return pR > 200 && pG > 80 && pG < 120 && pB > 30 && pB < 70; };
    auto Yellow = [](int pR, int pG, int pB) { return pR > 200 && pG > 200 && pB < 40; };
    auto Pink = [](int pR, int pG, int pB) { return pR > 200 && pG > 30 && pG < 70 && pB > 110 && pB < 150; };
    auto White = [](int pR, int pG, int pB) { return pR > 200 && pG > 200 && pB > 200; };
    EXPECT_GT(tCanvas.Count(42, 600, 600, 600 + tLineHeight, Orange), 10);
    EXPECT_GT(tCanvas.Count(42, 600, 600, 600 + tLineHeight, Yellow), 10);
    EXPECT_GT(tCanvas.Count(42, 600, 600, 600 + tLineHeight, Pink), 10);
    EXPECT_EQ(tCanvas.Count(42, 600, 600, 600 + tLineHeight, White), 0);
    mBox->SetInstantTextFlag(false);
}

TEST_F(SampleDialogue, NarrowPortraitShowsItsReversedImageWhenMirrored)
{
    RunSample();
    // Jun's narrow emotion has Mei's picture as its mirror-safe variant. The narrow
    // flag is found by the image, so the image serves no other emotion.
    DialogueActor* rJun = mBox->GetActor("Jun");
    rJun->RemovePortrait("Happy");
    rJun->AddPortrait("Narrow", "Root/Images/Portraits/Jun/Happy", true);
    rJun->AddPortraitRev("Narrow", "Root/Images/Portraits/Mei/Neutral", false);
    mBox->Show();
    mBox->BypassFade();
    mBox->SetMajorSequence(true);
    mBox->BypassFade();
    auto Red = [](int pR, int pG, int pB) { return pR > 100 && pG < 60 && pB < 60; };
    auto Green = [](int pR, int pG, int pB) { return pG > 100 && pR < 60 && pB < 80; };
    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    for (const int tSlot : {1, 4}) {
        SCOPED_TRACE(tSlot);
        mBox->ClearActors();
        mBox->AddActorToSlot("Jun", tSlot);
        mBox->SetActorEmotionI(tSlot, "Narrow");
        Steps(20);
        tCanvas.Draw([this] { mBox->RenderDialogueActors(1.0f); });
        ASSERT_NE(rJun->GetActiveImage(), nullptr);
        EXPECT_EQ(mBox->GetActorInSlot(tSlot), rJun);
        const int tRed = tCanvas.Count(0, 0, 1366, 576, Red);
        const int tGreen = tCanvas.Count(0, 0, 1366, 576, Green);
        EXPECT_EQ(tRed > 1000, tSlot == 1) << tRed;
        EXPECT_EQ(tGreen > 1000, tSlot == 4) << tGreen;
    }
}

} // namespace

namespace {

// Pixels that stand out from the darkened canvas.
bool IsLit(int pR, int pG, int pB)
{
    return pR + pG + pB > 150;
}

TEST_F(SampleDialogue, OversizedScenePictureDrawsAtHalfSizeUnderTheText)
{
    RunSample();
    mBox->Show();
    mLua->LoadLuaString("WD_SetProperty('Activate Scene Fast')\n"
                        "WD_SetProperty('Set Scene Image Fast', 'Root/Images/Portraits/Jun/Happy')\n"
                        "WD_SetProperty('Append', 'A scene.')");
    mLua->ExecuteLoadedFile();
    Steps(40);
    ASSERT_TRUE(mBox->IsScenesMode());
    const BirchBitmap* rPicture = mBox->GetSceneImage();
    ASSERT_NE(rPicture, nullptr);
    // The portrait is wider than the canvas: drawn where it stands, at half size.
    ASSERT_GT(rPicture->GetTrueWidth(), 1366);
    const int tLft = rPicture->GetXOffset() / 2;
    const int tTop = rPicture->GetYOffset() / 2;
    const int tRgt = (rPicture->GetXOffset() + rPicture->GetWidth()) / 2;
    const int tBot = std::min(560, (rPicture->GetYOffset() + rPicture->GetHeight()) / 2);

    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    EXPECT_GT(tCanvas.Count(tLft, tTop, tRgt, tBot, IsLit), (tRgt - tLft) * (tBot - tTop) / 4);
    EXPECT_EQ(tCanvas.Count(tRgt + 2, 0, 1366, 500, IsLit), 0);
    auto Bright = [](int pR, int pG, int pB) { return pR > 150 && pG > 150 && pB > 150; };
    EXPECT_GT(tCanvas.Count(42, 600, 300, 640, Bright), 20);
}

TEST_F(SampleDialogue, CreditsDrawTheirTextOnceFadedIn)
{
    RunSample();
    mBox->Show();
    mLua->LoadLuaString("WD_SetProperty('Activate Credits', 'Nothing')\n"
                        "WD_SetProperty('Set Credits Total Ticks', 600)\n"
                        "WD_SetProperty('Create Credits Pack')\n"
                        "WD_SetCreditsProperty('Set Position', 500, 300)\n"
                        "WD_SetCreditsProperty('Set Text', 'Written by the crew', 0, 1.0, 'World Dialogue Main')\n"
                        "WD_SetCreditsProperty('Set Mode As Fades', 10, 100, 10)\n"
                        "DL_PopActiveObject()");
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLoadedFile();
    }
    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    auto Bright = [](int pR, int pG, int pB) { return pR > 150 && pG > 150 && pB > 150; };
    EXPECT_EQ(tCanvas.Count(480, 280, 900, 360, Bright), 0);
    Steps(50);
    EXPECT_GT(tCanvas.Count(480, 280, 900, 360, Bright), 50);
    // Nothing of the normal box is drawn during the credits.
    EXPECT_EQ(tCanvas.Count(0, 560, 1366, 768, IsLit), 0);
}

TEST_F(SampleDialogue, VisualNovelPortraitsStandWhereTheMarkupPutsThem)
{
    RunSample();
    mBox->Show();
    mBox->SetMajorSequence(true);
    mBox->BypassFade();
    mBox->SetVisualNovelMode(true);
    mBox->SetInstantTextFlag(true);
    mBox->AppendString("[ADDCHARPOS|Jun|1|Happy|LEdge+HfBody]Hi.");
    Steps(20);
    ASSERT_EQ(mBox->GetSlotOfActor("Jun"), 1);

    CanvasTarget tCanvas;
    ASSERT_TRUE(tCanvas.IsReady());
    tCanvas.Draw([this] { mBox->Render(); });
    auto Coloured = [](int pR, int pG, int pB) { return std::max({pR, pG, pB}) - std::min({pR, pG, pB}) > 60; };
    const int tLeftBefore = tCanvas.Count(0, 0, 683, 576, Coloured);
    const int tRightBefore = tCanvas.Count(683, 0, 1366, 576, Coloured);
    EXPECT_GT(tLeftBefore, 1000);

    mBox->AppendString("[MOVECHAR|Jun|REdge-Body|Teleport]");
    Steps(1);
    EXPECT_FLOAT_EQ(mBox->GetNovelX(1), 1156.0f);
    EXPECT_LT(tCanvas.Count(0, 0, 683, 576, Coloured), tLeftBefore / 10);
    EXPECT_GT(tCanvas.Count(683, 0, 1366, 576, Coloured), tRightBefore + tLeftBefore / 2);
}

} // namespace
