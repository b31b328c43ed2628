// The lit field's light map: what the lighting program lights with, read back each
// frame, the frame buffer and float texture it is drawn into, and the full-viewport
// pass of the build program that draws it.
#include "adventure/field/AdventureLightMap.h"

#include "core/base/DebugManager.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

// Sums the lights once into a float texture, so that the lighting program can look the sum up
// instead of looping over its lights for each fragment. Prepare is the entry: it reads the
// program's uniforms back into mSource, redraws the texture through Build only if that or the row
// list differs from the last build, binds it to unit 1 and turns the switch on last. Release
// unbinds it again. The lights must already be uploaded when Prepare runs. A failed step leaves
// the switch at 0, and the program sums per fragment as before.
bool AdventureLightMap::xIsEnabled = true;

namespace {
constexpr int cxMapUnit = 1;
// The source's layout: viewport, frame values, light count, point light count, then
// eight values a light, the points first.
constexpr size_t cxViewportAt = 0;
constexpr size_t cxFrameAt = 4;
constexpr size_t cxFrameValues = 11;
constexpr size_t cxCountAt = cxFrameAt + cxFrameValues;
constexpr size_t cxPointCountAt = cxCountAt + 1;
// With 11 frame values from index 4, the light count sits at 15, the point count at 16 and the
// lights start at 17; light 2 then begins at 17 + 2 * 8 = 33.
constexpr size_t cxLightsAt = cxPointCountAt + 1;
constexpr size_t cxPerLight = 8;
// Build picks these by index (0-1 camera, 2-4 ambient, 5-6 canvas, 7-10 viewport), so the order
// here and the indices there must change together.
const char* const cxFrameNames[cxFrameValues] = {"uCameraX",        "uCameraY",        "uAmbientR",        "uAmbientG",
                                                 "uAmbientB",       "uVirtualCanvasX", "uVirtualCanvasY",  "uViewportOffsetX",
                                                 "uViewportOffsetY", "uViewportSizeX",  "uViewportSizeY"};

// Reading uniforms back is not among the engine's loaded entry points; only the map needs it.
PFNGLGETUNIFORMFVPROC GetUniformFV()
{
    return reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
}
PFNGLGETUNIFORMIVPROC GetUniformIV()
{
    return reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
}

// pFormat takes exactly one int. The result is -1 for a name the program does not use; GL ignores
// writes to -1, but reads have to test for it first.
int Location(uint32_t pProgram, const char* pFormat, int pIndex)
{
    char tName[48];
    snprintf(tName, sizeof(tName), pFormat, pIndex);
    return bglGetUniformLocation(pProgram, tName);
}
} // namespace

AdventureLightMap::~AdventureLightMap()
{
    // GL calls need a current context. Once it is gone, its textures and frame buffers are gone
    // with it, so there is nothing left to delete.
    if (!SDL_GL_GetCurrentContext()) return;
    if (mFramebuffer && bglDeleteFramebuffers) bglDeleteFramebuffers(1, &mFramebuffer);
    if (mTexture) glDeleteTextures(1, &mTexture);
}

