// The dialogue box's scenes presentation: a large picture behind the text that
// crossfades when a script changes it, with a short frame animation over it.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdlib>

namespace {
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
// Scenes are centred above the box, not on the canvas.
constexpr float cxSceneCentreX = 683.0f;
// Two fifths of the canvas height; the canvas's own middle would be 384.
constexpr float cxSceneCentreY = 307.2f;

// Returns null without a library or a path. The bitmap is borrowed from the library, so callers
// keep the pointer but do not free it.
BirchBitmap* FindImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    return rLibrary->GetBitmap(pPath);
}

// Texturing is off while the quad is drawn, so that it gets a flat colour. The GL colour is left
// at the fill's value, and a caller has to set its own before drawing pictures.
void FillCanvas(float pR, float pG, float pB, float pA)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(pR, pG, pB, pA);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(cxCanvasW, 0.0f);
    glVertex2f(cxCanvasW, cxCanvasH);
    glVertex2f(0.0f, cxCanvasH);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}
} // namespace

// Frees the array but not the bitmaps it points to. With the count at 0, SetSceneAnimFrame refuses
// each index and GetCurrentSceneFrame returns null.
void WorldDialogue::FreeSceneFrames()
{
    free(mSceneFrames);
    mSceneFrames = nullptr;
    mSceneFrameCount = 0;
}

void WorldDialogue::ActivateScenesMode()
{
    mIsScenesMode = true;
    mSceneOffsetX = 0.0f;
    mSceneOffsetY = 0.0f;
    rSceneImage = nullptr;
    rPreviousSceneImage = nullptr;
    mPreviousSceneOffsetX = 0.0f;
    mPreviousSceneOffsetY = 0.0f;
    mPreviousIgnoreSceneOffsets = false;
    mSceneTimer = 0;
    mTicksPerSceneFrame = 1;
    FreeSceneFrames();
    mSceneFadeTimer = 0;
    mPresentationTimer = 0;
    // Render tests for a major sequence before scenes mode, so this flag would otherwise keep the
    // scenes from being drawn.
    mIsMajorSequence = false;
}

void WorldDialogue::DeactivateScenesMode()
{
    mIsScenesMode = false;
    FreeSceneFrames();
    mPreviousIgnoreSceneOffsets = false;
    mSceneFadeTimer = 0;
}

void WorldDialogue::SetSceneOffsets(float pX, float pY)
{
    mIgnoreSceneOffsets = false;
    mSceneOffsetX = pX;
    mSceneOffsetY = pY;
}

void WorldDialogue::SetSceneFadeTimers(int pTicks)
{
    // Zero or a negative length selects the default.
    mSceneFadeTime = pTicks <= 0 ? cxDefaultSceneFadeTime : pTicks;
    mSceneTimer = 0;
}

// Starts a crossfade. The outgoing picture keeps its own copy of the offsets and the ignore flag,
// so a later SetSceneOffsets moves only the new one. These copies must be taken before the current
// values change. If no picture is found, the old one fades out to nothing.
void WorldDialogue::ChangeSceneImage(const char* pPath)
{
    rPreviousSceneImage = rSceneImage;
    mPreviousSceneOffsetX = mSceneOffsetX;
    mPreviousSceneOffsetY = mSceneOffsetY;
    mPreviousIgnoreSceneOffsets = mIgnoreSceneOffsets;
    mSceneFadeTimer = 0;
    mIgnoreSceneOffsets = false;
    rSceneImage = FindImage(pPath);
}

void WorldDialogue::ChangeSceneImageInstantly(const char* pPath)
{
    ChangeSceneImage(pPath);
    // RenderScenesMode treats a timer at the fade time as finished. This must follow
    // ChangeSceneImage, which sets the timer to 0.
    mSceneFadeTimer = mSceneFadeTime;
}

// Replaces the current animation. A count of 0 or less just removes it, which is how RenderFlash
// uses it when the flash ends. A refused or failed request also leaves no animation.
void WorldDialogue::AllocateSceneAnimFrames(int pFrameCount, int pTicksPerFrame, int pStartTimer)
{
    FreeSceneFrames();
    if (pFrameCount <= 0) return;
    if (pFrameCount > cxMaxSceneFrames) {
        DebugManager::ForcePrint("WorldDialogue: Refused an animation of %i frames, at most %i are allowed.\n",
                                 pFrameCount, cxMaxSceneFrames);
        return;
    }
    // Zeroed entries mean that a frame not yet set by SetSceneAnimFrame draws nothing.
    BirchBitmap** tFrames = static_cast<BirchBitmap**>(calloc(static_cast<size_t>(pFrameCount), sizeof(BirchBitmap*)));
    if (!tFrames) {
        DebugManager::ForcePrint("WorldDialogue: Could not allocate an animation of %i frames.\n", pFrameCount);
        return;
    }
    mSceneTimer = pStartTimer;
    // At least 1, since GetCurrentSceneFrame divides by it.
    mTicksPerSceneFrame = pTicksPerFrame <= 0 ? 1 : pTicksPerFrame;
    mSceneFrames = tFrames;
    mSceneFrameCount = pFrameCount;
}

void WorldDialogue::SetSceneAnimFrame(int pIndex, const char* pPath)
{
    if (pIndex < 0 || pIndex >= mSceneFrameCount) return;
    mSceneFrames[pIndex] = FindImage(pPath);
}

