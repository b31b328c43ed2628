// The renderer: which of its three paths a frame takes, what each draws, the
// vertex buffer, the world sprites and the world programs with their inputs.
#include "core/base/Global.h"
#include "firstperson/render/RenderFixtures.h"
#include "firstperson/render/WorldFrame.h"
#include "menus/MenuFixtures.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/display/DisplayManager.h"

namespace {

using renderfix::AddPolygon;
using renderfix::Polygons;
using renderfix::Solid;

// Draws tiny worlds through the renderer and judges each by the pixels read back and by the
// display list and vertex array the world then holds. InwardRoom builds a room from map text,
// CachedWorld saves two quads and loads them again, and Frame takes either through a whole frame.
// The static switches on WADFile steer the path, so a test sets them before it makes or loads its
// world. The second fixture adds a display manager with six shader programs, and its tests read
// back the uniforms or the colour a program gives.
class WADFileRender : public renderfix::RenderTest
{
protected:
    // A 128 x 128 room whose walls face inward, floor 0, ceiling 128.
    WADFile* InwardRoom(int pLight, const std::string& pWall, const std::string& pThings = "")
    {
        geofix::MapText tMap;
        const int tSector = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "lightlevel = " + std::to_string(pLight) + ";\n");
        // The corners run clockwise on the map, which puts the front of each line, its right-hand
        // side, inside the room. An empty pWall leaves texturemiddle out, and so the magenta test
        // gets its bare walls.
        tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(0, 128), tMap.Vertex(128, 128), tMap.Vertex(128, 0)}, tSector,
                  pWall.empty() ? "" : "texturemiddle = \"" + pWall + "\";\n");
        tMap.mText += pThings;
        return Activate(tMap);
    }
    // One frame as the level draws it, the eye at the room's middle, 64 up, looking
    // level (pitch 90) or down at the floor (pitch 0).
    std::unique_ptr<ktest::Readback> Frame(WADFile* pFile, float pPitch = 90.0f, float pYaw = 0.0f)
    {
        BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
        // Map x 64 and y 64 both become -64 here, with the height between them.
        rCamera->SetPosition(-64.0f, 64.0f, -64.0f);
        rCamera->SetRotation(pPitch, 0.0f, pYaw);
        // The scope must still be open when the pixels are read: the Readback in the return
        // statement is built before tFrame is destroyed.
        ktest::WorldFrameScope tFrame;
        // Camera and frustum nest. The camera comes down before the skybox is drawn, while the
        // frustum is still up, and the frustum comes down last.
        pFile->SetupFrustum();
        pFile->SetupCamera();
        pFile->Render();
        pFile->TakeDownCamera();
        pFile->RenderSkybox();
        pFile->TakeDownFrustum();
        return std::make_unique<ktest::Readback>();
    }
    // A stored world of two red quads facing up, loaded back with the switches of
    // the moment.
    WADFile* CachedWorld()
    {
        WADFile* rFile = Bare();
        mTextures.push_back(Solid(4, 4, 255, 0, 0));
        // Wound to face up, as the map's floors are.
        AddPolygon(rFile, {0, 0, 0, 0, -128, 0, 128, -128, 0, 128, 0, 0}, mTextures.back().get());
        // The same square at z 128 with its corners in the opposite order, so its normal points
        // the other way from the first quad's.
        AddPolygon(rFile, {0, 0, 128, 128, 0, 128, 128, -128, 128, 0, -128, 128}, mTextures.back().get());
        const std::string tPath = mDir.File("world.geo");
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method has to return one.
        EXPECT_TRUE(rFile->SaveToFile(tPath.c_str()));
        // Each call replaces the world of the call before, so a pointer from an earlier
        // CachedWorld is dead after this line.
        mCached.reset(new WADFile());
        mCached->Clear(false);
        mCached->LoadFromFile(tPath.c_str());
        return mCached.get();
    }
    void TearDown() override
    {
        // The loaded world goes first, before the base fixture takes down what it set up.
        mCached.reset();
        renderfix::RenderTest::TearDown();
    }

    std::unique_ptr<WADFile> mCached;
};