// Flattens all that decides the map's picture into one float vector, so that Prepare can detect a
// change with a single comparison. Returns false if the uniforms cannot be read back or the
// program has no light count.
bool AdventureLightMap::ReadSource(uint32_t pProgram, const int* pViewport, std::vector<float>& rSource)
{
    static const PFNGLGETUNIFORMFVPROC sGetFV = GetUniformFV();
    static const PFNGLGETUNIFORMIVPROC sGetIV = GetUniformIV();
    if (!sGetFV || !sGetIV) return false;
    // Looking up hundreds of names each frame would be slow, so the locations are kept until the
    // program handle changes.
    if (mSourceAt.mProgram != pProgram) {
        mSourceAt.mProgram = pProgram;
        mSourceAt.mTotal = bglGetUniformLocation(pProgram, "uTotalLights");
        for (size_t i = 0; i < cxFrameValues; i++) mSourceAt.mFrame[i] = bglGetUniformLocation(pProgram, cxFrameNames[i]);
        for (int i = 0; i < cxSlots; i++) {
            mSourceAt.mSkip[i] = Location(pProgram, "uSkipLight[%i]", i);
            mSourceAt.mType[i] = Location(pProgram, "uLightType[%i]", i);
            mSourceAt.mPosition[i] = Location(pProgram, "uLightPosition[%i]", i);
            mSourceAt.mColor[i] = Location(pProgram, "uLightColor[%i]", i);
            mSourceAt.mIntensity[i] = Location(pProgram, "uLightIntensity[%i]", i);
        }
        // These two are not read back here: Prepare writes the row table through them once the map
        // is built.
        for (int i = 0; i < cxRowSlots / 4; i++) mSourceAt.mRowTable[i] = Location(pProgram, "uLightRowY[%i]", i);
        mSourceAt.mRowInfo = bglGetUniformLocation(pProgram, "uLightMapRows");
    }
    if (mSourceAt.mTotal < 0) return false;

    // Starts again from 17 zeros, so a uniform the program lacks reads as 0 and no light of the
    // last frame remains.
    rSource.assign(cxLightsAt, 0.0f);
    for (size_t i = 0; i < 4; i++) rSource[cxViewportAt + i] = static_cast<float>(pViewport[i]);
    for (size_t i = 0; i < cxFrameValues; i++) {
        if (mSourceAt.mFrame[i] >= 0) sGetFV(pProgram, mSourceAt.mFrame[i], &rSource[cxFrameAt + i]);
    }
    GLint tTotal = 0;
    sGetIV(pProgram, mSourceAt.mTotal, &tTotal);
    // The location arrays end at cxSlots, so a larger count would index past them.
    if (tTotal > cxSlots) tTotal = cxSlots;
    // The points and the squares apart, each in slot order: the map sums the points
    // without clamping them to a rectangle. The sum's order changes nothing but the
    // last bits of the light.
    std::vector<float> tSquares;
    int tCount = 0;
    int tPoints = 0;
    for (int i = 0; i < tTotal; i++) {
        // The lighting program's own rules: a skipped slot adds nothing, any type but the
        // square is a point.
        GLint tSkip = 0;
        GLint tType = 0;
        if (mSourceAt.mSkip[i] >= 0) sGetIV(pProgram, mSourceAt.mSkip[i], &tSkip);
        if (tSkip == 1) continue;
        if (mSourceAt.mType[i] >= 0) sGetIV(pProgram, mSourceAt.mType[i], &tType);
        GLfloat tPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GLfloat tColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GLfloat tIntensity = 0.0f;
        if (mSourceAt.mPosition[i] >= 0) sGetFV(pProgram, mSourceAt.mPosition[i], tPosition);
        if (mSourceAt.mColor[i] >= 0) sGetFV(pProgram, mSourceAt.mColor[i], tColor);
        if (mSourceAt.mIntensity[i] >= 0) sGetFV(pProgram, mSourceAt.mIntensity[i], &tIntensity);
        // Points go straight into the result, squares wait and are appended after the loop. Slots
        // holding point, square, skipped, point give the points of slots 0 and 3, then the square,
        // with a count of 3 and a point count of 2.
        std::vector<float>& rInto = tType == 1 ? tSquares : rSource;
        rInto.insert(rInto.end(), {tPosition[0], tPosition[1], tPosition[2], tPosition[3], tColor[0], tColor[1], tColor[2], tIntensity});
        tCount++;
        if (tType != 1) tPoints++;
    }
    rSource.insert(rSource.end(), tSquares.begin(), tSquares.end());
    rSource[cxCountAt] = static_cast<float>(tCount);
    rSource[cxPointCountAt] = static_cast<float>(tPoints);
    return true;
}

