// The data library: path resolution, storing and purging, the active-object
// stack, path settings and the font registry.
#include "core/data/DataLibrary.h"

#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/base/RootObject.h"
#include "core/base/SysVar.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchAnimation.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BirchPalette.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Counts deletions so tests can see who freed what.
int gxDeleted = 0;
// Releases with free, so it may only be paired with pointers from malloc, which is what NewValue
// returns. Some tests also pass it together with the address of a local variable; that works only
// because those registrations are refused and the deleter must then not run.
void CountingDeleter(void* pValue)
{
    gxDeleted++;
    free(pValue);
}

// The contents are never set or read; tests compare the address and count the release.
void* NewValue()
{
    return malloc(4);
}

// Sets mType directly, so the active-object tests can choose the type number that the range checks
// see.
class TypedObject : public RootObject
{
public:
    explicit TypedObject(int pType) { mType = pType; }
};

// Members are destroyed in reverse order, so mLibrary goes first, while both guards are still in
// place. A deleter that runs from the library's destructor therefore still counts into this test's
// gxDeleted. Keep the guards declared above the library.
class DataLibraryTest : public ::testing::Test
{
protected:
    ktest::ValueGuard<int> mDeletedGuard{gxDeleted, 0};
    ktest::ValueGuard<DataLibrary*> mGlobalGuard{Global::Shared()->gDataLibrary};
    DataLibrary mLibrary;

    // Static functions such as GetGamePath take no library and go through the global pointer, so
    // it has to name this test's library. A derived fixture that overrides SetUp must call this
    // one first.
    void SetUp() override { Global::Shared()->gDataLibrary = &mLibrary; }
};

TEST_F(DataLibraryTest, PathsResolveByTheirFirstFourPartsAfterRoot)
{
    // After the skipped first part come section A, catalogue B and heading C. AddPath makes those
    // three levels; the fourth part, D, is the entry that RegisterPointer adds.
    mLibrary.AddPath("Root/A/B/C/");
    void* tValue = NewValue();
    ASSERT_TRUE(mLibrary.RegisterPointer("Root/A/B/C/D", tValue, FreeThis));

    struct Case { const char* rPath; bool rFound; };
    const Case tCases[] = {
        {"Root/A/B/C/D", true},
        {"Root/A/B/C/D/E", true},   // the sixth part is ignored
        {"Anything/A/B/C/D", true}, // the first part is skipped whatever it says
        {"Root//B/C/D", false},     // an empty section resolves nothing
        {"Root/a/B/C/D", false},    // names are case-sensitive
        {"Root/A/B/C", false},
        {"Root/A/B/C/D2", false},
    };
    for (const Case& tCase : tCases) {
        SCOPED_TRACE(tCase.rPath);
        ktest::StderrCapture tQuiet;
        // tValue is not null, so a miss that returns null compares as false and one line covers
        // both outcomes.
        EXPECT_EQ(mLibrary.GetEntry(tCase.rPath) == tValue, tCase.rFound);
    }
    EXPECT_NE(mLibrary.GetSection("Root/A/"), nullptr);
    EXPECT_NE(mLibrary.GetCatalogue("Root/A/B"), nullptr);
    EXPECT_NE(mLibrary.GetHeading("Root/A/B/C/whatever"), nullptr);

    // Indexes count from zero after the first part: 0 is A, 1 is B, 2 is C and 3 is D. The
    // returned string belongs to the caller, who frees it.
    char* tPart = DataLibrary::GetPathPart("Root/A/B/C/D", 2);
    EXPECT_STREQ(tPart, "C");
    free(tPart);
    // The trailing slash leaves part 2 empty, and an empty part comes back as null, not as an
    // empty string. Index 4 in the next check lies one past D.
    EXPECT_EQ(DataLibrary::GetPathPart("Root/A/B/", 2), nullptr);
    EXPECT_EQ(DataLibrary::GetPathPart("Root/A/B/C/D", 4), nullptr);
    EXPECT_EQ(DataLibrary::GetPathPart(nullptr, 0), nullptr);
}

