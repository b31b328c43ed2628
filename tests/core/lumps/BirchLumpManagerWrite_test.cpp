// The archive writer: lump records, merging, the pinned file layout, round trips
// and a write that fails without harming the archive it was to replace.
#include "core/lumps/BirchLumpManager.h"

#include "LumpFixtures.h"
#include "core/files/VirtualFile.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using lumpfix::Bytes;

// A registered lump holding the given bytes.
RootLump* MakeLump(const std::string& pName, const std::string& pBytes)
{
    // Callers pass bytes that already begin with a full ten-byte tag, so the record is as long as
    // the whole body and needs no tag written separately.
    RootLump* tLump = BirchLumpManager::CreateLump(pName.c_str(), "", static_cast<uint32_t>(pBytes.size()));
    // The copy starts at the first byte of the buffer, so it sets the tag and the payload in one
    // go.
    memcpy(tLump->mData, pBytes.data(), pBytes.size());
    return tLump;
}

// The body of a lump as the reader finds it, tag included.
std::string BodyOf(BirchLumpManager& pManager, const char* pName)
{
    // A failed lookup yields a marker text, so a comparison in a test fails with a readable
    // difference instead of reading from a stale position.
    if (!pManager.StandardSeek(pName, "")) return "<missing>";
    VirtualFile* tFile = pManager.GetVirtualFile();
    const int64_t tLeft = pManager.GetBytesLeftInLump();
    // A successful seek ends just past the tag, and the bytes left do not count it. Ten is
    // therefore added to the size here and taken off the position below. For lump "A" of the
    // two-lump archive, 2 bytes are left, so 12 are read from the start of its tag.
    std::string tBody(static_cast<size_t>(tLeft) + 10, '\0');
    tFile->Seek(tFile->GetCurPosition() - 10);
    tFile->Read(&tBody[0], 1, tBody.size());
    return tBody;
}

TEST(BirchLumpManagerWrite, CreateLumpChecksItsArguments)
{
    // Refused arguments give null: no name, a length of 9 that cannot hold the ten-byte tag, and
    // an eleven-letter type that does not fit into the tag.
    EXPECT_EQ(BirchLumpManager::CreateLump(nullptr), nullptr);
    EXPECT_EQ(BirchLumpManager::CreateLump("N", "PALETTE", 9), nullptr);
    EXPECT_EQ(BirchLumpManager::CreateLump("N", "LONGERTYPE1", 10), nullptr);
    EXPECT_EQ(BirchLumpManager::CreateLump(nullptr, "PALETTE", 10), nullptr);

    // Ten is the smallest length accepted together with a type: the tag fills the whole buffer and
    // leaves no payload.
    RootLump* tLump = BirchLumpManager::CreateLump("N", "PALETTE", 10);
    ASSERT_NE(tLump, nullptr);
    EXPECT_STREQ(tLump->mName, "N");
    EXPECT_EQ(tLump->mLength, 10u);
    EXPECT_TRUE(tLump->mOwnsData);
    EXPECT_EQ(memcmp(tLump->mData, "PALETTE", 7), 0);
    BirchLumpManager::DeleteRootLump(tLump);

    // With a name alone the record has no buffer at all, so it owns no data and its length is
    // zero.
    RootLump* tBare = BirchLumpManager::CreateLump("Bare");
    EXPECT_FALSE(tBare->mOwnsData);
    EXPECT_EQ(tBare->mData, nullptr);
    EXPECT_EQ(tBare->mLength, 0u);
    BirchLumpManager::DeleteRootLump(tBare);
}

TEST(BirchLumpManagerWrite, TwoLumpArchiveHasThePinnedLayout)
{
    ktest::TempDir tDir;
    // An archive must be open before Write does anything, so the test starts from an empty one and
    // later replaces it under the same path.
    const std::string tPath = tDir.Write("out.blf", lumpfix::Archive({}));
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    // B is registered before A, yet the expected file lists A first: the order in the file comes
    // from sorting by name, not from registration.
    tManager.RegisterLump(MakeLump("B", Bytes().Tag("BBBB").Text("bbbbb").Str()));
    tManager.RegisterLump(MakeLump("A", Bytes().Tag("AAAA").Text("aa").Str()));
    RootLump* tNameless = BirchLumpManager::CreateLump("x");
    // The name is released with free and then set to null, which leaves a record that has no name
    // and no dangling pointer for DeleteRootLump to meet.
    free(tNameless->mName);
    tNameless->mName = nullptr;
    tManager.RegisterLump(tNameless); // ignored
    // An ignored lump stays with the caller, so it is deleted here, unlike the two lumps handed
    // over above.
    BirchLumpManager::DeleteRootLump(tNameless);
    tManager.MergeLumps();
    EXPECT_EQ(tManager.GetTotalLumps(), 2);
    tManager.Write(tPath.c_str());

    EXPECT_EQ(ktest::TempDir::Read(tPath), lumpfix::TwoLumpArchive());
    // The header takes 16 bytes of magic and 4 of count. Each entry takes 1 + 1 + 8 = 10 bytes, so
    // the directory ends at 40. A's 12 bytes start there, B's 15 bytes start at 52, and the file
    // ends at 67.
    EXPECT_EQ(ktest::TempDir::Read(tPath).size(), 67u);

    // The open archive was replaced: the table and the reader agree on the new file.
    EXPECT_EQ(BodyOf(tManager, "A"), Bytes().Tag("AAAA").Text("aa").Str());
    EXPECT_EQ(BodyOf(tManager, "B"), Bytes().Tag("BBBB").Text("bbbbb").Str());
}

