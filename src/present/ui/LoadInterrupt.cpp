// Loading screen: step counting, the plain and text-mode screens, and their images.
#include "present/ui/LoadInterrupt.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <strings.h>

namespace {
// Counts loading steps reported through BirchBitmap::xInterruptCall and redraws a progress screen
// between them. InitFrom loads the six images and installs Interrupt; InitHollowRegent loads the
// picture sequence and installs InterruptHollowRegent, or goes back to the plain hook. Either hook
// finds the shared instance through Fetch and runs Call or CallHollowRegent, which count the step,
// drop redraws that come too soon, draw and swap the window. Both use the same counters, which
// Reset restarts before a load; Finish forces a last redraw.
const char* const cxImageNames[LoadInterrupt::cxImagesTotal] = {"RozidovidRun", "DidevRun",     "AnyKeyOver",
                                                                  "AnyKeyUnder",  "LoadingOver", "LoadingUnder"};
// InitFrom fills mImages by index from cxImageNames, so these values must keep the order of that
// table.
enum
{
    cxFirstRunner,
    cxSecondRunner,
    cxAnyKeyOver,
    cxAnyKeyUnder,
    cxLoadingOver,
    cxLoadingUnder,
};
constexpr float cxCanvasCentreX = 683.0f;
constexpr int cxRunnerFrameWidth = 100;

// Keeps the bitmap layer's hook quiet while the screen loads its own images.
class SuppressInterruptScope
{
public:
    SuppressInterruptScope() : mPrevious(BirchBitmap::xSuppressInterrupt) { BirchBitmap::xSuppressInterrupt = true; }
    ~SuppressInterruptScope() { BirchBitmap::xSuppressInterrupt = mPrevious; }
    SuppressInterruptScope(const SuppressInterruptScope&) = delete;
    SuppressInterruptScope& operator=(const SuppressInterruptScope&) = delete;

private:
    bool mPrevious;
};

// One frame of a runner strip of 100-pixel frames, t = 1 along the top edge.
void DrawRunnerFrame(BirchBitmap* pStrip, int pFrame, float pX, float pY)
{
    // The width divides the frame offsets below, so a strip under one pixel wide is skipped. In a
    // 4000-pixel strip, frame 3 runs from 300 / 4000 to 400 / 4000, that is s from 0.075 to 0.1.
    if (!pStrip || pStrip->GetTrueWidth() < 1) return;
    const float tW = static_cast<float>(pStrip->GetTrueWidth());
    const float tS0 = pFrame * cxRunnerFrameWidth / tW;
    const float tS1 = (pFrame + 1) * cxRunnerFrameWidth / tW;
    pStrip->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, 1.0f); glVertex2f(pX, pY);
    glTexCoord2f(tS1, 1.0f); glVertex2f(pX + 200.0f, pY);
    glTexCoord2f(tS1, 0.0f); glVertex2f(pX + 200.0f, pY + 200.0f);
    glTexCoord2f(tS0, 0.0f); glVertex2f(pX, pY + 200.0f);
    glEnd();
}
}

LoadInterrupt::LoadInterrupt() = default;

LoadInterrupt::~LoadInterrupt()
{
    delete mTextModePictures;
    for (BirchBitmap*& rImage : mImages) {
        delete rImage;
        rImage = nullptr;
    }
    // The hook is a static pointer that outlives this object, so it is cleared, but only when it
    // is one of this class's own; a hook set by other code stays.
    if (BirchBitmap::xInterruptCall == Interrupt || BirchBitmap::xInterruptCall == InterruptHollowRegent) {
        BirchBitmap::xInterruptCall = nullptr;
    }
}

LoadInterrupt* LoadInterrupt::Fetch()
{
    return Global::Shared()->gLoadInterrupt;
}

void LoadInterrupt::Init()
{
    InitFrom("Data/Loading.blf");
}

void LoadInterrupt::InitFrom(const char* pArchivePath)
{
    for (BirchBitmap*& rImage : mImages) {
        delete rImage;
        rImage = nullptr;
    }
    BirchLumpManager tArchive;
    tArchive.Open(pArchivePath);
    {
        SuppressInterruptScope tQuiet;
        if (tArchive.IsFileOpen()) {
            for (int i = 0; i < cxImagesTotal; i++) mImages[i] = tArchive.GetImage(cxImageNames[i]);
        }
    }
    // One missing image turns both screens off: Call and CallHollowRegent test this flag and then
    // use the bar images without null checks.
    mImagesComplete = true;
    for (BirchBitmap* rImage : mImages) mImagesComplete = mImagesComplete && rImage;
    BirchBitmap::xInterruptCall = LoadInterrupt::Interrupt;
    tArchive.Close();
}

