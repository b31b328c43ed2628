// The title, options screen and deck editor drawn under the real GL driver and read
// back with glReadPixels: a menu sliding in with its help lines, the confirmation's
// backdrop, and the deck size drawn red while out of range. The fixture's font draws
// every character as a solid 10 x 20 block; each 256 x 256 piece of the canvas is
// drawn on its own.
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"
#include "textadv/screens/HRTMenuPack.h"
#include "textadv/screens/HollowRegentTitle.h"
#include "textadv/screens/ScreensFixture.h"
#include "textadv/screens/TextLevOptions.h"
#include "textadv/wordcards/DeckEditor.h"

#include <SDL_opengl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

constexpr int cxSide = 256;

class ScreensDraw : public ktest::ScreensTest
{
protected:
    void SetUp() override
    {
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        DisplayManager::WrangleExec();
        ktest::ScreensTest::SetUp();
        mLibrary->RegisterFontAlias("Test Font", "Hollow Regent Title Large");
        mLibrary->RegisterFontAlias("Test Font", "Hollow Regent Title Medium");
        // Every glyph of the test font becomes a solid white block.
        BirchBitmap* rSheet = Solid("Root/Images/Test/Fonts/SolidSheet", 1280, 20, 255, 255, 255);
        BirchFont* rFont = mLibrary->GetFont("Text Level Medium");
        ASSERT_NE(rFont, nullptr);
        rFont->SetInternalBitmap(rSheet);
    }
    void TearDown() override
    {
        ktest::ScreensTest::TearDown();
        mGLState.reset();
    }
    BirchBitmap* Solid(const std::string& pPath, int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = pR;
            tPixels[i + 1] = pG;
            tPixels[i + 2] = pB;
            tPixels[i + 3] = 255;
        }
        mLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        BirchBitmap* nImage = new BirchBitmap(tPixels.data(), pW, pH);
        mLibrary->RegisterPointer(pPath.c_str(), nImage, BirchBitmap::DeleteThis);
        return nImage;
    }

    // The colour of a canvas point after pDraw drew a frame over a cleared colour.
    void At(int pX, int pY, float pClear, const std::function<void()>& pDraw, int rRGB[3])
    {
        const int tLft = pX - pX % cxSide;
        const int tTop = pY - pY % cxSide;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(tLft, tLft + cxSide, tTop + cxSide, tTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, cxSide, cxSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glClearColor(pClear, pClear, pClear, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        pDraw();
        glFinish();
        uint8_t tPixel[4] = {};
        glReadPixels(pX - tLft, cxSide - 1 - (pY - tTop), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        for (int i = 0; i < 3; i++) rRGB[i] = tPixel[i];
    }
    ::testing::AssertionResult Near(int pX, int pY, int pR, int pG, int pB, const std::function<void()>& pDraw,
                                    float pClear = 0.0f)
    {
        int tRGB[3];
        At(pX, pY, pClear, pDraw, tRGB);
        if (abs(tRGB[0] - pR) <= 14 && abs(tRGB[1] - pG) <= 14 && abs(tRGB[2] - pB) <= 14) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << pX << ", " << pY << "): " << tRGB[0] << "," << tRGB[1] << ","
                                             << tRGB[2] << " instead of " << pR << "," << pG << "," << pB;
    }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
    ktest::ValueGuard<bool> mRenderedMenus{MapManager::xHasRenderedMenus, false};
};

TEST_F(ScreensDraw, TheTitleSlidesItsMenuInWithHelpLines)
{
    for (int i = 0; i < HollowRegentTitle::cxLayers; i++) {
        Solid("Root/Images/Thornhouse/Title/Layer" + std::to_string(i), 4, 4, 0, 0, 0);
    }
    HollowRegentTitle* rTitle = new HollowRegentTitle();
    mMaps->ReceiveLevel(rTitle);
    mLevel = nullptr;
    const auto tDraw = [rTitle]() { rTitle->Render(); };
    ASSERT_TRUE(rTitle->AreResourcesReady());

    // Main menu part-way in (22 ticks): "New Game" starts about 54 pixels left of its
    // place, in grey at the fade's and the slide's alpha (0.858 x 0.457).
    Ticks(22);
    EXPECT_TRUE(Near(15, 150, 80, 80, 80, tDraw));
    Ticks(23);
    EXPECT_TRUE(Near(15, 150, 0, 0, 0, tDraw));
    EXPECT_TRUE(Near(70, 150, 204, 204, 204, tDraw));

    // The new game menu with "Game Difficulty" highlighted: white at y 257.5, and its
    // three help lines below the six entries from y 417.5, one line (20 pixels) apart.
    Click(70, 160);
    Ticks(HRTMenuPack::cxSlideTicks);
    MoveMouse(70, 280);
    Tick();
    ASSERT_EQ(rTitle->GetHighlight(), 3);
    EXPECT_TRUE(Near(70, 265, 255, 255, 255, tDraw));
    EXPECT_TRUE(Near(70, 225, 204, 204, 204, tDraw));
    EXPECT_TRUE(Near(70, 425, 204, 204, 204, tDraw));
    EXPECT_TRUE(Near(70, 465, 204, 204, 204, tDraw));
    EXPECT_TRUE(Near(70, 485, 0, 0, 0, tDraw));
    // The value column ends at 630: "Normal" right-aligned.
    EXPECT_TRUE(Near(625, 265, 255, 255, 255, tDraw));
    EXPECT_TRUE(Near(635, 265, 0, 0, 0, tDraw));
}

TEST_F(ScreensDraw, TheConfirmationDarkensTheOptionsPage)
{
    for (const char* rName : { "Backing", "BtnBack", "BtnCancel", "BtnSave", "BtnEndings" }) {
        Solid(std::string("Root/Images/Thornhouse/TxtOptions/") + rName, 4, 4, 255, 255, 255);
    }
    BirchBitmap* rConfirm = Solid("Root/Images/Thornhouse/TxtOptions/Confirm", 40, 40, 0, 255, 0);
    rConfirm->SetOffset(600, 600);
    ConstructSkin();
    TextLevOptions* rScreen = mLevel->GetOptionsScreen();
    ASSERT_TRUE(rScreen->AreResourcesReady());
    mLevel->ActivateOptionsMenu();
    Ticks(TextLevOptions::cxFadeTicks);
    const auto tDraw = [rScreen]() { rScreen->Render(); };
    // Over white, the page's backdrop leaves a quarter.
    EXPECT_TRUE(Near(1300, 300, 64, 64, 64, tDraw, 1.0f));
    EXPECT_TRUE(Near(620, 620, 64, 64, 64, tDraw, 1.0f));

    Click(300, 334 + 15);
    ASSERT_TRUE(rScreen->IsConfirmationShown());
    Ticks(TextLevOptions::cxConfirmTicks);
    EXPECT_TRUE(Near(1300, 300, 16, 16, 16, tDraw, 1.0f));
    EXPECT_TRUE(Near(620, 620, 0, 255, 0, tDraw, 1.0f));
}

TEST_F(ScreensDraw, TheDeckSizeTurnsRedOutOfRange)
{
    for (const char* rName : { "Backing", "HelpInlay", "ButtonCancel", "ButtonReset", "ButtonSave", "ButtonSmallAdd",
                               "ButtonSmallSub", "ButtonQuestion" }) {
        Solid(std::string("Root/Images/AdventureUI/DeckEd/") + rName, 4, 4, 0, 0, 0);
    }
    for (const char* rName : { "Water", "Fire", "Wind", "Earth", "Life", "Death", "Attack", "Defend", "And", "Of" }) {
        Solid(std::string("Root/Images/Thornhouse/Combat/Card_") + rName, 4, 4, 0, 0, 255);
    }
    DeckEditor* rEditor = mLevel->GetDeckEditor();
    rEditor->Construct();
    ASSERT_TRUE(rEditor->AreResourcesReady());
    for (int h = 0; h < DeckEditor::cxHands; h++) rEditor->SetHandCounters(h, 2, 0, 5);
    rEditor->SetDeckMinMaxSize(20, 25);
    rEditor->Activate();
    Ticks(DeckEditor::cxFadeTicks);
    const auto tDraw = [rEditor]() { rEditor->Render(); };
    // The reason's band above the deck size, from (905, 560); nothing red there while
    // the size is in range, and never any over the card rows' counts at the right.
    const auto tRedInBand = [&]() {
        for (int y = 561; y < 580; y += 2)
            for (int x = 906; x < 1000; x += 2)
                if (Near(x, y, 255, 0, 0, tDraw)) return true;
        return false;
    };
    // "20" at (955, 617) in white.
    EXPECT_TRUE(Near(957, 625, 255, 255, 255, tDraw));
    EXPECT_FALSE(tRedInBand());

    rEditor->SetHandCounters(0, 1, 0, 5);
    EXPECT_TRUE(Near(957, 625, 255, 0, 0, tDraw));
    EXPECT_TRUE(tRedInBand()) << "the reason in red above the deck size";
    EXPECT_TRUE(Near(1090, 650, 0, 0, 0, tDraw)) << "nothing over the rows' counts";
    // Water's row of cards: one white card, then grey places up to its maximum.
    EXPECT_TRUE(Near(144 + 13 + 1, 386 - 3 + 1, 0, 0, 255, tDraw));
    EXPECT_TRUE(Near(144 + 13 + 22 + 1, 386 - 3 + 1, 0, 0, 51, tDraw));
}

} // namespace
