// Node records of the node file: little-endian, no alignment, the name with a one-byte
// length, the position, then the facings and transitions each behind a one-byte count.
#include "firstperson/nodes/ZoneNode.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

void PutU8(std::vector<uint8_t>& rBytes, uint8_t pValue)
{
    rBytes.push_back(pValue);
}

void PutU32(std::vector<uint8_t>& rBytes, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) rBytes.push_back(static_cast<uint8_t>(pValue >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& rBytes, float pValue)
{
    uint32_t tBits = 0;
    memcpy(&tBits, &pValue, sizeof(tBits));
    PutU32(rBytes, tBits);
}

// Every field goes through these: a record cut short by the end of the file is bad.
bool ReadU8(FILE* pFile, uint8_t& sValue)
{
    return fread(&sValue, 1, 1, pFile) == 1;
}

bool ReadU32(FILE* pFile, uint32_t& sValue)
{
    uint8_t tBytes[4] = {};
    if (fread(tBytes, 1, 4, pFile) != 4) return false;
    sValue = static_cast<uint32_t>(tBytes[0]) | static_cast<uint32_t>(tBytes[1]) << 8 |
             static_cast<uint32_t>(tBytes[2]) << 16 | static_cast<uint32_t>(tBytes[3]) << 24;
    return true;
}

// A value that is not finite would poison every position and angle sum after it.
bool ReadF32(FILE* pFile, float& sValue)
{
    uint32_t tBits = 0;
    if (!ReadU32(pFile, tBits)) return false;
    memcpy(&sValue, &tBits, sizeof(sValue));
    return std::isfinite(sValue);
}

float HeldToMap(float pValue)
{
    if (pValue > ZoneNode::cxCoordinateLimit) return ZoneNode::cxCoordinateLimit;
    if (pValue < -ZoneNode::cxCoordinateLimit) return -ZoneNode::cxCoordinateLimit;
    return pValue;
}

} // namespace

void ZoneNode::AppendRecord(std::vector<uint8_t>& rBytes) const
{
    const size_t tFullLength = mName ? strlen(mName) : 0;
    const size_t tLength = tFullLength > cxMaxNameLength ? cxMaxNameLength : tFullLength;
    PutU8(rBytes, static_cast<uint8_t>(tLength));
    rBytes.insert(rBytes.end(), mName, mName + tLength);
    PutU32(rBytes, mNodeID);
    PutF32(rBytes, mX);
    PutF32(rBytes, mY);
    PutF32(rBytes, mZ);

    // AddFacing and AddAutoTransition hold both counts within one byte.
    PutU8(rBytes, static_cast<uint8_t>(mFacings->GetListSize()));
    for (BirchLinkedListEntry* rEntry = mFacings->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const NodeFacing* rFacing = static_cast<const NodeFacing*>(rEntry->rData);
        PutF32(rBytes, rFacing->mPitch);
        PutF32(rBytes, rFacing->mRoll);
        PutF32(rBytes, rFacing->mYaw);
        PutU32(rBytes, rFacing->mConnectedNodeID);
    }
    PutU8(rBytes, static_cast<uint8_t>(mTransitions->GetListSize()));
    for (BirchLinkedListEntry* rEntry = mTransitions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const NodeAutoTransition* rTransition = static_cast<const NodeAutoTransition*>(rEntry->rData);
        PutU8(rBytes, rTransition->mIsTeleport);
        PutU8(rBytes, 0);
        PutU8(rBytes, 0);
        PutU8(rBytes, 0);
        PutU32(rBytes, rTransition->mFromNodeID);
        PutU32(rBytes, rTransition->mToNodeID);
    }
}

void ZoneNode::WriteToFile(FILE* pFile) const
{
    if (!pFile) return;
    std::vector<uint8_t> tBytes;
    AppendRecord(tBytes);
    fwrite(tBytes.data(), 1, tBytes.size(), pFile);
}

bool ZoneNode::ReadFromFile(FILE* pFile)
{
    if (!pFile) return false;
    free(mName);
    mName = nullptr;
    ClearRecords();

    // A name may be empty (length 0): graphs saved before the editor refused empty
    // names hold them, and the nodes after them must still load.
    uint8_t tLength = 0;
    if (!ReadU8(pFile, tLength)) {
        ResetString(mName, "Erroneous Node");
        return false;
    }
    char tName[cxMaxNameLength + 1] = {};
    if (fread(tName, 1, tLength, pFile) != tLength) {
        ResetString(mName, "Erroneous Node");
        return false;
    }
    tName[tLength] = '\0';
    ResetString(mName, tName);

    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    if (!ReadU32(pFile, mNodeID) || !ReadF32(pFile, tX) || !ReadF32(pFile, tY) || !ReadF32(pFile, tZ)) return false;
    if (HeldToMap(tX) != tX || HeldToMap(tY) != tY || HeldToMap(tZ) != tZ) {
        DebugManager::ForcePrint("ZoneNode:ReadFromFile - Warning, node %s lies outside the map; it is held at its edge.\n", mName);
        tX = HeldToMap(tX);
        tY = HeldToMap(tY);
        tZ = HeldToMap(tZ);
    }

    uint8_t tFacings = 0;
    if (!ReadU8(pFile, tFacings)) return false;
    for (int i = 0; i < tFacings; i++) {
        float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
        uint32_t tConnection = 0;
        if (!ReadF32(pFile, tPitch) || !ReadF32(pFile, tRoll) || !ReadF32(pFile, tYaw) || !ReadU32(pFile, tConnection))
            return false;
        NodeFacing* rFacing = AddFacing(tPitch, tRoll, tYaw);
        if (!rFacing) return false;
        rFacing->mConnectedNodeID = tConnection;
    }

    uint8_t tTransitions = 0;
    if (!ReadU8(pFile, tTransitions)) return false;
    bool tHasTeleport = false;
    for (int i = 0; i < tTransitions; i++) {
        uint8_t tFlag = 0, tPad = 0;
        uint32_t tFrom = 0, tTo = 0;
        if (!ReadU8(pFile, tFlag) || !ReadU8(pFile, tPad) || !ReadU8(pFile, tPad) || !ReadU8(pFile, tPad) ||
            !ReadU32(pFile, tFrom) || !ReadU32(pFile, tTo))
            return false;
        // Stored as read: a transition need not match a facing to be kept.
        NodeAutoTransition* nTransition = static_cast<NodeAutoTransition*>(malloc(sizeof(NodeAutoTransition)));
        if (!nTransition) return false;
        nTransition->Initialize();
        nTransition->mIsTeleport = tFlag;
        nTransition->mFromNodeID = tFrom;
        nTransition->mToNodeID = tTo;
        mTransitions->AddElementAsTail("X", nTransition, NodeAutoTransition::DeleteThis);
        if (nTransition->IsTeleport()) tHasTeleport = true;
    }

    // Teleport destinations sit on the 16-unit grid the teleport lands on.
    if (tHasTeleport) {
        tX = tX - std::fmod(tX, 16.0f);
        tY = tY - std::fmod(tY, 16.0f);
    }
    SetPosition(tX, tY, tZ);
    return true;
}