BirchBitmap* WorldDialogue::GetCurrentSceneFrame() const
{
    if (mSceneFrameCount < 1 || mSceneTimer < 0) return nullptr;
    // The last frame holds once the time is over. With 4 frames of 5 ticks, timer 12 gives frame
    // 2, and timer 40 gives 8, held to 3. A negative timer shows no frame at all.
    const int tIndex = std::min(mSceneTimer / mTicksPerSceneFrame, mSceneFrameCount - 1);
    return mSceneFrames[tIndex];
}

// Chooses position and scale from the picture's size. Size is tested first, so a picture that
// fills or exceeds the canvas disregards the offsets whatever pIgnoreOffsets says.
WorldDialogue::ScenePlacement WorldDialogue::ComputeScenePlacement(int pWidth, int pHeight, float pOffsetX,
                                                                   float pOffsetY, bool pIgnoreOffsets, bool pLowRes)
{
    ScenePlacement tPlace = {false, 1.0f, 0.0f, 0.0f, 1.0f};
    const float tW = static_cast<float>(pWidth);
    const float tH = static_cast<float>(pHeight);
    const bool tOversized = pWidth > 1366 || pHeight > 768;
    const bool tFullCanvas = pWidth == 1366 && pHeight == 768;
    if (tOversized || tFullCanvas) {
        if (pLowRes) {
            tPlace.mScale = 2.0f;
        } else {
            tPlace.mOwnPosition = true;
            // Half size brings a 2732 by 1536 picture down to exactly 1366 by 768.
            tPlace.mCanvasScale = tOversized ? 0.5f : 1.0f;
        }
        return tPlace;
    }
    if (pIgnoreOffsets) {
        tPlace.mScale = pLowRes ? 4.0f : 1.0f;
        return tPlace;
    }
    if (pLowRes) {
        tPlace.mX = cxSceneCentreX - tW / 2.0f * 0.25f + pOffsetX;
        tPlace.mY = cxSceneCentreY - tH / 2.0f * 0.25f + pOffsetY;
        tPlace.mScale = 4.0f;
    } else {
        // Centres the picture on the scene centre: 800 by 400 without offsets goes to x 283 and y
        // 107.2.
        tPlace.mX = cxSceneCentreX - tW / 2.0f + pOffsetX;
        tPlace.mY = cxSceneCentreY - tH / 2.0f + pOffsetY;
    }
    return tPlace;
}

void WorldDialogue::DrawScenePicture(BirchBitmap* pImage, float pOffsetX, float pOffsetY, bool pIgnoreOffsets) const
{
    if (!pImage) return;
    const ScenePlacement tPlace = ComputeScenePlacement(pImage->GetTrueWidth(), pImage->GetTrueHeight(), pOffsetX,
                                                        pOffsetY, pIgnoreOffsets, DisplayManager::xLowDefinitionFlag);
    if (tPlace.mOwnPosition) {
        // The matrix is saved so that the scale applies to this picture alone. The alpha is
        // whatever GL colour the caller has set.
        glPushMatrix();
        glScalef(tPlace.mCanvasScale, tPlace.mCanvasScale, 1.0f);
        pImage->Draw();
        glPopMatrix();
    } else {
        pImage->DrawScaled(tPlace.mX, tPlace.mY, tPlace.mScale, tPlace.mScale);
    }
}

void WorldDialogue::RenderScenesMode()
{
    // The box fades in over 30 ticks; the clamp keeps the value a valid alpha when the timer runs
    // beyond them.
    const float tBox = std::max(0.0f, std::min(1.0f, EasingFunction::QuadraticInOut(
                                                         static_cast<float>(mPresentationTimer), 30.0f)));
    FillCanvas(0.1f, 0.1f, 0.1f, 0.65f * tBox);
    glColor4f(1.0f, 1.0f, 1.0f, tBox);

    if (mSceneFadeTimer >= mSceneFadeTime) {
        DrawScenePicture(rSceneImage, mSceneOffsetX, mSceneOffsetY, mIgnoreSceneOffsets);
    } else {
        const float tFade = EasingFunction::QuadraticInOut(static_cast<float>(mSceneFadeTimer),
                                                           static_cast<float>(mSceneFadeTime));
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f - tFade);
        DrawScenePicture(rPreviousSceneImage, mPreviousSceneOffsetX, mPreviousSceneOffsetY, mPreviousIgnoreSceneOffsets);
        // The new picture lies over the old one and starts at 0.6. From a fade of 0.4 on the sum
        // passes 1, which GL clamps to fully opaque, while the old picture still fades.
        glColor4f(1.0f, 1.0f, 1.0f, 0.6f + tFade);
        DrawScenePicture(rSceneImage, mSceneOffsetX, mSceneOffsetY, mIgnoreSceneOffsets);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    if (!mHideFlag) {
        if (rNamelessBox) rNamelessBox->Draw();
        RenderOnlyText(42.0f, 600.0f, tBox);
    }
    // Has to run before the frame is fetched: at its end the flash frees the frame array, and
    // GetCurrentSceneFrame then returns null instead of reading it.
    RenderFlash();

    if (BirchBitmap* rFrame = GetCurrentSceneFrame()) {
        const float tW = static_cast<float>(rFrame->GetWidth());
        const float tH = static_cast<float>(rFrame->GetHeight());
        // Drawn last, over box and text, and shifted by the scene offsets even when the picture
        // ignores them.
        rFrame->Draw(cxSceneCentreX - tW / 2.0f + mSceneOffsetX, cxSceneCentreY - tH / 2.0f + mSceneOffsetY);
    }
    KestrelColor::ClearMixer();
}
