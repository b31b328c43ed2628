// Visual-novel saves: round trip of the checkpoint and the scene, the ring of ten
// backups, hostile checkpoint scripts and cut files refused whole, and the
// gallery file with its bounds.
#include "core/saves/SaveManager.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/level/VeilwoodLevel.h"

#include "SaveManagerFixture.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture for the visual-novel tests. SetUp builds a dialogue engine with the two characters the
// saves name; SaveScene writes a known state, ScrambleScene overwrites it in memory, and
// ExpectScrambled then tells whether a refused load left that state alone.
class NovelSaveTest : public ktest::SaveFixture
{
protected:
    // The base class goes first because the lines after it already use mDir. The checkpoint and
    // the background are reset here since the level outlives a test and would otherwise carry
    // values over from the one before.
    void SetUp() override
    {
        SaveFixture::SetUp();
        // The placeholder level lives for the whole run; the dialogue engine is
        // made fresh with the cast the saves name.
        VeilwoodDialogue::Fetch()->SetPlayerName("Tester");
        for (const char* rName : {"Mei", "Jun"}) {
            auto* tCharacter = new VeilwoodDialogueCharacter();
            tCharacter->AddExpression("Face", mDir.File("NoSkeleton").c_str(), "Root/Images/Test/NoPortrait", "Idle", "Talk");
            // Happy and Sad are the emotions SaveScene stores, Angry the one ScrambleScene puts
            // over them, so both steps name emotions that each character knows.
            for (const char* rEmotion : {"Happy", "Sad", "Angry"}) tCharacter->AddEmotionMap(rEmotion, "Face", "Idle");
            VeilwoodDialogue::Fetch()->RegisterCharacter(rName, tCharacter);
        }
        VeilwoodLevel::Fetch()->SetCheckpoint("No Checkpoint", "No Script", "No Argument");
        VeilwoodLevel::Fetch()->SetBackground("Null");
    }
    // The pointer is cleared right after the delete, so nothing that runs in the base TearDown can
    // reach the deleted engine through it.
    void TearDown() override
    {
        delete VeilwoodDialogue::xStaticCopy;
        VeilwoodDialogue::xStaticCopy = nullptr;
        SaveFixture::TearDown();
    }

    // Set to null when the fixture is constructed, which is before SetUp, so that the first Fetch
    // there finds no engine and makes a new one.
    ktest::ValueGuard<VeilwoodDialogue*> mDialogueGuard{VeilwoodDialogue::xStaticCopy, nullptr};

    std::string Script(const char* pName) const { return mVeilwoodRoot + "/Scripts/" + pName; }
    // The base name matters to the backup tests: a save called Save03 gets backups called
    // Save03Backup00 to Save03Backup09.
    std::string SavePath() const { return mDir.File("Saves/Save03.blf"); }

    // A checkpoint, a scene and a variable, then saved.
    void SaveScene()
    {
        VeilwoodLevel::Fetch()->SetCheckpoint("Chapter 2", Script("Chapter2.lua").c_str(), "Harbour");
        VeilwoodLevel::Fetch()->SetBackground("Root/Images/Backgrounds/Harbour");
        VeilwoodDialogue::Fetch()->SetPlayerName("Alexandria");
        // The list is made of name and emotion pairs with a bar after each part, the last one
        // included. ComposeCharacterList gives back the same form.
        VeilwoodDialogue::Fetch()->ShowCharacterBySet("Mei|Happy|Jun|Sad|");
        // The save below happens while this guard is in scope, so the file and the PlayTime
        // variable get 4321 whatever the real counter holds.
        ktest::ValueGuard<int32_t> tTime(VeilwoodLevel::xPlayTime, 4321);
        // A value that cannot come from the stage. The round trip later expects the character list
        // here, which shows that saving overwrites the variable from the dialogue engine.
        SetVar("Root/Variables/System/Player/VisibleChars", 0.0f, "Nobody");
        SetVar("Root/Variables/System/Player/LastMusic", 0.0f, "nO mUSIC");
        SetVar("Root/Variables/Story/Flags/iChapter", 2.0f, nullptr);
        ASSERT_TRUE(mSaves.SaveVeilwoodFile(SavePath().c_str()));
    }

