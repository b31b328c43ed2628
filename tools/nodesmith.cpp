// nodesmith writes the sample data's movement node file for the sample world that
// wadsmith writes: one node in each of the three rooms in a row,
// each facing east and west (toward the neighbouring rooms where there are any), in
// the engine's version-10 node file format.
// Usage: nodesmith <output.nodes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void U8(std::string& rOut, int pValue)
{
    rOut += static_cast<char>(pValue & 0xFF);
}

void U32(std::string& rOut, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) U8(rOut, static_cast<int>(pValue >> (8 * i)));
}

void F32(std::string& rOut, float pValue)
{
    uint32_t tBits = 0;
    memcpy(&tBits, &pValue, sizeof(tBits));
    U32(rOut, tBits);
}

struct Facing
{
    float mYaw;
    uint32_t mLeadsTo;
};

struct Node
{
    std::string mName;
    uint32_t mID;
    float mX, mY, mZ;
    std::vector<Facing> mFacings;
};

// Yaw 270 looks toward +x, 90 toward -x; the view is placed on the first facing, so
// it starts looking east. The eye stands 48 above each room's floor (0, 16 and 0).
// The end rooms' nodes stand near the doorway rather than in the middle: the view
// arrives facing on along the row, and from there it looks down the whole room
// instead of into its far wall.
const std::vector<Node> cxNodes = {
    { "West", 1, 112.0f, 64.0f, 48.0f, { { 270.0f, 2 }, { 90.0f, 0 } } },
    { "Middle", 2, 192.0f, 64.0f, 64.0f, { { 270.0f, 3 }, { 90.0f, 1 } } },
    { "East", 3, 272.0f, 64.0f, 48.0f, { { 270.0f, 0 }, { 90.0f, 2 } } },
};

} // namespace

int main(int pArgs, char** pArgv)
{
    if (pArgs != 2) {
        fprintf(stderr, "Usage: nodesmith <output.nodes>\n");
        return 1;
    }
    std::string tOut;
    U32(tOut, 10);
    U32(tOut, static_cast<uint32_t>(cxNodes.size()));
    for (const Node& rNode : cxNodes) {
        U8(tOut, static_cast<int>(rNode.mName.size()));
        tOut += rNode.mName;
        U32(tOut, rNode.mID);
        F32(tOut, rNode.mX);
        F32(tOut, rNode.mY);
        F32(tOut, rNode.mZ);
        U8(tOut, static_cast<int>(rNode.mFacings.size()));
        for (const Facing& rFacing : rNode.mFacings) {
            F32(tOut, 90.0f);
            F32(tOut, 0.0f);
            F32(tOut, rFacing.mYaw);
            U32(tOut, rFacing.mLeadsTo);
        }
        U8(tOut, 0);
    }
    FILE* tFile = fopen(pArgv[1], "wb");
    if (!tFile) {
        fprintf(stderr, "nodesmith: cannot write %s\n", pArgv[1]);
        return 1;
    }
    const bool tWritten = fwrite(tOut.data(), 1, tOut.size(), tFile) == tOut.size();
    if (fclose(tFile) != 0 || !tWritten) {
        fprintf(stderr, "nodesmith: cannot write %s\n", pArgv[1]);
        return 1;
    }
    return 0;
}
