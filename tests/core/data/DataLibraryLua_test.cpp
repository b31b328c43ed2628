// The data library as scripts use it: DL_ paths and the active-object stack, VM_
// script variables, Font_ registration, and the "SCRIPTVARS_" save block both ways.
#include "core/data/DataLibrary.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/base/RootObject.h"
#include "core/base/SysVar.h"
#include "core/files/VirtualFile.h"
#include "novel/level/VeilwoodLevel.h"
#include "present/images/BirchBitmap.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchPalette.h"
#include "support/GLContext.h"
#include "support/LibraryLuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The base fixture supplies the Lua state L(), the library mLibrary, the temporary folder mDir and
// Run(). This class adds the library's script functions and two helpers that move the variable
// block between the library and plain bytes.
class DataLibraryLuaTest : public ktest::LibraryLuaTest
{
protected:
    // The flag starts false in each test because VM_SetVar changes nothing while it is true.
    ktest::ValueGuard<bool> mCheckpointGuard{VeilwoodLevel::xIsRunningToCheckpoint, false};

    void SetUp() override
    {
        // The base set-up has to come first, since L() is used right after it.
        ktest::LibraryLuaTest::SetUp();
        DataLibrary::HookToLuaState(L());
    }

    // The block as the save files carry it: written with 2-byte string lengths.
    std::string WriteBlock()
    {
        // The buffer holds zero bytes (counts, lengths, floats), so the string is built from
        // pointer and cursor, not as a C string.
        BirchAutoBuffer tBuffer;
        mLibrary->WriteToBuffer(&tBuffer);
        return std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
    }
    bool ReadBlock(const std::string& pBytes)
    {
        // ReadFromFile takes a VirtualFile, so the bytes go to disk first. Each call reuses the
        // name block.bin.
        const std::string tPath = mDir.Write("block.bin", pBytes);
        VirtualFile tFile(tPath.c_str(), true);
        // This must be set before the read. A VirtualFile left alone reads 1-byte lengths, as
        // OneByteBlocksReadZeroAs256 relies on, and would misread every 2-byte length that
        // WriteBlock produces.
        tFile.SetUseOneByteForStringLengths(false);
        return mLibrary->ReadFromFile(&tFile);
    }
};

// Little-endian helpers for hand-built blocks.
std::string Int32(int32_t pValue)
{
    // The explicit length 4 keeps zero bytes: 3 becomes 03 00 00 00. The bytes are copied as the
    // host stores them, so the result is little-endian only on a little-endian host.
    return std::string(reinterpret_cast<const char*>(&pValue), 4);
}
std::string Float32(float pValue)
{
    // Copies the raw IEEE bits, so 2.0f becomes 00 00 00 40.
    return std::string(reinterpret_cast<const char*>(&pValue), 4);
}
std::string Text16(const std::string& pText)
{
    // The length prefix counts bytes and has no terminator: "evil" becomes 04 00 and then its four
    // letters. Text longer than 65535 bytes would wrap the prefix, so keep test strings short.
    const uint16_t tLen = static_cast<uint16_t>(pText.size());
    return std::string(reinterpret_cast<const char*>(&tLen), 2) + pText;
}

// The script only collects results in globals; the checks follow in C++. Pushing while nothing is
// active still counts as a push, so the later pop brings "nothing" back.
TEST_F(DataLibraryLuaTest, ScriptsBuildPathsAndUseTheActiveStack)
{
    mLibrary->AddPath("Root/Objects/Test/Test/");
    // Passing DeleteThis hands the new object to the library, which frees it on the unkept purge
    // in the script.
    mLibrary->RegisterPointer("Root/Objects/Test/Test/Thing", new RootObject(), RootObject::DeleteThis);
    ASSERT_TRUE(Run("DL_AddPath('Root/A/B/C/')\n"
                    "e1 = DL_Exists('Root/Objects/Test/Test/Thing')\n"
                    "e2 = DL_Exists('Root/Objects/Test/Test/Other')\n"
                    "e3 = DL_Exists()\n"
                    "DL_PushActiveEntity()\n"
                    "v0 = DL_ActiveIsValid()\n"
                    "DL_SetActiveObject('Root/Objects/Test/Test/Thing')\n"
                    "v1 = DL_ActiveIsValid()\n"
                    "t1 = DL_GetActiveObjectType()\n"
                    "DL_PopActiveObject()\n"
                    "v2 = DL_ActiveIsValid()\n"
                    "t2 = DL_GetActiveObjectType()\n"
                    "DL_ClearActiveEntity()\n"
                    "DL_Purge('Root/Objects/', false)\n"
                    "e4 = DL_Exists('Root/Objects/Test/Test/Thing')\n"));
    // The path was added with a trailing slash, yet the heading is looked up without one.
    EXPECT_NE(mLibrary->GetHeading("Root/A/B/C"), nullptr);
    EXPECT_EQ(GlobalText("e1"), "true");
    EXPECT_EQ(GlobalText("e2"), "false");
    // A call without arguments answers false and does not raise a Lua error.
    EXPECT_EQ(GlobalText("e3"), "false");
    EXPECT_EQ(GlobalText("v0"), "false");
    EXPECT_EQ(GlobalText("v1"), "true");
    // A plain RootObject reports type 0, the same number as no active object at all. Only v1 and
    // v2 tell the two states apart.
    EXPECT_EQ(GlobalText("t1"), "0");
    EXPECT_EQ(GlobalText("v2"), "false");
    EXPECT_EQ(GlobalText("t2"), "0");
    EXPECT_EQ(GlobalText("e4"), "false");
    // One push and one pop leave the stack balanced.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);

    // Wrong counts report and change nothing; purge misses stay quiet.
    ktest::StderrCapture tCapture;
    // Five calls give two messages: only the DL_AddPath without arguments and the DL_Purge with
    // one argument are reported. The purge of an absent heading, the table argument and the nil
    // path must all pass without output.
    ASSERT_TRUE(Run("DL_AddPath()\nDL_Purge('Root/Nothing/')\nDL_Purge('Root/Nothing/', true)\n"
                    "DL_SetActiveObject({})\nDL_AddPath(nil)\n"));
    EXPECT_EQ(tCapture.Stop(), "DL_AddPath: Failed, invalid argument list. INTERNAL.\n"
                               "DL_Purge: Failed, invalid argument list. INTERNAL.\n");
    // A purge that finds nothing must not leave message suppression switched on, or later misses
    // would go unreported.
    EXPECT_FALSE(mLibrary->GetSuppressFlag());
}