TEST(BirchLumpManagerWrite, EmptyArchiveIsTwentyBytes)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("in.blf", lumpfix::Archive({}));
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    tManager.Write(tDir.File("out.blf").c_str());
    // The explicit length of 20 is needed because the expected text ends in four zero bytes, the
    // lump count, and a plain C string would stop before them.
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("out.blf")), std::string("BirchLumpFile100\0\0\0\0", 20));
}

TEST(BirchLumpManagerWrite, MergeAppendsInRegistrationOrder)
{
    ktest::TempDir tDir;
    std::vector<std::pair<std::string, std::string>> tLumps;
    for (const char* tName : {"a", "b", "c", "d", "e"}) tLumps.push_back({tName, Bytes().Tag("T").Str()});
    const std::string tPath = tDir.Write("five.blf", lumpfix::Archive(tLumps));
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    // The three names arrive out of order, so appending them breaks the sorting that a lookup by
    // name depends on.
    tManager.RegisterLump(MakeLump("z", Bytes().Tag("T").Str()));
    tManager.RegisterLump(MakeLump("m", Bytes().Tag("T").Str()));
    tManager.RegisterLump(MakeLump("0", Bytes().Tag("T").Str()));
    tManager.MergeLumps();
    EXPECT_EQ(tManager.GetTotalLumps(), 8);
    tManager.MergeLumps(); // nothing pending: nothing happens
    EXPECT_EQ(tManager.GetTotalLumps(), 8);
    // Unsorted until written: the table holds z, m, 0 at its end.
    char* tHeader = tManager.GetHeaderOf("a");
    // The result is freed without a check: a binary search over an unsorted table may miss "a" and
    // return null, which free accepts.
    free(tHeader);
    tManager.Write(tPath.c_str());
    // Opening the path that is already open would keep the table in memory. Closing first forces
    // the directory to be read back from the written file.
    tManager.Close();
    tManager.Open(tPath.c_str());
    ASSERT_EQ(tManager.GetTotalLumps(), 8);
    // Once sorted, the digit comes before the letters, so "0" and "z" are the two ends of the
    // table and test the limits of the search.
    for (const char* tName : {"0", "a", "e", "m", "z"}) EXPECT_TRUE(tManager.DoesLumpExist(tName)) << tName;
}

TEST(BirchLumpManagerWrite, WriteAfterCloseWritesNothing)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    tManager.Close();
    // Registering and merging after Close must not bring the archive back to life, so Write still
    // has nothing to work from.
    tManager.RegisterLump(MakeLump("C", Bytes().Tag("C").Str()));
    tManager.MergeLumps();
    tManager.Write(tDir.File("out.blf").c_str());
    struct stat tInfo;
    // A result other than zero from stat means that no output file was created, not even an empty
    // one.
    EXPECT_NE(stat(tDir.File("out.blf").c_str(), &tInfo), 0);
}

class LumpRoundTrip : public ::testing::TestWithParam<bool>
{
protected:
    // The loading switch is set during construction, so it is in force before the test body opens
    // its archive. The parameter is true for memory mode and false for streamed mode.
    LumpRoundTrip() : mRamGuard(VirtualFile::xUseRAMLoading, GetParam()) {}
    ktest::ValueGuard<bool> mRamGuard;
};

// Rewriting an archive in place keeps every old lump's bytes (even in streamed
// mode, where they are read from the file being replaced) and adds the new one.
TEST_P(LumpRoundTrip, RewriteInPlaceKeepsEveryLump)
{
    ktest::TempDir tDir;
    const std::string tImage = lumpfix::ImageBody();
    const std::string tPalette = lumpfix::PaletteBody();
    const std::string tPath = tDir.Write("map.blf", lumpfix::Archive({{"Pal", tPalette}, {"Zed", tImage}}));

    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    ASSERT_TRUE(tManager.IsFileOpen());
    // "RCE00" sorts between "Pal" and "Zed", so both old bodies move. The new entry adds 1 + 5 + 8
    // = 14 directory bytes, which shifts Pal by 14, and Zed moves by a further 310 for the new
    // body, 324 in all.
    const std::string tNew = Bytes().Tag("RCEDATA000").Text(std::string(300, 'r')).Str();
    tManager.RegisterLump(MakeLump("RCE00", tNew));
    tManager.MergeLumps();
    tManager.Write(tManager.GetOpenPath());

    EXPECT_EQ(BodyOf(tManager, "Pal"), tPalette);
    EXPECT_EQ(BodyOf(tManager, "RCE00"), tNew);
    EXPECT_EQ(BodyOf(tManager, "Zed"), tImage); // the last lump runs to the end of the file

    // A second manager has no table or reader left over from the write, so it proves that the file
    // itself is right.
    BirchLumpManager tFresh;
    tFresh.Open(tPath.c_str());
    ASSERT_EQ(tFresh.GetTotalLumps(), 3);
    EXPECT_EQ(BodyOf(tFresh, "Pal"), tPalette);
    EXPECT_EQ(BodyOf(tFresh, "RCE00"), tNew);
    EXPECT_EQ(BodyOf(tFresh, "Zed"), tImage);
}

