// Readers of the engine's own lump kinds: images (as prepared records, bitmaps and
// padded tilesets), palettes and the map type. Every count and size read from a lump
// is checked against the bytes the lump still holds before anything is allocated.
#include "core/lumps/BirchLumpManager.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/math/KestrelColor.h"
#include "core/lumps/TarballPack.h"
#include "core/files/VirtualFile.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BirchBitmapPrecache.h"
#include "present/images/BirchPalette.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Turns named or numbered lumps into records, bitmaps, palettes and map types that the caller then
// owns. A reader seeks to its lump, checks each stored count against the bytes left, and reads on
// from the shared file position, so the order of reads is the lump's layout. GetImageData feeds
// both bitmap loaders through BeginImageLoad, and ApplyRecordToBitmap ends that path by consuming
// the record. Owning pointers and level guards undo partial work on early returns.
int32_t LittleI32(const uint8_t* pBytes)
{
    // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never shifts
    // into a sign bit. Bytes 2C 01 00 00 give 0x12C, which is 300.
    return static_cast<int32_t>(static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8) |
                                (static_cast<uint32_t>(pBytes[2]) << 16) | (static_cast<uint32_t>(pBytes[3]) << 24));
}

// Frees the record together with its payload and hitboxes, so both pointers must be null or
// individually allocated.
void FreePrecache(BirchBitmapPrecache* pRecord)
{
    if (!pRecord) return;
    free(pRecord->mPayload);
    free(pRecord->mHitboxes);
    free(pRecord);
}

struct PrecacheDeleter
{
    void operator()(BirchBitmapPrecache* pRecord) const { FreePrecache(pRecord); }
};
using PrecacheOwner = std::unique_ptr<BirchBitmapPrecache, PrecacheDeleter>;

// A pack comes from a raw allocation and owns further blocks, so plain delete would be the wrong
// way to release it.
struct TarballDeleter
{
    void operator()(TarballPack* pPack) const { TarballPack::DeleteThis(pPack); }
};

// Gives the bitmap a texture of its own; on failure it reports and the caller's
// owners free the record and the bitmap.
bool UploadOwnTexture(BirchBitmap* pBitmap, BirchBitmapPrecache* pRecord)
{
    // A texture handle of 0 means failure, and the bitmap is left without a handle.
    const uint32_t tTexture = BirchBitmap::UploadCompressed(pRecord);
    if (!tTexture) {
        DebugManager::ForcePrint("Failed, error uploading the data\n");
        return false;
    }
    pBitmap->AssignHandle(tTexture, true, false);
    return true;
}
} // namespace