// Refusing an entry does more than print an error: it also empties the active slot, so a script
// can't go on working on the object it had before.
TEST_F(DataLibraryLuaTest, OnlyRootObjectsBecomeActive)
{
    RootObject::HookToLuaState(L());
    int tBorrowed = 0;
    mLibrary->AddPath("Root/Objects/Test/Test/");
    RootObject* tObject = new RootObject();
    mLibrary->RegisterPointer("Root/Objects/Test/Test/Thing", tObject, RootObject::DeleteThis);
    // Registered without a deletion function, so the library only borrows the address. It points
    // at a plain int, which would be misread if it were treated as a RootObject.
    mLibrary->RegisterPointer("Root/Objects/Test/Test/Borrowed", &tBorrowed);
    // The ID is handed over as a global so that the script can compare it with RO_GetID(), which
    // reads the active object.
    lua_pushinteger(L(), tObject->GetID());
    lua_setglobal(L(), "gThingID");
    ktest::StderrCapture tCapture;
    // VM_SetVar needs no DL_AddPath before it; it makes the headings on its way. Thing is made
    // active again before Borrowed is tried, so v2 being false shows that the refusal cleared a
    // valid object.
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/A/B/iVar', 'N', 5)\n"
                    "DL_SetActiveObject('Root/Objects/Test/Test/Thing')\n"
                    "ok = RO_GetID() == gThingID\n"
                    "DL_SetActiveObject('Root/Variables/A/B/iVar')\n"
                    "v1 = DL_ActiveIsValid()\n"
                    "t1 = DL_GetActiveObjectType()\n"
                    "DL_SetActiveObject('Root/Objects/Test/Test/Thing')\n"
                    "DL_SetActiveObject('Root/Objects/Test/Test/Borrowed')\n"
                    "v2 = DL_ActiveIsValid()\n"));
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] SetActiveObject:  Error, Root/Variables/A/B/iVar is not an object\n"
                               "[DataLibrary] SetActiveObject:  Error, Root/Objects/Test/Test/Borrowed is not an object\n");
    EXPECT_EQ(GlobalText("ok"), "true");
    EXPECT_EQ(GlobalText("v1"), "false");
    EXPECT_EQ(GlobalText("t1"), "0");
    EXPECT_EQ(GlobalText("v2"), "false");
    EXPECT_EQ(tBorrowed, 0);
}

// An object deleted by a removal must be gone from the active slot and the stack
// before it is freed; the sanitizer build reads freed memory here otherwise.
TEST_F(DataLibraryLuaTest, RemovedActiveObjectsAreNoLongerReachable)
{
    // Binds RO_GetID, which the script below uses to look at the active object.
    RootObject::HookToLuaState(L());
    // The removals go from narrow to wide: one variable, one entry, a heading, a section part, a
    // whole section, everything. Each has to take the object out of the active slot and the stack.
    const char* const tRemovals[] = {
        "VM_RemVar('Root/Objects/Test/Test/Thing')",
        "DL_Purge('Root/Objects/Test/Test/Thing', false)",
        "DL_Purge('Root/Objects/Test/Test/Missing', false)", // the whole heading
        "DL_Purge('Root/Objects/Test/', false)",
        "DL_Purge('Root/Objects/', false)",
        "DL_Purge('ALL', false)",
    };
    for (const char* tRemoval : tRemovals) {
        SCOPED_TRACE(tRemoval);
        // Rebuilt on every round, because the wider removals of the round before took the headings
        // away too.
        mLibrary->AddPath("Root/Objects/Test/Test/");
        // Trace: push "nothing", activate Thing, push Thing, activate Thing again. The removal
        // then has to blank both the slot and the upper stack entry, so the first pop yields
        // nothing and the second yields the original "nothing".
        mLibrary->RegisterPointer("Root/Objects/Test/Test/Thing", new RootObject(), RootObject::DeleteThis);
        // The object both on the stack and active, with "nothing" below it.
        ASSERT_TRUE(Run("DL_PushActiveEntity()\n"
                        "DL_SetActiveObject('Root/Objects/Test/Test/Thing')\n"
                        "DL_PushActiveEntity()\n"
                        "DL_SetActiveObject('Root/Objects/Test/Test/Thing')\n" +
                        std::string(tRemoval) +
                        "\n"
                        "id1 = RO_GetID()\n"
                        "DL_PopActiveEntity()\n"
                        "id2 = RO_GetID()\n"
                        "v2 = DL_ActiveIsValid()\n"
                        "DL_PopActiveEntity()\n"
                        "v3 = DL_ActiveIsValid()\n"));
        // RO_GetID gives 0 when no object is active; reading the freed object would give its old
        // ID or garbage.
        EXPECT_EQ(GlobalText("id1"), "0");
        EXPECT_EQ(GlobalText("id2"), "0");
        EXPECT_EQ(GlobalText("v2"), "false");
        EXPECT_EQ(GlobalText("v3"), "false");
        EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
        // Looking up a missing entry can print an error, which is expected here and kept out of
        // the test output.
        ktest::StderrCapture tQuiet;
        EXPECT_FALSE(mLibrary->DoesEntryExist("Root/Objects/Test/Test/Thing"));
    }

    // Kept or borrowed objects live on, and stay active.
    RootObject tBorrowed;
    // Two kinds of object that outlive the purge: this one is owned but kept by the purge's second
    // argument, while tBorrowed is a local that the library never owned.
    RootObject* tKept = new RootObject();
    mLibrary->AddPath("Root/Objects/Test/Test/");
    mLibrary->RegisterPointer("Root/Objects/Test/Test/Kept", tKept, RootObject::DeleteThis);
    mLibrary->RegisterPointer("Root/Objects/Test/Test/Borrowed", &tBorrowed);
    mLibrary->SetActiveObject("Root/Objects/Test/Test/Kept");
    // Pushing with an argument puts Kept on the stack and makes tBorrowed active, so both the slot
    // and the stack are covered.
    mLibrary->PushActiveEntity(&tBorrowed);
    // Fetch the section before the purge. A keeping purge drops it from the library without
    // freeing it, and this pointer is then the only way to release it.
    BirchLinkedList* tSection = mLibrary->GetSection("Root/Objects/");
    ASSERT_TRUE(Run("DL_Purge('Root/Objects/Test/Test/Borrowed', false)\nDL_Purge('Root/Objects/', true)\n"));
    EXPECT_EQ(mLibrary->GetActiveObject(), &tBorrowed);
    // The pop returns the object that was active until now, not the one it restores; that one is
    // read on the next line.
    EXPECT_EQ(mLibrary->PopActiveEntity(), &tBorrowed);
    EXPECT_EQ(mLibrary->GetActiveObject(), tKept);
    // The slot still points at tKept, so it is cleared before the delete below frees that object.
    mLibrary->ClearActiveEntity();
    delete tSection; // the kept section, and the kept object with it
}

