// Drawing the map world: the camera steps around the 3D pass, the choice between the
// vertex-buffer, display-list and primitive paths, the vertex buffer itself and the
// program inputs the six world programs read.
#include "core/base/BirchLinkedList.h"
#include "firstperson/sky/Skybox.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A program by name; null leaves fixed function with no active program, so no
// input is uploaded afterwards.
void UseWorldProgram(const char* pName)
{
    // An active program handle decides success here: a known name returns early, while a null or
    // unknown one falls through to the two clearing calls. Render relies on this, since
    // UploadShaderData stops at once when the handle is zero.
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (!rDisplay) return;
    if (pName) {
        rDisplay->ActivateProgram(pName);
        if (rDisplay->GetActiveProgramHandle()) return;
    }
    // An unknown name clears the handle the uploads read; null unbinds on the GL side.
    rDisplay->ActivateProgram("");
    rDisplay->ActivateProgram(nullptr);
}

// Fills both triples with zeros before looking for a camera, so with no active 3D camera the
// callers rotate by 0 degrees and move by nothing instead of reading unset floats.
void ReadCamera(float* pPosition, float* pRotation)
{
    for (int i = 0; i < 3; i++) pPosition[i] = pRotation[i] = 0.0f;
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    if (!rCamera) return;
    rCamera->Get3DPosition(pPosition[0], pPosition[1], pPosition[2]);
    rCamera->Get3DRotation(pRotation[0], pRotation[1], pRotation[2]);
}

} // namespace

// Codes 0, 1 and 2 pick the plain, White and Zero variant; for example code 1 with lightmaps gives
// "WADFile RenderAtlasLightmapWhite". Any other code gives null, which UseWorldProgram turns into
// fixed-function drawing.
const char* WADFile::GetProgramName(int pShaderCode, bool pWithLightmaps)
{
    static const char* const cxWithLightmaps[3] = {"WADFile RenderAtlasLightmap", "WADFile RenderAtlasLightmapWhite",
                                                   "WADFile RenderAtlasLightmapZero"};
    static const char* const cxWithout[3] = {"WADFile RenderAtlas", "WADFile RenderAtlasWhite", "WADFile RenderAtlasZero"};
    if (pShaderCode < 0 || pShaderCode > 2) return nullptr;
    return pWithLightmaps ? cxWithLightmaps[pShaderCode] : cxWithout[pShaderCode];
}

// Swaps the orthographic projection for the perspective one. TakeDownFrustum makes the opposite
// swap, so the two belong in pairs around the 3D pass.
void WADFile::SetupFrustum()
{
    DisplayManager::CleanOrtho();
    DisplayManager::StdFrustum();
}

void WADFile::TakeDownFrustum()
{
    DisplayManager::CleanFrustum();
    DisplayManager::StdOrtho();
}

// Multiplies scale, X, Y and Z rotation, then translation onto the current matrix. GL applies the
// last one to a vertex first, so map points are moved by the camera position, then turned, then
// shrunk to a twentieth.
void WADFile::SetupCamera()
{
    float tPosition[3], tRotation[3];
    ReadCamera(tPosition, tRotation);
    glScalef(0.05f, 0.05f, 0.05f);
    glRotatef(tRotation[0], 1.0f, 0.0f, 0.0f);
    glRotatef(tRotation[1], 0.0f, 1.0f, 0.0f);
    glRotatef(tRotation[2], 0.0f, 0.0f, 1.0f);
    glTranslatef(tPosition[0], tPosition[1], tPosition[2]);
}

// Undoes SetupCamera by multiplying the inverses in reverse order: 0.05 times 20 is 1, and negated
// axes turn the angles back. The camera is read again here, so it must not move between the two
// calls or the matrix does not return to its earlier value.
void WADFile::TakeDownCamera()
{
    float tPosition[3], tRotation[3];
    ReadCamera(tPosition, tRotation);
    glTranslatef(-tPosition[0], -tPosition[1], -tPosition[2]);
    glRotatef(tRotation[2], 0.0f, 0.0f, -1.0f);
    glRotatef(tRotation[1], 0.0f, -1.0f, 0.0f);
    glRotatef(tRotation[0], -1.0f, 0.0f, 0.0f);
    glScalef(20.0f, 20.0f, 20.0f);
}

// Applies the camera's rotation but neither its position nor the 0.05 scale, so the sky turns with
// the view and never gets nearer as the camera moves.
void WADFile::RenderSkybox()
{
    if (!mSkybox) return;
    float tPosition[3], tRotation[3];
    ReadCamera(tPosition, tRotation);
    glRotatef(tRotation[0], 1.0f, 0.0f, 0.0f);
    glRotatef(tRotation[1], 0.0f, 1.0f, 0.0f);
    glRotatef(tRotation[2], 0.0f, 0.0f, 1.0f);
    mSkybox->Render();
}