// Reads an IMAGE lump in stored order: encoding code, 28-byte header, payload, hitbox count,
// hitboxes. The caller owns the returned record and must free it with FreePrecache, or pass it to
// ApplyRecordToBitmap.
BirchBitmapPrecache* BirchLumpManager::GetImageData(const char* pName)
{
    // Cleared before the early return below, so a caller testing the flag after a null result does
    // not see the state of an earlier read.
    mLastReadMalformed = false;
    if (!mIsOpen || !pName) return nullptr;
    DebugManager::PushPrint(false, "Loading Image Data %s\n", pName);
    // Closes the print level on every early return. The success path calls Release first because
    // PopPrint closes the level itself.
    DebugManager::LevelGuard tLevel;

    KEST_MEMORY_HERE();
    PrecacheOwner tRecord(static_cast<BirchBitmapPrecache*>(kestmemoryalloc(sizeof(BirchBitmapPrecache))));
    if (!tRecord) return nullptr;
    // The deleter may run at any return from here on, and zeroed pointers make freeing a
    // half-filled record harmless.
    memset(tRecord.get(), 0, sizeof(BirchBitmapPrecache));
    BirchBitmap::SetPrecacheFlags(tRecord.get());

    if (!StandardSeek(pName, "IMAGE")) {
        if (!mLastReadMalformed) DebugManager::ForcePrint("Error in BLF file\n");
        return nullptr;
    }

    uint8_t tCode = 0;
    if (!ReadLumpBytes(pName, &tCode, 1, "the encoding code")) return nullptr;
    DebugManager::Print("Compress type %i\n", tCode);
    // Code 0 is reported, yet it still yields a record without payload or hitboxes, so a non-null
    // result does not prove that pixels were read.
    if (tCode == 0) {
        DebugManager::ForcePrint("Compression error in %s\n", pName);
        return tRecord.release();
    }
    tRecord->mCompressionType = tCode;

    uint8_t tHeader[28];
    if (!ReadLumpBytes(pName, tHeader, sizeof(tHeader), "the image header")) return nullptr;
    tRecord->mTrueWidth = LittleI32(tHeader + 0);
    tRecord->mTrueHeight = LittleI32(tHeader + 4);
    tRecord->mXOffset = LittleI32(tHeader + 8);
    tRecord->mYOffset = LittleI32(tHeader + 12);
    tRecord->mWidth = LittleI32(tHeader + 16);
    tRecord->mHeight = LittleI32(tHeader + 20);
    // Taken as unsigned, so a stored length with its top bit set becomes a huge count that the
    // size checks reject, not a negative one.
    const uint32_t tPayloadLen = static_cast<uint32_t>(LittleI32(tHeader + 24));
    DebugManager::Print("Statistics read %i %i\n", tRecord->mWidth, tRecord->mHeight);

    // True sizes may be 0 here, unlike the stored sizes tested next.
    if (tRecord->mTrueWidth < 0 || tRecord->mTrueHeight < 0) {
        ReportMalformed(pName, "its true sizes %i x %i are negative", tRecord->mTrueWidth, tRecord->mTrueHeight);
        return nullptr;
    }
    // Whatever the encoding, an image has a size and fits a texture; this also keeps
    // every later size sum (padding, atlas cursor) far from overflowing.
    const int tLargest = BirchBitmap::cxLargestTextureSide;
    if (tRecord->mWidth < 1 || tRecord->mHeight < 1 || tRecord->mWidth > tLargest || tRecord->mHeight > tLargest) {
        ReportMalformed(pName, "its size %i x %i is not between 1 and %i on each side", tRecord->mWidth, tRecord->mHeight,
                        tLargest);
        return nullptr;
    }
    // The need is computed from the stored width and height, not the true sizes, and a payload
    // longer than needed is accepted.
    const uint64_t tRequired = BirchBitmap::RequiredPayloadBytes(tCode, tRecord->mWidth, tRecord->mHeight);
    if (tRequired > tPayloadLen) {
        ReportMalformed(pName, "a %i x %i image of encoding %i needs %llu payload bytes but has %u", tRecord->mWidth,
                        tRecord->mHeight, tCode, static_cast<unsigned long long>(tRequired), tPayloadLen);
        return nullptr;
    }
    // The payload is followed by at least the hitbox count.
    if (static_cast<int64_t>(tPayloadLen) + 1 > GetBytesLeftInLump()) {
        // The sum is made in 64 bits, since adding 1 to a length of 0xFFFFFFFF in 32 bits would
        // wrap to 0 and pass.
        ReportMalformed(pName, "its payload of %u bytes runs past the end of the lump", tPayloadLen);
        return nullptr;
    }

    DebugManager::Print("Raw data to read: %s %i bytes\n", pName, static_cast<int>(tPayloadLen));
    tRecord->mDataSize = tPayloadLen;
    // An empty payload leaves mPayload null with mDataSize 0.
    if (tPayloadLen > 0) {
        KEST_MEMORY_HERE();
        tRecord->mPayload = static_cast<uint8_t*>(kestmemoryalloc(tPayloadLen));
        if (!tRecord->mPayload) return nullptr;
        mVirtualFile->Read(tRecord->mPayload, 1, tPayloadLen);
    }
    // Encodings 8 and 9 hold run lines, whose structure a byte count alone cannot vouch for, so
    // they are walked once before the record is handed on. The last argument tells the check which
    // of the two it is reading.
    if (tCode == 8 || tCode == 9) {
        const char* tFault = BirchBitmap::CheckRunLines(tRecord->mPayload, tPayloadLen, tRecord->mWidth, tRecord->mHeight, tCode == 9);
        if (tFault) {
            ReportMalformed(pName, "its run lines are damaged: %s", tFault);
            return nullptr;
        }
    }
    DebugManager::Print("Data read successfully\n");

    uint8_t tHitboxCount = 0;
    // This byte is sure to exist because the payload test above reserved one byte beyond the
    // payload.
    mVirtualFile->Read(&tHitboxCount, 1, 1);
    // A hitbox takes 8 bytes, four 16-bit values, so a count of 3 needs 24 bytes still in the
    // lump.
    if (static_cast<int64_t>(tHitboxCount) * 8 > GetBytesLeftInLump()) {
        ReportMalformed(pName, "its %i hitboxes run past the end of the lump", tHitboxCount);
        return nullptr;
    }
    tRecord->mHitboxesTotal = tHitboxCount;
    if (tHitboxCount > 0) {
        KEST_MEMORY_HERE();
        tRecord->mHitboxes = static_cast<BirchHitbox*>(kestmemoryalloc(sizeof(BirchHitbox) * tHitboxCount));
        if (!tRecord->mHitboxes) return nullptr;
        for (int i = 0; i < tHitboxCount; i++) {
            uint8_t tBytes[8];
            mVirtualFile->Read(tBytes, 1, 8);
            for (int v = 0; v < 4; v++) {
                // Low byte first, and the cast restores the sign: bytes FE FF make 0xFFFE, stored
                // as -2.
                tRecord->mHitboxes[i].mValues[v] = static_cast<int16_t>(tBytes[v * 2] | (tBytes[v * 2 + 1] << 8));
            }
        }
    }
    tLevel.Release();
    DebugManager::PopPrint("Image data loaded\n");
    return tRecord.release();
}