TEST_F(DataLibraryLuaTest, DummyBitmapFillsOnlyEmptyPaths)
{
    int tDummy = 0, tOther = 0;
    mLibrary->AddPath("Root/Images/System/System/");
    mLibrary->RegisterPointer("Root/Images/System/System/DummyPixel", &tDummy);
    mLibrary->AddPath("Root/Images/Game/Set/");
    mLibrary->RegisterPointer("Root/Images/Game/Set/Taken", &tOther);
    ASSERT_TRUE(Run("DL_ExtractDummyBitmap('Root/Images/Game/Set/Empty')\n"
                    "DL_ExtractDummyBitmap('Root/Images/Game/Set/Taken')\n"));
    // Empty now holds the dummy's own address, not a copy, while the occupied path keeps what it
    // had.
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/Game/Set/Empty"), &tDummy);
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/Game/Set/Taken"), &tOther);
    // The dummy is a local variable here, so any attempt to free it through the borrowing path
    // would be an error.
    mLibrary->Purge("Root/Images/Game/Set/Empty"); // borrowed: not deleted
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/System/System/DummyPixel"), &tDummy);
}

TEST_F(DataLibraryLuaTest, LoadedBitmapsAreEmptyAndRegisteredOnlyWithTwoArguments)
{
    mLibrary->AddPath("Root/Images/Game/Set/");
    ktest::StderrCapture tCapture;
    // The first call has a heading to register under, the second names one that was never added,
    // and the third lacks the destination path.
    ASSERT_TRUE(Run("DL_LoadBitmap('Art/Portrait.png', 'Root/Images/Game/Set/Portrait')\n"
                    "DL_LoadBitmap('Art/Other.png', 'Root/Images/Game/NoHeading/Other')\n"
                    "DL_LoadBitmap('Root/Images/Game/Set/Alone')\n"));
    const std::string tErrors = tCapture.Stop();

    // Image files are not read: the bitmap exists but has no texture.
    const auto* tBitmap = static_cast<const BirchBitmap*>(mLibrary->GetEntry("Root/Images/Game/Set/Portrait"));
    // The entry is stored as an untyped pointer, so it must be known to exist before its members
    // are read.
    ASSERT_NE(tBitmap, nullptr);
    EXPECT_EQ(tBitmap->GetGLTextureHandle(), 0u);
    EXPECT_EQ(tBitmap->GetWidth(), 0);
    EXPECT_NE(tErrors.find("DL_LoadBitmap: Failed, invalid argument list."), std::string::npos);
    // With a single argument the path is not taken as a destination, so nothing may appear there.
    EXPECT_FALSE(mLibrary->DoesEntryExist("Root/Images/Game/Set/Alone"));
}

TEST_F(DataLibraryLuaTest, ReportBitmapNamesEntriesThatAreNoBitmaps)
{
    mLibrary->AddPath("Root/Images/System/System/");
    // A default bitmap measures 0 x 0, which explains the sizes expected below. It must be a real
    // BirchBitmap because its size gets read.
    mLibrary->RegisterPointer("Root/Images/System/System/DummyPixel", new BirchBitmap(), BirchBitmap::DeleteThis);
    mLibrary->AddPath("Root/Images/Game/Set/");
    ktest::StderrCapture tCapture;
    // Borrowed shares the dummy's address and must still be recognised as a bitmap. The script
    // variable lies at a valid path but is another type, so it must be named in an error and not
    // read as a bitmap.
    ASSERT_TRUE(Run("DL_ExtractDummyBitmap('Root/Images/Game/Set/Borrowed')\n"
                    "VM_SetVar('Root/Variables/A/B/iVar', 'N', 5)\n"
                    "DL_ReportBitmap('Root/Images/System/System/DummyPixel')\n"
                    "DL_ReportBitmap('Root/Images/Game/Set/Borrowed')\n"
                    "DL_ReportBitmap('Root/Variables/A/B/iVar')\n"
                    "DL_ReportBitmap('Root/Images/Game/Set/None')\n"));
    EXPECT_EQ(tCapture.Stop(), "Bitmap Root/Images/System/System/DummyPixel exists, 0 x 0\n"
                               "Bitmap Root/Images/Game/Set/Borrowed exists, 0 x 0\n"
                               "DL_ReportBitmap: Error, Root/Variables/A/B/iVar holds an object that is not a bitmap.\n"
                               "Bitmap Root/Images/Game/Set/None does not exist.\n");
}

