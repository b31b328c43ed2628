// The pause menu drawn into the test window and read back with glReadPixels:
// fixture art of solid colours stands in for every font and image it asks for.
#pragma once
#include "adventure/menu/AdventureMenuFixture.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ktest {

// A solid image of one colour; alpha 0 makes it invisible.
inline BirchBitmap* SolidImage(int pWidth, int pHeight, int pR, int pG, int pB, int pA = 255)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pWidth) * pHeight * 4);
    for (size_t i = 0; i < tPixels.size(); i += 4) {
        tPixels[i] = static_cast<uint8_t>(pR);
        tPixels[i + 1] = static_cast<uint8_t>(pG);
        tPixels[i + 2] = static_cast<uint8_t>(pB);
        tPixels[i + 3] = static_cast<uint8_t>(pA);
    }
    return new BirchBitmap(tPixels.data(), pWidth, pHeight);
}

inline bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
inline bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }
inline bool IsBlack(const Pixel& p) { return p.r < 20 && p.g < 20 && p.b < 20; }

class AdventureMenuDrawTest : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
        }
        mGLState.emplace();
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsLibrary = true;
        }
        mFont = new BirchFont();
        mFont->ConstructWith(cxTestFontPath, 16, cxFontPrecacheNearest);
        mLibrary->RegisterFont("Menu Test", mFont, "None");
    }
    void TearDown() override
    {
        AdventureMenuTest::TearDown();
        if (mOwnsLibrary) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            BirchFont::xFTLibrary = nullptr;
        }
        mGLState.reset();
    }

    // Every font and image the menu asks for: the test font, and the given images or
    // else an invisible one; paths listed as missing are left out.
    void LayOutArt(const std::map<std::string, BirchBitmap*>& pImages, const std::vector<std::string>& pMissing = {})
    {
        for (const std::string& rAlias : AdventureMenu::GetRequestedFonts()) {
            mLibrary->RegisterFontAlias("Menu Test", rAlias.c_str());
        }
        for (const std::string& rPath : AdventureMenu::GetRequestedImages()) {
            bool tSkip = false;
            for (const std::string& rMissing : pMissing) tSkip = tSkip || rMissing == rPath;
            if (tSkip || mLibrary->GetEntry(rPath.c_str())) continue;
            mLibrary->AddPath(rPath.substr(0, rPath.rfind('/') + 1).c_str());
            auto tFound = pImages.find(rPath);
            BirchBitmap* tImage = tFound != pImages.end() ? tFound->second : SolidImage(1, 1, 0, 0, 0, 0);
            mLibrary->RegisterPointer(rPath.c_str(), tImage, BirchBitmap::DeleteThis);
        }
        for (const auto& rPair : pImages) {
            // An image for a path that is taken already is the caller's to drop.
            if (void* rHeld = mLibrary->GetEntry(rPair.first.c_str())) {
                if (rHeld != rPair.second) delete rPair.second;
                continue;
            }
            mLibrary->AddPath(rPair.first.substr(0, rPair.first.rfind('/') + 1).c_str());
            mLibrary->RegisterPointer(rPair.first.c_str(), rPair.second, BirchBitmap::DeleteThis);
        }
        // A new level, whose menu finds the art.
        mLevel = new MenuHostLevel();
        mMaps->ReceiveLevel(mLevel);
        mMenu = mLevel->GetMenu();
    }

    // A black canvas showing the menu canvas's rectangle from (left, top), scaled
    // down by a whole factor to fit the 256-pixel window.
    void BeginCanvas(float pLeft, float pTop, float pScale = 1.0f)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(pLeft, pLeft + 256.0 * pScale, pTop + 256.0 * pScale, pTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
    bool mOwnsLibrary = false;
    BirchFont* mFont = nullptr;
};

const std::string cxMenuUI = "Root/Images/AdventureUI/";

} // namespace ktest