    // Gives the checkpoint, background, player name, emotions and chapter flag values that differ
    // from those of SaveScene, so a value that matches the save after a load can only have come
    // from the file.
    void ScrambleScene()
    {
        VeilwoodLevel::Fetch()->SetCheckpoint("Elsewhere", "Elsewhere.lua", "None");
        VeilwoodLevel::Fetch()->SetBackground("Null");
        VeilwoodDialogue::Fetch()->SetPlayerName("Scrambled");
        // Both stay on stage: only their emotions are scrambled.
        VeilwoodDialogue::Fetch()->ShowCharacterBySet("Mei|Angry|Jun|Angry|");
        SetVar("Root/Variables/Story/Flags/iChapter", 9.0f, nullptr);
    }

    // Samples one value each from the level, the dialogue engine and the variables. A load that
    // applied just one of its blocks before failing would change one of them.
    void ExpectScrambled()
    {
        EXPECT_STREQ(VeilwoodLevel::Fetch()->GetCheckpointName(), "Elsewhere");
        EXPECT_STREQ(VeilwoodDialogue::Fetch()->GetPlayerName(), "Scrambled");
        EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Story/Flags/iChapter"), 9.0f);
    }

    // A visual-novel save made by hand, with the given checkpoint script and variables.
    std::string HandMade(const std::string& pScript, const std::vector<std::pair<std::string, std::string>>& pVars)
    {
        // Layout: magic and tag with no length in front, then checkpoint name, script and argument
        // as length-prefixed strings, then the variable tag, a 32-bit count and the variables. The
        // script is not checked here, so a test can store a path that the game would not write.
        BirchAutoBuffer tBuffer;
        tBuffer.AppendStringWithoutNull("KESTv101LOADINFO_");
        tBuffer.AppendStringWithLen("Chapter 3");
        tBuffer.AppendStringWithLen(pScript.c_str());
        tBuffer.AppendStringWithLen("Arg");
        tBuffer.AppendStringWithoutNull("SCRIPTVARS_");
        tBuffer.AppendInt32(static_cast<int32_t>(pVars.size()));
        for (const auto& tVar : pVars) {
            tBuffer.AppendStringWithLen(tVar.first.c_str());
            // The type letter stands between the name and the value; S marks a string value.
            tBuffer.AppendCharacter('S');
            tBuffer.AppendStringWithLen(tVar.second.c_str());
        }
        // The length is passed because the bytes contain zeros, for instance in the count, and a
        // plain C string would end at the first. The copy is made before the buffer goes out of
        // scope.
        return std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
    }
};

TEST_F(NovelSaveTest, RoundTripRestoresCheckpointVariablesAndScene)
{
    SaveScene();
    const std::string tBytes = ktest::TempDir::Read(SavePath());
    // 17 bytes are the 8 of the magic plus the 9 of the first tag, which follow each other with
    // nothing between them.
    EXPECT_EQ(tBytes.substr(0, 17), "KESTv101LOADINFO_");
    // Play time, player name and visible characters are read before the load: saving itself must
    // have put them into the variables.
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Player/PlayTime"), 4321.0f);
    EXPECT_EQ(VarString("Root/Variables/System/Player/Playername"), "Alexandria");
    EXPECT_EQ(VarString("Root/Variables/System/Player/VisibleChars"), "Mei|Happy|Jun|Sad|");

    ScrambleScene();
    ASSERT_TRUE(mSaves.LoadVeilwoodFile(SavePath().c_str()));
    VeilwoodLevel* tLevel = VeilwoodLevel::Fetch();
    EXPECT_STREQ(tLevel->GetCheckpointName(), "Chapter 2");
    EXPECT_EQ(tLevel->GetCheckpointScript(), Script("Chapter2.lua"));
    EXPECT_STREQ(tLevel->GetCheckpointArg(), "Harbour");
    EXPECT_STREQ(tLevel->GetLastBackgroundPath(), "Root/Images/Backgrounds/Harbour");
    EXPECT_STREQ(VeilwoodDialogue::Fetch()->GetPlayerName(), "Alexandria");
    // The caller owns the composed string and releases it with free.
    char* tCharacters = VeilwoodDialogue::Fetch()->ComposeCharacterList();
    EXPECT_STREQ(tCharacters, "Mei|Happy|Jun|Sad|");
    free(tCharacters);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Story/Flags/iChapter"), 2.0f);
}

