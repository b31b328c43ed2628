// The geometry cache file: the world polygons, the distinct textures they use
// (read back from GL) and their lightmaps, written once by the developer tools and
// loaded in play instead of building the geometry from the map.
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/VirtualFile.h"
#include "firstperson/sky/Skybox.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The closing zero is part of the four bytes, so the mark is compared with memcmp over the full
// length.
constexpr char cxMagic[4] = {'B', 'G', 'D', '\0'};
// The flags are separate bits that can be combined; the writer sets all three, which makes 7.
constexpr uint8_t cxFlagPolygons = 1;
constexpr uint8_t cxFlagTextures = 2;
constexpr uint8_t cxFlagLightmaps = 4;
// The texture count is stored as a signed 16-bit number, and this is the largest one it can hold.
constexpr int cxMostTextures = 32767;

template <typename Function>
void ForEachPolygon(BirchLinkedList* pList, Function pFunction)
{
    if (!pList) return;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        pFunction(static_cast<WorldPolygon*>(rEntry->rData));
}

// Little-endian reads that never take bytes the file does not have: false, with the
// position unchanged, when the value does not fit.
bool ReadBytes(VirtualFile& rFile, void* pOut, int64_t pCount)
{
    // Checked before reading, so a value is read whole or not at all.
    if (rFile.GetRemainingBytes() < pCount) return false;
    rFile.Read(pOut, 1, static_cast<size_t>(pCount));
    return true;
}

bool ReadInt16(VirtualFile& rFile, int16_t& rValue)
{
    uint8_t tBytes[2];
    if (!ReadBytes(rFile, tBytes, 2)) return false;
    // The low byte comes first: 0x34 0x12 gives 0x1234. Going through uint16_t keeps the bit
    // pattern, so 0xFE 0xFF gives -2.
    rValue = static_cast<int16_t>(static_cast<uint16_t>(tBytes[0] | (tBytes[1] << 8)));
    return true;
}

bool ReadInt32(VirtualFile& rFile, int32_t& rValue)
{
    uint8_t tBytes[4];
    if (!ReadBytes(rFile, tBytes, 4)) return false;
    // Each byte is widened to unsigned before it is shifted, because shifting a byte of 128 or
    // more by 24 as a plain int would overflow.
    rValue = static_cast<int32_t>(static_cast<uint32_t>(tBytes[0]) | (static_cast<uint32_t>(tBytes[1]) << 8) |
                                  (static_cast<uint32_t>(tBytes[2]) << 16) | (static_cast<uint32_t>(tBytes[3]) << 24));
    return true;
}

// Fails on a short file as well as on a different tag. A tag that does not match has still been
// consumed, and LoadFromFile gives up in that case.
bool ReadTag(VirtualFile& rFile, const char* pTag)
{
    char tTag[4] = {};
    return ReadBytes(rFile, tTag, 4) && memcmp(tTag, pTag, 4) == 0;
}

} // namespace

// Lays out mark, flags, polygons, textures and lightmaps in the order LoadFromFile expects the
// sections. Everything that can refuse the job is tested before the first append, so a false
// result leaves the buffer as it was passed in.
bool WADFile::WriteCacheToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return false;
    // A loaded world's table owns its textures and its polygons draw from the atlas:
    // rebuilding the table would drop the one and number the other as a texture.
    if (mOwnsCompressedTextures) {
        DebugManager::ForcePrint("WADFile:SaveToFile - Error, geometry loaded from a cache is not written again.\n");
        return false;
    }
    // Geometry is built on demand; the second test catches a map that yields no polygons.
    if (!mWorldPolygons || mWorldPolygons->GetListSize() < 1) SubdividePolygons();
    if (!mWorldPolygons || mWorldPolygons->GetListSize() < 1) return false;
    BuildCompressedTextureTable();
    // Sky surfaces are stored by their mark and dropped on loading: the sky's texels
    // would never be read, so a world of sky alone stores no texture at all.
    if (rSkyTexture) mCompressedTextures->RemoveElementP(rSkyTexture);
    if (mCompressedTextures->GetListSize() > cxMostTextures) {
        DebugManager::ForcePrint("WADFile:SaveToFile - Error, %i textures are more than the file can number.\n",
                                 mCompressedTextures->GetListSize());
        return false;
    }

    // One polygon may write several records, so the header needs their sum and not the list
    // length: polygons of 1, 2 and 1 records store 4. The sum is kept in 64 bits so that passing
    // the 32-bit limit can be noticed.
    int64_t tRecords = 0;
    ForEachPolygon(mWorldPolygons, [&](WorldPolygon* rPolygon) { tRecords += rPolygon->GetRecordCount(); });
    if (tRecords > INT32_MAX) return false;

    pBuffer->AppendVoidData(cxMagic, 4);
    pBuffer->AppendUInt8(cxFlagPolygons | cxFlagTextures | cxFlagLightmaps);
    pBuffer->AppendVoidData("POLY", 4);
    pBuffer->AppendInt32(static_cast<int32_t>(tRecords));
    ForEachPolygon(mWorldPolygons, [&](WorldPolygon* rPolygon) { rPolygon->WriteToBuffer(this, pBuffer, false); });

    pBuffer->AppendVoidData("TEXS", 4);
    // The cast loses nothing, as larger tables were refused above.
    pBuffer->AppendInt16(static_cast<int16_t>(mCompressedTextures->GetListSize()));
    std::vector<uint8_t> tPixels;
    for (BirchLinkedListEntry* rEntry = mCompressedTextures->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const BirchBitmap* rTexture = static_cast<const BirchBitmap*>(rEntry->rData);
        ReadBackTexture(rTexture, tPixels);
        pBuffer->AppendInt16(static_cast<int16_t>(rTexture->GetWidth()));
        pBuffer->AppendInt16(static_cast<int16_t>(rTexture->GetHeight()));
        // The loader expects exactly width times height times 4 bytes after the two sizes, so the
        // pixels read back must have that length: 8192 for a 64 by 32 texture.
        pBuffer->AppendVoidData(tPixels.data(), static_cast<uint32_t>(tPixels.size()));
    }

    pBuffer->AppendVoidData("LGHT", 4);
    // The pixel vector is reused as working space; its texture contents have already been copied
    // out.
    ForEachPolygon(mWorldPolygons, [&](WorldPolygon* rPolygon) { rPolygon->WriteLightmapToBuffer(pBuffer, tPixels); });
    return true;
}

