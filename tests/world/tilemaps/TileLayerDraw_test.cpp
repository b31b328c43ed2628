// A 2 x 2 tile layer read from an archive and drawn under a real GL context, read back
// pixel by pixel: cell positions, the four flip forms, ranges, dislocated and single-
// cell drawing; and the lighting shader's row-override uniforms on a linked program.
#include "world/tilemaps/TileLayer.h"

#include "TileMapFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/lumps/BirchLumpManager.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TiledLevel.h"

#include <SDL_opengl.h>
#include <SDL_opengl_glext.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using imgfix::Pixel;

constexpr int cxSide = 64;
constexpr int cxTile = 8;
const Pixel cxGrey = {50, 50, 50, 255};

std::string Name(const Pixel& pPixel)
{
    return std::to_string(pPixel.r) + "," + std::to_string(pPixel.g) + "," + std::to_string(pPixel.b);
}

class TileLayerDrawing : public ktest::GLTest
{
protected:
    // A display made by a test sets the window size and the texture limits.
    ktest::DisplayStaticsGuard mDisplayStatics;
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        if (HasFatalFailure()) return;
        DisplayManager::WrangleExec();
        const std::string tPath = mDir.File("map.blf");
        // Tiles 0 1 / 2 3; the lower two carry flip-block values 4 and 5.
        imgfix::WriteArchive(tPath, {
            {"AMapInfo", mapfix::MapInfo({{"Quads", 1, 4}})},
            {"Tileset|Quads", mapfix::TilesetImage(2, 2, cxTile)},
            {"Layer 00", mapfix::TileLayer("Ground", {}, {{0, 1}, {2, 3}}, {{0, 1}, {4, 5}})},
        });
        mManager.Open(tPath.c_str());
        ASSERT_TRUE(mManager.IsFileOpen());
        mLevel.ParseFile(&mManager);
        mManager.Close();
        ASSERT_EQ(mLevel.GetLayers()->GetListSize(), 1);
        mLayer = static_cast<TileLayer*>(mLevel.GetLayers()->GetHead());

        glViewport(0, 0, cxSide, cxSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(cxGrey.r / 255.0f, cxGrey.g / 255.0f, cxGrey.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        glLoadIdentity();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }

    static Pixel Read(int pX, int pY)
    {
        uint8_t tRGBA[4] = {0, 0, 0, 0};
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return {tRGBA[0], tRGBA[1], tRGBA[2], 255};
    }
    // The four quadrants of the cell whose top-left corner is at (x, y), each named by
    // the tile quadrant expected there (top-left, top-right, bottom-left, bottom-right).
    static void ExpectCell(int pX, int pY, int pTile, const int (&pQuadrants)[4], const char* pWhat)
    {
        const int tOffsets[4][2] = {{2, 2}, {6, 2}, {2, 6}, {6, 6}};
        for (int q = 0; q < 4; q++) {
            const Pixel tGot = Read(pX + tOffsets[q][0], pY + tOffsets[q][1]);
            EXPECT_EQ(Name(tGot), Name(mapfix::QuadrantColor(pTile, pQuadrants[q]))) << pWhat << " quadrant " << q;
        }
    }
    static void ExpectBackground(int pX, int pY, const char* pWhat)
    {
        EXPECT_EQ(Name(Read(pX, pY)), Name(cxGrey)) << pWhat;
    }

    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, static_cast<float>(cxTile)};
    ktest::ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, cxTile};
    ktest::ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, cxTile};
    ktest::ValueGuard<uint32_t> mTickGuard{Global::Shared()->gLogicTicks, 0u};
    ktest::TempDir mDir;
    BirchLumpManager mManager;
    TiledLevel mLevel;
    TileLayer* mLayer = nullptr;
};

// Quadrants as drawn: plain; mirrored across; flip-block 4 (stored 7), the reflection
// across the top-left to bottom-right diagonal; flip-block 5, a quarter turn clockwise.
const int cxPlain[4] = {0, 1, 2, 3};
const int cxMirrored[4] = {1, 0, 3, 2};
const int cxTransposed[4] = {0, 2, 1, 3};
const int cxQuarterTurn[4] = {2, 0, 3, 1};

TEST_F(TileLayerDrawing, CellsLandAtTheirPlacesWithTheirFlips)
{
    glTranslatef(10.0f, 20.0f, 0.0f);
    mLayer->Render();
    ExpectCell(10, 20, 0, cxPlain, "cell 0,0");
    ExpectCell(18, 20, 1, cxMirrored, "cell 1,0");
    ExpectCell(10, 28, 2, cxTransposed, "cell 0,1");
    ExpectCell(18, 28, 3, cxQuarterTurn, "cell 1,1");
    ExpectBackground(9, 20, "left of the layer");
    ExpectBackground(26, 36, "below right of the layer");
    // The model-view frame is put back.
    GLfloat tMatrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, tMatrix);
    EXPECT_EQ(tMatrix[12], 10.0f);
}

TEST_F(TileLayerDrawing, RangesAreClampedAndEmptyRangesDrawNothing)
{
    mLayer->RenderRange(1, -5, 1000, 1);
    ExpectBackground(4, 4, "cell 0,0 outside the range");
    ExpectCell(8, 0, 1, cxMirrored, "cell 1,0");
    ExpectBackground(12, 12, "row 1 outside the range");
    glClear(GL_COLOR_BUFFER_BIT);
    mLayer->RenderRange(1, 0, 1, 2);
    mLayer->RenderRange(2, 2, 0, 0);
    ExpectBackground(12, 4, "empty range");
    mLayer->SetDoNotRenderFlag(true);
    mLayer->Render();
    ExpectBackground(4, 4, "hidden layer");
}