// Makes the texture and its frame buffer fit the viewport, with cxRowSlots more texel rows on top
// for the row table. A failure sets mIsUnsupported, which ends all later attempts of this object.
bool AdventureLightMap::EnsureTarget(int pW, int pH)
{
    if (mIsUnsupported) return false;
    if (mTexture && mW == pW && mH == pH) return true;
    if (!bglGenFramebuffers || !bglBindFramebuffer || !bglFramebufferTexture || !bglCheckFramebufferStatus) {
        mIsUnsupported = true;
        return false;
    }
    if (!mFramebuffer) bglGenFramebuffers(1, &mFramebuffer);
    if (!mTexture) glGenTextures(1, &mTexture);
    // The caller's texture binding, and further down its frame buffer, are noted and put back,
    // since this runs in the middle of a frame.
    GLint tBoundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &tBoundTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // Full floats: the sum is kept exactly as the program computes it, and may pass 1.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, pW, pH + cxRowSlots, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Nearest filtering returns each texel as it was drawn; blending neighbours would mix separate
    // pixels, and separate entries of the row table.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tBoundTexture));

    GLint tBoundFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &tBoundFramebuffer);
    bglBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    bglFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, mTexture, 0);
    const bool tComplete = bglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    bglBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(tBoundFramebuffer));
    if (!tComplete) {
        DebugManager::Print("Light map: no float frame buffer, lighting every fragment on its own.\n");
        mIsUnsupported = true;
        return false;
    }
    mW = pW;
    mH = pH;
    // New storage has undefined contents. A source is never shorter than 17 values, so comparing
    // it with an empty vector forces a full build.
    mBuiltFrom.clear();
    mRowsBuiltFrom.clear();
    return true;
}

// Packs the rows four to a vector for whichever program is active. Six rows fill two vectors, the
// second as (row 4, row 5, 0, 0); the info vector carries the window's height and the count, which
// tells how many entries are valid.
void AdventureLightMap::SendRows(const int* pTable, int pInfo) const
{
    const int tCount = static_cast<int>(mRows.size());
    for (int i = 0; i < cxRowSlots / 4 && i * 4 < tCount; i++) {
        float tFour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4 && i * 4 + k < tCount; k++) tFour[k] = mRows[static_cast<size_t>(i * 4 + k)];
        bglUniform4f(pTable[i], tFour[0], tFour[1], tFour[2], tFour[3]);
    }
    bglUniform4f(pInfo, static_cast<float>(mH), static_cast<float>(tCount), 0.0f, 0.0f);
}

