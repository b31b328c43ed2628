// One view direction at a movement node: the camera's rotation triple and the node
// reached by moving forward along it (0 for none). Kept byte for byte as the node
// file stores it.
#pragma once
#include <cstdint>
#include <cstdlib>

struct NodeFacing
{
    float mPitch;
    float mRoll;
    // Always in [0, 360).
    float mYaw;
    uint32_t mConnectedNodeID;

    void Initialize()
    {
        mPitch = 90.0f;
        mRoll = 0.0f;
        mYaw = 0.0f;
        mConnectedNodeID = 0;
    }
    static void DeleteThis(void* pFacing) { free(pFacing); }
};
static_assert(sizeof(NodeFacing) == 16, "the node file stores facings as 16-byte records");
