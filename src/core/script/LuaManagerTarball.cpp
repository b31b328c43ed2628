// Script-archive mode: every script of a lump archive is compiled once into a
// binary chunk at boot, and loads look their path up among the sorted entries
// before falling back to the file on disk.
#include "core/script/LuaManager.h"

#include "core/lumps/BirchLumpManager.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/lumps/TarballPack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

int LuaManager::WriterFunction(lua_State*, const void* pData, size_t pSize, void*)
{
    if (xIsFirstWriterCall) {
        xIsFirstWriterCall = false;
        free(xDumpBuffer);
        xDumpBuffer = nullptr;
        xLastDumpedSize = 0;
    }
    if (pSize == 0) return 0;
    KEST_MEMORY_HERE();
    uint8_t* tGrown = static_cast<uint8_t*>(kestmemoryalloc(xLastDumpedSize + pSize));
    if (!tGrown) return 1;
    if (xDumpBuffer) memcpy(tGrown, xDumpBuffer, xLastDumpedSize);
    memcpy(tGrown + xLastDumpedSize, pData, pSize);
    free(xDumpBuffer);
    xDumpBuffer = tGrown;
    xLastDumpedSize += static_cast<uint32_t>(pSize);
    return 0;
}

void LuaManager::ClearTarball()
{
    for (int i = 0; i < mTarballEntryCount; i++) TarballPack::DeleteThis(mTarballEntries[i]);
    free(mTarballEntries);
    mTarballEntries = nullptr;
    mTarballEntryCount = 0;
    mIsTarballMode = false;
}

const TarballPack* LuaManager::GetTarballEntry(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mTarballEntryCount) return nullptr;
    return mTarballEntries[pSlot];
}

bool LuaManager::LoadTarballSource(TarballPack* pEntry, const char* pChunkName)
{
    xIsFirstReaderCall = true;
    xLastDumpedSize = pEntry->mSourceLength;
    static const char xEmpty[] = "";
    void* tSource = pEntry->mSource ? static_cast<void*>(pEntry->mSource) : const_cast<char*>(xEmpty);
    if (lua_load(mLuaState, ReaderFunction, tSource, pChunkName, "t") != LUA_OK) return false;
    xIsFirstWriterCall = true;
    xDumpBuffer = nullptr;
    xLastDumpedSize = 0;
    lua_dump(mLuaState, WriterFunction, nullptr);
    // The buffer now belongs to the entry; the writer must never free it.
    pEntry->mCompiledChunk = xDumpBuffer;
    pEntry->mCompiledLength = xDumpBuffer ? static_cast<int32_t>(xLastDumpedSize) : 0;
    xDumpBuffer = nullptr;
    return true;
}

bool LuaManager::CompileTarballEntry(TarballPack* pEntry)
{
    if (!pEntry || !mLuaState) return false;
    free(pEntry->mCompiledChunk);
    pEntry->mCompiledChunk = nullptr;
    pEntry->mCompiledLength = 0;
    if (!pEntry->mSource && pEntry->mSourceLength > 0) return false;

    LoadTarballSource(pEntry, "Tarball Chunk");
    lua_pop(mLuaState, 1);
    return pEntry->mCompiledChunk != nullptr;
}

void LuaManager::AdoptTarballEntries(TarballPack** pEntries, int pCount)
{
    ClearTarball();
    if (!pEntries || pCount < 0) return;
    mTarballEntries = pEntries;
    mTarballEntryCount = pCount;
    for (int i = 0; i < pCount; i++) {
        if (!mTarballEntries[i]) continue;
        if (!CompileTarballEntry(mTarballEntries[i])) {
            DebugManager::ForcePrint("Warning:  There was an error in compilation of %i %s\n", i,
                                     mTarballEntries[i]->mPath ? mTarballEntries[i]->mPath : "NULL");
        }
    }
    mIsTarballMode = true;
}

int LuaManager::BinaryGetLookup(const char* pPath, int pLow, int pHigh) const
{
    if (!pPath) return -1;
    // The range never reaches outside the entries.
    if (pLow < 0) pLow = 0;
    if (pHigh > mTarballEntryCount) pHigh = mTarballEntryCount;
    while (pLow < pHigh) {
        const int tMiddle = pLow + (pHigh - pLow) / 2;
        const TarballPack* tEntry = mTarballEntries[tMiddle];
        if (!tEntry || !tEntry->mPath) return -1;
        const int tOrder = strcmp(pPath, tEntry->mPath);
        if (tOrder == 0) return tMiddle;
        if (tOrder > 0) pLow = tMiddle + 1;
        else pHigh = tMiddle;
    }
    return -1;
}