void WADFile::RenderBackground()
{
    Render();
}

// Picks one of four routes: the vertex buffer when both atlases exist, an already compiled list, a
// new list from the world polygons, or a new list from the raw floor and wall records. The lists
// are compiled while being drawn, so the first frame shows too. Flags and shader code are frozen
// into a list, and a change to them has no effect until mDisplayList is 0 again.
void WADFile::Render()
{
    if (!mFileLoaded || !mLevelActive) return;
    glEnable(GL_CULL_FACE);
    // Faces that GL counts as front are the ones dropped, so surfaces must be wound the other way
    // to be seen. RenderPrimitive reverses its ceiling corners for this reason.
    glCullFace(GL_FRONT);

    const bool tHasPolygons = mWorldPolygons && mWorldPolygons->GetListSize() > 0;
    if (xRenderWithVAOs && mTextureAtlas && mLightmapAtlas) {
        bglActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        mTextureAtlas->Bind();
        bglActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        mLightmapAtlas->Bind();
        // Built on the first frame that needs it. Without a polygon list the handle stays 0 and
        // the draw below is skipped.
        if (!mVertexArray) CompileVertexData();
        if (mVertexArray) {
            UseWorldProgram(GetProgramName(mShaderCode, true));
            UploadShaderData(true);
            bglBindVertexArray(mVertexArray);
            // The count is in vertices, three per triangle: 500 triangles draw 1500 vertices.
            glDrawArrays(GL_TRIANGLES, 0, mTriangleCount * 3);
            bglBindVertexArray(0);
            UseWorldProgram(nullptr);
        }
        // Leaves unit 1 disabled and unit 0 active, the state that code using a single texture
        // expects.
        bglClientActiveTexture(GL_TEXTURE0);
        bglActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        bglActiveTexture(GL_TEXTURE0);
    } else if (mDisplayList) {
        glCallList(mDisplayList);
        glDisable(GL_CULL_FACE);
        if (mTextureAtlas) {
            // The atlas hangs far outside the map as a picture to inspect.
            glTranslatef(3000.0f, 3000.0f, 10.0f);
            glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
            mTextureAtlas->Draw();
            // The rotation is undone before the translation, the reverse of how they were applied,
            // so the matrix is back where it was for the sprites.
            glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
            glTranslatef(-3000.0f, -3000.0f, -10.0f);
        }
        glEnable(GL_CULL_FACE);
    } else if (tHasPolygons) {
        mDisplayList = glGenLists(1);
        glNewList(mDisplayList, GL_COMPILE_AND_EXECUTE);
        if (xRenderTextures && xRenderLightmaps) {
            UseWorldProgram(GetProgramName(mShaderCode, true));
            UploadShaderData(true);
            RenderEverything();
        } else if (xRenderTextures) {
            UseWorldProgram(GetProgramName(mShaderCode, false));
            UploadShaderData(true);
            RenderFullbright();
        } else if (xRenderLightmaps) {
            RenderLightmaps();
        }
        UseWorldProgram(nullptr);
        if (mSkybox) DeactivateSkyboxStencil();
        // With textures and lightmaps both switched off the wireframe is the one thing drawn, so
        // the map does not vanish.
        if (xAlwaysRenderWireframes || (!xRenderTextures && !xRenderLightmaps)) {
            glLineWidth(3.0f);
            RenderWireframes();
        }
        glEndList();
    } else {
        mDisplayList = glGenLists(1);
        glNewList(mDisplayList, GL_COMPILE_AND_EXECUTE);
        RenderPrimitive();
        glEndList();
    }

    // Sprites are drawn after the list is closed, so they are drawn afresh on each call rather
    // than frozen into it, and with culling off they show from either side.
    glDisable(GL_CULL_FACE);
    RenderWorldSprites();
}