// A variable carries a number and a string side by side. Setting one half leaves the other at its
// default, 0 or "NULL", and reading takes the half named by the type letter.
TEST_F(DataLibraryLuaTest, ScriptVariables)
{
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/System/Special/iCharges', 'N', 3)\n"
                    "s1 = VM_GetVar('Root/Variables/System/Special/iCharges', 'S')\n"
                    "n1 = VM_GetVar('Root/Variables/System/Special/iCharges', 'N')\n"
                    "VM_SetVar('Root/Variables/System/Special/sName', 'S', 'Ann')\n"
                    "n2 = VM_GetVar('Root/Variables/System/Special/sName', 'N')\n"
                    "VM_SetVar('Root/Variables/System/Special/sNum', 'S', 2.5)\n"
                    "s3 = VM_GetVar('Root/Variables/System/Special/sNum', 'S')\n"
                    "m = VM_GetVar('Root/Variables/System/Special/Missing', 'S')\n"
                    "VM_SetVar('Root/Variables/System/Special/lower', 's', 'x')\n"
                    "l1 = VM_GetVar('Root/Variables/System/Special/lower', 'S')\n"
                    "l2 = VM_GetVar('Root/Variables/System/Special/lower', 'N')\n"
                    "x1 = VM_Exists('Root/Variables/System/Special/lower')\n"
                    "VM_SetSaveFlag('Root/Variables/System/Special/sName', false)\n"
                    "f = VM_GetVar('Root/Variables/System/Special/sName', 'S')\n"
                    "VM_RemVar('Root/Variables/System/Special/lower')\n"
                    "x2 = VM_Exists('Root/Variables/System/Special/lower')\n"
                    "q = VM_GetVar('Root/Variables/System/Special/sName', 'Q')\n"));
    const std::string tPrinted = tCapture.Stop();
    // Only the number was set, so the string half still has its default text.
    EXPECT_EQ(GlobalText("s1"), "NULL");
    EXPECT_EQ(GlobalNumber("n1"), 3.0);
    EXPECT_EQ(GlobalNumber("n2"), 0.0);
    // The number 2.5 was passed for a string and is stored as its text.
    EXPECT_EQ(GlobalText("s3"), "2.5");
    // A missing variable reads as 0 even when the string is asked for, which differs from the
    // "NULL" of an existing variable without a string.
    EXPECT_EQ(GlobalText("m"), "0");
    // The type letter is case-sensitive on writing: 's' sets neither half. The variable is created
    // all the same, as x1 shows.
    EXPECT_EQ(GlobalText("l1"), "NULL");
    EXPECT_EQ(GlobalNumber("l2"), 0.0);
    EXPECT_EQ(GlobalText("x1"), "true");
    // Clearing the save flag leaves the value alone.
    EXPECT_EQ(GlobalText("f"), "Ann");
    EXPECT_EQ(GlobalText("x2"), "false");
    EXPECT_EQ(GlobalText("q"), "0");
    // This is the whole output, so it also proves that reading Missing and testing a removed
    // variable print nothing.
    EXPECT_EQ(tPrinted, "VM_GetVar:  Failed, can't resolve Q\n");
    EXPECT_FALSE(mLibrary->GetSysVar("Root/Variables/System/Special/sName")->mIsSaved);

    ktest::StderrCapture tErrors;
    // The %s in the path has to come back unchanged in the message, which shows that script text
    // is printed as data and not used as a format.
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/A/B/%s', 'N')\n"
                    "VM_SetVar('Root/Variables/A/B/c', 'N', nil)\n"
                    "VM_SetVar()\n"
                    "r = VM_GetVar('Root/Variables/A/B/c')\n"
                    "e = VM_Exists()\n"));
    EXPECT_EQ(tErrors.Stop(), "VM_SetVar. Incorrect argument count. Variable: Root/Variables/A/B/%s.\n"
                              "VM_SetVar: Error, argument 3 was nil.\n"
                              "VM_SetVar: Failed, invalid argument list. INTERNAL.\n"
                              "VM_GetVar. Incorrect argument count. Variable: Root/Variables/A/B/c.\n"
                              "VM_Exists: Failed, invalid argument list. INTERNAL.\n");
    // A wrong argument count returns nothing at all, so r is nil, unlike the 0 for a missing
    // variable or unknown type.
    EXPECT_EQ(GlobalText("r"), "nil");
    // The nil value was rejected before an entry was made.
    EXPECT_FALSE(mLibrary->DoesEntryExist("Root/Variables/A/B/c"));

    // During a checkpoint replay nothing changes.
    VeilwoodLevel::xIsRunningToCheckpoint = true;
    // One write goes to an existing variable and one to a new name, so both changing and creating
    // are covered.
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/System/Special/iCharges', 'N', 9)\n"
                    "VM_SetVar('Root/Variables/System/Special/iNew', 'N', 9)\n"));
    VeilwoodLevel::xIsRunningToCheckpoint = false;
    // Still the 3 from the first script, not 9.
    EXPECT_FLOAT_EQ(mLibrary->GetSysVar("Root/Variables/System/Special/iCharges")->mNumeric, 3.0f);
    ktest::StderrCapture tQuiet;
    EXPECT_FALSE(mLibrary->DoesEntryExist("Root/Variables/System/Special/iNew"));
}

