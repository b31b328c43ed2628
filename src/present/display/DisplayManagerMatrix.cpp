// The standard 2D and 3D projections on the fixed-function matrix stacks, the
// push/pop pairs around pieces of drawing, and projection to and from the canvas.
#include "present/display/DisplayManager.h"

#include "core/base/Global.h"
#include "present/display/MatrixMaths.h"

void DisplayManager::ApplyStandardBlending()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

void DisplayManager::StdOrtho(int pWidth, int pHeight)
{
    // y grows downwards from the top-left corner, as on the canvas.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, pWidth, pHeight, 0.0, 0.0, 1.0);
    glPushMatrix();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();

    ApplyStandardBlending();
    glPushAttrib(cxAllAttribBits);
}

void DisplayManager::CleanOrtho()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void DisplayManager::StdFrustum()
{
    // The pushed copy is the identity, so the clean-up leaves no perspective behind.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glPushMatrix();

    const Global* rGlobal = Global::Shared();
    float tAspect = static_cast<float>(cxCanvasW) / static_cast<float>(cxCanvasH);
    if (rGlobal->gWindowHeight != 0) {
        tAspect = static_cast<float>(rGlobal->gWindowWidth) / static_cast<float>(rGlobal->gWindowHeight);
        glViewport(0, 0, rGlobal->gWindowWidth, rGlobal->gWindowHeight);
    }

    // Bottom and top exchanged: y grows downwards as in the 2D canvas.
    const float tHalfWidth = 0.75f * tAspect * 0.1f;
    glFrustum(-tHalfWidth, tHalfWidth, 0.075, -0.075, 0.1, 4000.0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();

    ApplyStandardBlending();
    glPushAttrib(cxAllAttribBits);
}

void DisplayManager::CleanFrustum()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void DisplayManager::StdModelPush()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(cxAllAttribBits);
}

void DisplayManager::StdModelPop()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void DisplayManager::StdAttribPush()
{
    glPushAttrib(cxAllAttribBits);
}

void DisplayManager::StdAttribPop()
{
    glPopAttrib();
}

void DisplayManager::Project(float pX, float pY, float pZ, float* pOut)
{
    if (!pOut) return;
    float tModelview[16];
    float tProjection[16];
    int tViewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, tModelview);
    glGetFloatv(GL_PROJECTION_MATRIX, tProjection);
    glGetIntegerv(GL_VIEWPORT, tViewport);
    // GL's window y grows upwards; the canvas's downwards.
    if (glhProjectf(pX, pY, pZ, tModelview, tProjection, tViewport, pOut)) pOut[1] = cxCanvasH - pOut[1];
}

void DisplayManager::Unproject(float pX, float pY, float pZ, float* pOut)
{
    if (!pOut) return;
    float tModelview[16];
    float tProjection[16];
    int tViewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, tModelview);
    glGetFloatv(GL_PROJECTION_MATRIX, tProjection);
    glGetIntegerv(GL_VIEWPORT, tViewport);
    if (glhUnProjectf(pX, pY, pZ, tModelview, tProjection, tViewport, pOut)) pOut[1] = cxCanvasH - pOut[1];
}
