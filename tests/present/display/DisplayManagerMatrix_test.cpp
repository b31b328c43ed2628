// Projecting through the GL matrices in force: canvas y grows downwards, so both
// directions turn the y they give back around the fixed canvas height.
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

namespace {

// A canvas-sized viewport, a frustum of half-extent 1 at distance 1 (near 1, far 10)
// and an identity model-view, with the shared context's matrices and viewport put
// back afterwards.
class DisplayManagerProjection : public ktest::GLTest
{
protected:
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        if (HasFatalFailure()) return;
        glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
        glViewport(0, 0, 1366, 768);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        mPushed = true;
    }
    void TearDown() override
    {
        if (!mPushed) return;
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    bool mPushed = false;
};

TEST_F(DisplayManagerProjection, ProjectGivesCanvasPointsFromTheTop)
{
    struct Case
    {
        float mX, mY, mZ;
        float mOutX, mOutY, mOutZ;
    };
    const Case tCases[] = {
        // Normalised (0.5, 0.5, -1): window (1024.5, 576), canvas y 768 - 576.
        {0.5f, 0.5f, -1.0f, 1024.5f, 192.0f, 0.0f},
        // Normalised (-0.125, 0.25, 1/9): window (597.625, 480), depth 5/9.
        {-0.25f, 0.5f, -2.0f, 597.625f, 288.0f, 5.0f / 9.0f},
        // The centre of the view is the centre of the canvas.
        {0.0f, 0.0f, -5.0f, 683.0f, 384.0f, 8.0f / 9.0f},
    };
    for (const Case& tCase : tCases) {
        float tOut[3] = {};
        DisplayManager::Project(tCase.mX, tCase.mY, tCase.mZ, tOut);
        EXPECT_NEAR(tOut[0], tCase.mOutX, 1e-3f) << tCase.mX << "," << tCase.mY << "," << tCase.mZ;
        EXPECT_NEAR(tOut[1], tCase.mOutY, 1e-3f) << tCase.mX << "," << tCase.mY << "," << tCase.mZ;
        EXPECT_NEAR(tOut[2], tCase.mOutZ, 1e-5f) << tCase.mX << "," << tCase.mY << "," << tCase.mZ;
    }

    // A point in the eye plane has no projection: the output is left alone.
    float tKept[3] = {7.0f, 7.0f, 7.0f};
    DisplayManager::Project(1.0f, 1.0f, 0.0f, tKept);
    EXPECT_EQ(tKept[0], 7.0f);
    EXPECT_EQ(tKept[1], 7.0f);
    DisplayManager::Project(1.0f, 1.0f, -1.0f, nullptr);
}

// Unproject takes GL's window point as it is and turns the y of the object point
// it finds: 768 minus it.
TEST_F(DisplayManagerProjection, UnprojectFlipsTheResultingY)
{
    float tOut[3] = {};
    DisplayManager::Unproject(1024.5f, 576.0f, 0.0f, tOut);
    EXPECT_NEAR(tOut[0], 0.5f, 1e-3f);
    EXPECT_NEAR(tOut[1], 767.5f, 1e-3f);
    EXPECT_NEAR(tOut[2], -1.0f, 1e-3f);

    DisplayManager::Unproject(683.0f, 192.0f, 5.0f / 9.0f, tOut);
    EXPECT_NEAR(tOut[0], 0.0f, 1e-3f);
    EXPECT_NEAR(tOut[1], 768.0f + 1.0f, 1e-3f); // object y -1 at depth -2
    EXPECT_NEAR(tOut[2], -2.0f, 1e-3f);

    // A flat projection cannot be inverted: the output is left alone.
    glMatrixMode(GL_PROJECTION);
    glScalef(1.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    float tKept[3] = {7.0f, 7.0f, 7.0f};
    DisplayManager::Unproject(10.0f, 10.0f, 0.5f, tKept);
    EXPECT_EQ(tKept[0], 7.0f);
    EXPECT_EQ(tKept[1], 7.0f);
    DisplayManager::Unproject(10.0f, 10.0f, 0.5f, nullptr);
}

} // namespace
