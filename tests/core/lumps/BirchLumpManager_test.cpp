// Opening archives, the directory checks, lookups and seeks.
#include "core/lumps/BirchLumpManager.h"

#include "LumpFixtures.h"
#include "core/files/VirtualFile.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using lumpfix::Bytes;

class LumpReader : public ::testing::TestWithParam<bool>
{
protected:
    // The parameter picks memory or streamed mode before a test calls Open, which is when the mode
    // of the reader is settled.
    LumpReader() : mRamGuard(VirtualFile::xUseRAMLoading, GetParam()) {}
    std::string Put(const std::string& pBytes, const std::string& pName = "a.blf") { return mDir.Write(pName, pBytes); }

    // Members are destroyed in reverse order, so the manager goes first and lets go of its archive
    // while the folder still exists.
    ktest::TempDir mDir;
    ktest::ValueGuard<bool> mRamGuard;
    BirchLumpManager mManager;
};

TEST_P(LumpReader, LengthsComeFromConsecutiveOffsets)
{
    Bytes tFile;
    tFile.Text("BirchLumpFile100").U32(3);
    // The directory ends at 20 + 3 × 10 = 50 but the first lump starts at 100: a gap between
    // directory and data is allowed.
    tFile.U8(1).Text("a").U64(100).U8(1).Text("b").U64(150).U8(1).Text("c").U64(400);
    std::string tBytes = tFile.Str() + std::string(1000 - tFile.Size(), 'x');
    mManager.Open(Put(tBytes).c_str());
    ASSERT_TRUE(mManager.IsFileOpen());
    EXPECT_EQ(mManager.GetTotalLumps(), 3);
    EXPECT_EQ(mManager.GetVirtualFile()->IsInMemoryMode(), GetParam());

    // The lengths show through the bytes left after a seek past the tag.
    const int64_t tExpected[] = {50, 250, 600};
    // A length is the distance to the next offset, and the last lump runs to the end of the file:
    // 150 - 100 = 50, 400 - 150 = 250 and 1000 - 400 = 600. The seek passes the ten-byte tag, so
    // 40, 240 and 590 bytes are left.
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(mManager.SlotwiseSeek(i));
        EXPECT_EQ(mManager.GetBytesLeftInLump(), tExpected[i] - 10);
    }
}

TEST_P(LumpReader, EmptyArchiveOpensAndFindsNothing)
{
    mManager.Open(Put(lumpfix::Archive({})).c_str());
    ASSERT_TRUE(mManager.IsFileOpen());
    EXPECT_EQ(mManager.GetTotalLumps(), 0);
    // The range from 0 to -1 is empty, as it is for a table with no entries, and the search must
    // return -1 without touching a slot.
    EXPECT_EQ(mManager.BinaryGetLookup("A", 0, -1), -1);
    EXPECT_FALSE(mManager.DoesLumpExist("A"));
    EXPECT_FALSE(mManager.SlotwiseSeek(0));
}

