// Shared pieces of the font tests: a FreeType library for the test's lifetime, the
// interface TrueType font, and a cleared 256 x 256 canvas read back pixel by pixel.
#pragma once
#include "present/fonts/BirchFont.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <vector>

namespace ktest {

constexpr const char* cxTestFontPath = KESTREL_TEST_FONT;
constexpr int cxCanvasSide = 256;

// Opens the FreeType library when none is open and closes it again; fonts made in
// the test must be gone before the fixture ends.
class FontTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsLibrary = true;
        }
    }
    void TearDown() override
    {
        if (mOwnsLibrary) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            BirchFont::xFTLibrary = nullptr;
        }
    }

    bool mOwnsLibrary = false;
};

// A black canvas with y down, texturing and blending on; everything is put back.
class CanvasScope
{
public:
    CanvasScope()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, cxCanvasSide, cxCanvasSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~CanvasScope()
    {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

    // The red channel of the canvas, rows from the top.
    std::vector<uint8_t> ReadRed() const
    {
        glFinish();
        std::vector<uint8_t> tPixels(cxCanvasSide * cxCanvasSide * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, cxCanvasSide, cxCanvasSide, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
        std::vector<uint8_t> tRed(cxCanvasSide * cxCanvasSide);
        for (int y = 0; y < cxCanvasSide; y++) {
            for (int x = 0; x < cxCanvasSide; x++) {
                tRed[y * cxCanvasSide + x] = tPixels[((cxCanvasSide - 1 - y) * cxCanvasSide + x) * 4];
            }
        }
        return tRed;
    }
};

// The box of canvas pixels brighter than a threshold; empty (left > right) when none.
struct LitBox
{
    int mLeft = cxCanvasSide;
    int mTop = cxCanvasSide;
    int mRight = -1;
    int mBottom = -1;
    bool IsEmpty() const { return mRight < mLeft; }
};

inline LitBox FindLitBox(const std::vector<uint8_t>& pRed, int pThreshold = 128)
{
    LitBox tBox;
    for (int y = 0; y < cxCanvasSide; y++) {
        for (int x = 0; x < cxCanvasSide; x++) {
            if (pRed[y * cxCanvasSide + x] < pThreshold) continue;
            if (x < tBox.mLeft) tBox.mLeft = x;
            if (x > tBox.mRight) tBox.mRight = x;
            if (y < tBox.mTop) tBox.mTop = y;
            if (y > tBox.mBottom) tBox.mBottom = y;
        }
    }
    return tBox;
}

} // namespace ktest