// Copies the record's geometry and hitboxes to the bitmap, then frees the record, so the caller
// must give up ownership and not touch it afterwards. The pixels must already be uploaded or
// placed in the atlas, as the payload goes with it.
void BirchLumpManager::ApplyRecordToBitmap(BirchBitmap* pBitmap, BirchBitmapPrecache* pRecord, bool pOwnTexture)
{
    pBitmap->SetOffset(pRecord->mXOffset, pRecord->mYOffset);
    pBitmap->SetTrueSizes(pRecord->mTrueWidth, pRecord->mTrueHeight);
    pBitmap->SetSizes(pRecord->mWidth, pRecord->mHeight);
    const int tCode = pRecord->mCompressionType;
    const bool tPaddedCode = tCode == 1 || tCode == 7 || tCode == 8 || tCode == 9;
    // Edging adds two pixels on each side, and moving the offset back by two keeps the picture in
    // place. A 32 x 32 image at offset 10, 5 becomes 36 x 36 at 8, 3. Atlas images and other
    // encodings keep their stored sizes.
    if (BirchBitmap::xPadSpriteForEdging && pOwnTexture && tPaddedCode) {
        pBitmap->SetOffset(pRecord->mXOffset - 2, pRecord->mYOffset - 2);
        pBitmap->SetSizes(pRecord->mWidth + 4, pRecord->mHeight + 4);
    }
    pBitmap->AllocateHitboxes(pRecord->mHitboxesTotal);
    for (int i = 0; i < pRecord->mHitboxesTotal; i++) pBitmap->SetHitbox(i, pRecord->mHitboxes[i]);
    pBitmap->SetInternalFlip(true);
    FreePrecache(pRecord);
}

// On success the print level stays open for the caller to close; on failure it is closed here. The
// generic message is skipped when the read has already been marked malformed.
BirchBitmapPrecache* BirchLumpManager::BeginImageLoad(const char* pName)
{
    DebugManager::PushPrint(false, "Loading Image %s\n", pName);
    BirchBitmapPrecache* tRecord = GetImageData(pName);
    if (!tRecord) {
        if (!mLastReadMalformed) DebugManager::ForcePrint("Failed, can't find data\n");
        DebugManager::Pop();
    }
    return tRecord;
}

// Loads an image into the shared atlas or a texture of its own. The caller owns the bitmap, and
// null means that nothing was kept.
BirchBitmap* BirchLumpManager::GetImage(const char* pName)
{
    if (!mIsOpen || !pName) return nullptr;
    PrecacheOwner tRecord(BeginImageLoad(pName));
    if (!tRecord) return nullptr;
    // Adopts the "Loading Image" level that BeginImageLoad left open.
    DebugManager::LevelGuard tLevel;

    std::unique_ptr<BirchBitmap> tBitmap(new BirchBitmap());
    // Both tests for the atlas are strict: with a maximum texture size of 4096, a true width of
    // 2047 may qualify and 2048 may not.
    const float tHalfMax = static_cast<float>(BirchBitmap::xMaxTextureSize) * 0.5f;
    const bool tUseAtlas = !BirchBitmap::xDisallowAtlasing && BirchBitmap::xIsAtlasModeActive &&
                           static_cast<float>(tRecord->mTrueWidth) < tHalfMax && static_cast<float>(tRecord->mTrueHeight) < tHalfMax &&
                           static_cast<float>(tRecord->mWidth) < BirchBitmap::xAtlasMaxSize &&
                           static_cast<float>(tRecord->mHeight) < BirchBitmap::xAtlasMaxSize;

    if (!tUseAtlas) {
        if (!UploadOwnTexture(tBitmap.get(), tRecord.get())) return nullptr;
    } else {
        BirchBitmap::PlaceIntoAtlas(tBitmap.get(), tRecord->mPayload, tRecord->mWidth, tRecord->mHeight, tRecord->mCompressionType,
                                    tRecord->mDataSize);
    }

    // Ownership passes with release, because ApplyRecordToBitmap frees the record and the owner
    // must not free it again. The last argument is true when the image has its own texture.
    ApplyRecordToBitmap(tBitmap.get(), tRecord.release(), !tUseAtlas);
    tLevel.Release();
    DebugManager::PopPrint("Lump uploaded successfully\n");
    return tBitmap.release();
}

