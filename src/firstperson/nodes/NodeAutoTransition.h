// An automatic transition at a movement node: arriving from one node carries the
// player straight on to another, travelling or (with the teleport flag) jumping.
// Kept byte for byte as the node file stores it.
#pragma once
#include <cstdint>
#include <cstdlib>

struct NodeAutoTransition
{
    // Only bit 0 means anything; the padding stays zero so files compare equal.
    uint8_t mIsTeleport;
    uint8_t mPadding[3];
    uint32_t mFromNodeID;
    uint32_t mToNodeID;

    void Initialize()
    {
        mIsTeleport = 0;
        mPadding[0] = mPadding[1] = mPadding[2] = 0;
        mFromNodeID = 0;
        mToNodeID = 0;
    }
    bool IsTeleport() const { return (mIsTeleport & 1) != 0; }
    static void DeleteThis(void* pTransition) { free(pTransition); }
};
static_assert(sizeof(NodeAutoTransition) == 12, "the node file stores transitions as 12-byte records");