TEST_F(DataLibraryLuaTest, RemovingOrFlaggingAMissingVariableReportsTheMiss)
{
    // The heading exists but the entry does not, which sets the first two calls apart from the
    // last two, where the heading is absent as well.
    mLibrary->AddPath("Root/Variables/System/Special/");
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("VM_RemVar('Root/Variables/System/Special/iGone')\n"
                    "VM_SetSaveFlag('Root/Variables/System/Special/iGone', true)\n"
                    "VM_RemVar('Root/Variables/No/Heading/iGone')\n"
                    "VM_SetSaveFlag('Root/Variables/No/Heading/iGone', false)\n"));
    // Each call prints exactly one miss, unlike DL_Purge, which stays quiet when it finds nothing.
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetEntry(N):  Error, Root/Variables/System/Special/iGone not found\n"
                               "[DataLibrary] GetEntry(N):  Error, Root/Variables/System/Special/iGone not found\n"
                               "[DataLibrary] GetEntry(N):  Error, Root/Variables/No/Heading/iGone not found\n"
                               "[DataLibrary] GetEntry(N):  Error, Root/Variables/No/Heading/iGone not found\n");
    EXPECT_FALSE(mLibrary->GetSuppressFlag());
}

TEST_F(DataLibraryLuaTest, VariablesNeverOverwriteOtherObjects)
{
    // A bad path variable is logged to "ErrorLog.txt" in the working folder.
    ktest::WorkingDirGuard tCwd(mDir.Path());
    // An int takes the place of a variable. Writing a string or number into it as if it were a
    // SysVar would damage memory, and a changed 7 is one sign of that.
    int tImage = 7;
    mLibrary->AddPath("Root/Images/System/System/");
    mLibrary->RegisterPointer("Root/Images/System/System/DummyPixel", &tImage);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("VM_SetVar('Root/Images/System/System/DummyPixel', 'S', 'boom')\n"
                    "g = VM_GetVar('Root/Images/System/System/DummyPixel', 'S')\n"
                    "VM_SetSaveFlag('Root/Images/System/System/DummyPixel', false)\n"));
    EXPECT_NE(tCapture.Stop().find("holds an object that is not a variable"), std::string::npos);
    EXPECT_EQ(tImage, 7);
    // For the reader the foreign object looks like a missing variable: 0.
    EXPECT_EQ(GlobalText("g"), "0");
    // The static path lookup must also notice the wrong type and fall back to its fixed text.
    EXPECT_STREQ(DataLibrary::GetGamePath("Root/Images/System/System/DummyPixel"), "NO PATH");
    EXPECT_NE(ktest::TempDir::Read(mDir.File("ErrorLog.txt"))
                  .find(" - Attempting to acquire invalid path variable: Root/Images/System/System/DummyPixel\n"),
              std::string::npos);
}

TEST_F(DataLibraryLuaTest, ScriptVariableBlockMatchesTheDocumentedBytes)
{
    // With no variables the block is just a count of zero in four bytes.
    EXPECT_EQ(WriteBlock(), std::string(4, '\0'));

    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/System/Special/iDoctorBagCharges', 'N', 3)\n"));
    const std::string tPath = "Root/Variables/System/Special/iDoctorBagCharges";
    // 47 is 0x2F, the length written by hand into the expected bytes below. A changed path must
    // change both.
    ASSERT_EQ(tPath.size(), 47u);
    // Layout: count 1, 2-byte length, path, type letter, value. 3.0f is 0x40400000, stored as 00
    // 00 40 40. In all that makes 4 + 2 + 47 + 1 + 4 = 58 bytes. The lengths are given explicitly
    // because the literals contain zeros.
    const std::string tExpected = std::string("\x01\x00\x00\x00", 4) + std::string("\x2F\x00", 2) + tPath + "N" +
                                  std::string("\x00\x00\x40\x40", 4);
    EXPECT_EQ(WriteBlock(), tExpected);

    // Read back into an empty library.
    mLibrary->Purge("ALL");
    // The purge removed the headings as well, so the read has to create the path itself.
    EXPECT_TRUE(ReadBlock(tExpected));
    ASSERT_NE(mLibrary->GetSysVar(tPath.c_str()), nullptr);
    EXPECT_FLOAT_EQ(mLibrary->GetSysVar(tPath.c_str())->mNumeric, 3.0f);
    // An 'N' record brings only the number; the string half gets its default.
    EXPECT_STREQ(mLibrary->GetSysVar(tPath.c_str())->mAlpha, "NULL");
}

TEST_F(DataLibraryLuaTest, ScriptVariableBlockRoundTripMerges)
{
    // Quote, backslash, newline and a byte above 127 must survive unescaped. Pushing the text as a
    // global avoids having to escape it inside the script.
    const std::string tAwkward = std::string("quote \" back \\ newline \n nul-free \xff end");
    lua_pushstring(L(), tAwkward.c_str());
    lua_setglobal(L(), "gAwkward");
    // A record stores one half per variable. sText has a real string and is written as that; the
    // string 'null' counts as empty in any case, so sLower is written as its number 6.
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/A/B/sText', 'S', gAwkward)\n"
                    "VM_SetVar('Root/Variables/A/B/sText', 'N', 4)\n"
                    "VM_SetVar('Root/Variables/A/C/fValue', 'N', -1.5)\n"
                    "VM_SetVar('Root/Variables/A/C/sLower', 'S', 'null')\n"
                    "VM_SetVar('Root/Variables/A/C/sLower', 'N', 6)\n"
                    "VM_SetSaveFlag('Root/Variables/A/C/fValue', false)\n"));
    const std::string tBlock = WriteBlock();

    // Change things, then load: the block's parts win, the other parts stay.
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/A/B/sText', 'S', 'changed')\n"
                    "VM_SetVar('Root/Variables/A/B/sText', 'N', 99)\n"
                    "VM_SetVar('Root/Variables/A/C/sLower', 'S', 'kept')\n"
                    "VM_SetVar('Root/Variables/A/D/iOther', 'N', 5)\n"));
    EXPECT_TRUE(ReadBlock(tBlock));
    const SysVar* tText = mLibrary->GetSysVar("Root/Variables/A/B/sText");
    // The block's string replaces 'changed'.
    EXPECT_EQ(std::string(tText->mAlpha), tAwkward);
    EXPECT_FLOAT_EQ(tText->mNumeric, 99.0f); // written as its string, so the number stays
    EXPECT_FLOAT_EQ(mLibrary->GetSysVar("Root/Variables/A/C/fValue")->mNumeric, -1.5f);
    // Had 'null' been saved as a string, it would have overwritten "kept" here.
    EXPECT_STREQ(mLibrary->GetSysVar("Root/Variables/A/C/sLower")->mAlpha, "kept");
    EXPECT_FLOAT_EQ(mLibrary->GetSysVar("Root/Variables/A/C/sLower")->mNumeric, 6.0f);
    // iOther is not in the block at all; loading merges and does not wipe what is already there.
    EXPECT_FLOAT_EQ(mLibrary->GetSysVar("Root/Variables/A/D/iOther")->mNumeric, 5.0f);
}

