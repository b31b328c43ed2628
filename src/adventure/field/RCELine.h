// One wall segment of the ray collision engine, in world pixels. Plain record made
// with the tracked allocator and released with free().
#pragma once
#include <cstdint>

struct RCELine
{
    float mX1;
    float mY1;
    float mX2;
    float mY2;
    // atan2 of the direction; merging joins only segments whose angles are equal, and
    // it does not recompute them after moving an end.
    float mAngle;
    // The number of the last query that tested this segment, so that a segment filed
    // in several buckets is tested once per query.
    int32_t mQueryStamp;

    void Initialize();
    void RecomputeAngle();
    // A new segment with its angle set; null when memory runs out.
    static RCELine* Create(float pX1, float pY1, float pX2, float pY2);
};