TEST_F(TileLayerDrawing, DislocatedRangesAndSingleCellsDrawElsewhere)
{
    mLayer->RenderDislocated(1, 0, 2, 2, 40.0f, 30.0f);
    ExpectCell(40, 30, 1, cxMirrored, "dislocated 1,0");
    ExpectCell(40, 38, 3, cxQuarterTurn, "dislocated 1,1");
    ExpectBackground(4, 4, "no cell at its map place");

    glClear(GL_COLOR_BUFFER_BIT);
    glTranslatef(30.0f, 4.0f, 0.0f);
    mLayer->RenderTile(0, 1);
    ExpectCell(30, 4, 2, cxTransposed, "single cell");
    glClear(GL_COLOR_BUFFER_BIT);
    // A position outside draws the nearest edge cell.
    mLayer->RenderTile(7, -3);
    ExpectCell(30, 4, 1, cxMirrored, "clamped single cell");
}

TEST_F(TileLayerDrawing, OscillationMovesTheWholeLayerDown)
{
    // 1.1 pixels at tick 180: the top row of pixels stays background, and the cell
    // reaches one row further down.
    ktest::ValueGuard<uint32_t> tTick(Global::Shared()->gLogicTicks, 180u);
    mLayer->SetOscillationFlag(true);
    mLayer->Render();
    ExpectBackground(4, 0, "the first row");
    EXPECT_EQ(Name(Read(2, 1)), Name(mapfix::QuadrantColor(0, 0)));
    EXPECT_EQ(Name(Read(2, 16)), Name(mapfix::QuadrantColor(2, 1)));
}

const char* cxLightVertex = "#version 120\nvoid main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
const char* cxLightFragment = "#version 120\nuniform int uUseOverrideY;\nuniform float uOverrideY;\n"
                              "void main() { gl_FragColor = vec4(float(uUseOverrideY), uOverrideY, 0.0, 1.0); }\n";

// An adventure level whose lighting pass is on, with its camera at a known place.
class LitLevel : public AdventureLevel
{
public:
    LitLevel()
    {
        mIsLightingActive = true;
        mCameraDimensions.Set(0.0f, 4.0f, 100.0f, 100.0f);
    }
};

TEST_F(TileLayerDrawing, MidgroundLayersFeedTheLightingRowOverride)
{
    auto tDisplayOwner = std::make_unique<DisplayManager>();
    DisplayManager* tDisplay = tDisplayOwner.get();
    ktest::ValueGuard<DisplayManager*> tDisplaySlot(Global::Shared()->gDisplayManager, tDisplay);
    const std::string tVertex = mDir.Write("Light.vert", cxLightVertex);
    const std::string tFragment = mDir.Write("Light.frag", cxLightFragment);
    tDisplay->ShaderWorker(tDisplay->GetProgramConstructionList(), "XLight", tVertex.c_str(), tFragment.c_str());
    {
        ktest::StderrCapture tQuiet;
        tDisplay->CompileShaders();
        tDisplay->LinkPrograms();
    }
    tDisplay->RegisterProgramAlias("XLight", "XLight");
    tDisplay->ActivateProgram("XLight");
    const GLuint tProgram = tDisplay->GetActiveProgramHandle();
    ASSERT_NE(tProgram, 0u);
    auto tGetUniformiv = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
    auto tGetUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
    auto tReadMode = [&] {
        GLint tValue = -1;
        tGetUniformiv(tProgram, bglGetUniformLocation(tProgram, "uUseOverrideY"), &tValue);
        return tValue;
    };
    auto tReadRow = [&] {
        GLfloat tValue = -1.0f;
        tGetUniformfv(tProgram, bglGetUniformLocation(tProgram, "uOverrideY"), &tValue);
        return tValue;
    };

    MapManager tMaps;
    ktest::ValueGuard<MapManager*> tMapSlot(Global::Shared()->gMapManager, &tMaps);
    // Without an adventure level nothing is touched.
    ShaderUniform1i(tProgram, 9, "uUseOverrideY");
    mLayer->SetMidgroundFlag(true);
    mLayer->SetDepth(-0.4998f);
    mLayer->Render();
    EXPECT_EQ(tReadMode(), 9);

    tMaps.ReceiveLevel(new LitLevel());
    struct Case
    {
        bool mMidground;
        float mDepth;
        int mMode;
    };
    const Case tCases[] = {{true, -0.4998f, 3}, {true, -0.4997f, 4}, {true, -0.5f, 0}, {false, -0.4998f, 0}};
    for (const Case& tCase : tCases) {
        ShaderUniform1f(tProgram, -1.0f, "uOverrideY");
        mLayer->SetMidgroundFlag(tCase.mMidground);
        mLayer->SetDepth(tCase.mDepth);
        mLayer->Render();
        EXPECT_EQ(tReadMode(), tCase.mMode) << tCase.mDepth;
        // The last row's lower edge in screen pixels: (2 x 8 - camera top 4) x zoom 3.
        EXPECT_EQ(tReadRow(), tCase.mMode != 0 ? 36.0f : -1.0f) << tCase.mDepth;
    }
    tMaps.ReceiveLevel(nullptr);
    bglUseProgram(0);
}

} // namespace