TEST_F(DataLibraryLuaTest, HostileScriptVariableBlocks)
{
    // The same int is registered twice: once outside Root/Variables, and once inside it, where the
    // path alone looks acceptable and the type has to be checked.
    int tImage = 7;
    mLibrary->AddPath("Root/Images/System/System/");
    mLibrary->RegisterPointer("Root/Images/System/System/DummyPixel", &tImage);
    mLibrary->AddPath("Root/Variables/Odd/Odd/");
    mLibrary->RegisterPointer("Root/Variables/Odd/Odd/NotAVar", &tImage);
    // A valid record placed after or before a bad one. Whether iGood appears shows if reading went
    // on past a bad record or kept those before a cut.
    const std::string tGood = Text16("Root/Variables/S/H/iGood") + "N" + Float32(2.0f);

    struct Case
    {
        const char* rName;
        std::string rBytes;
        // The return value expected from ReadFromFile, true if the block was read without
        // complaint.
        bool rClean;
        const char* rMessage;
        bool rGoodApplied;
    };
    // A well-formed record with an unacceptable name is skipped and reading goes on, so iGood
    // still applies. A count of 1000000 is refused before any record is used. A cut record ends
    // the reading but keeps earlier ones: a length of FF FF claims 65535 bytes where five remain.
    // A negative count reads as an empty block and succeeds, leaving iGood unread.
    const Case tCases[] = {
        {"outside Root/Variables", Int32(3) + Text16("Root/Images/System/System/DummyPixel") + "S" + Text16("evil") +
                                       Text16("Root/Paths/System/Startup/sAdventurePath") + "S" + Text16("/etc") + tGood,
         false, "is not a variable under Root/Variables/", true},
        {"first part is not Root", Int32(1) + Text16("Evil/Images/System/System/DummyPixel") + "N" + Float32(1), false,
         "is not a variable under Root/Variables/", false},
        {"missing entry name", Int32(2) + Text16("Root/Variables/S/") + "N" + Float32(1) + tGood, false,
         "is not a variable under Root/Variables/", true},
        {"another object under Variables", Int32(2) + Text16("Root/Variables/Odd/Odd/NotAVar") + "S" + Text16("x") + tGood,
         false, "names an object that is not a variable", true},
        {"count larger than the bytes", Int32(1000000) + tGood, false, "count (1000000) is corrupt", false},
        {"count field cut short", std::string("\x01\x00", 2), false, "truncated", false},
        {"string length past the end", Int32(2) + tGood + Text16("Root/Variables/S/H/sCut") + "S" +
                                           std::string("\xFF\xFF", 2) + "short",
         false, "truncated at record 2 of 2", true},
        {"float cut short", Int32(2) + tGood + Text16("Root/Variables/S/H/fCut") + "N" + std::string("\x00\x00", 2),
         false, "truncated at record 2 of 2", true},
        {"negative count", Int32(-5) + tGood, true, "", false},
    };
    for (const Case& tCase : tCases) {
        SCOPED_TRACE(tCase.rName);
        // Clears iGood from the previous case, which would otherwise pass for this one's result.
        mLibrary->Purge("Root/Variables/S/");
        ktest::StderrCapture tCapture;
        EXPECT_EQ(ReadBlock(tCase.rBytes), tCase.rClean);
        const std::string tPrinted = tCapture.Stop();
        // An empty message means that no text is checked for.
        if (tCase.rMessage[0]) {
            EXPECT_NE(tPrinted.find(tCase.rMessage), std::string::npos) << tPrinted;
        }
        ktest::StderrCapture tQuiet;
        EXPECT_EQ(mLibrary->GetSysVar("Root/Variables/S/H/iGood") != nullptr, tCase.rGoodApplied);
        // A record cut in its value must not leave a half-made variable behind.
        EXPECT_EQ(mLibrary->GetSysVar("Root/Variables/S/H/sCut"), nullptr);
        EXPECT_EQ(mLibrary->GetSysVar("Root/Variables/S/H/fCut"), nullptr);
        EXPECT_EQ(tImage, 7);
        EXPECT_EQ(mLibrary->GetEntry("Root/Images/System/System/DummyPixel"), &tImage);
        // The first case also names a path under Root/Paths; the refusal has to come before any
        // heading is created for it.
        EXPECT_EQ(mLibrary->GetSection("Root/Paths"), nullptr);
    }
    // Null arguments are accepted: the read answers false and the write simply returns.
    EXPECT_FALSE(mLibrary->ReadFromFile(nullptr));
    mLibrary->WriteToBuffer(nullptr);
}

