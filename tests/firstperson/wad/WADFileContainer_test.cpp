// The WAD container: refusals of bad files, every truncation, flat runs, level tags,
// merging of later files and the lookup of lumps and levels.
#include "firstperson/wad/WADFixtures.h"
#include "support/StderrCapture.h"

#include <cstring>

namespace {

using namespace wadfix;

// Builds WAD images in memory, loads them into a WADFile and checks which lumps are kept, how each
// is marked and which lump a name or level slot leads to. Wad() turns a list of lumps into bytes,
// and Load() parses one or more such byte strings in order, the later ones merging into the first.
// Level tests then call SetLevelPointers for a zero-based slot before reading its record through
// GetLevelPointers or GetLevelLump. Where messages matter, standard error is captured around just
// the call under test.
class WADContainer : public WADTest
{
};

// A small file of both kinds of lumps: 3 lumps with data, one marker.
std::vector<Lump> SmallLumps()
{
    // The order matters to the tests that patch bytes: THINGS is lump 2 and holds one 10-byte
    // record. All four entries count as lumps, the empty marker too, hence the expected count of
    // 4.
    return {{"PLAYPAL", Palette(4)}, {"E1M1", ""}, {"THINGS", Thing(1, 2, 3, 4)}, {"TEXTMAP", "thing\n{\n}\n"}};
}

TEST_F(WADContainer, WrongTypesAndMissingFilesAddNothingSilently)
{
    const std::vector<Lump> tLumps = SmallLumps();
    struct Case
    {
        const char* mLabel;
        std::string mBytes;
    };
    // The type must match in case as well, and three bytes are too few to hold one.
    const Case tCases[] = {
        {"lower-case iwad", Wad(tLumps, "iwad")},
        {"other type", Wad(tLumps, "ZWAD")},
        {"empty file", ""},
        {"three bytes", "PWA"},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mLabel);
        ktest::StderrCapture tErrors;
        WADFile* rFile = Load({rCase.mBytes});
        // A file that does not start with a WAD type is passed over without a message, unlike a
        // damaged WAD, which is reported.
        EXPECT_EQ(tErrors.Stop(), "");
        EXPECT_FALSE(rFile->IsFileLoaded());
        EXPECT_EQ(rFile->GetLumpCount(), 0);
    }
    WADFile tFile;
    tFile.ParseFile(nullptr);
    tFile.ParseFile(mDir.File("absent.wad").c_str());
    EXPECT_FALSE(tFile.IsFileLoaded());
    // The same lumps under a proper type do load, so the refusals above come from the type and not
    // from the contents.
    EXPECT_EQ(Load({Wad(tLumps, "IWAD")})->GetLumpCount(), 4);
}

TEST_F(WADContainer, EveryTruncationIsRefusedWholeNamingTheFile)
{
    // The two layouts lose different things. With the directory last, cutting a single byte
    // damages the directory itself; with it first, the directory can be whole while the lump data
    // it points to is gone.
    for (bool tDirectoryFirst : {false, true}) {
        const std::string tWhole = Wad(SmallLumps(), "PWAD", tDirectoryFirst);
        ASSERT_EQ(Load({tWhole})->GetLumpCount(), 4);
        for (size_t tLength = 0; tLength < tWhole.size(); tLength++) {
            SCOPED_TRACE(testing::Message() << "directory first " << tDirectoryFirst << ", length " << tLength);
            ktest::StderrCapture tErrors;
            WADFile* rFile = Load({tWhole.substr(0, tLength)});
            const std::string tText = tErrors.Stop();
            EXPECT_FALSE(rFile->IsFileLoaded());
            // No lump read before the fault was found may remain: a file is taken whole or not at
            // all.
            EXPECT_EQ(rFile->GetLumpCount(), 0);
            // Below four bytes the type cannot be read, so the file is passed over silently. From
            // four bytes on it is known to be a PWAD, and the refusal has to name it; map0.wad is
            // the name Load gives the first file.
            if (tLength < 4) {
                EXPECT_EQ(tText, "");
            } else {
                EXPECT_NE(tText.find("map0.wad refused: "), std::string::npos) << tText;
            }
        }
    }
}

