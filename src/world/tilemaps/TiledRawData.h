// The two shared helpers of the tile-map readers: property lists read into records,
// and the release of one tileset record.
#pragma once

class TileMapLumpReader;
class VirtualFile;
struct PropertiesPack;

class TiledRawData
{
public:
    // One property list from the reader's position, as a new record the caller frees
    // (Deallocate, then the record); null when the reader is null or the list does
    // not fit in what is left of the file.
    static PropertiesPack* ReadProperties(VirtualFile* pFile);
    // The same, bounded by the cursor's lump; null once the cursor has failed.
    static PropertiesPack* ReadProperties(TileMapLumpReader& rReader);
    // Frees a tileset record's name and bitmap, not the record (it lives in a table).
    static void DeleteTilesetPack(void* pPack);
};
