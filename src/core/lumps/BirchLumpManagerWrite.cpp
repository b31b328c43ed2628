// Adding lumps to the open archive and writing the whole archive out. The file is
// replaced only once the new one is complete, so a failed write loses nothing.
#include "core/lumps/BirchLumpManager.h"

#include "core/files/AtomicFileWriter.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr const char* cxWriteMagic = "BirchLumpFile100";
constexpr size_t cxCopyChunk = 1 << 16;

void StoreU32(uint8_t* pTarget, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) pTarget[i] = static_cast<uint8_t>(pValue >> (8 * i));
}

void StoreU64(uint8_t* pTarget, uint64_t pValue)
{
    for (int i = 0; i < 8; i++) pTarget[i] = static_cast<uint8_t>(pValue >> (8 * i));
}
}

RootLump* BirchLumpManager::CreateLump(const char* pName)
{
    if (!pName) return nullptr;
    KEST_MEMORY_HERE();
    RootLump* tLump = static_cast<RootLump*>(kestmemoryalloc(sizeof(RootLump)));
    if (!tLump) return nullptr;
    tLump->Init();
    ResetString(tLump->mName, pName);
    return tLump;
}

RootLump* BirchLumpManager::CreateLump(const char* pName, const char* pType, uint32_t pLength)
{
    if (!pName || !pType) return nullptr;
    const size_t tTypeLen = strlen(pType);
    if (pLength < cxTagLen || pLength < tTypeLen) return nullptr;
    RootLump* tLump = CreateLump(pName);
    if (!tLump) return nullptr;
    KEST_MEMORY_HERE();
    tLump->mData = static_cast<uint8_t*>(kestmemoryalloc(pLength));
    if (!tLump->mData) {
        DeleteRootLump(tLump);
        return nullptr;
    }
    memset(tLump->mData, 0, pLength);
    memcpy(tLump->mData, pType, tTypeLen);
    tLump->mLength = pLength;
    tLump->mOwnsData = true;
    return tLump;
}

void BirchLumpManager::DeleteRootLump(void* pLump)
{
    RootLump* tLump = static_cast<RootLump*>(pLump);
    if (!tLump) return;
    free(tLump->mName);
    if (tLump->mOwnsData) free(tLump->mData);
    free(tLump);
}

int BirchLumpManager::RootLumpComparator(const void* pA, const void* pB)
{
    const RootLump* tA = static_cast<const RootLump*>(pA);
    const RootLump* tB = static_cast<const RootLump*>(pB);
    return strcmp(tA->mName, tB->mName);
}

void BirchLumpManager::RegisterLump(RootLump* pLump)
{
    if (!pLump || !pLump->mName) return;
    mPendingLumps->AddElementAsTail(pLump->mName, pLump, &BirchLumpManager::DeleteRootLump);
}

void BirchLumpManager::MergeLumps()
{
    const int tPending = mPendingLumps->GetListSize();
    if (tPending < 1) return;

    KEST_MEMORY_HERE();
    RootLump* tTable = static_cast<RootLump*>(kestmemoryalloc(sizeof(RootLump) * (mTotalLumps + tPending)));
    if (!tTable) return;
    if (mTotalLumps > 0) memcpy(tTable, mLumps, sizeof(RootLump) * mTotalLumps);
    free(mLumps);
    mLumps = tTable;

    // Each record's name and data move into the table; only the shell is freed.
    mPendingLumps->SetDeallocation(false);
    while (RootLump* tLump = static_cast<RootLump*>(mPendingLumps->GetHead())) {
        mPendingLumps->DeleteHead();
        mLumps[mTotalLumps++] = *tLump;
        free(tLump);
    }
    mPendingLumps->SetDeallocation(true);
}