// Writing elsewhere leaves the open archive readable as it was.
TEST_P(LumpRoundTrip, WriteElsewhereKeepsTheOpenArchiveReadable)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    // "0first" sorts ahead of "A" and shifts the later slots in the written copy, while the open
    // file keeps its old offsets. Reading B afterwards shows that the two sets of offsets are not
    // mixed up.
    tManager.RegisterLump(MakeLump("0first", Bytes().Tag("NEW").Str()));
    tManager.MergeLumps();
    tManager.Write(tDir.File("copy.blf").c_str());
    EXPECT_EQ(BodyOf(tManager, "B"), Bytes().Tag("BBBB").Text("bbbbb").Str());
    EXPECT_EQ(ktest::TempDir::Read(tPath), lumpfix::TwoLumpArchive());

    BirchLumpManager tCopy;
    tCopy.Open(tDir.File("copy.blf").c_str());
    EXPECT_EQ(BodyOf(tCopy, "0first"), Bytes().Tag("NEW").Str());
    EXPECT_EQ(BodyOf(tCopy, "A"), Bytes().Tag("AAAA").Text("aa").Str());
}

// A registered lump with a length but no bytes has nothing to write: the whole
// write is refused rather than filled from the start of the archive.
TEST_P(LumpRoundTrip, LumpWithLengthButNoDataRefusesTheWrite)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    RootLump* tHollow = BirchLumpManager::CreateLump("Hollow");
    // The length is set by hand on a record created without a buffer, which gives a lump that
    // claims 30 bytes while its data pointer is null.
    tHollow->mLength = 30;
    tManager.RegisterLump(tHollow);
    tManager.MergeLumps();
    // The refusal has to hold both for replacing the open archive and for creating a new file, so
    // one hollow lump is tried against both targets.
    for (const std::string& tTarget : {tPath, tDir.File("copy.blf")}) {
        ktest::StderrCapture tCapture;
        tManager.Write(tTarget.c_str());
        EXPECT_EQ(tCapture.Stop(), "[BirchLumpManager] - Error writing " + tTarget + ": lump Hollow has a length of 30 but no data\n");
    }
    EXPECT_EQ(ktest::TempDir::Read(tPath), lumpfix::TwoLumpArchive());
    struct stat tInfo;
    EXPECT_NE(stat(tDir.File("copy.blf").c_str(), &tInfo), 0);
    EXPECT_EQ(BodyOf(tManager, "B"), Bytes().Tag("BBBB").Text("bbbbb").Str());
}

INSTANTIATE_TEST_SUITE_P(MemoryAndStreamed, LumpRoundTrip, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Memory" : "Streamed"; });

TEST(BirchLumpManagerWrite, FailedWriteLeavesTheOldFile)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());

    {
        ktest::StderrCapture tCapture;
        tManager.Write("/nonexistent-kestrel-dir/out.blf");
        EXPECT_EQ(tCapture.Stop(), "[BirchLumpManager] - Error opening /nonexistent-kestrel-dir/out.blf for writing\n");
    }

    // A name the one-byte length cannot hold refuses the whole write.
    tManager.RegisterLump(MakeLump(std::string(256, 'n'), Bytes().Tag("T").Str()));
    // The 256-letter name passes registering and merging. The limit is applied in Write, where a
    // one-byte length ends at 255.
    tManager.MergeLumps();
    {
        ktest::StderrCapture tCapture;
        tManager.Write(tPath.c_str());
        EXPECT_NE(tCapture.Stop().find("longer than 255 bytes"), std::string::npos);
    }
    EXPECT_EQ(ktest::TempDir::Read(tPath), lumpfix::TwoLumpArchive());

    // A folder that cannot take the temporary file: the archive stays as it was.
    if (geteuid() != 0) {
        // Mode 0555 takes away the right to create files in the folder. Root ignores these bits,
        // so the check is skipped for that user. The mode is put back before the expectations, so
        // the folder can be emptied again. The lump with the long name is still in the table, yet
        // the message expected is the one about opening: that step fails before the names are
        // checked.
        chmod(tDir.Path().c_str(), 0555);
        ktest::StderrCapture tCapture;
        tManager.Write(tPath.c_str());
        chmod(tDir.Path().c_str(), 0755);
        EXPECT_NE(tCapture.Stop().find("Error opening"), std::string::npos);
        EXPECT_EQ(ktest::TempDir::Read(tPath), lumpfix::TwoLumpArchive());
    }
}

} // namespace
