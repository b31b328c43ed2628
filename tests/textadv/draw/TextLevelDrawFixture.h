// A text level drawn under the real GL driver and read back with glReadPixels. Its
// skin is made of flat-colour images (masks opaque over their pane's rectangle
// only, a map-parts strip of sixteen coloured cells) and a font whose every glyph
// is a solid 10 x 20 block, so a drawn text shows as blocks in the text colour.
// The canvas is drawn in 256 x 256 pieces (PieceReader), each read back once per frame.
#pragma once
#include "textadv/level/TextLevelFixture.h"

#include "core/math/TwoDimensionReal.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ktest {

struct RGB
{
    int r, g, b;
};

// Draws the canvas in 256 x 256 pieces through a render call, each piece read back once
// until the next Redraw(), with the engine's standard 2D state.
class PieceReader
{
public:
    static constexpr int cxPiece = 256;

    template <typename Render>
    explicit PieceReader(Render pRender) : mRender(pRender) {}

    RGB At(int pX, int pY)
    {
        const std::pair<int, int> tKey{ pX / cxPiece, pY / cxPiece };
        auto tFound = mPieces.find(tKey);
        if (tFound == mPieces.end()) tFound = mPieces.emplace(tKey, DrawPiece(tKey.first * cxPiece, tKey.second * cxPiece)).first;
        const int tX = pX % cxPiece;
        const int tY = cxPiece - 1 - pY % cxPiece;
        const uint8_t* p = &tFound->second[(static_cast<size_t>(tY) * cxPiece + tX) * 4];
        return RGB{ p[0], p[1], p[2] };
    }
    void Redraw() { mPieces.clear(); }
    ::testing::AssertionResult Near(int pX, int pY, RGB pWant, int pSlack = 14)
    {
        const RGB tGot = At(pX, pY);
        if (abs(tGot.r - pWant.r) <= pSlack && abs(tGot.g - pWant.g) <= pSlack && abs(tGot.b - pWant.b) <= pSlack) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "at (" << pX << ", " << pY << "): " << tGot.r << "," << tGot.g << ","
                                             << tGot.b << " instead of " << pWant.r << "," << pWant.g << "," << pWant.b;
    }

private:
    std::vector<uint8_t> DrawPiece(int pLft, int pTop)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(pLft, pLft + cxPiece, pTop + cxPiece, pTop, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, cxPiece, cxPiece);
        // The engine's standard 2D state.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        mRender();
        glFinish();
        std::vector<uint8_t> tPixels(static_cast<size_t>(cxPiece) * cxPiece * 4);
        glReadPixels(0, 0, cxPiece, cxPiece, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        return tPixels;
    }

    std::function<void()> mRender;
    std::map<std::pair<int, int>, std::vector<uint8_t>> mPieces;
};

// The brightness of every pixel of a canvas rectangle, summed.
inline long Brightness(PieceReader& pReader, int pLft, int pTop, int pRgt, int pBot)
{
    long tSum = 0;
    for (int y = pTop; y < pBot; y++)
        for (int x = pLft; x < pRgt; x++) {
            const RGB tAt = pReader.At(x, y);
            tSum += tAt.r + tAt.g + tAt.b;
        }
    return tSum;
}

class TextLevelDrawTest : public TextLevelTest
{
protected:
    // Colours of the skin's images.
    static constexpr RGB cxFrame{ 200, 200, 200 };
    static constexpr RGB cxFrameDark{ 40, 40, 40 };
    static constexpr RGB cxNavigation{ 0, 255, 0 };
    static constexpr RGB cxScrollbar{ 0, 0, 255 };
    static constexpr RGB cxThumb{ 137, 110, 83 };

    void SetUp() override
    {
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        mGLState.emplace();
        DisplayManager::WrangleExec();
        TextLevelTest::SetUp();
        mMasks["Mask_WorldRender"] = { 2, 3, 970, 400 };
        mMasks["Mask_TextRender"] = { 2, 404, 970, 766 };
        mMasks["Mask_CharacterRender"] = { 982, 3, 1364, 453 };
        mMasks["Mask_LocalityRender"] = { 982, 485, 1364, 766 };
    }
    void TearDown() override
    {
        TextLevelTest::TearDown();
        mGLState.reset();
    }