// Draws the map from mSource and mRows, or only its row table if pRowsOnly is set. EnsureTarget
// and ReadSource must have succeeded before. It switches programs and ends with the lighting
// program active again.
void AdventureLightMap::Build(DisplayManager* pDisplay, bool pRowsOnly)
{
    pDisplay->ActivateProgram(cxBuildProgram);
    const uint32_t tProgram = pDisplay->GetActiveProgramHandle();
    if (!tProgram) {
        // Even on failure the lighting program is made active again, because the caller goes on
        // drawing with it.
        pDisplay->ActivateProgram(cxLightingProgram);
        DebugManager::Print("Light map: no program \"%s\", lighting every fragment on its own.\n", cxBuildProgram);
        mIsUnsupported = true;
        return;
    }
    if (mBuildAt.mProgram != tProgram) {
        mBuildAt.mProgram = tProgram;
        mBuildAt.mCount = bglGetUniformLocation(tProgram, "uLightCount");
        mBuildAt.mPointCount = bglGetUniformLocation(tProgram, "uPointCount");
        const char* const cxNames[4] = {"uCamera", "uAmbient", "uCanvas", "uViewport"};
        for (int i = 0; i < 4; i++) mBuildAt.mFrame[i] = bglGetUniformLocation(tProgram, cxNames[i]);
        for (int i = 0; i < cxSlots; i++) {
            mBuildAt.mRect[i] = Location(tProgram, "uLightRect[%i]", i);
            mBuildAt.mShade[i] = Location(tProgram, "uLightShade[%i]", i);
        }
        for (int i = 0; i < cxRowSlots / 4; i++) mBuildAt.mRowTable[i] = Location(tProgram, "uLightRowY[%i]", i);
        mBuildAt.mRowInfo = bglGetUniformLocation(tProgram, "uLightMapRows");
    }
    const float* rFrame = &mSource[cxFrameAt];
    bglUniform4f(mBuildAt.mFrame[0], rFrame[0], rFrame[1], 0.0f, 0.0f);
    bglUniform4f(mBuildAt.mFrame[1], rFrame[2], rFrame[3], rFrame[4], 0.0f);
    // The canvas size shares its vector with the viewport's x and y, the first two values of the
    // source.
    bglUniform4f(mBuildAt.mFrame[2], rFrame[5], rFrame[6], mSource[cxViewportAt], mSource[cxViewportAt + 1]);
    bglUniform4f(mBuildAt.mFrame[3], rFrame[7], rFrame[8], rFrame[9], rFrame[10]);
    const int tCount = static_cast<int>(mSource[cxCountAt]);
    bglUniform1i(mBuildAt.mCount, tCount);
    bglUniform1i(mBuildAt.mPointCount, static_cast<int>(mSource[cxPointCountAt]));
    // ReadSource stored at most cxSlots lights, which keeps i inside the location arrays.
    for (int i = 0; i < tCount; i++) {
        const float* rLight = &mSource[cxLightsAt + static_cast<size_t>(i) * cxPerLight];
        bglUniform4f(mBuildAt.mRect[i], rLight[0], rLight[1], rLight[2], rLight[3]);
        bglUniform4f(mBuildAt.mShade[i], rLight[4], rLight[5], rLight[6], rLight[7]);
    }
    SendRows(mBuildAt.mRowTable, mBuildAt.mRowInfo);

    GLint tBoundFramebuffer = 0;
    // glPushAttrib does not cover the frame buffer binding, so it is saved by hand.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &tBoundFramebuffer);
    // Nothing of the frame's own state may leak in: no blending, tests or masks.
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_TRANSFORM_BIT);
    // The map is also what unit 1 shows; it must not be read while it is drawn.
    bglActiveTexture(GL_TEXTURE0 + cxMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    bglActiveTexture(GL_TEXTURE0);
    bglBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    const int tHeight = mH + cxRowSlots;
    glViewport(0, 0, mW, tHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one texel, so the corners below can be given directly in texture rows.
    glOrtho(0.0, mW, 0.0, tHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // In texels: the window's rows from 0, the row table's from the window's height.
    const float tFrom = pRowsOnly ? static_cast<float>(mH) : 0.0f;
    // For a window 720 high and 5 rows, a full build covers 0 to 725 and a rows-only build 720 to
    // 725. Nothing is cleared, so the window's part survives the latter. Without rows the
    // rows-only range is empty and no quad is drawn.
    const float tTo = static_cast<float>(mH) + static_cast<float>(mRows.size());
    if (tTo > tFrom) {
        glBegin(GL_QUADS);
        glVertex2f(0.0f, tFrom);
        glVertex2f(static_cast<float>(mW), tFrom);
        glVertex2f(static_cast<float>(mW), tTo);
        glVertex2f(0.0f, tTo);
        glEnd();
    }
    // The matrix stacks are not part of the pushed attributes, so each is popped in its own mode;
    // glPopAttrib then restores the mode itself.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    bglBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(tBoundFramebuffer));

    pDisplay->ActivateProgram(cxLightingProgram);
    // A rows-only build happens only when the source already equals mBuiltFrom, so there is
    // nothing to note for it.
    if (!pRowsOnly) mBuiltFrom = mSource;
    mRowsBuiltFrom = mRows;
    (pRowsOnly ? mRowBuildCount : mBuildCount)++;
}

// Expects the lighting program to be active, with its lights sent. mIsInUse becomes true only at
// the very end, so each early return means that the map is not used.
void AdventureLightMap::Prepare(DisplayManager* pDisplay, std::vector<float> pRows)
{
    mIsInUse = false;
    mHasLayerProgram = false;
    const uint32_t tProgram = pDisplay ? pDisplay->GetActiveProgramHandle() : 0;
    if (!tProgram || !SDL_GL_GetCurrentContext() || !bglGetUniformLocation || !bglActiveTexture) return;
    // A lighting program without the map's switch sums per fragment whatever happens here.
    if (bglGetUniformLocation(tProgram, "uUseLightMap") < 0) return;
    // Switched off first, so that a return further down cannot leave the program reading a map
    // from an earlier frame.
    ShaderUniform1i(tProgram, 0, "uUseLightMap");
    GLint tViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, tViewport);
    if (!xIsEnabled || tViewport[2] <= 0 || tViewport[3] <= 0 || !EnsureTarget(tViewport[2], tViewport[3])) return;
    if (!ReadSource(tProgram, tViewport, mSource)) return;

    // The table is searched by halves: sorted, each row once, NaN left out as it matches nothing.
    pRows.erase(std::remove_if(pRows.begin(), pRows.end(), [](float pRow) { return pRow != pRow; }), pRows.end());
    // NaN had to go before this, as it breaks the ordering std::sort relies on. Rows 48, 16, NaN,
    // 48 end as 16, 48; beyond cxRowSlots the largest are dropped.
    std::sort(pRows.begin(), pRows.end());
    pRows.erase(std::unique(pRows.begin(), pRows.end()), pRows.end());
    if (pRows.size() > static_cast<size_t>(cxRowSlots)) pRows.resize(cxRowSlots);
    mRows = std::move(pRows);

    // Compared bit for bit; an empty vector's data() may be null, which memcmp must never see.
    auto tSame = [](const std::vector<float>& pA, const std::vector<float>& pB) {
        return pA.size() == pB.size() && (pA.empty() || !memcmp(pA.data(), pB.data(), pA.size() * sizeof(float)));
    };
    // A full build draws the row table too, so changed rows matter only if the source is the same.
    if (!tSame(mSource, mBuiltFrom)) {
        Build(pDisplay, false);
    } else if (!tSame(mRows, mRowsBuiltFrom)) {
        Build(pDisplay, true);
    }
    // Build may have given up, or the switch back may have led to another program; the locations
    // and uniforms below belong to tProgram alone.
    if (mIsUnsupported || pDisplay->GetActiveProgramHandle() != tProgram) return;

    bglActiveTexture(GL_TEXTURE0 + cxMapUnit);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    bglActiveTexture(GL_TEXTURE0);
    // The whole texture's size: the window's pixels are its first rows.
    const float tRect[4] = {static_cast<float>(tViewport[0]), static_cast<float>(tViewport[1]), static_cast<float>(mW),
                            static_cast<float>(mH + cxRowSlots)};
    // The layer program is optional: without a handle mHasLayerProgram stays false and the
    // lighting program still gets the map.
    pDisplay->ActivateProgram(cxLayerProgram);
    if (const uint32_t tLayerProgram = pDisplay->GetActiveProgramHandle()) {
        ShaderUniform1i(tLayerProgram, cxMapUnit, "uLightMap");
        ShaderUniform4f(tLayerProgram, tRect[0], tRect[1], tRect[2], tRect[3], "uLightMapRect");
        mHasLayerProgram = true;
    }
    pDisplay->ActivateProgram(cxLightingProgram);
    if (pDisplay->GetActiveProgramHandle() != tProgram) return;
    ShaderUniform1i(tProgram, cxMapUnit, "uLightMap");
    ShaderUniform4f(tProgram, tRect[0], tRect[1], tRect[2], tRect[3], "uLightMapRect");
    SendRows(mSourceAt.mRowTable, mSourceAt.mRowInfo);
    // Turned on after the sampler, rectangle and row table are in place, so the program never uses
    // the map with half its inputs.
    ShaderUniform1i(tProgram, 1, "uUseLightMap");
    mIsInUse = true;
}

void AdventureLightMap::Release()
{
    // Without a successful Prepare there is nothing to undo, so calling this twice does no harm.
    if (!mIsInUse) return;
    mIsInUse = false;
    mHasLayerProgram = false;
    if (!SDL_GL_GetCurrentContext() || !bglActiveTexture) return;
    // Unit 0 is made active again afterwards, as in Prepare and Build, so that later texture binds
    // do not land on the map's unit.
    bglActiveTexture(GL_TEXTURE0 + cxMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    bglActiveTexture(GL_TEXTURE0);
}
