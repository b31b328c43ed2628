// 4 x 4 matrix maths in OpenGL's column-major order, single precision: products,
// inversion, and the project/unproject pair that maps object points to window
// points and back the way the GL utility library does.
#pragma once

// result = a x b. result may not alias a or b.
void MultiplyMatrices4by4OpenGL_FLOAT(float* pResult, float* pA, float* pB);
// result = m x v for a 4-component column vector. result may not alias v.
void MultiplyMatrixByVector4by4OpenGL_FLOAT(float* pResult, const float* pMatrix, const float* pVector);
// 1 with the inverse of m in out; 0 (out untouched) when m is singular.
int glhInvertMatrixf2(float* pMatrix, float* pOut);

// Object point to window point and depth. 0 when the point lies in the eye plane.
// The clip w is taken as -eye.z, exact for perspective projections.
int glhProjectf(float pX, float pY, float pZ, float* pModelview, float* pProjection, int* pViewport, float* pOut);
// Window point and depth to object point. 0 when projection x modelview is
// singular or the result has w 0.
int glhUnProjectf(float pX, float pY, float pZ, float* pModelview, float* pProjection, int* pViewport, float* pOut);
