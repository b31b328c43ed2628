// Property lists and tileset records of tile maps.
#include "world/tilemaps/TiledRawData.h"

#include "core/base/Common.h"
#include "core/files/VirtualFile.h"
#include "present/images/BirchBitmap.h"
#include "world/tilemaps/PropertiesPack.h"
#include "world/tilemaps/TileMapLumpReader.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <cstdlib>
#include <cstring>

// Builds property records from a lump and empties tileset records. The file overload puts a cursor
// over the bytes left in the file and passes it on, so both entry points share one bounded parser.
// That parser reports trouble by failing the cursor and returning null, after freeing what it had
// built, so a caller gets a whole record or none.
PropertiesPack* TiledRawData::ReadProperties(VirtualFile* pFile)
{
    if (!pFile) return nullptr;
    TileMapLumpReader tReader(pFile, pFile->GetRemainingBytes());
    return ReadProperties(tReader);
}

PropertiesPack* TiledRawData::ReadProperties(TileMapLumpReader& rReader)
{
    const int16_t tCount = rReader.ReadI16();
    // Each pair holds at least its two length bytes.
    if (!rReader.CheckCount(tCount, 2, "a property count is negative or runs past its end")) return nullptr;

    KEST_MEMORY_HERE();
    PropertiesPack* tPack = static_cast<PropertiesPack*>(kestmemoryalloc(sizeof(PropertiesPack)));
    if (!tPack) {
        rReader.Fail("memory ran out");
        return nullptr;
    }
    tPack->mCount = 0;
    // Room for one slot at least: an empty list still gives a record, and a zero-byte request may
    // return null and pass for lack of memory.
    const size_t tArrayBytes = sizeof(char*) * static_cast<size_t>(tCount > 0 ? tCount : 1);
    KEST_MEMORY_HERE();
    tPack->mKeys = static_cast<char**>(kestmemoryalloc(tArrayBytes));
    KEST_MEMORY_HERE();
    tPack->mValues = static_cast<char**>(kestmemoryalloc(tArrayBytes));
    if (!tPack->mKeys || !tPack->mValues) {
        tPack->Deallocate();
        free(tPack);
        rReader.Fail("memory ran out");
        return nullptr;
    }
    memset(tPack->mKeys, 0, tArrayBytes);
    memset(tPack->mValues, 0, tArrayBytes);
    // The count grows with each pair so that a pack abandoned half way frees only what
    // it holds.
    for (int i = 0; i < tCount; i++) {
        // Raised before the reads: if the third pair's value fails, the count is already 3 and the
        // key just read is freed too.
        tPack->mCount = static_cast<int16_t>(i + 1);
        tPack->mKeys[i] = rReader.ReadString();
        tPack->mValues[i] = rReader.ReadString();
        if (rReader.HasFailed()) break;
    }
    if (rReader.HasFailed()) {
        tPack->Deallocate();
        free(tPack);
        return nullptr;
    }
    return tPack;
}

void TiledRawData::DeleteTilesetPack(void* pPack)
{
    TilesetInfoPack* tPack = static_cast<TilesetInfoPack*>(pPack);
    if (!tPack) return;
    free(tPack->mName);
    tPack->mName = nullptr;
    // Call this just for records that own their image. Nulling the pointers keeps a second call
    // from freeing twice.
    delete tPack->mBitmap;
    tPack->mBitmap = nullptr;
}
