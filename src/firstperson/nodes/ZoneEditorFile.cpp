// The node file: version 10, the node count, then every node's record in list order.
#include "firstperson/nodes/ZoneEditor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/AtomicFileWriter.h"
#include "firstperson/nodes/ZoneNode.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Stores the node graph as a flat run of bytes and reads it back. Saving builds the whole file in
// memory from the list and hands it to the writer in one piece; loading checks the version,
// empties the list and appends one node per record. PutI32 and ReadI32 have to agree on the byte
// order, and the records are read in the order they were written.
struct FileCloser
{
    void operator()(FILE* pFile) const { fclose(pFile); }
};

void PutI32(std::vector<uint8_t>& rBytes, int32_t pValue)
{
    const uint32_t tBits = static_cast<uint32_t>(pValue);
    // Lowest byte first whatever the machine's own order, so version 10 is stored as 10, 0, 0, 0.
    for (int i = 0; i < 4; i++) rBytes.push_back(static_cast<uint8_t>(tBits >> (8 * i)));
}

bool ReadI32(FILE* pFile, int32_t& sValue)
{
    uint8_t tBytes[4] = {};
    if (fread(tBytes, 1, 4, pFile) != 4) return false;
    sValue = static_cast<int32_t>(static_cast<uint32_t>(tBytes[0]) | static_cast<uint32_t>(tBytes[1]) << 8 |
                                  static_cast<uint32_t>(tBytes[2]) << 16 | static_cast<uint32_t>(tBytes[3]) << 24);
    return true;
}

} // namespace

void ZoneEditor::SetSavePath(const char* pPath)
{
    ResetString(mSavePath, pPath);
}

bool ZoneEditor::SaveToFile(const char* pPath)
{
    if (!pPath) return false;
    std::vector<uint8_t> tBytes;
    PutI32(tBytes, cxNodeFileVersion);
    // The count has to equal the number of records that follow, because loading reads exactly that
    // many.
    PutI32(tBytes, mNodeList->GetListSize());
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        static_cast<const ZoneNode*>(rEntry->rData)->AppendRecord(tBytes);

    // A failed write must not leave half a graph where the last good one was.
    AtomicFileWriter tWriter;
    if (!tWriter.Open(pPath) || !tWriter.Write(tBytes.data(), tBytes.size()) || !tWriter.Commit()) {
        DebugManager::ForcePrint("ZoneEditor:SaveToFile - Error, could not write %s.\n", pPath);
        return false;
    }
    return true;
}

void ZoneEditor::LoadFromFile(const char* pPath)
{
    if (!pPath) return;
    std::unique_ptr<FILE, FileCloser> tFile(fopen(pPath, "rb"));
    if (!tFile) return;
    // Raised before the version is known: callers place the view either way.
    mRepositionRequested = true;

    int32_t tVersion = 0;
    if (!ReadI32(tFile.get(), tVersion) || tVersion != cxNodeFileVersion) return;

    // Done only after the version is accepted, so a missing or foreign file leaves the current
    // nodes in place.
    ClearNodes();
    int32_t tCount = 0;
    if (!ReadI32(tFile.get(), tCount)) return;
    for (int32_t i = 0; i < tCount; i++) {
        std::unique_ptr<ZoneNode> nNode(new ZoneNode());
        if (!nNode->ReadFromFile(tFile.get())) {
            DebugManager::ForcePrint("ZoneEditor:LoadFromFile - Error, ZoneNode %i had a problem when reading.\n", i);
            return;
        }
        // Ownership passes to the list only after a full read; a node that failed is freed by its
        // unique_ptr.
        ZoneNode* rNode = nNode.release();
        mNodeList->AddElementAsTail(rNode->GetName(), rNode, ZoneNode::DeleteThis);
    }
}