// With an empty variable list the load has no player name to apply. It must fall back to "Vor" and
// not keep "Tester", which SetUp gave the engine.
TEST_F(NovelSaveTest, SaveWithoutPlayerNameVariableLoadsAsVor)
{
    const std::string tPath = mDir.Write("Saves/Save01.blf", HandMade(Script("Chapter3.lua"), {}));
    ASSERT_TRUE(mSaves.LoadVeilwoodFile(tPath.c_str()));
    EXPECT_STREQ(VeilwoodDialogue::Fetch()->GetPlayerName(), "Vor");
    EXPECT_STREQ(VeilwoodLevel::Fetch()->GetCheckpointName(), "Chapter 3");
}

// The written slot is the lowest missing one, or 0 when all ten exist, and the slot after it is
// deleted, wrapping from 9 to 0. The deleted slot is the gap that the next save will find, and so
// the ring moves on.
TEST_F(NovelSaveTest, BackupRingWritesTheFirstFreeSlotAndFreesTheNext)
{
    struct Case
    {
        const char* rName;
        // Slots that hold a file before the save.
        std::vector<int> rPresent;
        int rWritten;
        // May be a slot that was empty anyway, such as 6 when 0 to 4 exist; erasing it from the
        // expected set then changes nothing.
        int rDeleted;
    };
    // With 0 to 8 present, slot 9 is written and (9 + 1) % 10 = 0 is deleted. With a gap at 3,
    // slot 3 is written and 4 deleted, although 4 held a backup.
    const Case tCases[] = {
        {"none yet", {}, 0, 1},
        {"00 to 04", {0, 1, 2, 3, 4}, 5, 6},
        {"00 to 08", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, 0},
        {"all ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 1},
        {"gap at 03", {0, 1, 2, 4, 5, 6}, 3, 4},
    };
    for (const Case& tCase : tCases) {
        SCOPED_TRACE(tCase.rName);
        // The cases share one folder, so the backups of the previous case have to go first. The
        // result of remove is ignored because many slots do not exist.
        for (int i = 0; i < 10; i++) std::remove(mDir.File("SaveBackups/Save03Backup0" + std::to_string(i) + ".blf").c_str());
        for (int tSlot : tCase.rPresent)
            mDir.Write("SaveBackups/Save03Backup0" + std::to_string(tSlot) + ".blf", "old");

        // Several dots: the base name ends at the first.
        ASSERT_TRUE(mSaves.SaveVeilwoodFile(mDir.File("Saves/Save03.old.blf").c_str()));
        EXPECT_TRUE(SaveManager::xRunBackupSave);

        // For the gap at 3 this gives {0, 1, 2, 4, 5, 6} plus 3 minus 4, which is {0, 1, 2, 3, 5,
        // 6}.
        std::set<int> tExpected(tCase.rPresent.begin(), tCase.rPresent.end());
        tExpected.insert(tCase.rWritten);
        tExpected.erase(tCase.rDeleted);
        std::set<int> tFound;
        for (int i = 0; i < 10; i++) {
            // An empty read counts as a missing slot. This works because the old backups hold the
            // text "old" and a real backup holds a whole save.
            const std::string tBackup = ktest::TempDir::Read(mDir.File("SaveBackups/Save03Backup0" + std::to_string(i) + ".blf"));
            if (tBackup.empty()) continue;
            tFound.insert(i);
            // The content is compared too: when all ten exist, slot 0 is in the set before and
            // after, and only its bytes show that it was rewritten.
            if (i == tCase.rWritten) {
                EXPECT_EQ(tBackup, ktest::TempDir::Read(mDir.File("Saves/Save03.old.blf")));
            }
        }
        EXPECT_EQ(tFound, tExpected);
    }
}

TEST_F(NovelSaveTest, MissingBackupFolderStillWritesTheSave)
{
    // remove deletes a directory only when it is empty, so this has to come before a save puts a
    // backup into it.
    std::remove(mDir.File("SaveBackups").c_str());
    ktest::StderrCapture tCapture;
    EXPECT_TRUE(mSaves.SaveVeilwoodFile(SavePath().c_str()));
    EXPECT_EQ(tCapture.Stop(), ""); // the save was written: no "Nothing was saved"
    EXPECT_FALSE(ktest::TempDir::Read(SavePath()).empty());
    // A backup that could not be written must not switch backups off for later saves.
    EXPECT_TRUE(SaveManager::xRunBackupSave);

    // With backups off, no backup is attempted at all.
    mDir.Write("SaveBackups/.keep", "");
    ktest::ValueGuard<bool> tOff(SaveManager::xRunBackupSave, false);
    EXPECT_TRUE(mSaves.SaveVeilwoodFile(SavePath().c_str()));
    // The .keep file was written just above, so the empty list relies on ListDir leaving that name
    // out.
    EXPECT_EQ(ListDir("SaveBackups"), std::vector<std::string>{});
}

TEST_F(NovelSaveTest, HostileCheckpointScriptsRefuseTheWholeLoad)
{
    const std::string tInside = Script("Chapter3.lua");
    // Each path ends outside the script root or names no file. From Scripts, three steps up land
    // two folders above the root. The "Sibling" path begins with the same text as the root but is
    // another folder, so comparing prefixes without the separator would accept it.
    const std::string tHostile[] = {
        "../../Escape.lua",
        "/etc/Escape.lua",
        mVeilwoodRoot + "/../Escape.lua",
        mVeilwoodRoot + "/Scripts/../../../Escape.lua",
        mVeilwoodRoot + "\\..\\Escape.lua",
        mVeilwoodRoot + "Sibling/Escape.lua",
        mVeilwoodRoot + "/",
        "Data/Other/Escape.lua",
    };
    for (const std::string& tScript : tHostile) {
        SCOPED_TRACE(tScript);
        // Done again in each round, so that a value leaked by one path cannot be mistaken for the
        // result of the next.
        ScrambleScene();
        const std::string tPath = mDir.Write(
            "Saves/Save02.blf", HandMade(tScript, {{"Root/Variables/Story/Flags/iChapter", "Captured"}}));
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(mSaves.LoadVeilwoodFile(tPath.c_str()));
        // The load screen's words for it.
        const char* tRefusal = nullptr;
        // The check gives its verdict without loading, and must agree with the load on the same
        // file.
        EXPECT_FALSE(SaveManager::CanLoadVeilwoodFile(tPath.c_str(), &tRefusal));
        EXPECT_STREQ(tRefusal, "Unsafe checkpoint");
        EXPECT_NE(tErrors.Stop().find("Save02.blf"), std::string::npos);
        ExpectScrambled();
        // Scrambling set this variable with a null string, which reads back as "NULL". "Captured"
        // here would mean that variables were applied before the script path was refused.
        EXPECT_EQ(VarString("Root/Variables/Story/Flags/iChapter"), "NULL");
    }
    const std::string tPath = mDir.Write("Saves/Save02.blf", HandMade(tInside, {}));
    // Starts as a non-null text so that the null expected below proves the check clears the
    // pointer when it accepts a file.
    const char* tRefusal = "unset";
    EXPECT_TRUE(SaveManager::CanLoadVeilwoodFile(tPath.c_str(), &tRefusal));
    EXPECT_EQ(tRefusal, nullptr);
    EXPECT_TRUE(mSaves.LoadVeilwoodFile(tPath.c_str()));
    EXPECT_EQ(VeilwoodLevel::Fetch()->GetCheckpointScript(), tInside);
}

// Tries every shorter length of a good save, then one byte too many, then a tag with one letter in
// the wrong case. The last has the right size, so only an exact comparison of the tag can refuse
// it.
TEST_F(NovelSaveTest, TruncatedOrCorruptSavesApplyNothing)
{
    SaveScene();
    const std::string tWhole = ktest::TempDir::Read(SavePath());
    std::vector<std::string> tBad;
    for (size_t tLength = 0; tLength < tWhole.size(); tLength++) tBad.push_back(tWhole.substr(0, tLength));
    tBad.push_back(tWhole + "x");
    std::string tFlipped = tWhole;
    tFlipped[tFlipped.find("SCRIPTVARS_")] = 's';
    tBad.push_back(tFlipped);

    for (size_t i = 0; i < tBad.size(); i++) {
        SCOPED_TRACE(i);
        ScrambleScene();
        const std::string tPath = mDir.Write("Saves/Cut.blf", tBad[i]);
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(mSaves.LoadVeilwoodFile(tPath.c_str()));
        // The load screen's words: a file cut inside its magic is no save at all.
        const char* tRefusal = nullptr;
        EXPECT_FALSE(SaveManager::CanLoadVeilwoodFile(tPath.c_str(), &tRefusal));
        // The cuts were added in order of length, so for them the index is the file size. Sizes 0
        // to 7 end inside the 8-byte magic; at 8 the magic is complete and the file counts as a
        // damaged save. The two altered files come last and fall under the same words.
        EXPECT_STREQ(tRefusal, i < 8 ? "Not a save file" : "File is damaged");
        EXPECT_NE(tErrors.Stop().find("Cut.blf"), std::string::npos);
        ExpectScrambled();
    }
    ktest::StderrCapture tErrors;
    const char* tRefusal = nullptr;
    EXPECT_FALSE(SaveManager::CanLoadVeilwoodFile(mDir.File("Saves/Missing.blf").c_str(), &tRefusal));
    EXPECT_STREQ(tRefusal, "Cannot be read");
    EXPECT_NE(tErrors.Stop().find("Missing.blf"), std::string::npos);
}

// --- Gallery ------------------------------------------------------------------

std::string GalleryFile(int pCount, const std::vector<std::string>& pNames)
{
    // The count is a separate parameter so that a test can make it disagree with the names. The
    // heading is in capitals while the game writes "Gallery Data v100"; files built here still
    // load, so its letter case does not matter.
    BirchAutoBuffer tBuffer;
    tBuffer.AppendStringWithoutNull("GALLERY DATA V100");
    tBuffer.AppendInt32(pCount);
    for (const std::string& tName : pNames) {
        // Each name is a 16-bit length followed by its bytes without a terminator. The cast limits
        // a name to 65535 bytes.
        tBuffer.AppendUInt16(static_cast<uint16_t>(tName.size()));
        tBuffer.AppendVoidData(tName.data(), static_cast<uint32_t>(tName.size()));
    }
    return std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
}

TEST_F(NovelSaveTest, GalleryRoundTripSetsEveryNameToOne)
{
    const std::string tPath = mDir.File("Saves/GalleryData.blf");
    {
        ktest::StderrCapture tQuiet;
        // Without a gallery heading in the library there is nothing to write, and the save must
        // fail without leaving an empty file.
        EXPECT_FALSE(mSaves.SaveVeilwoodGallery(tPath.c_str()));
    }
    EXPECT_TRUE(ktest::TempDir::Read(tPath).empty()) << "no heading, no file";

    SetVar("Root/Variables/Gallery/All/Sunset", 1.0f, nullptr);
    SetVar("Root/Variables/Gallery/All/Harbour", 1.0f, nullptr);
    ASSERT_TRUE(mSaves.SaveVeilwoodGallery(tPath.c_str()));
    // The 38 bytes are 17 for the heading, 4 for the count, 2 + 6 for Sunset and 2 + 7 for
    // Harbour. The names stand in the order they were added, not by alphabet.
    EXPECT_EQ(ktest::TempDir::Read(tPath),
              std::string("Gallery Data v100\x02\x00\x00\x00\x06\x00Sunset\x07\x00Harbour", 38));

    mLibrary.Purge("Root/Variables/Gallery/");
    // Harbour exists before the load with another number and a text. The load must raise the
    // number to 1 and leave the text, since the file holds names and no values.
    SetVar("Root/Variables/Gallery/All/Harbour", 0.5f, "Seen");
    ktest::StderrCapture tLog;
    ASSERT_TRUE(mSaves.LoadVeilwoodGallery(tPath.c_str()));
    EXPECT_NE(tLog.Stop().find("Variable: Root/Variables/Gallery/All/Sunset\n"), std::string::npos);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Gallery/All/Sunset"), 1.0f);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Gallery/All/Harbour"), 1.0f);
    EXPECT_EQ(VarString("Root/Variables/Gallery/All/Harbour"), "Seen");
}