TEST_F(DataLibraryTest, MissesAreReportedUnlessSuppressed)
{
    mLibrary.AddPath("Root/A/B/C/");
    ktest::StderrCapture tCapture;
    // Three parts after the root are needed to reach a heading and a fourth to name an entry; this
    // path stops at the heading, so the entry lookup misses.
    EXPECT_EQ(mLibrary.GetEntry("Root/A/B/C"), nullptr);
    mLibrary.SetSuppressFlag(true);
    // The suppress flag and the error flag each silence a miss on their own: this lookup runs with
    // suppression on, the GetSection below with errors off.
    EXPECT_FALSE(mLibrary.DoesEntryExist("Root/A/B/C/Silent"));
    mLibrary.SetSuppressFlag(false);
    mLibrary.SetErrorFlag(false);
    EXPECT_EQ(mLibrary.GetSection("Root/Off/"), nullptr);
    mLibrary.SetErrorFlag(true);
    EXPECT_EQ(mLibrary.GetHeading("Root/A/B/Nope"), nullptr);
    // Four lookups miss but just the first and the last may print, since the two between them ran
    // with reporting switched off. The text is compared whole, so an extra line fails the test
    // too.
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetEntry(N):  Error, Root/A/B/C not found\n"
                               "[DataLibrary] GetHeading(N):  Error, Root/A/B/Nope not found\n");
}

// A part of 255 characters is accepted and one of 300 is refused outright. The two names share
// their first 255 characters, so if the long one were shortened to fit, it would land in the
// catalogue of the other.
TEST_F(DataLibraryTest, OverlongPartsNameNothing)
{
    const std::string tLong(300, 'L');
    const std::string tCut(255, 'L');
    mLibrary.AddPath(("Root/A/" + tLong + "/C/").c_str());
    mLibrary.AddPath(("Root/A/" + tCut + "/C/").c_str());
    ktest::StderrCapture tQuiet;
    // With shortening, this would find heading C under the 255-character catalogue and succeed.
    // The address of a static counter serves as the value because no deleter is given and nothing
    // has to be released.
    EXPECT_FALSE(mLibrary.RegisterPointer(("Root/A/" + tLong + "/C/D").c_str(), &gxDeleted));
    EXPECT_EQ(mLibrary.GetCatalogue(("Root/A/" + tLong).c_str()), nullptr);
    EXPECT_NE(mLibrary.GetCatalogue(("Root/A/" + tCut).c_str()), nullptr);
    // A long first part is skipped like any other.
    EXPECT_NE(mLibrary.GetSection((tLong + "/A").c_str()), nullptr);
}

// A false result does not by itself say who owns the object. For a duplicate the library has
// already run the deleter on the new object, so the caller must not touch it again; for an
// unusable path the caller still owns it.
TEST_F(DataLibraryTest, RegisteringTwiceKeepsTheFirstAndDeletesTheSecond)
{
    mLibrary.AddPath("Root/A/B/C/");
    void* tFirst = NewValue();
    EXPECT_TRUE(mLibrary.RegisterPointer("Root/A/B/C/D", tFirst, CountingDeleter));
    // The second value is released at once by its own deleter, which is why the count is 1 while
    // the first is still stored.
    EXPECT_FALSE(mLibrary.RegisterPointer("Root/A/B/C/D", NewValue(), CountingDeleter));
    EXPECT_EQ(gxDeleted, 1);
    EXPECT_EQ(mLibrary.GetEntry("Root/A/B/C/D"), tFirst);

    // Missing heading or empty entry name: nothing stored, the object stays the caller's.
    int tLocal = 0;
    ktest::StderrCapture tQuiet;
    // tLocal lives on the stack, so a deleter call here would pass a stack address to free. The
    // unchanged count below confirms that none happened.
    EXPECT_FALSE(mLibrary.RegisterPointer("Root/A/B/Missing/D", &tLocal, CountingDeleter));
    EXPECT_FALSE(mLibrary.RegisterPointer("Root/A/B/C/", &tLocal, CountingDeleter));
    EXPECT_FALSE(mLibrary.RegisterPointer(nullptr, &tLocal));
    EXPECT_EQ(gxDeleted, 1);

    // Removing an entry that has a deleter runs it and returns null, so the result does not tell a
    // removal from a miss. The count does: it rises to 2 here and stays there on the second call.
    EXPECT_EQ(mLibrary.RemovePointer("Root/A/B/C/D"), nullptr);
    EXPECT_EQ(gxDeleted, 2);
    EXPECT_EQ(mLibrary.RemovePointer("Root/A/B/C/D"), nullptr);
    EXPECT_EQ(gxDeleted, 2);
}

