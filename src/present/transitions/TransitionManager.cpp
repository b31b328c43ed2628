// Transition manager: the state machine of a fade through black and its drawing.
#include "present/transitions/TransitionManager.h"

#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "present/transitions/RootExecutor.h"

#include <SDL_opengl.h>

// Runs a fade through black as a state machine shared by Update and Render. BeginTransition stores
// the executor and asks for a capture, Render takes it and starts the fade out, and Update raises
// mAlpha to 1, runs the executor and lowers mAlpha to 0 again. Both must keep being called for a
// transition to finish. An executor is deleted only when owned; the captured texture is kept until
// the transition finishes, another capture replaces it or the manager is destroyed.
TransitionManager::~TransitionManager()
{
    ReleaseExecutor();
    DeleteCapture();
}

TransitionManager* TransitionManager::Fetch()
{
    return Global::Shared()->gTransitionManager;
}

void TransitionManager::SetFadeSpeeds(float pOut, float pIn)
{
    // A speed is the alpha change per Update, so it must be positive for a fade to end.
    // SetFadeSpeeds(0.25f, 0.0f) reaches black in four updates and fades in at the default 0.1.
    mFadeOutSpeed = pOut > 0.0f ? pOut : cxDefaultFadeSpeed;
    mFadeInSpeed = pIn > 0.0f ? pIn : cxDefaultFadeSpeed;
}

void TransitionManager::ReleaseExecutor()
{
    if (mOwnsExecutor) delete rExecutor;
    rExecutor = nullptr;
    mOwnsExecutor = false;
}

void TransitionManager::DeleteCapture()
{
    if (mCapturedTexture == 0) return;
    // Without a context the name died with it.
    if (SDL_GL_GetCurrentContext()) {
        const GLuint tTexture = mCapturedTexture;
        glDeleteTextures(1, &tTexture);
    }
    mCapturedTexture = 0;
}

void TransitionManager::SetExecutor(RootExecutor* pExecutor, bool pOwned)
{
    // Handing in the executor already held only changes the ownership flag; releasing it here
    // would leave rExecutor pointing at a deleted object.
    if (pExecutor != rExecutor) ReleaseExecutor();
    rExecutor = pExecutor;
    mOwnsExecutor = pOwned;
}

void TransitionManager::BeginTransition(RootExecutor* pExecutor, bool pOwned)
{
    if (!pExecutor) return;
    SetExecutor(pExecutor, pOwned);
    mState = cxStateCapture;
    mAlpha = 0.0f;
}

void TransitionManager::Update()
{
    switch (mState) {
    case cxStateFadeOut:
        mAlpha += mFadeOutSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mState = cxStateExecute;
        }
        break;
    case cxStateExecute:
        if (rExecutor) rExecutor->Execute();
        ReleaseExecutor();
        mState = cxStateFadeIn;
        break;
    case cxStateFadeIn:
        mAlpha -= mFadeInSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            mState = cxStateFinish;
        }
        break;
    case cxStateFinish:
        mState = cxStateIdle;
        DeleteCapture();
        break;
    // The capture state waits here, since only Render can move it on.
    default:
        break;
    }
}

void TransitionManager::Render()
{
    if (mState == cxStateIdle) return;
    const Global* rGlobal = Global::Shared();
    const float tCanvasW = static_cast<float>(rGlobal->gCanvasWidth);
    const float tCanvasH = static_cast<float>(rGlobal->gCanvasHeight);

    DisplayManager::StdModelPush();

    if (mState == cxStateCapture) {
        DeleteCapture();
        GLuint tTexture = 0;
        glGenTextures(1, &tTexture);
        mCapturedTexture = tTexture;
        glEnable(GL_TEXTURE_2D);
        // The front buffer holds the frame last shown, whatever has been drawn to the back buffer
        // since.
        glReadBuffer(GL_FRONT);
        glBindTexture(GL_TEXTURE_2D, tTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, rGlobal->gViewportWidth, rGlobal->gViewportHeight, 0);
        // Changing state now lets the next block draw the capture in this same call, with mAlpha
        // still 0.
        mState = cxStateFadeOut;
    }

    if (mState == cxStateFadeOut) {
        glViewport(0, 0, rGlobal->gWindowWidth, rGlobal->gWindowHeight);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBindTexture(GL_TEXTURE_2D, mCapturedTexture);
        // The capture is bottom row first: flipped on the way back.
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(tCanvasW, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(tCanvasW, tCanvasH);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, tCanvasH);
        glEnd();
    }

    glDisable(GL_TEXTURE_2D);
    // Past the fade out the capture is no longer drawn, so this quad covers the live scene: solid
    // black at alpha 1, then thinning.
    glColor4f(0.0f, 0.0f, 0.0f, mAlpha);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(tCanvasW, 0.0f, 0.0f);
    glVertex3f(tCanvasW, tCanvasH, 0.0f);
    glVertex3f(0.0f, tCanvasH, 0.0f);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);

    DisplayManager::StdModelPop();
}