TEST_F(WADFileRender, NothingIsDrawnBeforeTheWorldIsReady)
{
    WADFile* rFile = Bare();
    mTextures.push_back(Solid(4, 4, 255, 255, 255));
    AddPolygon(rFile, {0, 0, 0, 0, -128, 0, 128, -128, 0, 128, 0, 0}, mTextures.back().get());
    EXPECT_EQ(Frame(rFile, 0.0f)->CountLit(), 0);
    EXPECT_EQ(rFile->GetDisplayList(), 0u);
}

TEST_F(WADFileRender, EachPathIsTakenByItsSwitchesAndData)
{
    // One row: the switches, the kind of world and what must exist after one frame. Each row
    // expects either the list or the array, not both, so building the wrong one fails two checks.
    struct Case
    {
        const char* mName;
        bool mVAOs, mTextures, mLightmaps;
        bool mCached, mBuilt;
        bool mExpectList, mExpectArray;
        // Least pixels lit: the unlit lightmaps of a fresh build are clear, so without
        // the programs that world draws nothing to see.
        int mLeastLit;
    };
    const Case cxCases[] = {
        {"map world, standard", false, true, false, false, false, true, false, 10000},
        {"map world, full with buffers", true, true, true, false, false, true, false, 10000},
        {"built polygons, full with buffers, no atlas", true, true, true, false, true, true, false, 0},
        {"built polygons, textures only", false, true, false, false, true, true, false, 10000},
        {"cache, standard", false, true, false, true, false, true, false, 10000},
        {"cache, full with buffers", true, true, true, true, false, false, true, 10000},
    };
    for (const Case& rCase : cxCases) {
        // Set before the world is made, since loading a cache depends on the switches as well as
        // drawing does.
        WADFile::xRenderWithVAOs = rCase.mVAOs;
        WADFile::xRenderTextures = rCase.mTextures;
        WADFile::xRenderLightmaps = rCase.mLightmaps;
        WADFile* rFile = rCase.mCached ? CachedWorld() : InwardRoom(255, "WALL1");
        if (rCase.mBuilt) rFile->BuildLighting();
        const std::unique_ptr<ktest::Readback> tPixels = Frame(rFile, 0.0f);
        EXPECT_GE(tPixels->CountLit(), rCase.mLeastLit) << rCase.mName;
        EXPECT_EQ(rFile->GetDisplayList() != 0, rCase.mExpectList) << rCase.mName;
        EXPECT_EQ(rFile->GetVertexArray() != 0, rCase.mExpectArray) << rCase.mName;
        // Two quads fan into two triangles each, 2 x 2 = 4.
        if (rCase.mExpectArray) EXPECT_EQ(rFile->GetTriangleCount(), 4) << rCase.mName;
    }
}

// A fresh build with textures and lightmaps draws each polygon's normal as a short
// line; its lightmaps are still the clear default texel, so only the lines show.
TEST_F(WADFileRender, AFreshFullBuildShowsOnlyItsNormalLines)
{
    WADFile::xRenderWithVAOs = true;
    WADFile::xRenderLightmaps = true;
    WADFile* rFile = InwardRoom(255, "WALL1");
    rFile->BuildLighting();
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    // Frame fixes the eye in the room's middle, so the steps are written out here with the eye
    // lower and off centre. RenderSkybox is left out, so that lit pixels come from Render alone.
    rCamera->SetPosition(-20.0f, 20.0f, -40.0f);
    rCamera->SetRotation(90.0f, 0.0f, 0.0f);
    ktest::WorldFrameScope tFrame;
    rFile->SetupFrustum();
    rFile->SetupCamera();
    rFile->Render();
    rFile->TakeDownCamera();
    rFile->TakeDownFrustum();
    const ktest::Readback tPixels;
    // More than 10 lit pixels means the lines are there. Fewer than 500 means no surface was
    // filled, as a visible world lights at least 10000 in the table above.
    EXPECT_GT(tPixels.CountLit(), 10);
    EXPECT_LT(tPixels.CountLit(), 500);
}

TEST_F(WADFileRender, BuildingPolygonsDropsTheCompiledList)
{
    WADFile* rFile = InwardRoom(255, "WALL1");
    Frame(rFile);
    EXPECT_NE(rFile->GetDisplayList(), 0u);
    // A compiled list holds the drawing of the old polygons, so it has to go when they are
    // rebuilt; the next frame compiles a new one.
    rFile->SubdividePolygons();
    EXPECT_EQ(rFile->GetDisplayList(), 0u);
    Frame(rFile);
    EXPECT_NE(rFile->GetDisplayList(), 0u);
}