TEST_F(DataLibraryTest, AddPathMakesEmptyHeadingNames)
{
    // The heading is made but can never be reached: resolution stops at an empty part.
    mLibrary.AddPath("Root/A/B/");
    // The trailing slash makes a third part that is empty, and AddPath still adds a heading for
    // it, so the catalogue holds one item.
    EXPECT_EQ(mLibrary.GetCatalogue("Root/A/B")->GetListSize(), 1);
    int tLocal = 0;
    ktest::StderrCapture tQuiet;
    EXPECT_FALSE(mLibrary.RegisterPointer("Root/A/B//D", &tLocal, FreeThis));
    // Neither a null path nor a bare root may disturb section A, which still holds just catalogue
    // B.
    mLibrary.AddPath(nullptr);
    mLibrary.AddPath("Root/");
    EXPECT_EQ(mLibrary.GetSection("Root/A")->GetListSize(), 1);
}

// The running total in gxDeleted shows how far each purge reached. A missing entry widens the
// purge to its heading, while a missing heading or catalogue stops it from doing anything.
TEST_F(DataLibraryTest, PurgeRules)
{
    // Stores four values: two in C/H, one in C/H2 and one in C2/H. It can be called again once the
    // section is gone, and each call adds four possible deletions to the totals below.
    auto Fill = [this]() {
        mLibrary.AddPath("Root/S/C/H/");
        mLibrary.AddPath("Root/S/C/H2/");
        mLibrary.AddPath("Root/S/C2/H/");
        mLibrary.RegisterPointer("Root/S/C/H/E1", NewValue(), CountingDeleter);
        mLibrary.RegisterPointer("Root/S/C/H/E2", NewValue(), CountingDeleter);
        mLibrary.RegisterPointer("Root/S/C/H2/E", NewValue(), CountingDeleter);
        mLibrary.RegisterPointer("Root/S/C2/H/E", NewValue(), CountingDeleter);
    };
    ktest::StderrCapture tQuiet;
    Fill();

    mLibrary.Purge("Root/S/C/H/E1"); // one entry
    EXPECT_EQ(gxDeleted, 1);
    EXPECT_EQ(mLibrary.GetHeading("Root/S/C/H")->GetListSize(), 1);

    // E1 is already gone, so the heading holds just E2 and the count rises by one, from 1 to 2.
    mLibrary.Purge("Root/S/C/H/Missing"); // a missing entry takes its whole heading
    EXPECT_EQ(gxDeleted, 2);
    EXPECT_EQ(mLibrary.GetHeading("Root/S/C/H"), nullptr);

    mLibrary.Purge("Root/S/C/Nope"); // a missing heading under a named one: nothing
    EXPECT_EQ(gxDeleted, 2);
    // Heading H went with the purge above, so catalogue C has only the value in H2 left: 2 becomes
    // 3. Purging the section then takes the value in C2, giving 4.
    mLibrary.Purge("Root/S/C"); // a catalogue
    EXPECT_EQ(gxDeleted, 3);
    mLibrary.Purge("Root/S/Nope"); // a missing catalogue: nothing
    mLibrary.Purge("Root/S"); // a section
    EXPECT_EQ(gxDeleted, 4);
    EXPECT_EQ(mLibrary.GetSection("Root/S"), nullptr);

    // Keeping: unlinked, alive, unreachable.
    Fill();
    // The pointer has to be fetched before the purge, because afterwards no path leads to the
    // heading and the test could not release it.
    BirchLinkedList* tHeading = mLibrary.GetHeading("Root/S/C/H");
    mLibrary.Purge("Root/S/C/H/Missing", true);
    EXPECT_EQ(gxDeleted, 4);
    EXPECT_EQ(mLibrary.GetHeading("Root/S/C/H"), nullptr);
    EXPECT_EQ(tHeading->GetListSize(), 2);
    // Deleting the unlinked list runs the deleters of its two entries, so 4 becomes 6.
    delete tHeading;
    EXPECT_EQ(gxDeleted, 6);

    // What is left of the second fill is the value in H2 and the one in C2/H, so 6 becomes 8.
    mLibrary.Purge("ALL");
    EXPECT_EQ(gxDeleted, 8);
    EXPECT_EQ(mLibrary.GetSection("Root/S"), nullptr);

    Fill();
    // Fetched ahead of the keeping purge for the same reason as the heading above. Deleting the
    // section later cascades through its catalogues and headings to all four values, taking 8 to
    // 12.
    BirchLinkedList* tSection = mLibrary.GetSection("Root/S");
    mLibrary.Purge("ALL", true);
    EXPECT_EQ(gxDeleted, 8);
    EXPECT_EQ(mLibrary.GetSection("Root/S"), nullptr);
    delete tSection; // what a keeper would do with what it kept
    EXPECT_EQ(gxDeleted, 12);
    mLibrary.Purge("all"); // "ALL" is exact: this is an unknown section
    mLibrary.Purge(nullptr);
}

