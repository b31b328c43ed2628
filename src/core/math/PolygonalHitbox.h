// A polygon given as parallel coordinate arrays; the last vertex connects back to
// the first. Passed by value; the arrays belong to whoever made the hitbox.
#pragma once

struct PolygonalHitbox
{
    int mVertexCount = 0;
    float* mXCoords = nullptr;
    float* mYCoords = nullptr;
};
