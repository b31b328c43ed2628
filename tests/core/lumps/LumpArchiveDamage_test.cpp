// Damaged archives: every fixture cut at every length and put through thousands of
// deterministic byte flips, in memory and streamed mode. Nothing may crash, leak or
// read outside the file (the sanitizer build checks that), and a cut archive must
// never read back as if it were whole.
#include "core/lumps/BirchLumpManager.h"

#include "LumpFixtures.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/lumps/TarballPack.h"
#include "core/files/VirtualFile.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BirchBitmapPrecache.h"
#include "present/images/BirchPalette.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

using lumpfix::Bytes;

// Reads everything a fixture holds; true only when it all matches the original.
typedef std::function<bool(BirchLumpManager&)> ReadAllFunc;

bool ReadTwoLumps(BirchLumpManager& pManager)
{
    bool tGood = pManager.GetTotalLumps() == 2;
    for (const char* tName : {"A", "B"}) {
        char* tHeader = pManager.GetHeaderOf(tName);
        tGood = tGood && tHeader && tHeader[0] == tName[0];
        free(tHeader);
    }
    tGood = tGood && pManager.SlotwiseSeek(0) && pManager.GetBytesLeftInLump() == 2;
    tGood = tGood && pManager.SlotwiseSeek(1) && pManager.GetBytesLeftInLump() == 5;
    return tGood;
}

bool ReadImage(BirchLumpManager& pManager)
{
    BirchBitmapPrecache* tRecord = pManager.GetImageData("Img");
    if (!tRecord) return false;
    const bool tGood = tRecord->mWidth == 2 && tRecord->mHeight == 1 && tRecord->mDataSize == 8 &&
                       tRecord->mHitboxesTotal == 1 && tRecord->mHitboxes[0].mValues[3] == 6 &&
                       memcmp(tRecord->mPayload, "\x11\x22\x33\x44\x55\x66\x77\x88", 8) == 0;
    free(tRecord->mPayload);
    free(tRecord->mHitboxes);
    free(tRecord);
    return tGood;
}

bool ReadPalette(BirchLumpManager& pManager)
{
    BirchPalette* tPalette = pManager.GetPalette("Pal");
    if (!tPalette) return false;
    const KestrelColor* tLast = tPalette->GetPaletteColor("Dawn", 1);
    const bool tGood = tPalette->GetTotalColors() == 2 && tPalette->GetTotalPalettes() == 2 && tLast && tLast->r > 0.39f &&
                       tLast->r < 0.40f;
    BirchPalette::DeleteThis(tPalette);
    return tGood;
}

bool ReadMapInfo(BirchLumpManager& pManager)
{
    const bool tPalette = ReadPalette(pManager);
    return pManager.GetMapType("Info") == 9 && tPalette;
}

bool ReadScripts(BirchLumpManager& pManager)
{
    bool tGood = pManager.GetTotalLumps() == 2;
    for (int i = 0; i < 2 && tGood; i++) {
        TarballPack* tPack = pManager.GetTarball(i);
        tGood = tPack && tPack->mSourceLength == 12 && memcmp(tPack->mSource, i == 0 ? "return 1 + 1" : "gxDepth = 42", 12) == 0;
        TarballPack::DeleteThis(tPack);
    }
    return tGood;
}

struct DamageCase
{
    const char* mName;
    std::string mBytes;
    ReadAllFunc mReadAll;
};

std::vector<DamageCase> Fixtures()
{
    return {
        {"TwoLumps", lumpfix::TwoLumpArchive(), ReadTwoLumps},
        {"Image", lumpfix::Archive({{"Img", lumpfix::ImageBody()}}), ReadImage},
        {"Palette", lumpfix::Archive({{"Pal", lumpfix::PaletteBody()}}), ReadPalette},
        {"Scripts", lumpfix::Archive({{"A.lua", lumpfix::ScriptBody("return 1 + 1")}, {"B.lua", lumpfix::ScriptBody("gxDepth = 42")}}),
         ReadScripts},
        {"PaletteAndMap", lumpfix::Archive({{"Info", lumpfix::MapInfoBody(9)}, {"Pal", lumpfix::PaletteBody()}}), ReadMapInfo},
    };
}

class LumpArchiveDamage : public ::testing::TestWithParam<bool>
{
protected:
    LumpArchiveDamage() : mRamGuard(VirtualFile::xUseRAMLoading, GetParam())
    {
        // Thousands of tiny files are written: use memory-backed storage when there is some.
        std::string tTemplate = "/dev/shm/kestrel-damage-XXXXXX";
        if (access("/dev/shm", W_OK) == 0 && mkdtemp(&tTemplate[0])) {
            mShmDir = tTemplate;
            mPath = mShmDir + "/damaged.blf";
        }
    }
    ~LumpArchiveDamage() override
    {
        if (mShmDir.empty()) return;
        unlink(mPath.c_str());
        rmdir(mShmDir.c_str());
    }

    // Writes the bytes, opens them and reads everything; true when all matched.
    bool Attempt(const DamageCase& pCase, const std::string& pBytes)
    {
        FILE* tFile = fopen(mPath.c_str(), "wb");
        fwrite(pBytes.data(), 1, pBytes.size(), tFile);
        fclose(tFile);
        const int tLevels = DebugManager::xSuppressList->GetListSize();
        BirchLumpManager tManager;
        tManager.Open(mPath.c_str());
        const bool tGood = tManager.IsFileOpen() && pCase.mReadAll(tManager);
        // Every way out of a reader closes the print level it opened.
        EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), tLevels) << pCase.mName;
        return tGood;
    }

    ktest::ValueGuard<bool> mRamGuard;
    ktest::TempDir mDir;
    std::string mShmDir;
    std::string mPath = mDir.File("damaged.blf");
};

TEST_P(LumpArchiveDamage, EveryTruncationFailsCleanly)
{
    for (const DamageCase& tCase : Fixtures()) {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(Attempt(tCase, tCase.mBytes)) << tCase.mName << " must read whole before it is damaged";
        for (size_t tLength = 0; tLength < tCase.mBytes.size(); tLength++) {
            EXPECT_FALSE(Attempt(tCase, tCase.mBytes.substr(0, tLength))) << tCase.mName << " cut at " << tLength;
        }
    }
}

TEST_P(LumpArchiveDamage, ByteFlipsNeverCrash)
{
    // A fixed linear congruential sequence: the same flips on every run.
    uint32_t tSeed = 12345;
    auto tNext = [&tSeed]() {
        tSeed = tSeed * 1103515245u + 12345u;
        return (tSeed >> 8) & 0xFFFFFF;
    };
    int tSurvived = 0;
    int tTotal = 0;
    for (const DamageCase& tCase : Fixtures()) {
        ktest::StderrCapture tQuiet;
        for (int tRound = 0; tRound < 600; tRound++) {
            std::string tBytes = tCase.mBytes;
            const int tFlips = 1 + tRound % 3;
            for (int f = 0; f < tFlips; f++) {
                const size_t tAt = tNext() % tBytes.size();
                tBytes[tAt] = static_cast<char>(tBytes[tAt] ^ (1 + tNext() % 255));
            }
            tSurvived += Attempt(tCase, tBytes) ? 1 : 0;
            tTotal++;
        }
    }
    // Flips inside the magic or the directory must be noticed at least some of the time.
    EXPECT_LT(tSurvived, tTotal);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndStreamed, LumpArchiveDamage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Memory" : "Streamed"; });

} // namespace