// Pushing makes an object active and remembers the one before it; popping returns the object that
// was active and brings the earlier one back. Having no active object is a state that can be
// remembered too.
TEST_F(DataLibraryTest, ActiveObjectStack)
{
    // Both objects are locals, so the library may point at them but must not delete them.
    TypedObject tA(4001), tB(12);
    EXPECT_FALSE(mLibrary.IsActiveValid());
    EXPECT_EQ(mLibrary.PopActiveEntity(), nullptr); // empty stack
    EXPECT_FALSE(mLibrary.IsActiveValid());

    mLibrary.PushActiveEntity(&tA);
    mLibrary.PushActiveEntity(&tB);
    EXPECT_EQ(mLibrary.GetActiveObjectType(), 12);
    EXPECT_EQ(mLibrary.PopActiveEntity(), &tB);
    EXPECT_EQ(mLibrary.GetActiveObject(), &tA);
    // Two arguments give a range that the type must fall in; one argument asks for that exact
    // type. Type 4001 therefore passes 4000 to 4999 and 4001, but fails 4000.
    EXPECT_TRUE(mLibrary.IsActiveValid(4000, 4999));
    EXPECT_TRUE(mLibrary.IsActiveValid(4001));
    EXPECT_FALSE(mLibrary.IsActiveValid(4000));
    EXPECT_EQ(mLibrary.PopActiveEntity(), &tA);
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr); // not the placeholder
    EXPECT_EQ(mLibrary.GetActiveObjectType(), 0);
    EXPECT_EQ(mLibrary.GetActiveStackSize(), 0);

    // Pushing "none" and then an object: popping comes back to none.
    mLibrary.PushActiveEntity(&tA);
    mLibrary.PushActiveEntity();
    EXPECT_FALSE(mLibrary.IsActiveValid());
    mLibrary.PushActiveEntity(&tB);
    mLibrary.PopActiveEntity();
    EXPECT_FALSE(mLibrary.IsActiveValid());
    mLibrary.PopActiveEntity();
    EXPECT_EQ(mLibrary.GetActiveObject(), &tA);
    mLibrary.ClearActiveEntity();
    // With nothing active the reported type is 0, which lies inside this range, so the check must
    // look for an object and not just compare type numbers.
    EXPECT_FALSE(mLibrary.IsActiveValid(0, 99999));

    // SetActiveObject reads the store and leaves the stack alone.
    mLibrary.AddPath("Root/O/O/O/");
    RootObject* tStored = new RootObject();
    mLibrary.RegisterPointer("Root/O/O/O/A", tStored, RootObject::DeleteThis);
    mLibrary.SetActiveObject("Root/O/O/O/A");
    EXPECT_EQ(mLibrary.GetActiveObject(), tStored);
    // Three pushes and two pops since the stack was empty leave one level. Clearing the active
    // object and setting it from a path both leave that level in place.
    EXPECT_EQ(mLibrary.GetActiveStackSize(), 1);
    ktest::StderrCapture tQuiet;
    // A path that is not found clears the active object; the previous one does not stay active.
    mLibrary.SetActiveObject("Root/O/O/O/B");
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr);
}