TEST_F(WADFileRender, WallsWithoutTextureAreMagentaAndSectorsDimTheirWalls)
{
    const ktest::Pixel tMagenta = Frame(InwardRoom(255, ""))->At(128, 128);
    EXPECT_EQ(tMagenta.r, 255);
    EXPECT_EQ(tMagenta.g, 0);
    EXPECT_EQ(tMagenta.b, 255);

    // Light 128 draws the wall at (128 / 255) squared of its full light.
    const ktest::Pixel tBright = Frame(InwardRoom(255, "WALL1"))->At(128, 128);
    const ktest::Pixel tDim = Frame(InwardRoom(128, "WALL1"))->At(128, 128);
    const int tBrightest = std::max({tBright.r, tBright.g, tBright.b});
    // The wall must be bright enough for the ratio to mean something. At 40 the squared law gives
    // about 10 and a plain 128 / 255 about 20, still further apart than the tolerance of 3.
    ASSERT_GT(tBrightest, 40);
    // Both frames are compared in one channel, the strongest of the bright wall. On a tie red goes
    // before green and green before blue.
    const int tChannel = tBrightest == tBright.r ? 0 : (tBrightest == tBright.g ? 1 : 2);
    const int tDimValue = tChannel == 0 ? tDim.r : (tChannel == 1 ? tDim.g : tDim.b);
    // 0.252 is (128 / 255) squared: a bright value of 200 has to come out between 47.4 and 53.4.
    EXPECT_NEAR(tDimValue, tBrightest * 0.252, 3.0);
}

TEST_F(WADFileRender, WorldSpritesStandUprightAtTheirThings)
{
    // A candle sprite 40 units before the eye in each direction it looks.
    const std::vector<wadfix::Lump> tSprites = {{"CANDA0", wadfix::SolidPicture(32, 64, 2)}};
    geofix::MapText tMap;
    const int tSector = tMap.Sector(0, 128, "FLOOR1", "CEIL1");
    // No wall texture is given, so the walls behind are magenta and another colour in front of
    // them counts as the sprite.
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(0, 128), tMap.Vertex(128, 128), tMap.Vertex(128, 0)}, tSector);
    int tSeen = 0;
    // A picture fixed along one map axis would be edge-on in two of these four views, and tSeen
    // would stop at 2.
    for (float tYaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // Copied afresh for each view, so the things do not pile up and the count below stays at
        // four.
        geofix::MapText tWith = tMap;
        // 24 and 104 are the middle, 64, minus and plus 40: one thing on each side of the eye.
        for (const char* rAt : {"x = 24;\ny = 64;", "x = 104;\ny = 64;", "x = 64;\ny = 24;", "x = 64;\ny = 104;"})
            tWith.mText += std::string("thing\n{\n") + rAt + "\nheight = 40;\ntype = 34;\n}\n";
        WADFile* rFile = Load({wadfix::Wad(wadfix::Join(wadfix::Join(wadfix::TextureSet(), tSprites),
                                                        {{"MAP01", ""}, {"TEXTMAP", tWith.mText}, {"ENDMAP", ""}}))});
        rFile->BeginLevel(0);
        ASSERT_EQ(rFile->GetWorldSprites().size(), 4u);
        ASSERT_NE(rFile->GetWorldSprites()[0].rTexture, nullptr);
        // Whichever way the eye looks, one candle stands 40 units before it.
        const ktest::Pixel tWithSprite = Frame(rFile, 90.0f, tYaw)->At(128, 140);
        const ktest::Pixel tMagenta = {255, 0, 255};
        if (tWithSprite.r != tMagenta.r || tWithSprite.g != tMagenta.g || tWithSprite.b != tMagenta.b) tSeen++;
    }
    EXPECT_EQ(tSeen, 4) << "the picture turns to face every view";
}