TEST_F(WADContainer, CountsAndPlacesOutsideTheFileAreRefused)
{
    const std::string tGood = Wad(SmallLumps());
    // Returns a copy of the good file with one 32-bit field overwritten, low byte first:
    // 0x7FFFFFFF is stored as FF FF FF 7F. The good file itself stays unchanged for the next case.
    auto tPatched = [&](size_t pAt, uint32_t pValue) {
        std::string tBytes = tGood;
        for (int i = 0; i < 4; i++) tBytes[pAt + i] = static_cast<char>((pValue >> (8 * i)) & 0xFF);
        return tBytes;
    };
    // The directory closes the file with 16 bytes for each of the four lumps. Entry 2 therefore
    // starts 32 bytes in, with the place of its data first and the size four bytes later.
    const size_t tDirectoryAt = tGood.size() - 4 * 16;
    struct Case
    {
        const char* mLabel;
        std::string mBytes;
        const char* mFault;
    };
    // The values are picked to catch 32-bit arithmetic. 2147483647 entries of 16 bytes need
    // 34359738352 bytes, which cut to 32 bits is 4294967280. A size of 0xFFFFFFF8 added to a place
    // p wraps to p - 8, which would seem to lie inside the file. The lump placed exactly at the
    // file's size ends 10 bytes past it.
    const Case tCases[] = {
        {"negative count", tPatched(4, 0xFFFFFFFFu), "lump count -1 is negative"},
        {"huge count", tPatched(4, 0x7FFFFFFFu), "directory of 2147483647 lumps"},
        {"directory past the end", tPatched(8, 0xFFFFFFF0u), "runs past the end of the file"},
        {"lump past the end", tPatched(tDirectoryAt + 16 * 2, static_cast<uint32_t>(tGood.size())), "lump 2 (THINGS)"},
        {"lump size wrapping 32 bits", tPatched(tDirectoryAt + 16 * 2 + 4, 0xFFFFFFF8u), "lump 2 (THINGS)"},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mLabel);
        ktest::StderrCapture tErrors;
        WADFile* rFile = Load({rCase.mBytes});
        const std::string tText = tErrors.Stop();
        EXPECT_EQ(rFile->GetLumpCount(), 0);
        // Matching the fault text shows that the intended check refused the file, and not another
        // one that happened to fail first.
        EXPECT_NE(tText.find(rCase.mFault), std::string::npos) << tText;
    }
}

TEST_F(WADContainer, AnEmptyDirectoryLoadsNothingButCountsAsRead)
{
    // Zero lumps is a valid count, so the loaded flag tells that a file was read, not that it
    // holds anything.
    WADFile* rFile = Load({Wad({})});
    EXPECT_TRUE(rFile->IsFileLoaded());
    EXPECT_EQ(rFile->GetLumpCount(), 0);
    EXPECT_EQ(rFile->FindLump("PLAYPAL"), nullptr);
}

TEST_F(WADContainer, FlatRunsFollowTheMarkers)
{
    WADFile* rFile = Load({Wad({{"A", "a"},
                                {"F_START", ""},
                                {"B", "b"},
                                {"F_END", ""},
                                {"C", "c"},
                                {"FF_START", ""},
                                {"D", "d"},
                                {"FF_END", ""},
                                {"E", "e"},
                                {"f_end", ""},
                                {"G", "g"}})});
    // The markers that open and close a run are not flats themselves. FF_START opens a run but
    // FF_END does not close it: it is marked as a flat like any lump inside, and so is E after it.
    // The run lasts until F_END, here in lower case.
    const bool tExpected[] = {false, false, true, false, false, false, true, true, true, false, false};
    ASSERT_EQ(rFile->GetLumpCount(), 11);
    for (int i = 0; i < 11; i++) EXPECT_EQ(rFile->GetLump(i)->mIsFlat, tExpected[i]) << rFile->GetLump(i)->mName;
}

TEST_F(WADContainer, LevelTagsFollowTheMarkers)
{
    WADFile* rFile = Load({Wad({{"THINGS", "t"},
                                {"E1M3", ""},
                                {"THINGS", "t"},
                                {"TEXTMAP", "x"},
                                {"MAP12", ""},
                                {"linedefs", "l"},
                                {"SEGS", "s"},
                                {"MAPINFO", "m"},
                                {"SECTORS", "s"},
                                {"MAP99", ""},
                                {"VERTEXES", "v"}})});
    // The tag is the zero-based slot of the marker before the lump: E1M3 gives 2, MAP12 gives 11.
    // Markers, TEXTMAP and SEGS keep -1, and lump names match in any case. MAPINFO also changes
    // the current level, so SECTORS no longer gets 11, and nothing is tagged after MAP99.
    const int tExpected[] = {-1, -1, 2, -1, -1, 11, -1, -1, 23, -1, -1};
    ASSERT_EQ(rFile->GetLumpCount(), 11);
    for (int i = 0; i < 11; i++) EXPECT_EQ(rFile->GetLump(i)->mLevelTag, tExpected[i]) << i << " " << rFile->GetLump(i)->mName;
}

