// The dialogue layer drawn under the real GL driver and read back with
// glReadPixels: black text on the white box, the continue marker, decision
// buttons and the name entry. Interface images are solid colours made in the
// test; pixels are read at one canvas pixel per window pixel.
#include "VeilwoodDialogueFixture.h"

#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The canvas, 1366 x 768, is larger than this window, so it is drawn and read in pieces.
constexpr int cxSide = 256;

// Draws the canvas with (pX, pY) at the window's top-left corner and reads a rectangle.
void RenderPiece(const std::function<void()>& pDraw, int pX, int pY)
{
    // Attributes and matrices are saved apart, because glPushAttrib does not cover the matrix
    // stacks.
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
    // The current colour tints textures, so a leftover one would falsify the pixels.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    pDraw();
    glFinish();
    // The mode is set again before each pop, as pDraw may have left another one, and the wrong
    // stack would be popped.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    // The read buffer is part of the attributes just restored, so it has to be chosen after the
    // pop for the reads that follow.
    glReadBuffer(GL_BACK);
}

struct Pixel
{
    int mR;
    int mG;
    int mB;
};

class VeilwoodDialogueDraw : public ktest::VeilwoodDialogueTest
{
protected:
    void SetUp() override
    {
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        // Clears errors left from before. The loop comes after the check of the context, since
        // without one glGetError need not ever report GL_NO_ERROR.
        while (glGetError() != GL_NO_ERROR) {
        }
        // Built here and not with the fixture, because it needs the context acquired above.
        mGLState.emplace();
        // The FreeType library is one static handle. Whoever finds it null creates it, and the
        // flag makes that same fixture release it.
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsLibrary = true;
        }
        // Cleared before the base SetUp runs: this fixture registers its own images and fonts and
        // constructs the dialogue after them.
        mRegisterAssets = false;
        VeilwoodDialogueTest::SetUp();