TEST_F(WADFileRender, TheVertexBufferHoldsEveryFanTriangleAsEightFloats)
{
    WADFile::xRenderWithVAOs = true;
    WADFile::xRenderLightmaps = true;
    WADFile* rFile = CachedWorld();
    Frame(rFile, 0.0f);
    ASSERT_NE(rFile->GetVertexArray(), 0u);
    ASSERT_EQ(rFile->GetTriangleCount(), 4);
    // Read back through the buffer the vertex array points at.
    auto glGetBufferSubData = reinterpret_cast<PFNGLGETBUFFERSUBDATAPROC>(SDL_GL_GetProcAddress("glGetBufferSubData"));
    ASSERT_NE(glGetBufferSubData, nullptr);
    // GL_VERTEX_ARRAY_BUFFER_BINDING is state of the bound vertex array, so this bind has to come
    // before the query. The buffer found is then bound to GL_ARRAY_BUFFER, the target the copy
    // reads from.
    bglBindVertexArray(rFile->GetVertexArray());
    GLint tBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BUFFER_BINDING, &tBuffer);
    ASSERT_NE(tBuffer, 0);
    bglBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(tBuffer));
    // Four triangles, three corners each, eight floats a corner: 96 floats.
    std::vector<float> tBlock(4 * 3 * 8);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(tBlock.size() * sizeof(float)), tBlock.data());
    bglBindBuffer(GL_ARRAY_BUFFER, 0);
    bglBindVertexArray(0);
    // The first triangle of the floor: corners 0, 1, 2; slot 0 + 0.1; the grey texel.
    const WorldPolygon* rFloor = Polygons(rFile)[0];
    const int tCorners[3] = {0, 1, 2};
    for (int v = 0; v < 3; v++) {
        // A record is position x, y, z, texture x, y, the slot value and lightmap x, y. Corner v
        // starts at float v x 8, so corner 2 starts at 16.
        const float* rRecord = &tBlock[static_cast<size_t>(v) * 8];
        const Point3D& rPoint = rFloor->mPoints[tCorners[v]];
        EXPECT_EQ(rRecord[0], rPoint.mX) << v;
        EXPECT_EQ(rRecord[1], rPoint.mY) << v;
        EXPECT_EQ(rRecord[2], rPoint.mZ) << v;
        EXPECT_EQ(rRecord[3], rFloor->mTexCoords[tCorners[v]].mX) << v;
        EXPECT_EQ(rRecord[4], rFloor->mTexCoords[tCorners[v]].mY) << v;
        EXPECT_FLOAT_EQ(rRecord[5], 0.1f) << v;
        EXPECT_EQ(rRecord[6], 0.5f) << v;
        EXPECT_EQ(rRecord[7], 0.5f) << v;
    }
    // The second triangle fans from corner 0 again.
    EXPECT_EQ(tBlock[3 * 8 + 0], rFloor->mPoints[0].mX);
    // Record 4 is corner 2 and record 5 is corner 3, so the quad splits into 0, 1, 2 and 0, 2, 3.
    EXPECT_EQ(tBlock[4 * 8 + 1], rFloor->mPoints[2].mY);
    EXPECT_EQ(tBlock[5 * 8 + 0], rFloor->mPoints[3].mX);
}

TEST_F(WADFileRender, ThreeDFloorsShowTheirTopsOverTheFloor)
{
    // Gives the centre pixel of a frame looking straight down, with or without the block. Each
    // call builds its own map, so the two pixels differ only by the block.
    auto tCentre = [this](bool pWithBlock) {
        geofix::MapText tMap;
        const int tTarget = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "id = 4;\nlightlevel = 255;\n");
        tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(0, 128), tMap.Vertex(128, 128), tMap.Vertex(128, 0)}, tTarget);
        if (pWithBlock) {
            // The control sector off to the side: floor 8, ceiling 32, a ceiling of CEIL1.
            const int tControl = tMap.Sector(8, 32, "FLOOR1", "CEIL1");
            const int a = tMap.Vertex(500, 0), b = tMap.Vertex(564, 0), c = tMap.Vertex(564, 64), d = tMap.Vertex(500, 64);
            // Special 160 puts the control sector's slab into the sectors whose id is arg0, here
            // the target's 4. Its top is the control ceiling at 32, which lies below the eye at 64
            // and hides the floor at 0.
            tMap.Line(a, b, tMap.Side(tControl), -1, "special = 160;\narg0 = 4;\n");
            tMap.Line(b, c, tMap.Side(tControl));
            tMap.Line(c, d, tMap.Side(tControl));
            tMap.Line(d, a, tMap.Side(tControl));
        }
        return Frame(Activate(tMap), 0.0f)->At(128, 128);
    };
    const ktest::Pixel tFloor = tCentre(false);
    const ktest::Pixel tTop = tCentre(true);
    EXPECT_TRUE(tFloor.r != tTop.r || tFloor.g != tTop.g || tFloor.b != tTop.b)
        << "floor " << tFloor.r << "," << tFloor.g << "," << tFloor.b << " top " << tTop.r << "," << tTop.g << "," << tTop.b;
    // A black hole would also differ from the floor; this check rules it out.
    EXPECT_GT(tTop.r + tTop.g + tTop.b, 0);
}