void LoadInterrupt::Interrupt()
{
    if (LoadInterrupt* rInstance = Fetch()) rInstance->Call(false);
}

void LoadInterrupt::InterruptHollowRegent()
{
    if (LoadInterrupt* rInstance = Fetch()) rInstance->CallHollowRegent(false);
}

float LoadInterrupt::GetProgress() const
{
    // With 100 expected steps, 19 calls give 19 / 95 = 0.2 and 95 calls already give 1. Reset
    // keeps the divisor above zero, and the clamp holds later calls at 1.
    float tProgress = static_cast<float>(mCallsSoFar) / (static_cast<float>(mExpectedCalls) * 0.95f);
    if (tProgress < 0.0f) tProgress = 0.0f;
    if (tProgress > 1.0f) tProgress = 1.0f;
    return tProgress;
}

int LoadInterrupt::GetPictureNumber() const
{
    // Each picture lasts two counts: 316 and 317 both give 158, the last one, and from 318 on the
    // result is held there.
    const int tPicture = mFrameCounter / 2;
    return tPicture >= cxPicturesTotal ? cxPicturesTotal - 1 : tPicture;
}

void LoadInterrupt::DrawBar(BirchBitmap* pUnder, BirchBitmap* pOver, float pY, float pProgress)
{
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    pUnder->Draw(cxCanvasCentreX - pUnder->GetTrueWidth() / 2.0f, pY);

    const float tW = static_cast<float>(pOver->GetTrueWidth());
    const float tH = static_cast<float>(pOver->GetTrueHeight());
    const float tX0 = cxCanvasCentreX - tW / 2.0f;
    // The overlay is cut at the same fraction in x and in texture s, so it does not stretch. At
    // 400 pixels wide and progress 0.25 the left edge is 483 and the split 583, dark red before it
    // and white after.
    const float tSplit = tX0 + tW * pProgress;
    pOver->Bind();
    glColor4f(0.7f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex2f(tX0, pY);
    glTexCoord2f(pProgress, 1.0f); glVertex2f(tSplit, pY);
    glTexCoord2f(pProgress, 0.0f); glVertex2f(tSplit, pY + tH);
    glTexCoord2f(0.0f, 0.0f); glVertex2f(tX0, pY + tH);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(pProgress, 1.0f); glVertex2f(tSplit, pY);
    glTexCoord2f(1.0f, 1.0f); glVertex2f(tX0 + tW, pY);
    glTexCoord2f(1.0f, 0.0f); glVertex2f(tX0 + tW, pY + tH);
    glTexCoord2f(pProgress, 0.0f); glVertex2f(tSplit, pY + tH);
    glEnd();
}

void LoadInterrupt::SwapWindow()
{
    DisplayManager::CleanOrtho();
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (rDisplay && rDisplay->GetWindow()) SDL_GL_SwapWindow(rDisplay->GetWindow());
}

void LoadInterrupt::Call(bool pForce)
{
    DebugManager::PushPrint(false, "[LoadInterrupt] Begin\n");
    // Suppressed calls return before the count, and pForce does not override them. Finish relies
    // on this when it compares the count before and after.
    if (!mImagesComplete || mSuppressed || BirchBitmap::xSuppressInterrupt) {
        DebugManager::PopPrint("[LoadInterrupt] Suppressed\n");
        return;
    }
    mCallsSoFar++;
    const float tNow = GetGameTime();
    if (tNow - mLastRedrawTime < cxRedrawInterval && !pForce) {
        DebugManager::PopPrint("[LoadInterrupt] Too Soon\n");
        return;
    }
    mLastRedrawTime = tNow;
    mFrameCounter++;
    const float tProgress = GetProgress();

    DisplayManager::LetterboxOffsets();
    DisplayManager::StdOrtho();
    glDrawBuffer(GL_BACK);
    glClearColor(0.05f, 0.05f, 0.05f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    DrawRunnerFrame(mImages[cxFirstRunner], mFrameCounter % 40, 508.0f, 200.0f);
    // With the default slowdown of 4 this strip moves one frame every four redraws: counter 43
    // gives 43 / 4 = 10, which wraps to frame 0. Values below 1 become 1 to avoid dividing by
    // zero.
    const int tSlowdown = mSecondRunnerSlowdown < 1 ? 1 : mSecondRunnerSlowdown;
    DrawRunnerFrame(mImages[cxSecondRunner], (mFrameCounter / tSlowdown) % 10, 658.0f, 200.0f);
    DrawBar(mImages[cxLoadingUnder], mImages[cxLoadingOver], 400.0f, tProgress);

    SwapWindow();
    DebugManager::PopPrint("[LoadInterrupt] Finished normally\n");
}

void LoadInterrupt::CallHollowRegent(bool pForce)
{
    DebugManager::PushPrint(false, "[LoadInterruptHR] Begin\n");
    if (!mImagesComplete || mSuppressed || BirchBitmap::xSuppressInterrupt || !mTextModePictures) {
        DebugManager::PopPrint("[LoadInterruptHR] Suppressed\n");
        return;
    }
    mCallsSoFar++;
    const float tNow = GetGameTime();
    if (tNow - mLastRedrawTime < cxRedrawInterval && !pForce) {
        DebugManager::PopPrint("[LoadInterruptHR] Too Soon\n");
        return;
    }
    mLastRedrawTime = tNow;
    // The target is two counts per picture: 50 of 100 steps give 0.5 * 159 * 2 = 159. The counter
    // rises by at most one per redraw, so a burst of steps skips no picture and the sequence
    // catches up over later redraws.
    const int tTarget = static_cast<int>(static_cast<float>(mCallsSoFar) / mExpectedCalls * cxPicturesTotal * 2);
    if (mFrameCounter < tTarget) mFrameCounter++;
    if (mFrameCounter / 2 >= cxPicturesTotal) mAwaitingKeypress = false;
    const int tPicture = GetPictureNumber();
    const float tProgress = GetProgress();
    BirchBitmap* rOver = mImages[mAwaitingKeypress ? cxAnyKeyOver : cxLoadingOver];
    BirchBitmap* rUnder = mImages[mAwaitingKeypress ? cxAnyKeyUnder : cxLoadingUnder];

    DisplayManager::LetterboxOffsets();
    DisplayManager::StdOrtho();
    glDrawBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // An empty slot holds this screen itself as its placeholder and draws nothing.
    void* rEntry = mTextModePictures->GetElementBySlot(tPicture);
    if (rEntry && rEntry != this) static_cast<BirchBitmap*>(rEntry)->Draw();
    DrawBar(rUnder, rOver, 500.0f, tProgress);

    SwapWindow();
    DebugManager::PopPrint("[LoadInterruptHR] Finished normally\n");
}

void LoadInterrupt::InitHollowRegent(const char* pPath)
{
    delete mTextModePictures;
    mTextModePictures = nullptr;
    // A null path, or the word Null in any letter case, returns to the plain screen; the hook is
    // left empty when that screen's images are incomplete.
    if (!pPath || strcasecmp(pPath, "Null") == 0) {
        BirchBitmap::xInterruptCall = mImagesComplete ? LoadInterrupt::Interrupt : nullptr;
        return;
    }
    BirchLumpManager tArchive;
    tArchive.Open(pPath);
    if (!tArchive.IsFileOpen()) return;

    SuppressInterruptScope tQuiet;
    // A missing picture keeps its slot, so numbers stay in step with the sequence.
    mTextModePictures = new BirchLinkedList(true);
    for (int i = 0; i < cxPicturesTotal; i++) {
        char tName[16];
        snprintf(tName, sizeof(tName), "Img%03i", i);
        BirchBitmap* tPicture = tArchive.GetImage(tName);
        if (tPicture) {
            mTextModePictures->AddElementAsTail(tName, tPicture, &BirchBitmap::DeleteThis);
        } else {
            // The placeholder goes in with a different deleter because this object owns the list
            // and must not be destroyed along with it. CallHollowRegent compares the entry with
            // this to skip the slot.
            mTextModePictures->AddElementAsTail(tName, this, &DontDeleteThis);
        }
    }
    BirchBitmap::xInterruptCall = LoadInterrupt::InterruptHollowRegent;
    mAwaitingKeypress = false;
    tArchive.Close();
}

void LoadInterrupt::Reset(int pExpected)
{
    mFrameCounter = 0;
    mCallsSoFar = 0;
    // GetProgress and CallHollowRegent divide by this, so zero or a negative number becomes 1.
    mExpectedCalls = pExpected < 1 ? 1 : pExpected;
    mLastRedrawTime = GetGameTime();
}

void LoadInterrupt::Finish()
{
    // The closing redraw is not a loading step; take back only a count it really added.
    const int tBefore = mCallsSoFar;
    if (mTextModePictures) CallHollowRegent(true);
    else Call(true);
    if (mCallsSoFar > tBefore) mCallsSoFar--;
}

void LoadInterrupt::WaitForKeypress()
{
    // Nothing blocks here: the flag only selects the any-key bar images in CallHollowRegent, until
    // the sequence ends or the flag is cleared.
    if (LoadInterrupt* rInstance = Fetch()) rInstance->mAwaitingKeypress = true;
}