// Assembles the complete file in memory before touching the disk, so geometry that cannot be
// written never opens the target.
bool WADFile::SaveToFile(const char* pPath)
{
    if (!pPath) return false;
    BirchAutoBuffer tBuffer;
    if (!WriteCacheToBuffer(&tBuffer)) {
        DebugManager::ForcePrint("WADFile:SaveToFile - Error, no geometry to write to %s.\n", pPath);
        return false;
    }
    // Written beside the target and moved over it only when every byte made it, so a
    // failed write keeps the old cache.
    AtomicFileWriter tWriter;
    // The steps run left to right and stop at the first failure, so Commit is reached only after a
    // full write.
    if (!tWriter.Open(pPath) || !tWriter.Write(tBuffer.GetRawData(), tBuffer.GetSize()) || !tWriter.Commit()) {
        tWriter.Abandon();
        DebugManager::ForcePrint("WADFile:SaveToFile - Error, could not write %s.\n", pPath);
        return false;
    }
    return true;
}

// Replaces the current world with the stored one. It returns nothing; a stop clears what was read
// so far and prints the cause. A file that cannot be opened leaves the current world untouched,
// because the clearing comes after that test.
void WADFile::LoadFromFile(const char* pPath)
{
    if (!pPath) return;
    VirtualFile tFile(pPath, false);
    if (!tFile.IsReady()) return;

    // The sky belongs to the level, not to the stored geometry.
    auto tClearKeepingSky = [this]() {
        // The skybox is taken out before Clear and put back afterwards, so Clear never has it to
        // release.
        Skybox* rSkybox = LiberateSkybox();
        Clear(false);
        ReceiveSkybox(rSkybox);
    };
    tClearKeepingSky();

    DebugManager::PushPrint(false, "[WADFile] Loading geometry from %s\n", pPath);
    // Shared exit for broken files. It also pops the message pushed above, so each return through
    // it keeps the debug print nesting balanced.
    auto tStop = [&](const char* pWhat) {
        DebugManager::ForcePrint("WADFile:LoadFromFile - Error, %s in %s.\n", pWhat, pPath);
        tClearKeepingSky();
        DebugManager::PopPrint("[WADFile] Stopped\n");
    };

    char tMagic[4] = {};
    if (!ReadBytes(tFile, tMagic, 4) || memcmp(tMagic, cxMagic, 4) != 0) return tStop("not a geometry file");
    uint8_t tFlags = 0;
    if (!ReadBytes(tFile, &tFlags, 1)) return tStop("no section flags");

    // Sections carry no offsets and are read one after another, so a section may be absent only if
    // its flag is clear.
    if (tFlags & cxFlagPolygons) {
        if (!ReadTag(tFile, "POLY")) return tStop("no polygon section");
        delete mWorldPolygons;
        mWorldPolygons = new BirchLinkedList(true);
        int32_t tCount = 0;
        if (!ReadInt32(tFile, tCount) || tCount < 0) return tStop("a bad polygon count");
        for (int32_t i = 0; i < tCount; i++) {
            // Held by a unique_ptr so that the early break and the skipped sky surfaces free the
            // polygon. Ownership passes to the list at the release below.
            std::unique_ptr<WorldPolygon> tPolygon(new WorldPolygon());
            tPolygon->Initialize();
            if (!tPolygon->ReadFromFile(&tFile)) {
                DebugManager::ForcePrint("WADFile:LoadFromFile - Error, polygon %i of %i does not fit in %s; the rest are dropped.\n",
                                         i, tCount, pPath);
                break;
            }
            tPolygon->Compress();
            // Sky surfaces are not kept: the skybox shows through where they were.
            if (tPolygon->mTextureSlot == -2) continue;
            mWorldPolygons->AddElementAsTail("X", tPolygon.release(), WorldPolygon::DeleteThis);
        }
    }

    std::vector<int16_t> tWidths, tHeights;
    std::vector<std::vector<uint8_t>> tBlocks;
    if (tFlags & cxFlagTextures) {
        // These flags are static and so shared by other bitmaps. They are set for the textures
        // created below and must be restored on each way out of this block, including both stops.
        BirchBitmap::xStaticFlags[0] = GL_LINEAR;
        BirchBitmap::xStaticFlags[1] = GL_LINEAR;
        BirchBitmap::xStaticFlags[4] = GL_REPEAT;
        BirchBitmap::xStaticFlags[5] = GL_REPEAT;
        // Makes WriteCacheToBuffer refuse this world from now on. It is set before the first
        // texture is added, so it already holds if a stop clears the world.
        mOwnsCompressedTextures = true;
        if (!ReadTag(tFile, "TEXS")) {
            BirchBitmap::RestoreDefaultTextureFlags();
            return tStop("no texture section");
        }
        int16_t tCount = 0;
        if (!ReadInt16(tFile, tCount) || tCount < 0) {
            BirchBitmap::RestoreDefaultTextureFlags();
            return tStop("a bad texture count");
        }
        std::vector<uint8_t> tBlock;
        for (int i = 0; i < tCount; i++) {
            int16_t tW = 0, tH = 0;
            // Remembered so that a bad record can be handed back whole, with the position at its
            // start.
            const int64_t tRecordStart = tFile.GetCurPosition();
            const bool tHasSizes = ReadInt16(tFile, tW) && ReadInt16(tFile, tH);
            // Both sides are limited before the size is worked out, and the product is taken in 64
            // bits. A 256 by 128 texture needs 131072 bytes.
            const bool tSizesFit = tHasSizes && tW >= 1 && tH >= 1 && tW <= BirchBitmap::cxLargestTextureSide &&
                                   tH <= BirchBitmap::cxLargestTextureSide;
            const int64_t tBytes = tSizesFit ? static_cast<int64_t>(tW) * tH * 4 : 0;
            // Comparing with the bytes left before resizing keeps a false size from causing a
            // large allocation. Reading stops here instead of skipping ahead, so if record 5 is
            // bad, slots 0 to 4 still hold the right textures.
            if (!tSizesFit || tFile.GetRemainingBytes() < tBytes) {
                tFile.Seek(tRecordStart);
                DebugManager::ForcePrint("WADFile:LoadFromFile - Error, texture %i of %i is bad or does not fit in %s; the rest are dropped.\n",
                                         i, static_cast<int>(tCount), pPath);
                break;
            }
            tBlock.resize(static_cast<size_t>(tBytes));
            tFile.Read(tBlock.data(), 1, static_cast<size_t>(tBytes));
            mCompressedTextures->AddElementAsTail("X", new BirchBitmap(tBlock.data(), tW, tH), BirchBitmap::DeleteThis);
            // The atlas is built from sizes and pixels in slot order, so the three vectors grow
            // together.
            if (!xDisallowTextureAtlas) {
                tWidths.push_back(tW);
                tHeights.push_back(tH);
                tBlocks.push_back(tBlock);
            }
        }
        BirchBitmap::RestoreDefaultTextureFlags();
    }

    bool tSingleTextures = xDisallowTextureAtlas;
    if (!xDisallowTextureAtlas) {
        if (xRenderTextures && !tBlocks.empty()) {
            std::vector<uint8_t*> tPixels;
            // These pointers lead into tBlocks, which must not change until the atlas has been
            // built.
            for (std::vector<uint8_t>& rBlock : tBlocks) tPixels.push_back(rBlock.data());
            // An atlas that cannot be made leaves each polygon its own texture.
            if (!BuildTextureAtlas(tWidths.data(), tHeights.data(), tPixels.data())) tSingleTextures = true;
        }
        if (xRenderLightmaps) BuildLightmapAtlas(true);
    }
    if (tSingleTextures) {
        int tIndex = 0;
        ForEachPolygon(mWorldPolygons, [&](WorldPolygon* rPolygon) {
            // Without an atlas the passes bind a texture per polygon, so slots are turned into
            // pointers here. An empty slot is reported and left null, and the passes skip such a
            // polygon as long as there is no atlas.
            rPolygon->rTexture = static_cast<BirchBitmap*>(mCompressedTextures->GetElementBySlot(rPolygon->mTextureSlot));
            if (!rPolygon->rTexture)
                DebugManager::ForcePrint("WADFile:LoadFromFile - Error, polygon %i had a NULL texture in slot %i.\n", tIndex,
                                         static_cast<int>(rPolygon->mTextureSlot));
            tIndex++;
        });
    }

    // Render draws nothing unless both are set. They are set after the sections have been read,
    // and a stopped load returns before reaching them.
    mFileLoaded = true;
    mLevelActive = true;
    BuildHeightLookups();
    DebugManager::PopPrint("[WADFile] Geometry loaded\n");
}