// The world programs, built from the sample's own sources on the display manager.
class WADFilePrograms : public WADFileRender
{
protected:
    // Three programs without the lightmap, then the same three with it, each group in the order of
    // shader codes 0, 1 and 2.
    static constexpr const char* cxNames[6] = {"WADFile RenderAtlas",          "WADFile RenderAtlasWhite",
                                               "WADFile RenderAtlasZero",      "WADFile RenderAtlasLightmap",
                                               "WADFile RenderAtlasLightmapWhite", "WADFile RenderAtlasLightmapZero"};
    void SetUp() override
    {
        WADFileRender::SetUp();
        mManager = new DisplayManager();
        // A fatal failure here skips the test body, yet TearDown still runs; mManager is already
        // set by then, so it is deleted as usual.
        ASSERT_NE(mManager->GetContext(), nullptr);
        Global::Shared()->gDisplayManager = mManager;
        DisplayManager::WrangleExec();
        const std::string tDir = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Shaders/";
        for (const char* rName : cxNames) {
            std::string tFile = rName;
            // "WADFile RenderAtlasZero" becomes WADFileRenderAtlasZero.frag. The vertex shader is
            // one file that the six programs share.
            tFile.erase(tFile.find(' '), 1);
            mManager->ShaderWorker(mManager->GetProgramConstructionList(), rName, (tDir + "WADFileRenderAtlas.vert").c_str(),
                                   (tDir + tFile + ".frag").c_str());
        }
        // Linking needs the compiled shaders, so the order is fixed. Each alias equals its
        // program's name, and the tests activate programs by these names.
        mManager->CompileShaders();
        mManager->LinkPrograms();
        for (const char* rName : cxNames) mManager->RegisterProgramAlias(rName, rName);
    }
    void TearDown() override
    {
        // Worlds and textures go while the display manager still exists. The global is cleared
        // before the manager is deleted, so that it does not point at freed memory.
        mCached.reset();
        mFile.reset();
        mTextures.clear();
        Global::Shared()->gDisplayManager = nullptr;
        delete mManager;
        WADFileRender::TearDown();
    }

    DisplayManager* mManager = nullptr;
    // Built with the fixture, so it meets the global before SetUp puts mManager there.
    ktest::ValueGuard<DisplayManager*> mManagerGuard{Global::Shared()->gDisplayManager};
};

TEST_F(WADFilePrograms, TheSixProgramsLinkAndTakeTheirInputs)
{
    for (const char* rName : cxNames) {
        mManager->ActivateProgram(rName);
        const GLuint tProgram = mManager->GetActiveProgramHandle();
        ASSERT_NE(tProgram, 0u) << rName;
        GLint tLinked = 0;
        bglGetProgramiv(tProgram, GL_LINK_STATUS, &tLinked);
        EXPECT_EQ(tLinked, GL_TRUE) << rName;
        const std::string tName = rName;
        const bool tZero = tName.find("Zero") != std::string::npos;
        const bool tLightmap = tName.find("Lightmap") != std::string::npos;
        EXPECT_GE(bglGetUniformLocation(tProgram, "xTexSampler"), 0) << rName;
        // A location of -1 means the linked program has no active uniform of that name. Comparing
        // with the flag tests both ways: the input is there where the name calls for it and absent
        // elsewhere.
        EXPECT_EQ(bglGetUniformLocation(tProgram, "xLghSampler") >= 0, tLightmap) << rName;
        EXPECT_EQ(bglGetUniformLocation(tProgram, "uClamps[1]") >= 0, !tZero) << rName;
        EXPECT_EQ(bglGetUniformLocation(tProgram, "uTotalTextures") >= 0, !tZero) << rName;
    }
    mManager->ActivateProgram(nullptr);
    // Code 3 has no program; the last test uses it to reach fixed function.
    EXPECT_EQ(WADFile::GetProgramName(3, true), nullptr);
    EXPECT_STREQ(WADFile::GetProgramName(2, true), "WADFile RenderAtlasLightmapZero");
}