TEST_F(NovelSaveTest, GalleryFilesOutOfBoundsOrCutLoadNothing)
{
    std::vector<std::string> tHundredOne;
    // The count is true for this list, so the refusal can only come from the number of names being
    // over the limit.
    for (int i = 0; i < 101; i++) tHundredOne.push_back("Entry" + std::to_string(i));
    const std::string tGood = GalleryFile(2, {"Alpha", "Beta"});
    struct Case
    {
        const char* rName;
        std::string rBytes;
    };
    // The cut name announces 4 bytes and has 2. A count of 3 with two names runs past the end,
    // while the trailing bytes are left over after the last name; both ends must match exactly.
    const Case tCases[] = {
        {"101 names", GalleryFile(101, tHundredOne)},
        {"negative count", GalleryFile(-1, {})},
        {"wrong header", "Gallery Data v200" + tGood.substr(17)},
        {"cut in a name", tGood.substr(0, tGood.size() - 2)},
        {"count larger than names", GalleryFile(3, {"Alpha", "Beta"})},
        {"trailing bytes", tGood + "zz"},
        {"cut in the header", tGood.substr(0, 10)},
    };
    for (const Case& tCase : tCases) {
        SCOPED_TRACE(tCase.rName);
        // Removes the heading, so finding it after the failed load shows that this load made it.
        mLibrary.Purge("Root/Variables/Gallery/");
        const std::string tPath = mDir.Write("Saves/GalleryData.blf", tCase.rBytes);
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(mSaves.LoadVeilwoodGallery(tPath.c_str()));
        EXPECT_NE(tErrors.Stop().find("GalleryData.blf"), std::string::npos);
        BirchLinkedList* tHeading = mLibrary.GetHeading("Root/Variables/Gallery/All/");
        ASSERT_NE(tHeading, nullptr) << "the heading is made whatever the file holds";
        // In the cut file "Alpha" is complete and still must not appear: names are applied after
        // the whole file has been accepted.
        EXPECT_EQ(tHeading->GetListSize(), 0);
    }

    // No names at all: only the heading is made.
    mLibrary.Purge("Root/Variables/Gallery/");
    const std::string tPath = mDir.Write("Saves/GalleryData.blf", GalleryFile(0, {}));
    EXPECT_TRUE(mSaves.LoadVeilwoodGallery(tPath.c_str()));
    ASSERT_NE(mLibrary.GetHeading("Root/Variables/Gallery/All/"), nullptr);
    EXPECT_EQ(mLibrary.GetHeading("Root/Variables/Gallery/All/")->GetListSize(), 0);

    // Names that cannot be one entry of the heading are skipped, the rest load.
    const std::string tMixed = mDir.Write("Saves/GalleryData.blf", GalleryFile(3, {"../Up", std::string(300, 'n'), "Fine"}));
    // The first name contains a separator and the second has 300 characters. Neither spoils the
    // file, so the load succeeds and the list holds just "Fine".
    ktest::StderrCapture tQuiet;
    EXPECT_TRUE(mSaves.LoadVeilwoodGallery(tMixed.c_str()));
    EXPECT_EQ(mLibrary.GetHeading("Root/Variables/Gallery/All/")->GetListSize(), 1);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Gallery/All/Fine"), 1.0f);
}

TEST_F(NovelSaveTest, GalleryScriptFunctionsNeedAPath)
{
    // Registers the Save_ functions; the scripts below could not call them otherwise.
    SaveManager::HookToLuaState(L());
    SetVar("Root/Variables/Gallery/All/Sunset", 1.0f, nullptr);
    const std::string tPath = mDir.File("Saves/GalleryData.blf");
    ASSERT_TRUE(Run("Save_WriteVeilwoodGalleryData('" + tPath + "')"));
    mLibrary.Purge("Root/Variables/Gallery/");
    ktest::StderrCapture tLog;
    // Run must succeed although the second call has no path: a missing argument is reported on
    // stderr and does not stop the script. The path sits in a single-quoted Lua string, so it must
    // contain no quote or backslash.
    ASSERT_TRUE(Run("Save_ReadVeilwoodGalleryData('" + tPath + "')\nSave_ReadVeilwoodGalleryData()"));
    EXPECT_NE(tLog.Stop().find("Save_ReadVeilwoodGalleryData: Failed, invalid argument list."), std::string::npos);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Gallery/All/Sunset"), 1.0f);
}

} // namespace