TEST_F(DataLibraryLuaTest, OneByteBlocksReadZeroAs256)
{
    // Old saves use 1-byte lengths, where a length byte of 0 stands for 256 characters.
    const std::string tValue(256, 'v');
    // 24 characters, so its length byte is 0x18. Only the value's length uses the zero form.
    const std::string tPath = "Root/Variables/S/H/sLong";
    const std::string tBytes = Int32(1) + std::string(1, static_cast<char>(tPath.size())) + tPath + "S" +
                               std::string(1, '\0') + tValue;
    const std::string tFilePath = mDir.Write("old.bin", tBytes);
    // The 2-byte switch is left untouched here, unlike in ReadBlock, so lengths are read as single
    // bytes.
    VirtualFile tFile(tFilePath.c_str(), true);
    EXPECT_TRUE(mLibrary->ReadFromFile(&tFile));
    // Taking the zero literally would give an empty string in place of 256 letters.
    EXPECT_EQ(std::string(mLibrary->GetSysVar(tPath.c_str())->mAlpha), tValue);
}

TEST_F(DataLibraryLuaTest, FontRegistrationFromScripts)
{
    // These three values are static and shared by all fonts, and the script changes them, so they
    // are guarded against leaking into other tests.
    ktest::ValueGuard tFadeTop(BirchFont::xDownfadeBegin);
    ktest::ValueGuard tFadeBottom(BirchFont::xDownfadeEnd);
    ktest::ValueGuard tOutline(BirchFont::xOutlineSize);
    // The kerning script records which type is active while it runs and counts its runs, so both
    // can be checked from outside.
    const std::string tKerning = mDir.Write("kern.lua", "gKernType = DL_GetActiveObjectType()\n"
                                                        "gKernRuns = (gKernRuns or 0) + 1\n");
    lua_pushstring(L(), tKerning.c_str());
    lua_setglobal(L(), "gKernPath");
    // 'Null' and 'null' both mean that there is no kerning file. The second Sans registration
    // reuses a taken name, and the alias needs Sans to exist already.
    ASSERT_TRUE(Run("Font_Register('Sans', 'Data/UIFont.ttf', gKernPath, 20, 1 + 4)\n"
                    "Font_Register('Sans', 'Other.ttf', 'Null', 20, 0)\n"
                    "Font_Register('Plain', 'Data/UIFont.ttf', 'null', 12, 0)\n"
                    "Font_SetProperty('add alias', 'Sans', 'Menu')\n"
                    "a = Font_GetProperty('Alias Exists', 'Menu')\n"
                    "f = Font_GetProperty('FONT EXISTS', 'Plain')\n"
                    "c = Font_GetProperty('Constant Precache With Special S')\n"
                    "Font_SetProperty('Downfade', 2, 0.25)\n"
                    "Font_SetProperty('Outline Width', 7)\n"));
    // A non-zero type shows that an object, the font being registered, is active while its kerning
    // script runs.
    EXPECT_EQ(GlobalText("gKernType"), "12");
    EXPECT_EQ(GlobalText("gKernRuns"), "1");
    EXPECT_EQ(GlobalText("a"), "true");
    EXPECT_EQ(GlobalText("f"), "true");
    EXPECT_EQ(GlobalText("c"), "8");
    // The value 2 is limited to 1.0, while 0.25 lies in range and passes unchanged.
    EXPECT_FLOAT_EQ(BirchFont::xDownfadeBegin, 1.0f);
    EXPECT_FLOAT_EQ(BirchFont::xDownfadeEnd, 0.25f);
    // The requested width 7 is cut down to 3.
    EXPECT_EQ(BirchFont::xOutlineSize, 3);
    EXPECT_NE(mLibrary->GetFont("Menu"), nullptr);
    // The font made active for kerning must be taken off again, or every registration would leave
    // an entry on the stack.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);

    mLibrary->RebuildAllKerning();
    // Goes from 1 to 2, not 3: the alias Menu does not make the script of Sans run a second time.
    EXPECT_EQ(GlobalText("gKernRuns"), "2");
    mLibrary->RebuildFontKerning("Plain"); // "null" kerning runs nothing
    EXPECT_EQ(GlobalText("gKernRuns"), "2");

    ktest::StderrCapture tCapture;
    // Each call fails for its own reason: a size of zero, a known property with too few arguments,
    // an unknown property, and too few arguments to register.
    ASSERT_TRUE(Run("Font_Register('Zero', 'x.ttf', 'Null', 0, 0)\n"
                    "Font_GetProperty('Font Exists')\n"
                    "Font_SetProperty('Nope', 1)\n"
                    "Font_Register('Few')\n"));
    EXPECT_EQ(tCapture.Stop(), "Font_Register: Failed, font has illegal size 0. INTERNAL.\n"
                               "Font_GetProperty: Failed, cannot resolve Font Exists with 1 args. INTERNAL.\n"
                               "Font_SetProperty: Failed, cannot resolve Nope with 2 args. INTERNAL.\n"
                               "Font_Register: Failed, invalid argument list. INTERNAL.\n");
    EXPECT_FALSE(mLibrary->FontExists("Zero"));
}