void LuaManager::CleanPath(const char* pPath, char* pOut, int pOutSize)
{
    if (!pPath || !pOut || pOutSize < 1) return;
    int tLength = 0;
    for (const char* tChar = pPath; *tChar; tChar++) {
        if (*tChar == '.' && tLength > 0 && pOut[tLength - 1] == '.') {
            // Drop the first dot, the '/' before the dots, and the part that '/' closes.
            tLength--;
            if (tLength > 0 && pOut[tLength - 1] == '/') tLength--;
            while (tLength > 0 && pOut[tLength - 1] != '/') tLength--;
            if (tLength > 0) tLength--;
            continue;
        }
        if (tLength >= pOutSize - 1) break;
        pOut[tLength++] = *tChar;
    }
    pOut[tLength] = '\0';
}

bool LuaManager::LoadFromTarball(const char* pPath)
{
    std::vector<char> tClean(strlen(pPath) + 1);
    CleanPath(pPath, tClean.data(), static_cast<int>(tClean.size()));
    const int tSlot = BinaryGetLookup(tClean.data(), 0, mTarballEntryCount);

    if (tSlot < 0) {
        if (luaL_loadfilex(mLuaState, pPath, nullptr) != LUA_OK) {
            ReportLoadError("Lua Error during Loading: %s\n");
            lua_pop(mLuaState, 1);
            return false;
        }
        PushCallStack(pPath);
        return true;
    }

    TarballPack* tEntry = mTarballEntries[tSlot];
    if (tEntry->mCompiledChunk) {
        xIsFirstReaderCall = true;
        xLastDumpedSize = static_cast<uint32_t>(tEntry->mCompiledLength);
        const int tStatus = lua_load(mLuaState, ReaderFunction, tEntry->mCompiledChunk, "Tarball Chunk", "b");
        if (tStatus != LUA_OK) {
            if (!xFailSilently) {
                const char* tMessage = lua_tostring(mLuaState, -1);
                DebugManager::ForcePrint("Lua Error %i during Loading: %s\n", tStatus, tMessage ? tMessage : "NULL");
            }
            lua_pop(mLuaState, 1);
            return false;
        }
        PushCallStack(pPath);
        return true;
    }

    // The source did not compile at boot: compile it again. Whatever the compiler
    // leaves (the chunk, or its message) counts as loaded, so a source that still
    // fails is reported by the run, with the compiler's message.
    LoadTarballSource(tEntry, "Compiled Chunk");
    PushCallStack(pPath);
    return true;
}

void LuaManager::SetTarballMode(const char* pPath)
{
    ClearTarball();
    if (!pPath) return;
    FILE* tProbe = fopen(pPath, "rb");
    if (!tProbe) return;
    fclose(tProbe);

    int tCount = 0;
    TarballPack** tEntries = ReadTarballEntries(pPath, tCount);
    if (!tEntries) {
        DebugManager::ForcePrint("LuaManager:  File exists but tarball was invalid: %s\n", pPath);
        return;
    }
    AdoptTarballEntries(tEntries, tCount);
    DebugManager::ForcePrint("LuaManager:  Tarball is open!  %s\n", pPath);
}

TarballPack** LuaManager::ReadTarballEntries(const char* pPath, int& rCount)
{
    rCount = 0;
    BirchLumpManager* tLumps = BirchLumpManager::Fetch();
    if (!tLumps || !pPath) return nullptr;
    // The shared lump manager stays open on the script archive afterwards.
    tLumps->Open(pPath);
    if (!tLumps->IsFileOpen()) return nullptr;

    const int tTotal = tLumps->GetTotalLumps();
    KEST_MEMORY_HERE();
    TarballPack** tEntries = static_cast<TarballPack**>(kestmemoryalloc(sizeof(TarballPack*) * (tTotal > 0 ? tTotal : 1)));
    if (!tEntries) return nullptr;
    for (int i = 0; i < tTotal; i++) {
        TarballPack* tEntry = tLumps->GetTarball(i);
        // A lump that is not a readable script is left out; the reader said why.
        if (tEntry) tEntries[rCount++] = tEntry;
    }
    // Lookups are binary searches by byte order of the path: an archive whose
    // directory is not in that order would hide some of its scripts.
    std::stable_sort(tEntries, tEntries + rCount, [](const TarballPack* pA, const TarballPack* pB) {
        return strcmp(pA->mPath, pB->mPath) < 0;
    });
    return tEntries;
}
