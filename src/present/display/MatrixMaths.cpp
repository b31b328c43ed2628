// Matrix products, Gauss-Jordan inversion and GLU-style projection in floats.
#include "present/display/MatrixMaths.h"

#include <cmath>
#include <cstring>

// Every matrix is 16 floats stored column by column, and points are column vectors, so a product
// applies its right-hand factor first. Projecting pushes an object point through modelview, then
// projection, divides by w and scales to the viewport. Unprojecting inverts the combined matrix
// and runs the same steps backwards. The inversion and the project pair return 0 on failure and
// write the output only once nothing can fail any more.
void MultiplyMatrices4by4OpenGL_FLOAT(float* pResult, float* pA, float* pB)
{
    if (!pResult || !pA || !pB) return;
    // Element (row r, column c) lives at [c * 4 + r].
    for (int tColumn = 0; tColumn < 4; tColumn++) {
        for (int tRow = 0; tRow < 4; tRow++) {
            float tSum = 0.0f;
            for (int k = 0; k < 4; k++) tSum += pA[k * 4 + tRow] * pB[tColumn * 4 + k];
            pResult[tColumn * 4 + tRow] = tSum;
        }
    }
}

void MultiplyMatrixByVector4by4OpenGL_FLOAT(float* pResult, const float* pMatrix, const float* pVector)
{
    if (!pResult || !pMatrix || !pVector) return;
    for (int tRow = 0; tRow < 4; tRow++) {
        float tSum = 0.0f;
        for (int k = 0; k < 4; k++) tSum += pMatrix[k * 4 + tRow] * pVector[k];
        // Written while later rows still read the whole vector, which is why the result needs its
        // own storage.
        pResult[tRow] = tSum;
    }
}

int glhInvertMatrixf2(float* pMatrix, float* pOut)
{
    if (!pMatrix || !pOut) return 0;

    // Rows of [m | identity]; m is column-major, so row r, column c is m[c * 4 + r].
    float tWork[4][8];
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            // Working on a copy leaves the input untouched and lets pOut be the same array as
            // pMatrix.
            tWork[r][c] = pMatrix[c * 4 + r];
            tWork[r][c + 4] = (r == c) ? 1.0f : 0.0f;
        }
    }

    for (int tCol = 0; tCol < 4; tCol++) {
        // Partial pivoting: the largest remaining magnitude in this column.
        int tPivotRow = tCol;
        for (int r = tCol + 1; r < 4; r++) {
            if (fabsf(tWork[r][tCol]) > fabsf(tWork[tPivotRow][tCol])) tPivotRow = r;
        }
        // The pivot has the largest magnitude left in this column, so zero here means the whole
        // rest of the column is zero and no inverse exists.
        if (tWork[tPivotRow][tCol] == 0.0f) return 0;
        if (tPivotRow != tCol) {
            float tSwap[8];
            memcpy(tSwap, tWork[tCol], sizeof(tSwap));
            memcpy(tWork[tCol], tWork[tPivotRow], sizeof(tSwap));
            memcpy(tWork[tPivotRow], tSwap, sizeof(tSwap));
        }

        const float tPivot = tWork[tCol][tCol];
        // The pivot is held in its own constant because this loop overwrites its cell with 1 on
        // the way.
        for (int c = 0; c < 8; c++) tWork[tCol][c] /= tPivot;
        for (int r = 0; r < 4; r++) {
            if (r == tCol) continue;
            // Copied first, since the subtraction below turns this very cell into 0 before the
            // rest of the row is done.
            const float tFactor = tWork[r][tCol];
            if (tFactor == 0.0f) continue;
            for (int c = 0; c < 8; c++) tWork[r][c] -= tFactor * tWork[tCol][c];
        }
    }

    for (int r = 0; r < 4; r++) {
        // The left half is now the identity, so the right half holds the inverse, turned back to
        // column-major order.
        for (int c = 0; c < 4; c++) pOut[c * 4 + r] = tWork[r][c + 4];
    }
    return 1;
}

int glhProjectf(float pX, float pY, float pZ, float* pModelview, float* pProjection, int* pViewport, float* pOut)
{
    if (!pModelview || !pProjection || !pViewport || !pOut) return 0;

    const float tObject[4] = {pX, pY, pZ, 1.0f};
    float tEye[4];
    MultiplyMatrixByVector4by4OpenGL_FLOAT(tEye, pModelview, tObject);
    float tClip[4];
    MultiplyMatrixByVector4by4OpenGL_FLOAT(tClip, pProjection, tEye);

    // The eye looks down negative z: a point at eye z -5 gets w 5.
    const float tW = -tEye[2];
    if (tW == 0.0f) return 0;
    const float tNX = tClip[0] / tW;
    const float tNY = tClip[1] / tW;
    const float tNZ = tClip[2] / tW;

    // Maps -1..1 onto the viewport: with x origin 0 and width 800, 0.5 becomes 800 * 0.75 = 600.
    pOut[0] = pViewport[0] + pViewport[2] * (tNX * 0.5f + 0.5f);
    pOut[1] = pViewport[1] + pViewport[3] * (tNY * 0.5f + 0.5f);
    pOut[2] = (1.0f + tNZ) * 0.5f;
    return 1;
}

int glhUnProjectf(float pX, float pY, float pZ, float* pModelview, float* pProjection, int* pViewport, float* pOut)
{
    if (!pModelview || !pProjection || !pViewport || !pOut) return 0;
    // Both sizes are divisors below.
    if (pViewport[2] == 0 || pViewport[3] == 0) return 0;

    float tCombined[16];
    MultiplyMatrices4by4OpenGL_FLOAT(tCombined, pProjection, pModelview);
    float tInverse[16];
    if (!glhInvertMatrixf2(tCombined, tInverse)) return 0;

    // Undoes the viewport mapping: window x 600 in a viewport 800 wide from 0 gives 0.75 * 2 - 1 =
    // 0.5.
    const float tIn[4] = {
        (pX - static_cast<float>(pViewport[0])) / static_cast<float>(pViewport[2]) * 2.0f - 1.0f,
        (pY - static_cast<float>(pViewport[1])) / static_cast<float>(pViewport[3]) * 2.0f - 1.0f,
        2.0f * pZ - 1.0f,
        1.0f,
    };
    float tResult[4];
    MultiplyMatrixByVector4by4OpenGL_FLOAT(tResult, tInverse, tIn);
    if (tResult[3] == 0.0f) return 0;

    // The inverse leaves a homogeneous point, so dividing by its w brings back object coordinates.
    pOut[0] = tResult[0] / tResult[3];
    pOut[1] = tResult[1] / tResult[3];
    pOut[2] = tResult[2] / tResult[3];
    return 1;
}