TEST_F(WADFilePrograms, TheClampsAreEachSlotsRectangleInTheAtlas)
{
    WADFile* rFile = Bare();
    // Side by side the two textures need 4 + 2 = 6 in width and the larger of 2 and 4 in height.
    mTextures.push_back(Solid(4, 2, 255, 0, 0));
    mTextures.push_back(Solid(2, 4, 0, 255, 0));
    AddPolygon(rFile, {0, 0, 0, 1, 0, 0, 1, 1, 0}, mTextures[0].get());
    AddPolygon(rFile, {0, 0, 1, 1, 0, 1, 1, 1, 1}, mTextures[1].get());
    const std::string tPath = mDir.File("world.geo");
    ASSERT_TRUE(rFile->SaveToFile(tPath.c_str()));
    rFile->LoadFromFile(tPath.c_str());
    ASSERT_NE(rFile->GetTextureAtlas(), nullptr);

    mManager->ActivateProgram("WADFile RenderAtlas");
    // Uniform values go to the program in use, so it has to be active before the upload.
    rFile->UploadShaderData(true);
    const GLuint tProgram = mManager->GetActiveProgramHandle();
    // Read-back calls the engine never needs, looked up here.
    auto glGetUniformiv = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
    auto glGetUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
    ASSERT_TRUE(glGetUniformiv && glGetUniformfv);
    GLint tTotal = 0, tSampler = -1;
    glGetUniformiv(tProgram, bglGetUniformLocation(tProgram, "uTotalTextures"), &tTotal);
    glGetUniformiv(tProgram, bglGetUniformLocation(tProgram, "xTexSampler"), &tSampler);
    EXPECT_EQ(tTotal, 2);
    EXPECT_EQ(tSampler, 0);
    GLfloat tClamp[4] = {};
    // Slot 1 is read because its left edge is not 0. The values are left, right and the two
    // vertical edges: 4 / 6, 6 / 6, 0 / 4 and 4 / 4.
    glGetUniformfv(tProgram, bglGetUniformLocation(tProgram, "uClamps[1]"), tClamp);
    // The 6 x 4 atlas: the second texture at x 4, 2 wide and 4 tall.
    EXPECT_FLOAT_EQ(tClamp[0], 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(tClamp[1], 1.0f);
    EXPECT_FLOAT_EQ(tClamp[2], 0.0f);
    EXPECT_FLOAT_EQ(tClamp[3], 1.0f);
    mManager->ActivateProgram(nullptr);
}

TEST_F(WADFilePrograms, TheShaderCodeHoldsInTheListAndChangesTheBufferAtOnce)
{
    // The display list keeps the program it was compiled with.
    WADFile* rFile = CachedWorld();
    // Set before the first frame, because that frame compiles the list with the program in it. The
    // texture is pure red, so a green of 255 shows that White drew it.
    rFile->SetShaderCode(1);
    ktest::Pixel tWhite = Frame(rFile, 0.0f)->At(128, 128);
    EXPECT_EQ(tWhite.g, 255) << "the White program";
    rFile->SetShaderCode(0);
    ktest::Pixel tStill = Frame(rFile, 0.0f)->At(128, 128);
    EXPECT_EQ(tStill.g, 255) << "unchanged until the list is rebuilt";

    // The vertex buffer asks for the program every frame.
    WADFile::xRenderWithVAOs = true;
    WADFile::xRenderLightmaps = true;
    rFile = CachedWorld();
    rFile->SetShaderCode(0);
    ktest::Pixel tRed = Frame(rFile, 0.0f)->At(128, 128);
    EXPECT_GT(tRed.r, 100);
    EXPECT_EQ(tRed.g, 0);
    rFile->SetShaderCode(1);
    tWhite = Frame(rFile, 0.0f)->At(128, 128);
    EXPECT_GT(tWhite.g, 100);
    // Equal red and green mean that nothing of the red texture is left.
    EXPECT_EQ(tWhite.r, tWhite.g);
    // A code without a program draws the buffer in fixed function.
    rFile->SetShaderCode(3);
    EXPECT_GT(Frame(rFile, 0.0f)->CountLit(), 10000);
    // Handle 0 shows that the White program of the frame before did not stay active.
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);
}

} // namespace