TEST_F(DataLibraryTest, GamePaths)
{
    ktest::TempDir tDir;
    // A failed lookup writes ErrorLog.txt to the working directory, so the test moves into a
    // temporary one, where it can read the file without leaving it behind elsewhere.
    ktest::WorkingDirGuard tWorkDir(tDir.Path());
    mLibrary.AddPath("Root/Paths/System/Startup/");
    SysVar* tVar = SysVar::Create();
    // GetGamePath returns the text held in the variable's mAlpha.
    ResetString(tVar->mAlpha, "Games/Adventure");
    mLibrary.RegisterPointer("Root/Paths/System/Startup/sAdventurePath", tVar, DataLibrary::DeleteSysVar);
    EXPECT_STREQ(DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath"), "Games/Adventure");
    EXPECT_STREQ(DataLibrary::GetGamePath(nullptr), "NO PATH");

    ktest::StderrCapture tCapture;
    // The path contains format specifiers on purpose. It must reach both stderr and the log as
    // plain text; used as a format string, it would make the print call fetch arguments that were
    // never passed.
    EXPECT_STREQ(DataLibrary::GetGamePath("Root/Paths/System/Startup/%s%n"), "NO PATH");
    EXPECT_NE(tCapture.Stop().find("Attempting to acquire invalid path variable: Root/Paths/System/Startup/%s%n\n"),
              std::string::npos);
    EXPECT_NE(ktest::TempDir::Read(tDir.File("ErrorLog.txt")).find("invalid path variable: Root/Paths/System/Startup/%s%n"),
              std::string::npos);

    // With no library the function returns a different fixed text from the one for an unknown
    // path. mGlobalGuard puts the global pointer back after the test.
    Global::Shared()->gDataLibrary = nullptr;
    EXPECT_STREQ(DataLibrary::GetGamePath("Root/Paths/X/Y/Z"), "DATALIBRARY NOT BUILT");
}

TEST_F(DataLibraryTest, FontRegistry)
{
    BirchFont* tFont = new BirchFont();
    EXPECT_TRUE(mLibrary.RegisterFont("Sans", tFont, "Null"));
    BirchFont* tSecond = new BirchFont();
    // Unlike RegisterPointer, a refused font is not deleted by the library, so the test deletes
    // tSecond itself. The accepted tFont is left to the library.
    EXPECT_FALSE(mLibrary.RegisterFont("Sans", tSecond, "Null"));
    delete tSecond;
    EXPECT_FALSE(mLibrary.RegisterFont("Other", nullptr, "Null"));

    EXPECT_TRUE(mLibrary.FontExists("Sans"));
    EXPECT_FALSE(mLibrary.FontAliasExists("Menu"));
    mLibrary.RegisterFontAlias("Sans", "Menu");
    // An alias for a font that is not registered is dropped, as the check on Other below shows.
    mLibrary.RegisterFontAlias("Missing", "Other");
    EXPECT_TRUE(mLibrary.FontAliasExists("Menu"));
    EXPECT_FALSE(mLibrary.FontAliasExists("Other"));
    EXPECT_EQ(mLibrary.GetFont("Menu"), tFont);
    EXPECT_EQ(mLibrary.GetFont(nullptr), nullptr);

    // Fonts are fetched by alias only.
    ktest::StderrCapture tCapture;
    EXPECT_EQ(mLibrary.GetFont("Sans"), nullptr);
    EXPECT_EQ(tCapture.Stop(), "Warning: No font with alias Sans was found!\n");
}

// Every kind a script can leave at a path, and the ways native code stores bitmaps
// and fonts, through the typed lookups.
class DataLibraryTypedLookups : public DataLibraryTest
{
protected:
    // The order of registration matters: the heading walk further down expects the nine entries of
    // Test/Set in exactly this order. The dummy pixel sits under another heading and is not part
    // of that walk.
    void SetUp() override
    {
        DataLibraryTest::SetUp();
        mLibrary.AddPath("Root/Images/System/System/");
        mLibrary.AddPath("Root/Images/Test/Set/");
        mLibrary.RegisterPointer(cxDummyPixelPath, mDummy, BirchBitmap::DeleteThis);
        mLibrary.RegisterPointer("Root/Images/Test/Set/Owned", mOwned, BirchBitmap::DeleteThis);
        // mKept, mLent and mLentFont are members of this derived fixture and are destroyed before
        // mLibrary in the base. Their entries must therefore never lead the library to delete or
        // use them while it shuts down.
        mLibrary.RegisterPointer("Root/Images/Test/Set/Kept", &mKept, BirchBitmap::KeepThis);
        // The same bitmap is stored under two paths. The dummy path owns it and this entry only
        // borrows it, so it is freed once.
        mLibrary.RegisterPointer("Root/Images/Test/Set/Borrowed", mDummy, DontDeleteThis);
        mLibrary.RegisterPointer("Root/Images/Test/Set/Lent", &mLent);
        mLibrary.RegisterPointer("Root/Images/Test/Set/Variable", SysVar::Create(), DataLibrary::DeleteSysVar);
        mLibrary.RegisterPointer("Root/Images/Test/Set/Animation", new BirchAnimation(), RootObject::DeleteThis);
        mLibrary.RegisterPointer("Root/Images/Test/Set/Palette", new BirchPalette(), BirchPalette::DeleteThis);
        mLibrary.RegisterPointer("Root/Images/Test/Set/Font", mFont, RootObject::DeleteThis);
        mLibrary.RegisterPointer("Root/Images/Test/Set/LentFont", &mLentFont);
    }

    BirchBitmap* mDummy = new BirchBitmap();
    BirchBitmap* mOwned = new BirchBitmap();
    BirchBitmap mKept;
    BirchBitmap mLent;
    BirchFont* mFont = new BirchFont();
    BirchFont mLentFont;
};

// mKept and mLent are both bitmaps, yet only the one registered with BirchBitmap::KeepThis is
// recognised. The deleter is not the whole answer either: the font and the animation share
// RootObject::DeleteThis, and only the font comes back as a font.
TEST_F(DataLibraryTypedLookups, OnlyEntriesOfTheKindComeBack)
{
    struct Case
    {
        const char* mPath;
        const void* mBitmap; // what GetBitmap gives, null for none
        const void* mFont;   // what GetFontEntry gives
    };
    const Case cxCases[] = {
        {cxDummyPixelPath, mDummy, nullptr},
        {"Root/Images/Test/Set/Owned", mOwned, nullptr},
        {"Root/Images/Test/Set/Kept", &mKept, nullptr},
        {"Root/Images/Test/Set/Borrowed", mDummy, nullptr}, // lent by DL_ExtractDummyBitmap
        {"Root/Images/Test/Set/Lent", nullptr, nullptr},    // borrowed without a kind: could be anything
        {"Root/Images/Test/Set/Variable", nullptr, nullptr},
        {"Root/Images/Test/Set/Animation", nullptr, nullptr},
        {"Root/Images/Test/Set/Palette", nullptr, nullptr},
        {"Root/Images/Test/Set/Font", nullptr, mFont},
        {"Root/Images/Test/Set/LentFont", nullptr, nullptr},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mPath);
        const std::string tPath = rCase.mPath;
        ktest::StderrCapture tCapture;
        EXPECT_EQ(mLibrary.GetBitmap(rCase.mPath), rCase.mBitmap);
        EXPECT_EQ(mLibrary.GetFontEntry(rCase.mPath), rCase.mFont);
        // Builds the exact output for the two calls, in call order. Owned is a bitmap, so it
        // yields just the font refusal; Variable is neither and yields both lines, bitmap first.
        const std::string tBitmapRefusal = rCase.mBitmap ? "" : "[DataLibrary] GetBitmap:  Error, " + tPath + " is not a bitmap\n";
        const std::string tFontRefusal = rCase.mFont ? "" : "[DataLibrary] GetFontEntry:  Error, " + tPath + " is not a font\n";
        EXPECT_EQ(tCapture.Stop(), tBitmapRefusal + tFontRefusal);
        // The plain lookup is unchanged.
        EXPECT_NE(mLibrary.GetEntry(rCase.mPath), nullptr);
    }
}