        // Gives all the image paths a clear pixel first, so that the assets count as ready and an
        // image a test does not look at leaves no colour. The ones of interest are replaced below.
        for (const std::string& rPath : ktest::VeilwoodImagePaths()) Solid(rPath, 1, 1, 0, 0, 0, 0);
        // The box is a canvas-sized layer: white over the text box, clear elsewhere.
        Layer("Root/Images/UI/Dialogue/DialogueWhite", 56, 572, 972, 734, 255, 255, 255);
        Layer("Root/Images/UI/Dialogue/DialogueBlack", 56, 572, 972, 734, 20, 20, 20);
        // Marker, buttons and overlay each get a colour of their own, so a single pixel tells
        // which image was drawn.
        Solid("Root/Images/UI/Dialogue/ContinueIcon", 8, 8, 255, 0, 0, 255);
        Solid("Root/Images/UI/Dialogue/DecisionBlack", 700, 90, 0, 0, 255, 255);
        Solid("Root/Images/UI/Dialogue/DecisionWhite", 760, 90, 0, 255, 0, 255);
        Solid("Root/Images/UI/Overlays/VHS", 4, 4, 255, 0, 255, 255);
        for (const char* rPath : {"Root/Fonts/System/TTF/Swagger40", "Root/Fonts/System/TTF/DyslexicMono40"}) {
            BirchFont* tFont = new BirchFont();
            tFont->ConstructWith(KESTREL_TEST_FONT, 24, 0);
            ASSERT_TRUE(tFont->IsReady());
            mLibrary.AddPath("Root/Fonts/System/TTF/");
            mLibrary.RegisterPointer(rPath, tFont, RootObject::DeleteThis);
        }
        // Needs the images and fonts above to be registered already.
        mDialogue->Construct();
        ASSERT_TRUE(mDialogue->AreAssetsReady());
    }
    void TearDown() override
    {
        // The fonts go before the FreeType library they were read with.
        for (const char* rPath : {"Root/Fonts/System/TTF/Swagger40", "Root/Fonts/System/TTF/DyslexicMono40"})
            delete static_cast<BirchFont*>(mLibrary.LiberatePointer(rPath));
        VeilwoodDialogueTest::TearDown();
        if (mOwnsLibrary) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            // Back to null, or the next SetUp would take the released library for a live one.
            BirchFont::xFTLibrary = nullptr;
        }
    }

    void Solid(const std::string& pPath, int pW, int pH, int pR, int pG, int pB, int pA)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = static_cast<uint8_t>(pR);
            tPixels[i + 1] = static_cast<uint8_t>(pG);
            tPixels[i + 2] = static_cast<uint8_t>(pB);
            tPixels[i + 3] = static_cast<uint8_t>(pA);
        }
        Register(pPath, new BirchBitmap(tPixels.data(), pW, pH));
    }
    // A 1366 x 768 image opaque only inside the rectangle.
    void Layer(const std::string& pPath, int pL, int pT, int pR, int pB, int pRed, int pGreen, int pBlue)
    {
        const int tW = 1366;
        const int tH = 768;
        std::vector<uint8_t> tPixels(static_cast<size_t>(tW) * tH * 4, 0);
        for (int y = pT; y < pB; y++) {
            for (int x = pL; x < pR; x++) {
                uint8_t* rPixel = &tPixels[(static_cast<size_t>(y) * tW + x) * 4];
                rPixel[0] = static_cast<uint8_t>(pRed);
                rPixel[1] = static_cast<uint8_t>(pGreen);
                rPixel[2] = static_cast<uint8_t>(pBlue);
                rPixel[3] = 255;
            }
        }
        Register(pPath, new BirchBitmap(tPixels.data(), tW, tH));
    }
    void Register(const std::string& pPath, BirchBitmap* pImage)
    {
        // Removes and deletes what the path held before, such as the clear pixel from SetUp, so
        // that the new image replaces it.
        delete static_cast<BirchBitmap*>(mLibrary.LiberatePointer(pPath.c_str()));
        // The folder with its last slash: "Root/Images/UI/Overlays/VHS" gives
        // "Root/Images/UI/Overlays/".
        const std::string tHeading = pPath.substr(0, pPath.rfind('/') + 1);
        mLibrary.AddPath(tHeading.c_str());
        mLibrary.RegisterPointer(pPath.c_str(), pImage, BirchBitmap::DeleteThis);
    }

    Pixel At(int pX, int pY)
    {
        // Finds the window-sized tile around the pixel: (900, 700) lies in the tile at (768, 512),
        // at offset (132, 188), which is row 255 - 188 = 67 from the bottom.
        const int tX = pX - pX % cxSide;
        const int tY = pY - pY % cxSide;
        RenderPiece([this] { mDialogue->Render(); }, tX, tY);
        uint8_t tPixel[4] = {};
        glReadPixels(pX - tX, cxSide - 1 - (pY - tY), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        return {tPixel[0], tPixel[1], tPixel[2]};
    }
    // Counts the pixels that pass pTest, with right and bottom excluded, drawing the layer once
    // for each tile. Tiles start at the rectangle's own corner: 76..500 is read as 256 and then
    // 168 columns.
    template <typename Test>
    int Count(int pLft, int pTop, int pRgt, int pBot, Test pTest)
    {
        int tCount = 0;
        std::vector<uint8_t> tPixels(static_cast<size_t>(cxSide) * cxSide * 4);
        for (int tY = pTop; tY < pBot; tY += cxSide) {
            for (int tX = pLft; tX < pRgt; tX += cxSide) {
                RenderPiece([this] { mDialogue->Render(); }, tX, tY);
                const int tWidth = std::min(cxSide, pRgt - tX);
                const int tHeight = std::min(cxSide, pBot - tY);
                // The tile's upper rows have the highest row numbers in GL, so a band 46 high
                // starts at row 210. It arrives bottom row first, which does not matter for a
                // count.
                glReadPixels(0, cxSide - tHeight, tWidth, tHeight, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
                for (size_t i = 0; i < static_cast<size_t>(tWidth) * tHeight * 4; i += 4)
                    if (pTest(tPixels[i], tPixels[i + 1], tPixels[i + 2])) tCount++;
            }
        }
        return tCount;
    }
    // Between 80 and 170 lies a gap, so the soft edges of letters count neither as dark nor as
    // bright.
    static bool Dark(int pR, int pG, int pB) { return pR < 80 && pG < 80 && pB < 80; }
    static bool Bright(int pR, int pG, int pB) { return pR > 170 && pG > 170 && pB > 170; }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
    bool mOwnsLibrary = false;
};

TEST_F(VeilwoodDialogueDraw, BlackTextOnTheWhiteBoxAndTheContinueMarker)
{
    mDialogue->SetAppendSpeed(1.0f);
    mDialogue->AppendDialogue("Mei: Hello there, traveller");
    Steps(3);
    // Typing: no marker yet.
    EXPECT_LT(At(2, 2).mR, 50);
    // More than zero ticks were left, so the missing marker above was really seen during typing.
    ASSERT_GT(TicksToComplete(), 0);
    Steps(16);
    // The box layer is clear at this point, so red here can come only from the marker image.
    const Pixel tMarker = At(2, 2);
    EXPECT_GT(tMarker.mR, 200);
    EXPECT_LT(tMarker.mG, 50);
    // The box is white where no letter stands; the letters are dark.
    const Pixel tBox = At(900, 700);
    EXPECT_GT(tBox.mR, 240);
    EXPECT_GT(Count(76, 594, 500, 640, Dark), 100);
    // The short line ends before x 600. No dark pixel beyond it shows that the ones counted above
    // are letters and not the box.
    EXPECT_EQ(Count(600, 594, 900, 640, Dark), 0);

    // A thought turns the box black and the text white once the fade is over.
    mDialogue->AppendDialogue("Thought: Quiet now");
    TicksToComplete();
    Steps(16);
    EXPECT_LT(At(900, 700).mR, 40);
    EXPECT_GT(Count(76, 594, 500, 640, Bright), 100);

    // Dismissed: the marker goes.
    Tap(ktest::cxKeyOther);
    EXPECT_LT(At(2, 2).mR, 50);
}

TEST_F(VeilwoodDialogueDraw, DecisionButtonsAndTheirHover)
{
    mDialogue->SetAppendSpeed(10.0f);
    mDialogue->AppendDialogue("Mei: Which way?");
    mDialogue->ActivateDecisions();
    mDialogue->AppendDecision("North", "None.lua", "n");
    mDialogue->AppendDecision("South", "None.lua", "s");
    TicksToComplete();
    // With two buttons the second spans y 374..449, so this point hovers index 1.
    mControls->SetMouseCoordsByCanvas(683, 400, 0);
    Step();
    ASSERT_EQ(mDialogue->GetHoveredDecision(), 1);
    // No marker while a question waits.
    EXPECT_LT(At(2, 2).mR, 50);
    // The first button: blue from (325, 244); its text white.
    const Pixel tFirst = At(330, 250);
    EXPECT_GT(tFirst.mB, 200);
    // Low green rules out the hover image, which is pure green.
    EXPECT_LT(tFirst.mG, 50);
    // Plain blue fails Bright for its red and green, so the count holds letters alone; in the same
    // way plain green fails Dark below.
    EXPECT_GT(Count(600, 267, 780, 310, Bright), 30);
    // The hovered second button: green from (291, 369); its text black.
    const Pixel tSecond = At(300, 375);
    EXPECT_GT(tSecond.mG, 200);
    EXPECT_GT(Count(600, 387, 780, 430, Dark), 30);
}

TEST_F(VeilwoodDialogueDraw, NameEntryDimsTheScreenAndShowsTheName)
{
    mDialogue->SetAppendSpeed(10.0f);
    mDialogue->AppendDialogue("Mei: Name?");
    TicksToComplete();
    Steps(16);
    mDialogue->ActivateNameEntry();
    Step();
    // The white box under black at 0.75.
    const Pixel tBox = At(900, 700);
    // White under black at 0.75 leaves 255 * 0.25, about 64.
    EXPECT_GT(tBox.mR, 50);
    EXPECT_LT(tBox.mR, 80);
    // "My name is:" and the name in white over the dim.
    EXPECT_GT(Count(583, 230, 783, 260, Bright), 30);
    EXPECT_GT(Count(633, 270, 733, 310, Bright), 20);
}

TEST_F(VeilwoodDialogueDraw, TheRollingGlitchDrawsVHSOnlyWithFlashingAllowed)
{
    mDialogue->AppendDialogue("Mei: Static");
    unsigned int tSeed = 1;
    // The glitch is picked at random, so seeds are tried until one sets the roll bit. The kind is
    // then certain, whatever rand() yields on the platform.
    for (;; tSeed++) {
        srand(tSeed);
        mDialogue->HandleTag("[GLITCH]", true);
        if (mDialogue->GetGlitchBits() & VeilwoodDialogue::cxGlitchRoll) break;
    }
    // Of the images made in SetUp only the overlay is high in red and blue and low in green.
    auto Magenta = [this] {
        const Pixel tPixel = At(1, 1);
        return tPixel.mR > 200 && tPixel.mB > 200 && tPixel.mG < 50;
    };
    EXPECT_TRUE(Magenta());
    // The option is looked at while drawing: the overlay disappears without a tick and returns
    // once the option is back, as the glitch itself keeps running.
    OptionsManager::xAllowFlashingImages = false;
    EXPECT_FALSE(Magenta());
    OptionsManager::xAllowFlashingImages = true;
    // Drawing does not use up the glitch, ticks do: it is still there after 15 and gone after the
    // sixteenth.
    Steps(15);
    EXPECT_TRUE(Magenta());
    Step();
    EXPECT_FALSE(Magenta());
}

} // namespace