TEST_P(LumpReader, LookupSeekAndHeader)
{
    const std::string tPath = Put(lumpfix::Archive({{"IMG", Bytes().Tag("IMAGExyz").Text("!").Str()},
                                                     {"RCE00", Bytes().Tag("RCEDATA000").Str()},
                                                     {"Short", Bytes().Tag("RCEDATA00").Str()}}));
    mManager.Open(tPath.c_str());
    ASSERT_TRUE(mManager.IsFileOpen());
    EXPECT_STREQ(mManager.GetOpenPath(), tPath.c_str());

    VirtualFile* tFile = mManager.GetVirtualFile();
    // The type is matched as a prefix: "IMAGE" accepts the stored tag "IMAGExyz". The reader still
    // skips all ten tag bytes, so the next byte is the "!" of the payload.
    EXPECT_TRUE(mManager.StandardSeek("IMG", "IMAGE"));
    const int64_t tAfterTag = tFile->GetCurPosition();
    char tByte = 0;
    tFile->Read(&tByte, 1, 1);
    EXPECT_EQ(tByte, '!');

    // A type of ten letters fills the tag and leaves no zero byte to end it, so the comparison has
    // to stop at ten. "Short" has only nine of those letters and must not match.
    EXPECT_TRUE(mManager.StandardSeek("RCE00", "RCEDATA000"));
    EXPECT_FALSE(mManager.StandardSeek("Short", "RCEDATA000"));
    EXPECT_FALSE(mManager.StandardSeek("IMG", "PALETTE"));
    EXPECT_EQ(tFile->GetCurPosition(), tAfterTag); // wrong type: still after that lump's tag
    EXPECT_FALSE(mManager.StandardSeek("Missing", "IMAGE"));
    EXPECT_FALSE(mManager.StandardSeek(nullptr, "IMAGE"));
    EXPECT_FALSE(mManager.StandardSeek("IMG", nullptr));

    // An unusual position is set first, so that the check below shows GetHeaderOf putting the
    // reader back where it was.
    tFile->Seek(3);
    char* tHeader = mManager.GetHeaderOf("IMG");
    ASSERT_NE(tHeader, nullptr);
    // Eleven bytes are compared: eight letters, the two zero bytes of padding and the terminator
    // that the literal adds. The returned copy is thus a proper C string even when a tag uses all
    // ten bytes, and the caller frees it.
    EXPECT_EQ(memcmp(tHeader, "IMAGExyz\0\0", 11), 0);
    free(tHeader);
    EXPECT_EQ(tFile->GetCurPosition(), 3);
    EXPECT_EQ(mManager.GetHeaderOf("Missing"), nullptr);

    tFile->Seek(5);
    // With three lumps the valid slots are 0 to 2. Slots just outside either end are refused
    // before the reader moves.
    EXPECT_FALSE(mManager.SlotwiseSeek(-1));
    EXPECT_FALSE(mManager.SlotwiseSeek(3));
    EXPECT_EQ(tFile->GetCurPosition(), 5);
}

TEST_P(LumpReader, CaseInsensitiveLookupFollowsTheSwitch)
{
    mManager.Open(Put(lumpfix::Archive({{"ALPHA1", Bytes().Tag("X").Str()}, {"BETA2", Bytes().Tag("X").Str()},
                                        {"GAMMA3", Bytes().Tag("X").Str()}}))
                      .c_str());
    EXPECT_FALSE(mManager.DoesLumpExist("beta2"));
    // The switch is turned on after Open, so lookups must consult it each time they run. The three
    // names cover the middle and both ends of the table.
    ktest::ValueGuard tGuard(BirchLumpManager::xIsCaseInsensitive, true);
    EXPECT_TRUE(mManager.DoesLumpExist("beta2"));
    EXPECT_TRUE(mManager.DoesLumpExist("alpha1"));
    EXPECT_TRUE(mManager.DoesLumpExist("Gamma3"));
}