TEST_F(DataLibraryTypedLookups, MissesAreReportedAsThePlainLookupReportsThem)
{
    // An absent entry, an empty entry name and a section that does not exist.
    const char* const cxMisses[] = {"Root/Images/Test/Set/Missing", "Root/Images/Test/Set/", "Root/Nowhere/A/B/C"};
    for (const char* rPath : cxMisses) {
        SCOPED_TRACE(rPath);
        ktest::StderrCapture tPlain;
        EXPECT_EQ(mLibrary.GetEntry(rPath), nullptr);
        // The plain message is collected first and then serves as the expected text. Both typed
        // lookups must print it unchanged, still naming GetEntry, so it appears twice.
        const std::string tExpected = tPlain.Stop();
        EXPECT_EQ(tExpected, std::string("[DataLibrary] GetEntry(N):  Error, ") + rPath + " not found\n");
        ktest::StderrCapture tTyped;
        EXPECT_EQ(mLibrary.GetBitmap(rPath), nullptr);
        EXPECT_EQ(mLibrary.GetFontEntry(rPath), nullptr);
        EXPECT_EQ(tTyped.Stop(), tExpected + tExpected);
    }
    ktest::StderrCapture tCapture;
    // GetBitmap also has a form that takes a list entry, and the cast selects the one for paths. A
    // null path gives null without printing, unlike the misses above.
    EXPECT_EQ(mLibrary.GetBitmap(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(mLibrary.GetFontEntry(nullptr), nullptr);
    EXPECT_EQ(tCapture.Stop(), "");
}

// Quiet scopes are for expected misses; an entry of the wrong kind is a fault in the
// content and is named all the same.
TEST_F(DataLibraryTypedLookups, QuietScopesSilenceMissesButNotWrongKinds)
{
    ktest::StderrCapture tCapture;
    {
        DataLibrary::QuietScope tQuiet(&mLibrary);
        EXPECT_EQ(mLibrary.GetBitmap("Root/Images/Test/Set/Missing"), nullptr);
        EXPECT_EQ(mLibrary.GetBitmap("Root/Images/Test/Set/Variable"), nullptr);
        EXPECT_EQ(mLibrary.GetBitmap("Root/Images/Test/Set/Borrowed"), mDummy);
        // The typed lookups must leave the suppress flag as the scope set it; it goes off again
        // when the scope ends.
        EXPECT_TRUE(mLibrary.GetSuppressFlag());
    }
    EXPECT_FALSE(mLibrary.GetSuppressFlag());
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Images/Test/Set/Variable is not a bitmap\n");
}

TEST_F(DataLibraryTypedLookups, BorrowedDummyIsABitmapOnlyWhileTheDummyPathHoldsOne)
{
    // A script may leave anything at the dummy's path; whatever DL_ExtractDummyBitmap
    // lends from there is only as good as what stands there.
    mLibrary.RemovePointer(cxDummyPixelPath);
    BirchAnimation* tAnimation = new BirchAnimation();
    mLibrary.RegisterPointer(cxDummyPixelPath, tAnimation, RootObject::DeleteThis);
    // The borrowed pointer equals the one at the dummy path, so matching that pointer is not
    // enough: the entry there must itself be a bitmap.
    mLibrary.RegisterPointer("Root/Images/Test/Set/BorrowedAnimation", tAnimation, DontDeleteThis);
    ktest::StderrCapture tCapture;
    EXPECT_EQ(mLibrary.GetBitmap("Root/Images/Test/Set/BorrowedAnimation"), nullptr);
    EXPECT_EQ(mLibrary.GetBitmap(cxDummyPixelPath), nullptr);
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Images/Test/Set/BorrowedAnimation is not a bitmap\n"
                               "[DataLibrary] GetBitmap:  Error, Root/Images/System/System/DummyPixel is not a bitmap\n");
}

TEST_F(DataLibraryTypedLookups, WalkedEntriesAreCheckedAndNamedByHeadingAndName)
{
    BirchLinkedList* rHeading = mLibrary.GetHeading("Root/Images/Test/Set/");
    ASSERT_NE(rHeading, nullptr);
    std::vector<const void*> tFound;
    ktest::StderrCapture tCapture;
    for (BirchLinkedListEntry* rEntry = rHeading->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // The walk holds an entry but no full path, so the heading's path is passed in. It ends
        // with a slash, and the entry's name is appended to it for the message.
        tFound.push_back(mLibrary.GetBitmap(rEntry, "Root/Images/Test/Set/"));
    }
    // The first three registrations are bitmaps, with mDummy coming from Borrowed. The other six,
    // from Lent to LentFont, give null.
    EXPECT_EQ(tFound, (std::vector<const void*>{mOwned, &mKept, mDummy, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}));
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("[DataLibrary] GetBitmap:  Error, Root/Images/Test/Set/Lent is not a bitmap\n"), std::string::npos);
    EXPECT_NE(tPrinted.find("[DataLibrary] GetBitmap:  Error, Root/Images/Test/Set/LentFont is not a bitmap\n"), std::string::npos);
    EXPECT_EQ(mLibrary.GetBitmap(static_cast<const BirchLinkedListEntry*>(nullptr), "Root/Images/Test/Set/"), nullptr);
}

TEST_F(DataLibraryTest, PrintToFileListsEveryEntry)
{
    ktest::TempDir tDir;
    mLibrary.AddPath("Root/A/B/C/");
    mLibrary.AddPath("Root/A/B/D/");
    // Only the names are written out, so the address of a static without a deleter will do as a
    // value.
    mLibrary.RegisterPointer("Root/A/B/C/E1", &gxDeleted);
    mLibrary.RegisterPointer("Root/A/B/D/E2", &gxDeleted);
    ASSERT_TRUE(mLibrary.PrintToFile(tDir.File("out.txt").c_str()));
    // The root part is left out, and entries follow the order in which their headings were added.
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("out.txt")), "A/B/C/E1\nA/B/D/E2\n");
    ktest::StderrCapture tQuiet;
    // The folder does not exist, so the file cannot be opened and the result is false.
    EXPECT_FALSE(mLibrary.PrintToFile(tDir.File("no/such/folder/out.txt").c_str()));
}

} // namespace