TEST_F(WADContainer, LumpLookupsTellCaseAndFlats)
{
    WADFile tEmpty;
    EXPECT_EQ(tEmpty.FindLump("PLAYPAL"), nullptr);
    // Stone and STONE differ only in case and in being a flat, so each lookup shows which one it
    // picks. FindLump compares case and accepts flats; FindLumpNonFlat ignores case and passes
    // over the flat at 1 to reach the patch at 3.
    WADFile* rFile = Load({Wad({{"F_START", ""}, {"Stone", "flat"}, {"F_END", ""}, {"STONE", "patch"}, {"PLAYPAL", "p"}})});
    EXPECT_EQ(rFile->FindLump("Stone"), rFile->GetLump(1));
    EXPECT_EQ(rFile->FindLump("stone"), nullptr);
    // A name that merely begins with a lump's name is no match.
    EXPECT_EQ(rFile->FindLump("PLAYPALX"), nullptr);
    EXPECT_EQ(rFile->FindLumpNonFlat("stone"), rFile->GetLump(3));
    EXPECT_EQ(rFile->FindLumpNonFlat(nullptr), nullptr);
}

TEST_F(WADContainer, MergesReplaceLumpsOfNoLevelBeforeTheFirstMarker)
{
    const std::string tFirst = Wad(Join({{"PLAYPAL", "old"}, {"PNAMES", "old"}}, BinaryRoom("E1M1", Thing(0, 0, 0, 2014))));
    const std::string tSecond = Wad({{"PLAYPAL", "new"},
                                     {"THINGS", "replaces-nothing"},
                                     {"E1M2", ""},
                                     {"PNAMES", "after"},
                                     {"ENDMAP", ""},
                                     {"EXTRA", "x"}});
    WADFile* rFile = Load({tFirst, tSecond});
    // The first file gives 13 lumps: two loose ones, the E1M1 marker and its ten. Of the second
    // file's six, PLAYPAL replaces, the two empty markers are dropped and three are appended.
    ASSERT_EQ(rFile->GetLumpCount(), 13 + 3);
    // In place, and taking the new file's tag.
    const WAD_Directory_Entry* rPalette = rFile->GetLump(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rPalette->mData.get()), rPalette->mSize), "new");
    EXPECT_EQ(rPalette->mLevelTag, -2);
    // The first file's level lumps are never replaced: the new THINGS is appended.
    EXPECT_EQ(rFile->GetLump(3)->mSize, 10u);
    EXPECT_STREQ(rFile->GetLump(13)->mName, "THINGS");
    EXPECT_EQ(rFile->GetLump(13)->mLevelTag, -2);
    // After a marker the lump is appended, tagged with the marker's level, and the
    // first file's copy is still the one found. The empty markers are dropped.
    EXPECT_STREQ(rFile->GetLump(14)->mName, "PNAMES");
    EXPECT_EQ(rFile->GetLump(14)->mLevelTag, 1);
    // FindLump returns the first match, so an appended lump of the same name stays hidden behind
    // the earlier one.
    EXPECT_EQ(rFile->FindLump("PNAMES"), rFile->GetLump(1));
    EXPECT_STREQ(rFile->GetLump(15)->mName, "EXTRA");
    // ENDMAP closes the level although it is not kept itself: EXTRA gets -2, the tag for a later
    // file's lumps outside a level, and not E1M2's 1.
    EXPECT_EQ(rFile->GetLump(15)->mLevelTag, -2);
    EXPECT_EQ(rFile->FindLump("E1M2"), nullptr);
}

TEST_F(WADContainer, EqualNamesBeforeTheMarkerReplaceInTurn)
{
    // Each new lump takes the next copy not yet replaced, so X goes to the first PATCH and Y to
    // the second. The third has no counterpart and keeps its data.
    WADFile* rFile = Load({Wad({{"PATCH", "a"}, {"PATCH", "b"}, {"PATCH", "c"}}), Wad({{"patch", "X"}, {"PATCH", "Y"}})});
    ASSERT_EQ(rFile->GetLumpCount(), 3);
    EXPECT_EQ(rFile->GetLump(0)->mData[0], 'X');
    EXPECT_EQ(rFile->GetLump(1)->mData[0], 'Y');
    EXPECT_EQ(rFile->GetLump(2)->mData[0], 'c');
}