// Loads a tileset and surrounds every tile with a one-pixel border before uploading it. An image
// smaller than one tile, or a tile size of 0 or less, skips the tiling and is uploaded as read.
BirchBitmap* BirchLumpManager::GetPaddedTileImage(const char* pName)
{
    if (!mIsOpen || !pName) return nullptr;
    PrecacheOwner tRecord(BeginImageLoad(pName));
    if (!tRecord) return nullptr;
    // Adopts the "Loading Image" level that BeginImageLoad left open.
    DebugManager::LevelGuard tLevel;

    const int tTileX = xTileSizeX;
    const int tTileY = xTileSizeY;
    // Whole tiles only: with 16-pixel tiles, a true width of 70 gives 4 columns and the last 6
    // pixels are dropped.
    const int tColumns = tTileX > 0 ? tRecord->mTrueWidth / tTileX : 0;
    const int tRows = tTileY > 0 ? tRecord->mTrueHeight / tTileY : 0;
    DebugManager::Print("A.\n");
    if (tColumns > 0 && tRows > 0) {
        // The tiling reads the payload as raw pixels in rows of true-width pixels.
        const uint64_t tSourceBytes = static_cast<uint64_t>(tRecord->mTrueWidth) * tRecord->mTrueHeight * 4;
        // Each tile grows by two pixels per axis. A 64 x 32 sheet of 16 x 16 tiles has 4 columns
        // and 2 rows, so it becomes 72 x 36, or 10368 bytes.
        const uint64_t tPaddedW = static_cast<uint64_t>(tColumns) * (tTileX + 2);
        const uint64_t tPaddedH = static_cast<uint64_t>(tRows) * (tTileY + 2);
        const uint64_t tPaddedBytes = tPaddedW * tPaddedH * 4;
        // GetImageData checked the payload against the stored sizes, while the copy below walks
        // the true sizes, so those need their own test.
        if (tSourceBytes > tRecord->mDataSize) {
            ReportMalformed(pName, "a %i x %i tileset needs %llu payload bytes but has %u", tRecord->mTrueWidth,
                            tRecord->mTrueHeight, static_cast<unsigned long long>(tSourceBytes), tRecord->mDataSize);
            return nullptr;
        }
        // The results must fit the record's 32-bit data size and signed dimensions, which are
        // narrowed after the copy.
        if (tPaddedBytes > UINT32_MAX || tPaddedW > INT32_MAX || tPaddedH > INT32_MAX) {
            ReportMalformed(pName, "its padded tileset would be too large");
            return nullptr;
        }
        DebugManager::Print("B.\n");
        KEST_MEMORY_HERE();
        uint32_t* tPadded = static_cast<uint32_t*>(kestmemoryalloc(static_cast<size_t>(tPaddedBytes)));
        if (!tPadded) return nullptr;
        const uint8_t* tSource = tRecord->mPayload;
        const size_t tSourceW = static_cast<size_t>(tRecord->mTrueWidth);
        // Every border pixel of a tile repeats the nearest edge pixel of that tile.
        for (int j = 0; j < tRows; j++) {
            for (int i = 0; i < tColumns; i++) {
                for (int l = -1; l <= tTileY; l++) {
                    // Clamping produces the border: in a 16-row tile, l = -1 reads row 0 and l =
                    // 16 reads row 15.
                    const int tSrcL = l < 0 ? 0 : (l >= tTileY ? tTileY - 1 : l);
                    const size_t tSrcRow = static_cast<size_t>(j) * tTileY + tSrcL;
                    // The added 1 makes room for the border row at l = -1. With 16-row tiles, the
                    // second tile row (j = 1) starts reading at source row 16, and its border
                    // lands on row 18.
                    const size_t tDstRow = static_cast<size_t>(j) * (tTileY + 2) + 1 + l;
                    for (int k = -1; k <= tTileX; k++) {
                        const int tSrcK = k < 0 ? 0 : (k >= tTileX ? tTileX - 1 : k);
                        const size_t tSrcCol = static_cast<size_t>(i) * tTileX + tSrcK;
                        const size_t tDstCol = static_cast<size_t>(i) * (tTileX + 2) + 1 + k;
                        uint32_t tPixel;
                        // Copying bytes avoids assuming that the payload is aligned for 32-bit
                        // access.
                        memcpy(&tPixel, tSource + (tSrcRow * tSourceW + tSrcCol) * 4, 4);
                        tPadded[tDstRow * tPaddedW + tDstCol] = tPixel;
                    }
                }
            }
        }
        DebugManager::Print("C.\n");
        // The old pixels are freed and the record takes over the padded buffer, so its deleter now
        // covers it. Stored and true sizes change together, keeping the upload and the bitmap's
        // geometry in step with the new data.
        free(tRecord->mPayload);
        tRecord->mPayload = reinterpret_cast<uint8_t*>(tPadded);
        tRecord->mWidth = tRecord->mTrueWidth = static_cast<int32_t>(tPaddedW);
        tRecord->mHeight = tRecord->mTrueHeight = static_cast<int32_t>(tPaddedH);
        tRecord->mDataSize = static_cast<uint32_t>(tPaddedBytes);
    }

    DebugManager::Print("D.\n");
    std::unique_ptr<BirchBitmap> tBitmap(new BirchBitmap());
    if (!UploadOwnTexture(tBitmap.get(), tRecord.get())) return nullptr;
    ApplyRecordToBitmap(tBitmap.get(), tRecord.release(), true);
    tLevel.Release();
    DebugManager::PopPrint("E.\n");
    return tBitmap.release();
}