// Sends the active program the rectangle of each texture inside the atlas. It does nothing without
// a program, an atlas or at least one texture, so it must follow UseWorldProgram.
void WADFile::UploadShaderData(bool pSetSamplers)
{
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (!rDisplay) return;
    const uint32_t tProgram = rDisplay->GetActiveProgramHandle();
    if (!tProgram || !mTextureAtlas || !mCompressedTextures || mCompressedTextures->GetListSize() < 1) return;

    const float tAtlasW = static_cast<float>(mTextureAtlas->GetWidth());
    const float tAtlasH = static_cast<float>(mTextureAtlas->GetHeight());
    bglUniform1i(bglGetUniformLocation(tProgram, "uTotalTextures"), mCompressedTextures->GetListSize());
    int tSlot = 0;
    char tName[32];
    // The slot advances even for an entry that is skipped, which keeps it in step with
    // mAtlasPositions and with the slot numbers the polygons carry.
    for (BirchLinkedListEntry* rEntry = mCompressedTextures->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        const BirchBitmap* rTexture = static_cast<const BirchBitmap*>(rEntry->rData);
        if (!rTexture || tSlot >= static_cast<int>(mAtlasPositions.size()) || tAtlasW < 1.0f || tAtlasH < 1.0f) continue;
        const float tX = static_cast<float>(mAtlasPositions[tSlot].mX);
        const float tY = static_cast<float>(mAtlasPositions[tSlot].mY);
        snprintf(tName, sizeof(tName), "uClamps[%i]", tSlot);
        // The order is left, right, top, bottom as fractions of the atlas. A 64 by 128 texture at
        // (256, 128) in a 1024 by 512 atlas gives 0.25, 0.3125, 0.25, 0.5.
        bglUniform4f(bglGetUniformLocation(tProgram, tName), tX / tAtlasW, tX / tAtlasW + rTexture->GetWidth() / tAtlasW,
                     tY / tAtlasH, tY / tAtlasH + rTexture->GetHeight() / tAtlasH);
    }
    if (!pSetSamplers) return;
    // These numbers are texture units, not texture names, and must match Render, which binds the
    // texture atlas on unit 0 and the lightmap atlas on unit 1.
    bglUniform1i(bglGetUniformLocation(tProgram, "xTexSampler"), 0);
    bglUniform1i(bglGetUniformLocation(tProgram, "xLghSampler"), 1);
}

// Walks the polygons twice: once to count triangles so the block can be sized, then to fill it,
// each polygon handing on the cursor where the next one starts. An empty list still creates the
// vertex array, which then draws nothing.
void WADFile::CompileVertexData()
{
    if (!mWorldPolygons) return;
    mTriangleCount = 0;
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        mTriangleCount += static_cast<const WorldPolygon*>(rEntry->rData)->GetTriangleCount();

    std::vector<float> tBlock(static_cast<size_t>(mTriangleCount) * 3 * WorldPolygon::cxFloatsPerVertex);
    int tCursor = 0;
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tCursor = static_cast<const WorldPolygon*>(rEntry->rData)->PopulateTriangleData(tCursor, tBlock.data());

    bglGenVertexArrays(1, &mVertexArray);
    bglBindVertexArray(mVertexArray);
    bglGenBuffers(1, &mVertexBuffer);
    bglBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    bglBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tBlock.size() * sizeof(float)), tBlock.data(), GL_STATIC_DRAW);

    const GLsizei cxStride = WorldPolygon::cxFloatsPerVertex * sizeof(float);
    bglClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // While a buffer is bound, these pointers are byte offsets into it, so the binding above must
    // come first. A vertex starts with three position floats, then three texture floats at byte 12
    // and two lightmap floats at byte 24.
    glVertexPointer(3, GL_FLOAT, cxStride, reinterpret_cast<const void*>(0));
    glTexCoordPointer(3, GL_FLOAT, cxStride, reinterpret_cast<const void*>(12));
    // Read once, when the array is built. Turning lightmaps on later does not add these
    // coordinates until ReleaseRenderData has run and the array is built again.
    if (xRenderLightmaps) {
        bglClientActiveTexture(GL_TEXTURE1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, cxStride, reinterpret_cast<const void*>(24));
        bglClientActiveTexture(GL_TEXTURE0);
    }
    // The array is unbound before anything else so that later client-state calls cannot alter what
    // it recorded.
    bglBindVertexArray(0);
    bglBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Needs the GL context that made the objects. Handles go back to zero and pointers to null, so a
// second call finds nothing to free and Render sees that it must build again. The atlas positions
// go with the atlas they describe.
void WADFile::ReleaseRenderData()
{
    if (mDisplayList) glDeleteLists(mDisplayList, 1);
    mDisplayList = 0;
    if (mVertexArray) bglDeleteVertexArrays(1, &mVertexArray);
    mVertexArray = 0;
    if (mVertexBuffer) bglDeleteBuffers(1, &mVertexBuffer);
    mVertexBuffer = 0;
    mTriangleCount = 0;
    delete mTextureAtlas;
    mTextureAtlas = nullptr;
    delete mLightmapAtlas;
    mLightmapAtlas = nullptr;
    mAtlasPositions.clear();
}