TEST_F(WADContainer, ThousandsOfLumpsMergeByName)
{
    std::vector<Lump> tFirst;
    std::vector<Lump> tSecond;
    for (int i = 0; i < 3000; i++) {
        // For even i the names run l2998, l2996 and so on down to l0, so exactly the even-numbered
        // lumps are replaced. The 1500 odd values of i add N1 to N2999, giving 3000 + 1500 = 4500.
        tFirst.push_back({"L" + std::to_string(i), "old"});
        // The second file replaces every other lump, in reverse order, and adds one each time.
        if (i % 2 == 0) tSecond.push_back({"l" + std::to_string(2998 - i), "new"});
        else tSecond.push_back({"N" + std::to_string(i), "add"});
    }
    WADFile* rFile = Load({Wad(tFirst), Wad(tSecond)});
    ASSERT_EQ(rFile->GetLumpCount(), 4500);
    for (int i = 0; i < 3000; i++) {
        const WAD_Directory_Entry* rEntry = rFile->GetLump(i);
        EXPECT_EQ(rEntry->mData[0], i % 2 == 0 ? 'n' : 'o') << i;
    }
    // A replaced lump keeps its place but takes the new file's spelling. Appended lumps follow in
    // their own file's order, so N2999, the 1500th, lands at 4499.
    EXPECT_STREQ(rFile->GetLump(0)->mName, "l0");
    EXPECT_STREQ(rFile->GetLump(3000)->mName, "N1");
    EXPECT_EQ(rFile->FindLump("N2999"), rFile->GetLump(4499));
}

TEST_F(WADContainer, ALaterTextMapTakesTheLevelOver)
{
    const std::string tFirst = Wad(Join(BinaryRoom("E1M1", ""), BinaryRoom("E1M2", "")));
    // The empty E1M2 marker of this file is dropped in the merge; what still links the appended
    // TEXTMAP to slot 1 is its tag.
    const std::string tSecond = Wad({{"E1M2", ""}, {"TEXTMAP", UdmfRoom()}, {"ENDMAP", ""}});
    WADFile* rFile = Load({tFirst, tSecond});
    ktest::StderrCapture tErrors;
    rFile->SetLevelPointers(1);
    EXPECT_EQ(tErrors.Stop(), "--> This level went from WAD to UDMF.\n");
    const WAD_LevelPointers* rLevel = rFile->GetLevelPointers(1);
    EXPECT_TRUE(rLevel->mIsUDMF);
    EXPECT_EQ(rLevel->mLevelIndex, 1);
    EXPECT_EQ(rFile->GetLevelLump(1, WAD_LevelPointers::cTextMap), rFile->FindLump("TEXTMAP"));
    // The binary lumps stay recorded; E1M1 is untouched.
    EXPECT_NE(rFile->GetLevelLump(1, WAD_LevelPointers::cThings), nullptr);
    rFile->SetLevelPointers(0);
    EXPECT_FALSE(rFile->GetLevelPointers(0)->mIsUDMF);
}

std::vector<Lump> WithoutLast(std::vector<Lump> pLumps)
{
    // The list must not be empty, since pop_back on an empty vector is undefined. The parameter is
    // a copy, so the caller's list is left alone.
    pLumps.pop_back();
    return pLumps;
}

TEST_F(WADContainer, LevelSlotsFindTheirMarkers)
{
    struct Case
    {
        const char* mLabel;
        std::vector<Lump> mLumps;
        int mSlot;
        int mLevelIndex;
        int mThingsSize;
    };
    // Slot 0 answers to both E1M1 and MAP01, and E1M1 wins even when it comes later: one 10-byte
    // thing is found, not two. E2M3 is slot (2 - 1) * 10 + (3 - 1) = 12, the same as MAP13. With a
    // lump missing the level index stays -1 although the THINGS found is still recorded, so only
    // the index tells whether a level is complete.
    const Case tCases[] = {
        {"E1M1 before MAP01", Join(BinaryRoom("MAP01", Thing(0, 0, 0, 1) + Thing(0, 0, 0, 1)), BinaryRoom("E1M1", Thing(0, 0, 0, 1))), 0, 0, 10},
        {"doubled marker: the later", Join(BinaryRoom("E1M1", Thing(0, 0, 0, 1)), BinaryRoom("E1M1", Thing(0, 0, 0, 1) + Thing(0, 0, 0, 1))), 0, 0, 20},
        {"slot 12 is E2M3", BinaryRoom("E2M3", Thing(0, 0, 0, 1)), 12, 12, 10},
        {"slot 12 as MAP13", BinaryRoom("MAP13", Thing(0, 0, 0, 1)), 12, 12, 10},
        {"marker names are exact", BinaryRoom("e1m1", Thing(0, 0, 0, 1)), 0, -1, -1},
        {"a missing binary lump", WithoutLast(BinaryRoom("E1M1", "")), 0, -1, 0},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mLabel);
        WADFile* rFile = Load({Wad(rCase.mLumps)});
        rFile->SetLevelPointers(rCase.mSlot);
        EXPECT_EQ(rFile->GetLevelPointers(rCase.mSlot)->mLevelIndex, rCase.mLevelIndex);
        const WAD_Directory_Entry* rThings = rFile->GetLevelLump(rCase.mSlot, WAD_LevelPointers::cThings);
        // -1 stands for no THINGS recorded, which keeps it apart from 0, a THINGS lump that is
        // present but empty.
        EXPECT_EQ(rThings ? static_cast<int>(rThings->mSize) : -1, rCase.mThingsSize);
    }
}