// Reads a colour count, the source colours, a palette count, then for each palette a
// length-prefixed name and one colour per source colour. The caller owns the result; a fault
// partway discards the whole palette object.
BirchPalette* BirchLumpManager::GetPalette(const char* pName)
{
    mLastReadMalformed = false;
    if (!mIsOpen || !pName) return nullptr;
    DebugManager::PushPrint(false, "Loading Palette Data %s\n", pName);
    DebugManager::LevelGuard tLevel;
    if (!StandardSeek(pName, "PALETTE")) {
        if (!mLastReadMalformed) DebugManager::ForcePrint("Error in BLF file\n");
        return nullptr;
    }

    uint8_t tCountBytes[4];
    if (!ReadLumpBytes(pName, tCountBytes, 4, "the colour count")) return nullptr;
    const uint32_t tColors = static_cast<uint32_t>(LittleI32(tCountBytes));
    // The extra 4 bytes reserve the palette count that follows the colours. With 16 colours, 52
    // bytes must remain.
    if (static_cast<uint64_t>(tColors) * 3 + 4 > static_cast<uint64_t>(GetBytesLeftInLump())) {
        ReportMalformed(pName, "its %u colours run past the end of the lump", tColors);
        return nullptr;
    }
    DebugManager::Print("Read out %i colors\n", static_cast<int>(tColors));

    std::unique_ptr<BirchPalette> tPalette(new BirchPalette());
    tPalette->SetTotalColors(static_cast<int>(tColors));
    for (uint32_t i = 0; i < tColors; i++) {
        uint8_t tRGB[3];
        mVirtualFile->Read(tRGB, 1, 3);
        // Scales a byte to the range 0 to 1, so 51 becomes 0.2 and 255 becomes 1.
        tPalette->SetSourceColor(static_cast<int>(i), KestrelColor::MapRGBF(tRGB[0] / 255.0f, tRGB[1] / 255.0f, tRGB[2] / 255.0f));
    }

    mVirtualFile->Read(tCountBytes, 1, 4);
    const uint32_t tPalettes = static_cast<uint32_t>(LittleI32(tCountBytes));
    // Each palette takes at least its name length and its colours.
    if (static_cast<uint64_t>(tPalettes) * (1 + static_cast<uint64_t>(tColors) * 3) > static_cast<uint64_t>(GetBytesLeftInLump())) {
        // This early bound stops an absurd count before the loop: with 16 colours a palette needs
        // at least 49 bytes, so 10 palettes need 490.
        ReportMalformed(pName, "its %u palettes run past the end of the lump", tPalettes);
        return nullptr;
    }
    for (uint32_t p = 0; p < tPalettes; p++) {
        uint8_t tNameLen = 0;
        mVirtualFile->Read(&tNameLen, 1, 1);
        // The bound above counted names as empty, so each palette is tested again with its real
        // name length.
        if (static_cast<uint64_t>(tNameLen) + static_cast<uint64_t>(tColors) * 3 > static_cast<uint64_t>(GetBytesLeftInLump())) {
            ReportMalformed(pName, "palette %u runs past the end of the lump", p);
            return nullptr;
        }
        // Names are at most 63 characters; anything longer is cut to that.
        char tName[256];
        // The full name is read even when it will be cut, because the colours start right after
        // it. A one-byte length is at most 255, which fits the buffer.
        mVirtualFile->Read(tName, 1, tNameLen);
        tName[tNameLen < 63 ? tNameLen : 63] = '\0';
        tPalette->AddPalette(tName);
        for (uint32_t k = 0; k < tColors; k++) {
            uint8_t tRGB[3];
            mVirtualFile->Read(tRGB, 1, 3);
            tPalette->SetPaletteColor(tName, static_cast<int>(k), KestrelColor::MapRGBF(tRGB[0] / 255.0f, tRGB[1] / 255.0f, tRGB[2] / 255.0f));
        }
    }
    return tPalette.release();
}