void BirchLumpManager::Write(const char* pPath)
{
    if (!pPath || !mVirtualFile || !mVirtualFile->IsReady()) return;

    // A name the one-byte length cannot hold would make a directory that no
    // reader can walk, so nothing is written at all.
    for (int i = 0; i < mTotalLumps; i++) {
        if (strlen(mLumps[i].mName) > cxMaxNameLen) {
            DebugManager::ForcePrint("[BirchLumpManager] - Error writing %s: lump name %.40s... is longer than 255 bytes\n", pPath, mLumps[i].mName);
            return;
        }
    }

    // A lump holding no bytes is copied from the open archive, so it must be one of
    // the archive's own, which all lie past its 20-byte header. A registered lump
    // with a length but no data would copy the archive's first bytes instead.
    for (int i = 0; i < mTotalLumps; i++) {
        if (mLumps[i].mData || mLumps[i].mLength == 0 || mLumps[i].mOffset >= 20) continue;
        DebugManager::ForcePrint("[BirchLumpManager] - Error writing %s: lump %s has a length of %u but no data\n", pPath,
                                 mLumps[i].mName, mLumps[i].mLength);
        return;
    }

    AtomicFileWriter tWriter;
    if (!tWriter.Open(pPath)) {
        DebugManager::ForcePrint("[BirchLumpManager] - Error opening %s for writing\n", pPath);
        return;
    }

    if (mTotalLumps > 1) qsort(mLumps, mTotalLumps, sizeof(RootLump), &BirchLumpManager::RootLumpComparator);

    // Where each lump's bytes come from when it holds none in memory (streamed mode):
    // the archive as it was opened, which stays in place until the rename.
    std::vector<int64_t> tSourceOffsets(mTotalLumps);
    for (int i = 0; i < mTotalLumps; i++) tSourceOffsets[i] = mLumps[i].mOffset;

    uint8_t tHeader[20];
    memcpy(tHeader, cxWriteMagic, 16);
    StoreU32(tHeader + 16, static_cast<uint32_t>(mTotalLumps));
    tWriter.Write(tHeader, sizeof(tHeader));

    int64_t tPosition = 20;
    for (int i = 0; i < mTotalLumps; i++) tPosition += static_cast<int64_t>(strlen(mLumps[i].mName)) + 9;

    // The directory is written once, with the final offsets worked out in advance.
    std::vector<int64_t> tNewOffsets(mTotalLumps);
    for (int i = 0; i < mTotalLumps; i++) {
        tNewOffsets[i] = tPosition;
        tPosition += mLumps[i].mLength;
        const uint8_t tNameLen = static_cast<uint8_t>(strlen(mLumps[i].mName));
        uint8_t tOffset[8];
        StoreU64(tOffset, static_cast<uint64_t>(tNewOffsets[i]));
        tWriter.Write(&tNameLen, 1);
        tWriter.Write(mLumps[i].mName, tNameLen);
        tWriter.Write(tOffset, 8);
    }

    std::vector<uint8_t> tChunk;
    for (int i = 0; i < mTotalLumps && !tWriter.HasFailed(); i++) {
        const RootLump& tLump = mLumps[i];
        if (tLump.mData) {
            tWriter.Write(tLump.mData, tLump.mLength);
            continue;
        }
        if (tChunk.empty()) tChunk.resize(cxCopyChunk);
        mVirtualFile->Seek(tSourceOffsets[i]);
        mVirtualFile->ClearEndOfData();
        uint32_t tLeft = tLump.mLength;
        while (tLeft > 0 && !tWriter.HasFailed()) {
            const size_t tBytes = tLeft < cxCopyChunk ? tLeft : cxCopyChunk;
            mVirtualFile->Read(tChunk.data(), 1, tBytes);
            if (mVirtualFile->IsEndOfData()) {
                tWriter.Abandon();
                DebugManager::ForcePrint("[BirchLumpManager] - Error writing %s: lump %s could not be read back from %s\n",
                                         pPath, tLump.mName, mOpenPath ? mOpenPath : "the archive");
                return;
            }
            tWriter.Write(tChunk.data(), tBytes);
            tLeft -= static_cast<uint32_t>(tBytes);
        }
    }

    if (!tWriter.Commit()) {
        DebugManager::ForcePrint("[BirchLumpManager] - Error writing %s, the old file was left as it was\n", pPath);
        return;
    }

    const bool tReplacedOpenArchive = mOpenPath && !strcmp(mOpenPath, pPath);
    if (!tReplacedOpenArchive) {
        // The reader still holds the archive as opened, so its lumps keep the offsets
        // they have there; lumps merged since are only in the written file.
        for (int i = 0; i < mTotalLumps; i++) {
            if (!mLumps[i].mOwnsData && tSourceOffsets[i] != 0) continue;
            mLumps[i].mOffset = tNewOffsets[i];
        }
        return;
    }

    // The open archive was replaced: read the new file so that the table, the
    // reader and the lumps' data agree again.
    VirtualFile* tNewFile = new VirtualFile(pPath, mVirtualFile->IsInMemoryMode());
    if (!tNewFile->IsReady()) {
        delete tNewFile;
        DebugManager::ForcePrint("BirchLumpManager:  Error, could not find %s\n", pPath);
        Close();
        return;
    }
    delete mVirtualFile;
    mVirtualFile = tNewFile;
    uint8_t* tImage = mVirtualFile->IsInMemoryMode() ? mVirtualFile->GetData() : nullptr;
    for (int i = 0; i < mTotalLumps; i++) {
        mLumps[i].mOffset = tNewOffsets[i];
        if (mLumps[i].mOwnsData) continue;
        mLumps[i].mData = tImage ? tImage + tNewOffsets[i] : nullptr;
    }
}
