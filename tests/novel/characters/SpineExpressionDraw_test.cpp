// Expressions drawn under a real GL context and read back: a region and a mesh
// in each blend mode over a grey background, plain and mirrored.
#include "ExpressionFixtures.h"
#include "novel/level/VeilwoodLevel.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int cxSide = 64;

// A 4 x 4 page of one colour (128, 255, 0): the region takes its left half,
// the mesh its right half.
std::string Atlas()
{
    return "page skel.png 4 4 nearest none\n"
           "region left 0 0 2 4 0 2 4 0 0 -1\n"
           "region right 2 0 2 4 0 2 4 0 0 -1\n";
}

// A 16 x 8 region right of the centre (x 4..20) and a mesh square left of it
// (x -20..-4); both 8 high around y 0, drawn with the blend mode given.
std::string Skeleton(const char* pBlend)
{
    return std::string(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "quad", "bone": "root", "attachment": "left", "blend": ")") + pBlend + R"("},
                  {"name": "mesh", "bone": "root", "attachment": "right", "blend": ")" + pBlend + R"("}],
        "attachments": [
          {"slot": "quad", "name": "left", "type": "region", "x": 12, "width": 16, "height": 8},
          {"slot": "mesh", "name": "right", "type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
           "triangles": [0, 1, 2, 2, 3, 0], "vertices": [-20, 4, -4, 4, -4, -4, -20, -4]}],
        "animations": {"Idle": {}}})";
}

class ExpressionDrawing : public ktest::GLTest
{
protected:
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        DisplayManager::WrangleExec();
        glViewport(0, 0, cxSide, cxSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    // The pixel at canvas (x, y), y down.
    static std::vector<int> Pixel(int pX, int pY)
    {
        unsigned char tRGBA[4] = {};
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return {tRGBA[0], tRGBA[1], tRGBA[2]};
    }
};

void ExpectNear(const std::vector<int>& pGot, const std::vector<int>& pWanted, const std::string& pWhat)
{
    for (size_t i = 0; i < 3; i++) EXPECT_NEAR(pGot[i], pWanted[i], 4) << pWhat << " channel " << i;
}

TEST_F(ExpressionDrawing, RegionAndMeshInEachBlendModeMirrored)
{
    ktest::ValueGuard tLowRes(VeilwoodLevel::xIsLowResMode, false);
    std::vector<unsigned char> tPixels;
    for (int i = 0; i < 16; i++) tPixels.insert(tPixels.end(), {128, 255, 0, 255});
    exprfix::ExpressionFiles tFiles(new BirchBitmap(tPixels.data(), 4, 4));
    ASSERT_NE(tFiles.Bitmap()->GetGLTextureHandle(), 0u);

    const std::vector<int> cxGrey = {128, 128, 128};
    const struct
    {
        const char* blend;
        std::vector<int> colour;
    } cxCases[] = {
        {"normal", {128, 255, 0}},
        {"additive", {255, 255, 128}},
        {"multiply", {64, 128, 0}},
        {"screen", {192, 255, 128}},
    };
    for (const auto& tCase : cxCases) {
        const std::string tFolder = tFiles.Folder(Atlas(), Skeleton(tCase.blend));
        auto tExpression = std::make_unique<SpineExpression>();
        tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Idle", "Idle");
        ASSERT_TRUE(tExpression->IsReady()) << tCase.blend;
        for (bool tMirrored : {false, true}) {
            const std::string tWhat = std::string(tCase.blend) + (tMirrored ? " mirrored" : "");
            glClearColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            tExpression->SetHFlipFlag(tMirrored);
            tExpression->RenderAtCenter(32.0f, 32.0f, 1.0f);
            // The region right of the centre, the mesh left; mirrored, the other way.
            const int tRegionX = tMirrored ? 32 - 12 : 32 + 12;
            const int tMeshX = tMirrored ? 32 + 12 : 32 - 12;
            ExpectNear(Pixel(tRegionX, 32), tCase.colour, tWhat + " region");
            ExpectNear(Pixel(tMeshX, 32), tCase.colour, tWhat + " mesh");
            ExpectNear(Pixel(32, 32), cxGrey, tWhat + " gap");
            ExpectNear(Pixel(tRegionX, 40), cxGrey, tWhat + " below");
            // The blend function is put back for the rest of the frame.
            GLint tSource = 0, tDestination = 0;
            glGetIntegerv(GL_BLEND_SRC, &tSource);
            glGetIntegerv(GL_BLEND_DST, &tDestination);
            EXPECT_EQ(tSource, GL_SRC_ALPHA);
            EXPECT_EQ(tDestination, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
}

TEST_F(ExpressionDrawing, PictureTopFollowsTheBitmapsOrientation)
{
    // Buffer row 0 red, the rest blue: a bitmap draws row 0 at its top unless it
    // is marked flipped, and a region of the page shows the same way up.
    std::vector<unsigned char> tPixels;
    for (int tRow = 0; tRow < 4; tRow++) {
        for (int i = 0; i < 4; i++) tPixels.insert(tPixels.end(), {static_cast<unsigned char>(tRow == 0 ? 255 : 0), 0, static_cast<unsigned char>(tRow == 0 ? 0 : 255), 255});
    }
    auto* tBitmap = new BirchBitmap(tPixels.data(), 4, 4);
    exprfix::ExpressionFiles tFiles(tBitmap);
    const std::string tFolder = tFiles.Folder("page p.png 4 4 nearest none\nregion left 0 0 4 4 0 4 4 0 0 -1\nregion right 0 0 4 4 0 4 4 0 0 -1\n",
                                              Skeleton("normal"));
    auto tExpression = std::make_unique<SpineExpression>();
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Idle", "Idle");
    ASSERT_TRUE(tExpression->IsReady());
    for (bool tFlipped : {false, true}) {
        tBitmap->SetInternalFlip(tFlipped);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        tExpression->RenderAtCenter(32.0f, 32.0f, 1.0f);
        // The 8-high region spans y 28..36: its top quarter is row 0's.
        const std::vector<int> tRed = {255, 0, 0};
        const std::vector<int> tBlue = {0, 0, 255};
        ExpectNear(Pixel(44, tFlipped ? 35 : 28), tRed, tFlipped ? "flipped, bottom" : "top");
        ExpectNear(Pixel(44, tFlipped ? 28 : 35), tBlue, tFlipped ? "flipped, top" : "bottom");
    }
}

TEST_F(ExpressionDrawing, LargerScalesMoveDownAndUseTheCallersColour)
{
    std::vector<unsigned char> tPixels(4 * 4 * 4, 255);
    exprfix::ExpressionFiles tFiles(new BirchBitmap(tPixels.data(), 4, 4));
    const std::string tFolder = tFiles.Folder(Atlas(), Skeleton("normal"));
    auto tExpression = std::make_unique<SpineExpression>();
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Idle", "Idle");
    ASSERT_TRUE(tExpression->IsReady());

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    // Scale 1.05 at y 10: moved down by 300 x 0.05 = 15, so centred on y 25;
    // the region spans x 32 + 4.2 .. 32 + 21 and y 25 +- 4.2.
    tExpression->RenderAtCenter(32.0f, 10.0f, 1.05f);
    ExpectNear(Pixel(45, 25), {255, 0, 0}, "moved down, in red");
    ExpectNear(Pixel(45, 12), {0, 0, 0}, "not at the given y");
    GLfloat tColour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, tColour);
    EXPECT_FLOAT_EQ(tColour[1], 0.0f); // the caller's colour stays set
}

} // namespace