// Returns the stored byte, 0 to 255, or -1 for any failure, so 0 is a valid type.
int BirchLumpManager::GetMapType(const char* pName)
{
    mLastReadMalformed = false;
    if (!mIsOpen || !pName) return -1;
    DebugManager::PushPrint(false, "Finding map type in %s\n", pName);
    DebugManager::LevelGuard tLevel;
    if (!StandardSeek(pName, "MAPINFO")) {
        tLevel.Release();
        DebugManager::PopPrint("Error in BLF file\n");
        return -1;
    }
    uint8_t tType = 0;
    if (!ReadLumpBytes(pName, &tType, 1, "the map type")) return -1;
    tLevel.Release();
    DebugManager::PopPrint("Map type %i\n", tType);
    return tType;
}

// Reads a script by table slot, not by name. The caller owns the pack and must release it with
// TarballPack::DeleteThis.
TarballPack* BirchLumpManager::GetTarball(int pSlot)
{
    mLastReadMalformed = false;
    if (pSlot < 0 || pSlot >= mTotalLumps) return nullptr;
    DebugManager::PushPrint(false, "Loading Tarball Data %i\n", pSlot);
    DebugManager::LevelGuard tLevel;

    if (!SlotwiseSeek(pSlot)) return nullptr;
    const char* tName = mLumps[pSlot].mName;
    uint8_t tLengthBytes[4];
    if (!ReadLumpBytes(tName, tLengthBytes, 4, "the source length")) return nullptr;
    const uint32_t tSourceLength = static_cast<uint32_t>(LittleI32(tLengthBytes));
    if (tSourceLength > GetBytesLeftInLump()) {
        ReportMalformed(tName, "its source of %u bytes runs past the end of the lump", tSourceLength);
        return nullptr;
    }

    KEST_MEMORY_HERE();
    std::unique_ptr<TarballPack, TarballDeleter> tPack(static_cast<TarballPack*>(kestmemoryalloc(sizeof(TarballPack))));
    if (!tPack) return nullptr;
    // The allocation runs no constructor, so the pointers must be nulled before any return lets
    // the deleter free them.
    tPack->Initialize();
    tPack->mPath = InitializeString("Data/Scripts/%s", tName);
    tPack->mSourceLength = tSourceLength;
    // An empty script is valid and comes back with a null mSource.
    if (tSourceLength > 0) {
        KEST_MEMORY_HERE();
        tPack->mSource = static_cast<uint8_t*>(kestmemoryalloc(tSourceLength));
        if (!tPack->mSource) return nullptr;
        mVirtualFile->Read(tPack->mSource, 1, tSourceLength);
    }
    tLevel.Release();
    DebugManager::PopPrint("Tarball data loaded\n");
    return tPack.release();
}