TEST_P(LumpReader, ReopeningTheSamePathKeepsEverything)
{
    const std::string tFirst = Put(lumpfix::TwoLumpArchive(), "one.blf");
    const std::string tSecond = Put(lumpfix::TwoLumpArchive(), "two.blf");
    mManager.Open(tFirst.c_str());
    // The lump is registered but not merged, so it is still pending when the same path is opened
    // again.
    mManager.RegisterLump(BirchLumpManager::CreateLump("C", "CCCC", 10));
    VirtualFile* tReader = mManager.GetVirtualFile();
    tReader->Seek(7);

    mManager.Open(tFirst.c_str());
    // The same reader at the same position shows that a second Open of this path does not reload
    // anything.
    EXPECT_EQ(mManager.GetVirtualFile(), tReader);
    EXPECT_EQ(tReader->GetCurPosition(), 7);
    mManager.MergeLumps();
    // Two lumps from the file and the pending C make three, so the repeated Open did not drop C
    // either.
    EXPECT_EQ(mManager.GetTotalLumps(), 3);

    mManager.Open(tSecond.c_str());
    mManager.RegisterLump(BirchLumpManager::CreateLump("D", "DDDD", 10));
    mManager.Open(tFirst.c_str()); // another path: pending lumps are dropped
    mManager.MergeLumps();
    // Only the two lumps on disk count. D was dropped with the change of path, and C, merged
    // earlier but never written, is gone with the old table.
    EXPECT_EQ(mManager.GetTotalLumps(), 2);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndStreamed, LumpReader, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Memory" : "Streamed"; });

TEST(BirchLumpManager, OpenFailuresPrintOneLineAndClose)
{
    ktest::TempDir tDir;
    const std::string tGood = tDir.Write("good.blf", lumpfix::TwoLumpArchive());
    std::string tBadMagic = lumpfix::TwoLumpArchive();
    // Index 15 is the last character of the magic, so only its final digit changes and the whole
    // header has to be compared to notice.
    tBadMagic[15] = '1';
    const std::string tBad = tDir.Write("bad.blf", tBadMagic);

    BirchLumpManager tManager;
    tManager.Open(tGood.c_str());
    {
        ktest::StderrCapture tCapture;
        // A null path is reported before the current archive is touched, which is why the good
        // archive is still open afterwards.
        tManager.Open(nullptr);
        EXPECT_EQ(tCapture.Stop(), "No path provided, exiting.\n");
    }
    EXPECT_TRUE(tManager.IsFileOpen());

    {
        ktest::StderrCapture tCapture;
        tManager.Open(tBad.c_str());
        EXPECT_EQ(tCapture.Stop(), "Error, file header BirchLumpFile101 does not match expected BirchLumpFile100\n");
    }
    // A path that exists but fails the header check has already cost the previous archive: the
    // manager ends up closed, with no open path, and does not fall back to it.
    EXPECT_FALSE(tManager.IsFileOpen());
    EXPECT_EQ(tManager.GetOpenPath(), nullptr);

    const std::string tMissing = tDir.File("missing.blf");
    ktest::StderrCapture tCapture;
    tManager.Open(tMissing.c_str());
    EXPECT_EQ(tCapture.Stop(), "BirchLumpManager:  Error, could not find " + tMissing + "\n");
    EXPECT_FALSE(tManager.IsFileOpen());
}

// Directories that break the format: each is refused with one line naming the file.
TEST(BirchLumpManager, MalformedDirectoriesAreRefused)
{
    struct Case
    {
        const char* mName;
        std::string mBytes;
        const char* mExpected;
    };
    // The magic has 16 bytes and the count should add 4. The first case supplies only 2, with an
    // explicit length because one of them is zero.
    const std::string tHeader = "BirchLumpFile100";
    // Each row breaks one rule. The huge count ends at byte 20, so no entry fits. The cut entry
    // needs 1 + 5 + 8 bytes but has 10. The one-entry files have a directory up to 30, so offset 4
    // lies inside it. In the descending row the directory ends at 40 and the file at 60, so 50 and
    // 40 are both in range and only their order is wrong. The name with a zero byte has a valid
    // offset, 31, directly behind its directory.
    const Case tCases[] = {
        {"count cut short", tHeader + std::string("\x01\x00", 2), "the lump count is cut short"},
        {"huge count", Bytes().Text(tHeader).U32(0xFFFFFFFFu).Str(), "lists 4294967295 lumps but has room for at most 0"},
        {"entry cut short", Bytes().Text(tHeader).U32(1).U8(5).Text("abcde").U32(0).Str(), "the directory is cut short at entry 0"},
        {"offset past end", Bytes().Text(tHeader).U32(1).U8(1).Text("a").U64(500).Str(), "offset 500 lies past the end"},
        {"offset in directory", Bytes().Text(tHeader).U32(1).U8(1).Text("a").U64(4).Text("0123456789").Str(), "lies inside the directory"},
        {"descending", Bytes().Text(tHeader).U32(2).U8(1).Text("a").U64(50).U8(1).Text("b").U64(40).Text(std::string(20, 'z')).Str(),
         "the offsets are not ascending"},
        {"zero in name", Bytes().Text(tHeader).U32(1).U8(2).Text(std::string("a\0", 2)).U64(31).Text("0123456789").Str(), "holds a zero byte"},
    };
    for (const Case& tCase : tCases) {
        ktest::TempDir tDir;
        const std::string tPath = tDir.Write("bad.blf", tCase.mBytes);
        BirchLumpManager tManager;
        ktest::StderrCapture tCapture;
        tManager.Open(tPath.c_str());
        // The captured text is taken once and kept, since the path, the reason and the line count
        // are all checked against it.
        const std::string tText = tCapture.Stop();
        EXPECT_FALSE(tManager.IsFileOpen()) << tCase.mName;
        EXPECT_NE(tText.find(tPath), std::string::npos) << tCase.mName << ": " << tText;
        EXPECT_NE(tText.find(tCase.mExpected), std::string::npos) << tCase.mName << ": " << tText;
        // Exactly one line break means that the load stopped at the first problem and did not
        // report further ones.
        EXPECT_EQ(std::count(tText.begin(), tText.end(), '\n'), 1) << tCase.mName << ": " << tText;
    }
}

} // namespace
