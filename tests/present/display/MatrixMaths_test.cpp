// Matrix products, inversion and projection against values worked out by hand.
#include "present/display/MatrixMaths.h"

#include <gtest/gtest.h>

namespace {

// Column-major: the translation sits in elements 12..14.
void Translation(float* pOut, float pX, float pY, float pZ)
{
    const float tM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, pX, pY, pZ, 1};
    for (int i = 0; i < 16; i++) pOut[i] = tM[i];
}

void Scale(float* pOut, float pX, float pY, float pZ)
{
    const float tM[16] = {pX, 0, 0, 0, 0, pY, 0, 0, 0, 0, pZ, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++) pOut[i] = tM[i];
}

// glFrustum(-1, 1, -1, 1, 1, 10).
void Frustum(float* pOut)
{
    const float tM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -11.0f / 9.0f, -1, 0, 0, -20.0f / 9.0f, 0};
    for (int i = 0; i < 16; i++) pOut[i] = tM[i];
}

void ExpectMatrix(const float* pActual, const float* pExpected)
{
    for (int i = 0; i < 16; i++) EXPECT_NEAR(pActual[i], pExpected[i], 1e-6f) << "element " << i;
}

TEST(MatrixMaths, ProductsFollowColumnMajorOrder)
{
    float tT[16], tS[16], tResult[16];
    Translation(tT, 1, 2, 3);
    Scale(tS, 2, 3, 4);

    // T x S scales first, then translates.
    MultiplyMatrices4by4OpenGL_FLOAT(tResult, tT, tS);
    const float tTS[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    ExpectMatrix(tResult, tTS);

    // S x T scales the translation too.
    MultiplyMatrices4by4OpenGL_FLOAT(tResult, tS, tT);
    const float tST[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1};
    ExpectMatrix(tResult, tST);

    const float tPoint[4] = {1, 1, 1, 1};
    float tMoved[4];
    MultiplyMatrixByVector4by4OpenGL_FLOAT(tMoved, tTS, tPoint);
    EXPECT_FLOAT_EQ(tMoved[0], 3.0f);
    EXPECT_FLOAT_EQ(tMoved[1], 5.0f);
    EXPECT_FLOAT_EQ(tMoved[2], 7.0f);
    EXPECT_FLOAT_EQ(tMoved[3], 1.0f);
}

TEST(MatrixMaths, InversionPivotsAndRejectsSingularMatrices)
{
    // Rows (0 1 0 0), (2 0 0 0), (0 0 4 0), (0 0 0 1): the first pivot is 0 and
    // must come from a swapped row.
    float tM[16] = {0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    float tInverse[16];
    ASSERT_EQ(glhInvertMatrixf2(tM, tInverse), 1);
    // Rows (0 0.5 0 0), (1 0 0 0), (0 0 0.25 0), (0 0 0 1).
    const float tExpected[16] = {0, 1, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1};
    ExpectMatrix(tInverse, tExpected);

    float tT[16];
    Translation(tT, 5, -6, 7);
    ASSERT_EQ(glhInvertMatrixf2(tT, tInverse), 1);
    float tBack[16];
    Translation(tBack, -5, 6, -7);
    ExpectMatrix(tInverse, tBack);

    // A zero row (row 2) cannot be inverted; the output stays as it was.
    float tSingular[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 4, 0, 1};
    float tUntouched[16];
    for (float& rValue : tUntouched) rValue = 42.0f;
    EXPECT_EQ(glhInvertMatrixf2(tSingular, tUntouched), 0);
    for (float rValue : tUntouched) EXPECT_EQ(rValue, 42.0f);
}

TEST(MatrixMaths, ProjectAndUnprojectRoundTrip)
{
    float tModelview[16], tProjection[16];
    Translation(tModelview, 0, 0, 0);
    Frustum(tProjection);
    int tViewport[4] = {0, 0, 800, 600};

    // Eye point (0.5, -0.25, -2): clip (0.5, -0.25, 2/9, 2), normalised
    // (0.25, -0.125, 1/9), window (500, 262.5, 5/9).
    float tWindow[3];
    ASSERT_EQ(glhProjectf(0.5f, -0.25f, -2.0f, tModelview, tProjection, tViewport, tWindow), 1);
    EXPECT_NEAR(tWindow[0], 500.0f, 1e-3f);
    EXPECT_NEAR(tWindow[1], 262.5f, 1e-3f);
    EXPECT_NEAR(tWindow[2], 5.0f / 9.0f, 1e-6f);

    float tObject[3];
    ASSERT_EQ(glhUnProjectf(tWindow[0], tWindow[1], tWindow[2], tModelview, tProjection, tViewport, tObject), 1);
    EXPECT_NEAR(tObject[0], 0.5f, 1e-3f);
    EXPECT_NEAR(tObject[1], -0.25f, 1e-3f);
    EXPECT_NEAR(tObject[2], -2.0f, 1e-3f);

    // A point in the eye plane has no projection.
    float tKept[3] = {7, 7, 7};
    EXPECT_EQ(glhProjectf(1.0f, 1.0f, 0.0f, tModelview, tProjection, tViewport, tKept), 0);
    EXPECT_EQ(tKept[0], 7.0f);

    // A projection with a zero row cannot be undone.
    float tFlat[16];
    Scale(tFlat, 1, 0, 1);
    EXPECT_EQ(glhUnProjectf(10, 10, 0.5f, tModelview, tFlat, tViewport, tKept), 0);
    EXPECT_EQ(tKept[0], 7.0f);
}

} // namespace