TEST_F(DataLibraryLuaTest, BitmapsAndPalettesComeFromTheOpenArchive)
{
    ktest::GLContext* tGL = ktest::GLContext::Acquire();
    // Stops with the reason if no GL context can be had, before anything is extracted.
    ASSERT_NE(tGL, nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tGLState;
    // The global is pointed at a local manager below, so the old pointer must come back when the
    // test ends.
    ktest::ValueGuard<BirchLumpManager*> tLumpGuard(Global::Shared()->gLumpManager);
    BirchLumpManager tLumps;
    tLumps.Open(KESTREL_FIXTURE_DIR "/Sample.blf");
    // Without an open archive every extraction would fail and the later checks would mislead.
    ASSERT_TRUE(tLumps.IsFileOpen());
    Global::Shared()->gLumpManager = &tLumps;

    int tDummy = 0, tOther = 0;
    mLibrary->AddPath("Root/Images/System/System/");
    mLibrary->RegisterPointer("Root/Images/System/System/DummyPixel", &tDummy);
    mLibrary->AddPath("Root/Images/Game/Set/");
    mLibrary->RegisterPointer("Root/Images/Game/Set/Taken", &tOther);
    mLibrary->AddPath("Root/Palettes/Game/Set/");
    ktest::StderrCapture tCapture;
    // Swatch first receives the dummy, then the real image, so a dummy counts as replaceable while
    // Taken does not. The other calls cover a name the archive lacks, a path without a heading,
    // and extracting the same palette twice.
    ASSERT_TRUE(Run("DL_ExtractDummyBitmap('Root/Images/Game/Set/Swatch')\n"
                    "DL_ExtractBitmap('Swatch', 'Root/Images/Game/Set/Swatch')\n"
                    "DL_ExtractBitmap('Swatch', 'Root/Images/Game/Set/Taken')\n"
                    "DL_ExtractBitmap('Missing', 'Root/Images/Game/Set/New')\n"
                    "DL_ExtractBitmap('Swatch', 'Root/Images/Nowhere/Set/New')\n"
                    "DL_ReportBitmap('Root/Images/Game/Set/Swatch')\n"
                    "DL_ReportBitmap('Root/Images/Game/Set/None')\n"
                    "DL_ExtractPalette('Recolor', 'Root/Palettes/Game/Set/Recolor')\n"
                    "DL_ExtractPalette('Recolor', 'Root/Palettes/Game/Set/Recolor')\n"
                    "DL_ExtractPalette('Recolor', 'Root/Palettes/Nowhere/Set/Recolor')\n"
                    "DL_ExtractPalette('Nope', 'Root/Palettes/Game/Set/Nope')\n"));
    const std::string tPrinted = tCapture.Stop();
    const BirchBitmap* tSwatch = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/Game/Set/Swatch"));
    ASSERT_NE(tSwatch, nullptr);
    // Compared as void pointers because the two have unrelated types.
    EXPECT_NE(static_cast<const void*>(tSwatch), static_cast<const void*>(&tDummy));
    EXPECT_EQ(tSwatch->GetWidth(), 4);
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/Game/Set/Taken"), &tOther);
    // Replacing the borrowed dummy at Swatch must leave the dummy's own entry as it was.
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/System/System/DummyPixel"), &tDummy);
    EXPECT_NE(tPrinted.find("DL_ExtractBitmap:  Failed, no Bitmap named Missing found.\n"), std::string::npos);
    // The size comes from the archived image; a dummy left in place could not report it.
    EXPECT_NE(tPrinted.find("Bitmap Root/Images/Game/Set/Swatch exists, 4 x 2\n"), std::string::npos);
    EXPECT_NE(tPrinted.find("Bitmap Root/Images/Game/Set/None does not exist.\n"), std::string::npos);
    EXPECT_NE(tPrinted.find("DL_ExtractPalette:  Failed, no Palette named Nope found.\n"), std::string::npos);
    const BirchPalette* tPalette = static_cast<BirchPalette*>(mLibrary->GetEntry("Root/Palettes/Game/Set/Recolor"));
    ASSERT_NE(tPalette, nullptr);
    EXPECT_EQ(tPalette->GetTotalColors(), 2);
}

// At the dummy's own path the entry owns the dummy; the extracted image takes
// that place, and the dummy stays alive for the paths that borrow it.
TEST_F(DataLibraryLuaTest, ExtractingOverTheDummysOwnPathKeepsTheDummy)
{
    ktest::GLContext* tGL = ktest::GLContext::Acquire();
    ASSERT_NE(tGL, nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tGLState;
    ktest::ValueGuard<BirchLumpManager*> tLumpGuard(Global::Shared()->gLumpManager);
    BirchLumpManager tLumps;
    tLumps.Open(KESTREL_FIXTURE_DIR "/Sample.blf");
    ASSERT_TRUE(tLumps.IsFileOpen());
    Global::Shared()->gLumpManager = &tLumps;

    // The deletion function is a lambda without captures, so the counter has to be static. It is
    // reset on entry because a static keeps its value if the test is run again in the same
    // process.
    static int xDeleted = 0;
    xDeleted = 0;
    int tDummy = 0;
    mLibrary->AddPath("Root/Images/System/System/");
    // The deletion function makes this entry the owner, unlike the borrowed registrations in the
    // tests above, and counts calls where it would normally free.
    mLibrary->RegisterPointer("Root/Images/System/System/DummyPixel", &tDummy, [](void*) { xDeleted++; });
    mLibrary->AddPath("Root/Images/Game/Set/");
    // Borrowed takes the dummy's address before the owner's path is overwritten, so freeing the
    // dummy would leave that path dangling.
    ASSERT_TRUE(Run("DL_ExtractDummyBitmap('Root/Images/Game/Set/Borrowed')\n"
                    "DL_ExtractBitmap('Swatch', 'Root/Images/System/System/DummyPixel')\n"));
    // Replacing the owning entry would normally call its deletion function; here the count must
    // stay at 0.
    EXPECT_EQ(xDeleted, 0);
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/Game/Set/Borrowed"), &tDummy);
    const BirchBitmap* tSwatch = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/System/System/DummyPixel"));
    ASSERT_NE(tSwatch, nullptr);
    EXPECT_NE(static_cast<const void*>(tSwatch), static_cast<const void*>(&tDummy));
    EXPECT_EQ(tSwatch->GetWidth(), 4);
}

} // namespace
