// Damaged map files: deterministic byte flips of a whole WAD (read and both kinds of
// level activated) and of its text map, definition and picture lumps on their own.
// Nothing may crash or read outside a lump; the sanitizer build checks the latter.
#include "firstperson/wad/WADFixtures.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace wadfix;

constexpr int cxFlips = 10000;

// Sends standard error to nowhere for a scope: thousands of activations print far too
// much to keep, and a capture file would make the test wait on the disk.
class SilentStderr
{
public:
    SilentStderr()
    {
        fflush(stderr);
        mSaved = dup(2);
        const int tNull = open("/dev/null", O_WRONLY);
        if (tNull >= 0) {
            dup2(tNull, 2);
            close(tNull);
        }
    }
    ~SilentStderr()
    {
        fflush(stderr);
        if (mSaved >= 0) {
            dup2(mSaved, 2);
            close(mSaved);
        }
    }
    SilentStderr(const SilentStderr&) = delete;
    SilentStderr& operator=(const SilentStderr&) = delete;

private:
    int mSaved = -1;
};

// A file in memory that the reader opens by path, rewritten for every flip without
// touching the disk.
class MemoryFile
{
public:
    MemoryFile() : mFd(memfd_create("flipped.wad", 0)) {}
    ~MemoryFile()
    {
        if (mFd >= 0) close(mFd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool IsReady() const { return mFd >= 0; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(mFd); }
    bool Write(const std::string& pBytes)
    {
        return ftruncate(mFd, 0) == 0 && pwrite(mFd, pBytes.data(), pBytes.size(), 0) == static_cast<ssize_t>(pBytes.size());
    }

private:
    int mFd = -1;
};

class WADFlips : public WADTest
{
protected:
    static std::vector<Lump> SampleLumps()
    {
        const std::string tThings = "thing\n{\nx = 8.0;\ny = 16.0;\ntype = 2014;\n}\nthing\n{\ntype = 9825;\narg0 = 5;\n}\n";
        return Join(Join(Join(TextureSet(), {{"BON1A0", SolidPicture(4, 4, 3)}, {"MAP01", ""}, {"TEXTMAP", UdmfRoom(tThings)}}),
                         BinaryRoom("MAP02", Thing(32, 32, 90, 1) + Thing(64, 64, 0, 2014))),
                    {});
    }
    // Flips one byte of the copy at a random place to a random other value.
    static void Flip(std::string& rBytes, std::mt19937& rRandom)
    {
        if (rBytes.empty()) return;
        const size_t tAt = rRandom() % rBytes.size();
        rBytes[tAt] = static_cast<char>(rBytes[tAt] ^ static_cast<char>(1 + rRandom() % 255));
    }
    static void SetLumpData(WAD_Directory_Entry* pEntry, const std::string& pBytes)
    {
        pEntry->mSize = static_cast<uint32_t>(pBytes.size());
        pEntry->mData.reset(new uint8_t[pBytes.size()]);
        memcpy(pEntry->mData.get(), pBytes.data(), pBytes.size());
    }
};

TEST_F(WADFlips, AFlippedFileIsReadAndActivatedWithoutHarm)
{
    const std::string tClean = Wad(SampleLumps());
    std::mt19937 tRandom(45);
    MemoryFile tMemory;
    ASSERT_TRUE(tMemory.IsReady());
    const std::string tPath = tMemory.Path();
    SilentStderr tQuiet;
    int tActivated = 0;
    for (int i = 0; i < cxFlips; i++) {
        std::string tBytes = tClean;
        Flip(tBytes, tRandom);
        ASSERT_TRUE(tMemory.Write(tBytes));
        WADFile tFile;
        tFile.Clear(false);
        tFile.ParseFile(tPath.c_str());
        tFile.BeginLevel(0);
        tActivated += tFile.IsLevelActive();
        tFile.SetLevelPointers(1);
        tFile.ActivateLevel(1);
        tActivated += tFile.IsLevelActive();
    }
    // Most flips land in lump data and leave the file readable.
    EXPECT_GT(tActivated, cxFlips);
}

TEST_F(WADFlips, FlippedLumpsAreReadWithoutHarm)
{
    WADFile* rFile = Load({Wad(SampleLumps())});
    rFile->LoadPatchNames();
    WAD_Directory_Entry* rTextMap = rFile->FindLump("TEXTMAP");
    WAD_Directory_Entry* rDefinitions = rFile->FindLump("TEXTURE1");
    WAD_Directory_Entry* rPicture = rFile->FindLump("PATCH1");
    ASSERT_TRUE(rTextMap && rDefinitions && rPicture);
    const std::string tText(reinterpret_cast<const char*>(rTextMap->mData.get()), rTextMap->mSize);
    const std::string tDefinitions(reinterpret_cast<const char*>(rDefinitions->mData.get()), rDefinitions->mSize);
    const std::string tPicture(reinterpret_cast<const char*>(rPicture->mData.get()), rPicture->mSize);

    std::mt19937 tRandom(4545);
    SilentStderr tQuiet;
    for (int i = 0; i < cxFlips; i++) {
        std::string tBytes = tText;
        Flip(tBytes, tRandom);
        rFile->ParseUDMF(static_cast<uint32_t>(tBytes.size()), reinterpret_cast<const uint8_t*>(tBytes.data()));
    }
    for (int i = 0; i < cxFlips; i++) {
        std::string tBytes = tDefinitions;
        Flip(tBytes, tRandom);
        SetLumpData(rDefinitions, tBytes);
        for (const WAD_Texture_Definition& rDefinition : WADFile::ReadTextureDefinitions(rDefinitions)) {
            rFile->ComposeWallTexture(rDefinition);
        }
    }
    int tDecoded = 0;
    for (int i = 0; i < cxFlips; i++) {
        std::string tBytes = tPicture;
        Flip(tBytes, tRandom);
        SetLumpData(rPicture, tBytes);
        int tWidth = 0, tHeight = 0;
        tDecoded += !rFile->DecodeSprite(rPicture, tWidth, tHeight).empty();
        WAD_Texture_Definition tUse;
        tUse.mWidth = 16;
        tUse.mHeight = 16;
        tUse.mPatches.push_back({0, 0, 0, 0, 0});
        rFile->ComposeWallTexture(tUse);
    }
    EXPECT_GT(tDecoded, cxFlips / 2);
}

} // namespace