TEST_F(WADContainer, ATextMapLevelRecordsOnlyTheRunOfLevelLumps)
{
    WADFile* rFile = Load({Wad({{"MAP01", ""}, {"TEXTMAP", UdmfRoom()}, {"ZNODES", "z"}, {"THINGS", "t"}, {"ENDMAP", ""}})});
    rFile->SetLevelPointers(0);
    const WAD_LevelPointers* rLevel = rFile->GetLevelPointers(0);
    EXPECT_TRUE(rLevel->mIsUDMF);
    EXPECT_EQ(rLevel->mLevelIndex, 0);
    EXPECT_EQ(rLevel->mLumps[WAD_LevelPointers::cTextMap], 1);
    // ZNODES ends the run, so the THINGS after it is not recorded even though ENDMAP is still to
    // come. Entries hold positions in the lump table, with -1 for none.
    for (int i = WAD_LevelPointers::cThings; i < WAD_LevelPointers::cLumpsTotal; i++) EXPECT_EQ(rLevel->mLumps[i], -1);
}

TEST_F(WADContainer, SlotsOutsideTheRangeAreRefused)
{
    WADFile* rFile = Load({Wad(BinaryRoom("E1M1", ""))});
    for (int tSlot : {32, -1}) {
        rFile->SetLevelPointers(tSlot);
        EXPECT_EQ(rFile->GetLevelPointers(tSlot), nullptr);
        ktest::StderrCapture tErrors;
        rFile->ActivateLevel(tSlot);
        const std::string tText = tErrors.Stop();
        // The message is searched for, not compared whole, so other output of the activation does
        // not matter.
        EXPECT_NE(tText.find("Error, room " + std::to_string(tSlot) + " was out of range.\n"), std::string::npos) << tText;
        EXPECT_FALSE(rFile->IsLevelActive());
    }
}

TEST_F(WADContainer, ClearingReturnsToTheDefaultsButKeepsThePalette)
{
    WADFile* rFile = Load({Wad(Join(TextureSet(), BinaryRoom("E1M1", Thing(64, 64, 0, 2014))))});
    rFile->BeginLevel(0);
    // Without an active level the checks for emptiness after Clear would prove nothing.
    ASSERT_TRUE(rFile->IsLevelActive());
    const KestrelColor tColor = rFile->GetPaletteColor(3);
    rFile->Clear(false);
    EXPECT_FALSE(rFile->IsFileLoaded());
    EXPECT_FALSE(rFile->IsLevelActive());
    EXPECT_EQ(rFile->GetLumpCount(), 0);
    EXPECT_TRUE(rFile->GetSectors().empty());
    EXPECT_TRUE(rFile->GetWorldSprites().empty());
    EXPECT_TRUE(rFile->GetFlats().empty());
    EXPECT_EQ(rFile->GetSkyTexture(), nullptr);
    EXPECT_EQ(rFile->GetLevelPointers(0)->mLevelIndex, -1);
    // The list of world polygons must exist even after clearing, unlike the sky texture, which
    // goes back to null.
    EXPECT_NE(rFile->GetWorldPolygons(), nullptr);
    EXPECT_FLOAT_EQ(rFile->GetPaletteColor(3).g, tColor.g);
    EXPECT_TRUE(rFile->IsOfType(WADFile::cxTypeCode));
    EXPECT_FALSE(rFile->IsOfType(2000));
}

} // namespace
