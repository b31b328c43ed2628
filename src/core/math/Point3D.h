// A point in space.
#pragma once

struct Point3D
{
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;

    void Set(float pX, float pY, float pZ)
    {
        mX = pX;
        mY = pY;
        mZ = pZ;
    }
};