    // Uploads the skin (masks as set in mMasks) and constructs it in light mode.
    void Build()
    {
        InstallBlockFont();
        const std::string tDialogue = "Root/Images/AdventureUI/Dialogue/HR|";
        Solid(tDialogue + "TextInput", 1366, 768, cxFrame);
        Solid(tDialogue + "TextInputDark", 1366, 768, cxFrameDark);
        for (const auto& rMask : mMasks) {
            const std::array<int, 4>& r = rMask.second;
            std::vector<uint8_t> tPixels(1366 * 768 * 4, 0);
            for (int y = r[1]; y < r[3]; y++) {
                for (int x = r[0]; x < r[2]; x++) {
                    uint8_t* p = &tPixels[(static_cast<size_t>(y) * 1366 + x) * 4];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            }
            Register(tDialogue + rMask.first, new BirchBitmap(tPixels.data(), 1366, 768));
        }
        // Map parts: cell i is a flat colour of its own.
        std::vector<uint8_t> tParts(384 * 24 * 4);
        for (int x = 0; x < 384; x++) {
            for (int y = 0; y < 24; y++) {
                const RGB c = PartColor(x / 24);
                uint8_t* p = &tParts[(static_cast<size_t>(y) * 384 + x) * 4];
                p[0] = static_cast<uint8_t>(c.r);
                p[1] = static_cast<uint8_t>(c.g);
                p[2] = static_cast<uint8_t>(c.b);
                p[3] = 255;
            }
        }
        Register(tDialogue + "TextAdventureMapParts", new BirchBitmap(tParts.data(), 384, 24));
        Solid(tDialogue + "TextAdventureScrollbar", 30, 270, cxScrollbar);
        Solid(tDialogue + "PopupBorderCard", 20, 20, { 255, 255, 0 });
        Solid("Root/Images/Thornhouse/Combat/Bar_Heart", 32, 32, { 255, 0, 0 });
        Solid("Root/Images/Thornhouse/Combat/Bar_Half", 32, 32, { 255, 128, 0 });
        Solid("Root/Images/Thornhouse/Combat/Bar_Empty", 32, 32, { 0, 0, 0 });
        Solid("Root/Images/Thornhouse/Overlays/Move", 64, 64, { 255, 0, 255 });
        for (const char* rName : { "Look", "North", "Up", "West", "Wait", "East", "Think", "South", "Down" }) {
            Solid(std::string("Root/Images/TxtAdv/Navigation/") + rName, 48, 48, cxNavigation);
        }
        Solid("Root/Images/TxtAdv/Navigation/ZoomBar", 143, 17, { 0, 0, 255 });
        Solid("Root/Images/TxtAdv/Navigation/ZoomTick", 6, 12, { 255, 0, 255 });
        ConstructSkin();
        mLevel->SetDarkMode(false);
        mLevel->SetLargeText(false);
    }

    // Cells of the map parts strip: room, stairs up, stairs down, player marker,
    // four room flags, eight exits.
    static RGB PartColor(int pCell)
    {
        static const RGB cxCells[16] = {
            { 255, 0, 0 },   { 0, 255, 255 }, { 0, 0, 255 },   { 255, 255, 255 }, { 255, 0, 255 }, { 128, 0, 255 },
            { 0, 128, 255 }, { 255, 128, 0 }, { 10, 20, 30 },  { 10, 20, 30 },    { 10, 20, 30 },  { 10, 20, 30 },
            { 10, 20, 30 },  { 10, 20, 30 },  { 10, 20, 30 },  { 10, 20, 30 },
        };
        return cxCells[pCell & 15];
    }

    void InstallBlockFont()
    {
        std::vector<uint8_t> tWhite(1280 * 20 * 4, 255);
        BirchBitmap* nSheet = new BirchBitmap(tWhite.data(), 1280, 20);
        Register("Root/Images/Test/Fonts/Sheet", nSheet);
        mWorkDir.Write("Widths.lua", "");
        BirchFont* nFont = new BirchFont();
        nFont->SetInternalBitmap(nSheet);
        nFont->RunVariableWidthScript(mWorkDir.File("Widths.lua").c_str());
        for (int c = 0; c < 128; c++) nFont->SetBitmapCharacterSizes(c, 0, 0, 10, 20, 10);
        mLibrary->RegisterFont("Test Font", nFont, "None");
        mLibrary->RegisterFontAlias("Test Font", "Text Level Medium");
        mLibrary->RegisterFontAlias("Test Font", "Text Level Large");
    }

    void Register(const std::string& pPath, BirchBitmap* pImage)
    {
        mLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        mLibrary->RegisterPointer(pPath.c_str(), pImage, BirchBitmap::DeleteThis);
    }
    BirchBitmap* Solid(const std::string& pPath, int pW, int pH, RGB pColor, int pAlpha = 255)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = static_cast<uint8_t>(pColor.r);
            tPixels[i + 1] = static_cast<uint8_t>(pColor.g);
            tPixels[i + 2] = static_cast<uint8_t>(pColor.b);
            tPixels[i + 3] = static_cast<uint8_t>(pAlpha);
        }
        BirchBitmap* nImage = new BirchBitmap(tPixels.data(), pW, pH);
        Register(pPath, nImage);
        return nImage;
    }

    // The colour of a canvas point in the frame drawn since the last Redraw().
    RGB At(int pX, int pY) { return mReader.At(pX, pY); }
    void Redraw() { mReader.Redraw(); }
    ::testing::AssertionResult Near(int pX, int pY, RGB pWant, int pSlack = 14) { return mReader.Near(pX, pY, pWant, pSlack); }
    // Blending a colour over another at an alpha, as the driver does.
    static RGB Over(RGB pTop, RGB pUnder, float pAlpha)
    {
        const auto Mix = [&](int a, int b) { return static_cast<int>(a * pAlpha + b * (1.0f - pAlpha) + 0.5f); };
        return RGB{ Mix(pTop.r, pUnder.r), Mix(pTop.g, pUnder.g), Mix(pTop.b, pUnder.b) };
    }

    std::map<std::string, std::array<int, 4>> mMasks;
    // The frame and masks cover the canvas in one texture each, as under a real display.
    ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };

private:
    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
    PieceReader mReader{ [this]() { mLevel->Render(); } };
};

} // namespace ktest
