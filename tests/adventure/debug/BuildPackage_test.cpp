// The release packager: its command lines in emulation, the commands carried out in
// a scratch tree, refused paths, failures, and the BP_ script functions.
#include "adventure/debug/BuildPackage.h"

#include "adventure/debug/AdventureDebugFixtures.h"
#include "adventure/debug/BuildPackageInstruction.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "support/LibraryLuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Makes the backup name predictable: with this stamp in place an old 'Release' is renamed to
// 'Release Backup 77', a text the tests can compare literally.
long FixedStamp()
{
    return 77;
}

// Everything a package writes into an output file, read back as text.
std::string LinesOf(BuildPackage& rPackage, bool pEmulate)
{
    // A nameless temporary file opened for both writing and reading. Execute leaves it open, so
    // its text can be read back here through the same handle.
    FILE* tFile = tmpfile();
    rPackage.Execute(pEmulate, tFile);
    std::string tText;
    // C requires a repositioning call between writing and reading on one stream; rewind also puts
    // the position at the first byte, so the whole text is read.
    rewind(tFile);
    // The character is held in an int so that EOF stays distinct from a byte of value 0xFF; it is
    // narrowed to char only after that test.
    for (int c = fgetc(tFile); c != EOF; c = fgetc(tFile)) tText += static_cast<char>(c);
    fclose(tFile);
    return tText;
}

// Puts the fixed stamp in place for each test, because setup commands build the backup folder's
// name from it.
class BuildPackageTest : public ::testing::Test
{
protected:
    // The stamp source is a static function pointer of BuildPackage, shared by its packages, so it
    // is swapped here once and not on each package.
    ktest::ValueGuard<long (*)()> mStamp{BuildPackage::xBackupStamp, FixedStamp};
};

// Each row registers a single command on its own package and compares the complete emulated text.
// The exact quoting is part of what is checked, not just the command's name.
TEST_F(BuildPackageTest, EmulationWritesOneLineFormPerCommand)
{
    struct Case
    {
        const char* mName;
        // The rows hold lambdas without captures, which convert to plain function pointers; a
        // lambda that captured something would not fit this field.
        void (*mRegister)(BuildPackage&);
        const char* mLines;
    };
    // Paths are put in single quotes, so $HOME and $(...) stay literal text for a shell. A quote
    // inside a path is written as '\'' : close the quotes, add an escaped quote, open them again.
    // Setup is one command but gives two lines, and it drops the trailing slash for the test and
    // the rename while mkdir keeps it. Changing an icon is accepted but writes no line.
    const Case cxCases[] = {
        { "setup", [](BuildPackage& p) { p.RegisterSetupBuildDirectory(); },
          "if test -e 'Release'; then mv 'Release' 'Release Backup 77'; fi\nmkdir 'Release/'\n" },
        { "create", [](BuildPackage& p) { p.RegisterCreateFolderCommand("Data"); }, "mkdir 'Release/Data'\n" },
        { "copy file", [](BuildPackage& p) { p.RegisterCopyFileCommand("Data/a.blf", "Data/a.blf"); },
          "cp 'Source/Data/a.blf' 'Release/Data/a.blf'\n" },
        { "copy folder", [](BuildPackage& p) { p.RegisterCopyFolderCommand("Maps", "Maps"); }, "cp -a 'Source/Maps' 'Release/Maps'\n" },
        { "delete file", [](BuildPackage& p) { p.RegisterDeleteFileCommand("x.txt"); }, "rm -f 'Release/x.txt'\n" },
        { "delete folder", [](BuildPackage& p) { p.RegisterDeleteFolderCommand("Tmp"); }, "rm -rf 'Release/Tmp'\n" },
        { "change icon", [](BuildPackage& p) { p.RegisterChangeIconCommand("Game.exe", "Icon.ico"); }, "" },
        { "quote, dollar and space", [](BuildPackage& p) { p.RegisterCopyFileCommand("It's $HOME", "a b/$(rm -rf x)"); },
          "cp 'Source/It'\\''s $HOME' 'Release/a b/$(rm -rf x)'\n" },
    };
    for (const Case& rCase : cxCases) {
        // A new package for each row keeps the commands of earlier rows out of the compared text.
        BuildPackage tPackage;
        tPackage.SetCoreDirectory("Source/");
        tPackage.SetBuildDirectory("Release/");
        rCase.mRegister(tPackage);
        EXPECT_EQ(LinesOf(tPackage, true), rCase.mLines) << rCase.mName;
    }
}

// A null text never replaces a setting or becomes a command: the directory keeps its former value
// and a registration with a null argument adds nothing.
TEST_F(BuildPackageTest, DefaultsAndNullTexts)
{
    BuildPackage tPackage;
    EXPECT_EQ(tPackage.GetType(), 50);
    EXPECT_STREQ(tPackage.GetCoreDirectory(), "./");
    EXPECT_STREQ(tPackage.GetBuildDirectory(), "./");
    // The null leaves the default "./" standing; it does not reset the directory to an empty text,
    // which Execute would refuse.
    tPackage.SetCoreDirectory(nullptr);
    EXPECT_STREQ(tPackage.GetCoreDirectory(), "./");
    // One null argument is enough to drop the whole command, even though the other one is valid.
    // The list therefore still has size 0 after both calls.
    tPackage.RegisterCopyFileCommand("a", nullptr);
    tPackage.RegisterCreateFolderCommand(nullptr);
    EXPECT_EQ(tPackage.GetInstructions()->GetListSize(), 0);
}

// Setup is the command under test because carrying it out would create Release, which makes any
// real work visible. Emulation must leave the disk alone both without an output file and with one.
TEST_F(BuildPackageTest, EmulationWithoutOutputDoesNothing)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    BuildPackage tPackage;
    tPackage.SetBuildDirectory("Release/");
    tPackage.RegisterSetupBuildDirectory();
    tPackage.Execute(true, nullptr);
    EXPECT_FALSE(fs::exists(tDir.File("Release")));
    // The second run has somewhere to write its lines; only the text may appear, still no folder.
    FILE* tOutput = tmpfile();
    tPackage.Execute(true, tOutput);
    fclose(tOutput);
    EXPECT_FALSE(fs::exists(tDir.File("Release")));
}

// Runs a whole package for real and checks three things: the resulting tree, a silent stderr, and
// the lines still being written to the output file although nothing is emulated.
TEST_F(BuildPackageTest, CarriesOutCopiesDeletionsAndTheBackupRename)
{
    ktest::TempDir tDir;
    // "Game/" and "Release/" are relative paths, so the scratch folder has to be the working
    // directory before the package is executed.
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/Data/a.blf", "archive");
    tDir.Write("Game/Maps/Town/Layer.layer", "layer");
    // A quote, spaces and a dollar sign in one name show that the copy reaches the literal file
    // and that only the written line carries the shell quoting.
    tDir.Write("Game/Notes it's $x.txt", "notes");
    // Gives setup an earlier build to move aside. Without this file there would be no Release to
    // rename.
    tDir.Write("Release/old.txt", "previous build");

    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Release/");
    // Commands run in the order of registration, so setup comes first: it moves the old Release
    // away and makes an empty one for the commands after it to fill.
    tPackage.RegisterSetupBuildDirectory();
    // A file copy does not make its parent folder, so Data has to exist before a.blf is copied
    // into it.
    tPackage.RegisterCreateFolderCommand("Data");
    tPackage.RegisterCopyFileCommand("Data/a.blf", "Data/a.blf");
    // The new Release holds no Maps yet, so the copy becomes Release/Maps itself. Had the folder
    // existed, the result would be Release/Maps/Maps.
    tPackage.RegisterCopyFolderCommand("Maps", "Maps");
    tPackage.RegisterCopyFileCommand("Notes it's $x.txt", "Notes it's $x.txt");
    tPackage.RegisterCopyFileCommand("Data/a.blf", "Data/b.blf");
    tPackage.RegisterDeleteFileCommand("Data/b.blf");
    tPackage.RegisterCreateFolderCommand("Scratch");
    tPackage.RegisterDeleteFolderCommand("Scratch");
    // Deleting a file that isn't there counts as done, as with rm -f, which is why stderr is still
    // expected to be empty.
    tPackage.RegisterDeleteFileCommand("Absent.txt");
    ktest::StderrCapture tCapture;
    const std::string tLines = LinesOf(tPackage, false);
    EXPECT_EQ(tCapture.Stop(), "");

    // The old build survives under the backup name, and the next check shows that it was moved and
    // not copied.
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release Backup 77/old.txt")), "previous build");
    EXPECT_FALSE(fs::exists(tDir.File("Release/old.txt")));
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Data/a.blf")), "archive");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Maps/Town/Layer.layer")), "layer");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Notes it's $x.txt")), "notes");
    EXPECT_FALSE(fs::exists(tDir.File("Release/Data/b.blf")));
    EXPECT_FALSE(fs::exists(tDir.File("Release/Scratch")));
    // In C++ source the '\'' of the written line needs a doubled backslash. The name itself, as
    // read back from the disk above, holds just the one quote.
    EXPECT_NE(tLines.find("cp 'Game/Notes it'\\''s $x.txt' 'Release/Notes it'\\''s $x.txt'\n"), std::string::npos) << tLines;
    EXPECT_NE(tLines.find("rm -rf 'Release/Scratch'\n"), std::string::npos) << tLines;
    // The source tree is untouched.
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Game/Data/a.blf")), "archive");
}

// With no Release to begin with, setup skips the rename and only makes the folder: no backup
// appears and no error is reported.
TEST_F(BuildPackageTest, FirstBuildIntoAMissingFolderReportsNothing)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/a.txt", "a");
    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Release/");
    tPackage.RegisterSetupBuildDirectory();
    tPackage.RegisterCopyFileCommand("a.txt", "a.txt");
    ktest::StderrCapture tCapture;
    // The output file is optional in a real run. Null means that no lines are written, while the
    // commands are still carried out.
    tPackage.Execute(false, nullptr);
    EXPECT_EQ(tCapture.Stop(), "");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/a.txt")), "a");
    EXPECT_FALSE(fs::exists(tDir.File("Release Backup 77")));
}

// The sample game's script copies its data folder and then deletes a folder inside the
// copy. With the data folder a link, the copy is a link too, and every later command
// that would pass through it, write onto it or merge into it is refused.
TEST_F(BuildPackageTest, LinksInTheBuildFolderAreNeverFollowed)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Outside/Data/Adventure/Debug/debug.lua", "debug");
    tDir.Write("Outside/Data/file.txt", "outside");
    tDir.Write("Game/a.txt", "a");
    tDir.Write("Game/Again/Data/Adventure/x.txt", "x");
    tDir.Write("Game/Again/Maps/Linked/x.txt", "x");
    tDir.Write("Game/Maps/m.txt", "m");
    // Both links lead out of the game tree: one is the data folder itself, the other sits one
    // level down inside Maps, so that a link below the copied folder is covered too.
    fs::create_directory_symlink(tDir.File("Outside/Data"), tDir.File("Game/Data"));
    fs::create_directory_symlink(tDir.File("Outside/Data"), tDir.File("Game/Maps/Linked"));

    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Release/");
    tPackage.RegisterSetupBuildDirectory();
    // The link is copied as a link, so Release/Data now leads to Outside/Data, and whatever is
    // written or deleted below it would hit the outside files.
    tPackage.RegisterCopyFolderCommand("Data", "Data");
    tPackage.RegisterCopyFolderCommand("Maps", "Maps");
    struct Case
    {
        void (*mRegister)(BuildPackage&);
        const char* mMessage;
    };
    // The first four rows would pass through Release/Data to something below it. The fifth would
    // write onto the link itself. A folder copied to "" lands in the build folder under its own
    // name, so Again/Data would merge into Release/Data; copying Adventure to Data would put it
    // inside the linked folder. The message names the path of the link that stopped the command,
    // not the full target.
    const Case cxRefused[] = {
        { [](BuildPackage& p) { p.RegisterDeleteFolderCommand("Data/Adventure/Debug"); },
          "BuildPackage: Refused: rm -rf 'Release/Data/Adventure/Debug' (path \"Release/Data\": it is a link" },
        { [](BuildPackage& p) { p.RegisterDeleteFileCommand("Data/file.txt"); }, "Refused: rm -f 'Release/Data/file.txt' (path \"Release/Data\"" },
        { [](BuildPackage& p) { p.RegisterCreateFolderCommand("Data/New"); }, "Refused: mkdir 'Release/Data/New' (path \"Release/Data\"" },
        { [](BuildPackage& p) { p.RegisterCopyFileCommand("a.txt", "Data/a.txt"); }, "Refused: cp 'Game/a.txt' 'Release/Data/a.txt' (path \"Release/Data\"" },
        { [](BuildPackage& p) { p.RegisterCopyFileCommand("a.txt", "Data"); }, "Refused: cp 'Game/a.txt' 'Release/Data' (path \"Release/Data\"" },
        { [](BuildPackage& p) { p.RegisterCopyFolderCommand("Again/Data", ""); }, "Refused: cp -a 'Game/Again/Data' 'Release/' (path \"Release/Data\"" },
        { [](BuildPackage& p) { p.RegisterCopyFolderCommand("Again/Data/Adventure", "Data"); }, "Refused: cp -a 'Game/Again/Data/Adventure' 'Release/Data' (path \"Release/Data\"" },
        // Merged into the copied Maps, whose Linked is a link.
        { [](BuildPackage& p) { p.RegisterCopyFolderCommand("Again/Maps", ""); }, "Refused: cp -a 'Game/Again/Maps' 'Release/' (path \"Release/Maps/Linked\": it is a link" },
    };
    // These go in before the two deletions below: once Release/Data and Release/Maps/Linked are
    // gone, there would be no link left to refuse.
    for (const Case& rCase : cxRefused) rCase.mRegister(tPackage);
    // A link as the last part of a deletion goes itself.
    tPackage.RegisterDeleteFolderCommand("Data");
    tPackage.RegisterDeleteFileCommand("Maps/Linked");
    // The package reports refusals on stderr while it runs, so one capture around Execute collects
    // the messages of all the rows.
    ktest::StderrCapture tCapture;
    tPackage.Execute(false, nullptr);
    const std::string tText = tCapture.Stop();
    for (const Case& rCase : cxRefused) EXPECT_NE(tText.find(rCase.mMessage), std::string::npos) << rCase.mMessage << "\n" << tText;
    // A refusal is worded differently from a failure. Finding no "Failed" shows that the remaining
    // commands, including the two deletions of links, went through.
    EXPECT_EQ(tText.find("Failed"), std::string::npos) << tText;

    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Outside/Data/Adventure/Debug/debug.lua")), "debug");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Outside/Data/file.txt")), "outside");
    // Counts regular files only, as folders add 0. The two written at the start, debug.lua and
    // file.txt, must be all there are: a file copied through the link would make it 3.
    size_t tOutsideEntries = 0;
    for (const auto& rEntry : fs::recursive_directory_iterator(tDir.File("Outside"))) tOutsideEntries += rEntry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(tOutsideEntries, 2u);
    // symlink_status looks at the link itself. Plain exists would follow it and also give false
    // for a link that is still there but whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tDir.File("Release/Data"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tDir.File("Release/Maps/Linked"))));
    // Removing the link and refusing the merge leave the ordinary contents of the copied Maps in
    // place.
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Maps/m.txt")), "m");
}

// If folder and path were simply joined, "Release" and "Old" would give "ReleaseOld", a neighbour
// of the build folder. The files written here sit on just those wrong names, so a missing slash
// would delete or read one of them.
TEST_F(BuildPackageTest, FoldersNamedWithoutATrailingSlashGetOne)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/a.txt", "a");
    // This is what "Game" joined directly to "a.txt" would name; its different content would then
    // turn up in Release/a.txt.
    tDir.Write("Gamea.txt", "neighbour source");
    tDir.Write("Release/Old/old.txt", "old");
    tDir.Write("Release/x.txt", "x");
    tDir.Write("ReleaseOld/keep.txt", "keep");
    tDir.Write("Releasex.txt", "keep");
    // Stands where a wrongly joined "Saves" would be created. The folder is already there, so
    // mkdir would fail and the empty stderr expected below would not hold.
    tDir.Write("ReleaseSaves/keep.txt", "keep");
    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game");
    tPackage.SetBuildDirectory("Release");
    tPackage.RegisterCreateFolderCommand("Saves");
    tPackage.RegisterCopyFileCommand("a.txt", "a.txt");
    tPackage.RegisterDeleteFolderCommand("Old");
    tPackage.RegisterDeleteFileCommand("x.txt");
    ktest::StderrCapture tCapture;
    EXPECT_EQ(LinesOf(tPackage, false), "mkdir 'Release/Saves'\ncp 'Game/a.txt' 'Release/a.txt'\nrm -rf 'Release/Old'\nrm -f 'Release/x.txt'\n");
    EXPECT_EQ(tCapture.Stop(), "");
    EXPECT_TRUE(fs::is_directory(tDir.File("Release/Saves")));
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/a.txt")), "a");
    EXPECT_FALSE(fs::exists(tDir.File("Release/Old")));
    EXPECT_FALSE(fs::exists(tDir.File("Release/x.txt")));
    for (const char* rNeighbour : { "ReleaseOld/keep.txt", "Releasex.txt", "ReleaseSaves/keep.txt" }) {
        EXPECT_EQ(ktest::TempDir::Read(tDir.File(rNeighbour)), "keep") << rNeighbour;
    }
}

// Every path of a package is relative to its folders; a folder that is empty, or a build
// folder that is the game's own or holds it, would put the game's files in its way.
TEST_F(BuildPackageTest, UnusableFoldersAreRefused)
{
    // The scratch game folder is made the working directory, so it plays the folder the game runs
    // in for the rows below.
    ktest::TempDir tDir;
    const std::string tGameDir = tDir.File("Game");
    tDir.Write("Game/Data/keep.txt", "keep");
    tDir.Write("Game/Source/a.txt", "a");
    ktest::WorkingDirGuard tWork(tGameDir);
    struct Case
    {
        // Kept as strings and not as const char*, because one row uses the scratch folder's full
        // path, known only at run time.
        std::string mBuild;
        std::string mCore;
        const char* mReason;
        // An empty core folder refuses only the copy.
        const char* mLines;
    };
    // The same folder is given in several spellings: relative with and without a slash, as a full
    // path, and as a parent or root that contains it. The reason is matched on a shared part of
    // the message. An unusable build folder stops all three commands, so no line is written. An
    // empty core folder matters only to the copy: setup and the deletion still run and write their
    // lines.
    const Case cxCases[] = {
        { "", "Source/", "the build directory is empty", "" },
        { "Release/", "", "the core directory is empty",
          "if test -e 'Release'; then mv 'Release' 'Release Backup 77'; fi\nmkdir 'Release/'\nrm -rf 'Release/Data'\n" },
        { "./", "Source/", "the build directory \"./\" is the folder the game runs in, or holds it", "" },
        { ".", "Source/", "is the folder the game runs in", "" },
        { "../", "Source/", "is the folder the game runs in", "" },
        { tGameDir, "Source/", "is the folder the game runs in", "" },
        { "/", "Source/", "is the folder the game runs in", "" },
    };
    for (const Case& rCase : cxCases) {
        BuildPackage tPackage;
        tPackage.SetBuildDirectory(rCase.mBuild.c_str());
        tPackage.SetCoreDirectory(rCase.mCore.c_str());
        // With "./" as the build folder these three commands would move the running game's folder
        // aside, overwrite Data/keep.txt and delete Data, which is what the checks on keep.txt and
        // the game folder watch for.
        tPackage.RegisterSetupBuildDirectory();
        // Source/a.txt exists, so in the rows with a valid core folder a missing source can't be
        // what stops this copy; only the refusal can.
        tPackage.RegisterCopyFileCommand("a.txt", "Data/keep.txt");
        tPackage.RegisterDeleteFolderCommand("Data");
        ktest::StderrCapture tCapture;
        const std::string tLines = LinesOf(tPackage, false);
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find("BuildPackage: Refused: "), std::string::npos) << rCase.mBuild;
        EXPECT_NE(tText.find(rCase.mReason), std::string::npos) << rCase.mBuild << "\n" << tText;
        EXPECT_EQ(tLines, rCase.mLines) << rCase.mBuild;
        EXPECT_EQ(ktest::TempDir::Read(tDir.File("Game/Data/keep.txt")), "keep") << rCase.mBuild;
        EXPECT_TRUE(fs::exists(tGameDir)) << rCase.mBuild;
    }
    EXPECT_FALSE(fs::exists(tDir.File("Game/Release/Data")));
}

// Follows the rules of cp: a target that is an existing folder receives the source under its own
// name, while a missing target becomes the copy.
TEST_F(BuildPackageTest, CopyIntoAnExistingFolderKeepsTheName)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/Maps/Town.map", "town");
    tDir.Write("Game/a.txt", "a");
    // Makes Out/Maps exist beforehand. No setup command is registered, so it is still there when
    // the copies run.
    tDir.Write("Out/Maps/keep", "");
    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Out/");
    tPackage.RegisterCopyFolderCommand("Maps", "Maps");
    // The target names only a folder, so the file keeps its own name and ends up as
    // Out/Maps/a.txt.
    tPackage.RegisterCopyFileCommand("a.txt", "Maps/");
    tPackage.Execute(false, nullptr);
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/Maps/Maps/Town.map")), "town");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/Maps/a.txt")), "a");
}

// A path given to a command may be neither absolute nor contain a ".." part. Both the static check
// and a real run are tried, once as the target of a deletion and once as the target of a copy.
TEST_F(BuildPackageTest, AbsoluteAndParentPathsAreRefused)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Out/keep.txt", "keep");
    tDir.Write("Game/a.txt", "a");
    // "a/.." would come back to the build folder and not leave it, yet it is refused as well: the
    // rule looks at the parts of the path and does not work out where they lead.
    const char* const cxPaths[] = { "/etc/passwd", "../Out", "Data/../../x", "..", "a/.." };
    for (const char* rPath : cxPaths) {
        EXPECT_FALSE(BuildPackage::IsSafeInstructionPath(rPath)) << rPath;
        BuildPackage tPackage;
        tPackage.SetCoreDirectory("Game/");
        // The build folder lies one level below Out, so ".." would resolve to Out itself and a
        // deletion carried out there would take keep.txt with it.
        tPackage.SetBuildDirectory("Out/Sub/");
        tPackage.RegisterDeleteFolderCommand(rPath);
        tPackage.RegisterCopyFileCommand("a.txt", rPath);
        // Capturing starts after the registrations, so the message looked for below comes from
        // Execute: such commands are accepted into the list and refused when run.
        ktest::StderrCapture tCapture;
        EXPECT_EQ(LinesOf(tPackage, false), "") << rPath;
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find(std::string("BuildPackage: Refused the path \"") + rPath + "\""), std::string::npos) << tText;
    }
    // Two dots are refused only as a whole part, so "a..b" and "..x" are ordinary names. A "."
    // part is allowed, and so is the empty path, which stands for the build folder itself.
    for (const char* rPath : { "Data/a..b", "..x/y", "a/./b", "" }) EXPECT_TRUE(BuildPackage::IsSafeInstructionPath(rPath)) << rPath;
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/keep.txt")), "keep");
}

// One failed command doesn't stop the package. Four that must fail are followed by one that can
// succeed, and its result proves that the run went on to the end.
TEST_F(BuildPackageTest, FailuresAreReportedAndTheRunGoesOn)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/a.txt", "a");
    // Makes Out/Data a folder with something in it: creating it again fails, and so does deleting
    // it with the command meant for files.
    tDir.Write("Out/Data/old", "");
    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Out/");
    tPackage.RegisterCopyFileCommand("missing.txt", "missing.txt");
    tPackage.RegisterCreateFolderCommand("Data");
    // NoFolder is never created, so this copy fails on its target although the source is present.
    tPackage.RegisterCopyFileCommand("a.txt", "NoFolder/a.txt");
    tPackage.RegisterDeleteFileCommand("Data");
    // Kept last on purpose: if the run ended at an earlier failure, Out/a.txt would not exist.
    tPackage.RegisterCopyFileCommand("a.txt", "a.txt");
    ktest::StderrCapture tCapture;
    tPackage.Execute(false, nullptr);
    const std::string tText = tCapture.Stop();
    // The message names the path at fault, here the source, while a missing target folder is
    // reported with the target path. The searched text stops before the reason, whose wording is
    // left unchecked.
    EXPECT_NE(tText.find("BuildPackage: Failed: cp 'Game/missing.txt' 'Out/missing.txt' (path \"Game/missing.txt\": "), std::string::npos)
        << tText;
    EXPECT_NE(tText.find("BuildPackage: Failed: mkdir 'Out/Data' (path \"Out/Data\": "), std::string::npos) << tText;
    EXPECT_NE(tText.find("BuildPackage: Failed: cp 'Game/a.txt' 'Out/NoFolder/a.txt' (path \"Out/NoFolder/a.txt\": "), std::string::npos)
        << tText;
    EXPECT_NE(tText.find("BuildPackage: Failed: rm -f 'Out/Data' (path \"Out/Data\": "), std::string::npos) << tText;
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/a.txt")), "a");
}

// A line over the limit must be dropped whole and neither run nor written to the output.
TEST_F(BuildPackageTest, OverlongLinesAreNotRun)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Out/Data/keep", "keep");
    BuildPackage tPackage;
    tPackage.SetBuildDirectory("Out/");
    // Repeated slashes count as one, so this still names Out/Data and would delete it if run, even
    // when cut short. The line is rm -rf, a space and the quoted path: 8 + 4 + 4 + 1100 + 1 = 1117
    // characters, over the limit of 1023.
    tPackage.RegisterDeleteFolderCommand((std::string("Data") + std::string(1100, '/')).c_str());
    ktest::StderrCapture tCapture;
    EXPECT_EQ(LinesOf(tPackage, false), "");
    EXPECT_NE(tCapture.Stop().find("BuildPackage: Command longer than 1023 characters, not run"), std::string::npos);
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/Data/keep")), "keep");
}

TEST_F(BuildPackageTest, ExecuteToPathReplacesTheFile)
{
    ktest::TempDir tDir;
    // The old text is longer than the new one, so a file that was overwritten without being
    // truncated would still show its tail.
    const std::string tOut = tDir.Write("Build Output.txt", "stale text that is longer than the new one\n");
    BuildPackage tPackage;
    tPackage.SetBuildDirectory("R/");
    tPackage.RegisterCreateFolderCommand("D");
    // A null path is accepted and does nothing; the file is then written by the next call.
    tPackage.ExecuteToPath(true, nullptr);
    tPackage.ExecuteToPath(true, tOut.c_str());
    EXPECT_EQ(ktest::TempDir::Read(tOut), "mkdir 'R/D'\n");
}

// Runs the BP_ functions from Lua scripts. The scripts keep to a pattern: BP_Create makes a
// package active, BP_SetProperty works on the active one, and DL_PopActiveObject ends it.
class BuildPackageLuaTest : public ktest::LibraryLuaTest
{
protected:
    void SetUp() override
    {
        // The base class has to be set up first, because both hooks below register their functions
        // in the state that L() returns.
        LibraryLuaTest::SetUp();
        BuildPackage::HookToLuaState(L());
        DataLibrary::HookToLuaState(L());
    }
    // Packages go into a static list that outlasts a single call, and the tests compare its exact
    // size, so they count on starting from an empty one.
    ktest::DebugListsGuard mLists;
    ktest::ValueGuard<long (*)()> mStamp{BuildPackage::xBackupStamp, FixedStamp};
};

// Property and command names match in any letter case, as "build directory" and "copy file" show,
// but a package name must match exactly: "release" is not found.
TEST_F(BuildPackageLuaTest, ScriptsDefinePackages)
{
    ASSERT_TRUE(Run(R"(
        gsBefore = BP_Exists("Release")
        BP_Create("Release")
            BP_SetProperty("Core Directory", "Game/")
            BP_SetProperty("build directory", "Out/")
            BP_SetProperty("Register Command", "Setup Build Directory")
            BP_SetProperty("Register Command", "copy file", "a.blf", "a.blf")
            BP_SetProperty("Register Command", "Change Icon", "Game", "Icon.ico")
        DL_PopActiveObject()
        gsAfter = BP_Exists("Release")
        gsOtherCase = BP_Exists("release")
    )"));
    EXPECT_EQ(GlobalText("gsBefore"), "false");
    EXPECT_EQ(GlobalText("gsAfter"), "true");
    EXPECT_EQ(GlobalText("gsOtherCase"), "false");
    // The pop at the end of the script leaves nothing active, while the package itself stays in
    // the build list.
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
    BirchLinkedList* rList = BuildPackage::FetchBuildList();
    ASSERT_EQ(rList->GetListSize(), 1);
    BuildPackage* rPackage = static_cast<BuildPackage*>(rList->GetHead());
    EXPECT_EQ(rPackage->GetInstructions()->GetListSize(), 3);
    // Three commands are stored, yet the three lines come from only two of them: setup gives two,
    // the copy one and the icon change none.
    EXPECT_EQ(LinesOf(*rPackage, true), "if test -e 'Out'; then mv 'Out' 'Out Backup 77'; fi\nmkdir 'Out/'\ncp 'Game/a.blf' 'Out/a.blf'\n");
}

// Creating never looks for an existing name, so a script that wants a single package has to ask
// BP_Exists first. The guarded script adds nothing and the size stays 2.
TEST_F(BuildPackageLuaTest, CreatingTwiceGivesTwoPackages)
{
    for (int i = 0; i < 2; i++) ASSERT_TRUE(Run(R"(BP_Create("Twice") DL_PopActiveObject())"));
    ASSERT_TRUE(Run(R"(if (BP_Exists("Twice") == false) then BP_Create("Twice") DL_PopActiveObject() end)"));
    EXPECT_EQ(BuildPackage::FetchBuildList()->GetListSize(), 2);
}

TEST_F(BuildPackageLuaTest, ErrorsChangeNothing)
{
    struct Case
    {
        const char* mCall;
        const char* mMessage;
    };
    // The number in a message counts the property name too: "Register Command", "Copy File" and
    // "a" make 3 args, where a copy needs a fourth for its target.
    const Case cxCases[] = {
        { "gsResult = BP_Exists()", "BP_Exists: Failed, invalid argument list." },
        { "BP_SetProperty()", "BP_SetProperty: Failed, invalid argument list." },
        { "BP_SetProperty(\"Register Command\")", "BP_SetProperty: Failed, cannot resolve Register Command with 1 args." },
        { "BP_SetProperty(\"Core Directory\")", "BP_SetProperty: Failed, cannot resolve Core Directory with 1 args." },
        { "BP_SetProperty(\"Register Command\", \"Copy File\", \"a\")",
          "BP_SetProperty: Failed, cannot resolve command Register Command Copy File with 3 args." },
        { "BP_SetProperty(\"Register Command\", \"Format Disk\")", "BP_SetProperty: Failed, cannot resolve command Register Command Format Disk with 2 args." },
    };
    // Left active on purpose, so that the calls below fail over their arguments and not for want
    // of a package.
    ASSERT_TRUE(Run(R"(BP_Create("P"))"));
    for (const Case& rCase : cxCases) {
        ktest::StderrCapture tCapture;
        // Run has to succeed: a bad call only reports on stderr and the script goes on, with no
        // Lua error raised.
        ASSERT_TRUE(Run(rCase.mCall)) << rCase.mCall;
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCall;
    }
    // Even with invalid arguments BP_Exists returns a value, false and not nil, so a script can
    // test it directly.
    EXPECT_EQ(GlobalText("gsResult"), "false");
    BuildPackage* rPackage = static_cast<BuildPackage*>(BuildPackage::FetchBuildList()->GetHead());
    EXPECT_EQ(rPackage->GetInstructions()->GetListSize(), 0);
    EXPECT_STREQ(rPackage->GetCoreDirectory(), "./");

    // Without a package active: the type error.
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run(R"(BP_SetProperty("Core Directory", "X/"))"));
    EXPECT_NE(tCapture.Stop().find("BP_SetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos);
}

// A failed BP_Create still puts an entry, a null one, on the stack of active objects. The script's
// matching pop then removes that entry and brings back Keep, so creates and pops stay paired even
// after an error.
TEST_F(BuildPackageLuaTest, CreateWithoutNameLeavesNothingActive)
{
    ASSERT_TRUE(Run(R"(BP_Create("Keep"))"));
    BuildPackage* rKeep = static_cast<BuildPackage*>(mLibrary->GetActiveObject());
    ASSERT_NE(rKeep, nullptr);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("BP_Create()"));
    EXPECT_NE(tCapture.Stop().find("BP_Create: Failed, invalid argument list."), std::string::npos);
    // With nothing active, properties meant for the failed package can't end up in Keep.
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    EXPECT_EQ(mLibrary->GetActiveObject(), rKeep);
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    // The failed call added no package to the list, and the pops don't remove Keep from it.
    EXPECT_EQ(BuildPackage::FetchBuildList()->GetListSize(), 1);
}

TEST_F(BuildPackageLuaTest, ScanRunsTheBuildScriptsEachTime)
{
    // Scan looks for "BuildFiles/Build Scripts" relative to the working directory, so the scratch
    // folder has to be the current one.
    ktest::WorkingDirGuard tWork(mDir.Path());
    mDir.Write("BuildFiles/Build Scripts/A.lua", "BP_Create(\"Alpha\") DL_PopActiveObject()\n");
    // The extension is matched in any letter case, so this script runs too, while C.txt is passed
    // over.
    mDir.Write("BuildFiles/Build Scripts/B.LUA", "BP_Create(\"Beta\") DL_PopActiveObject()\n");
    mDir.Write("BuildFiles/Build Scripts/C.txt", "BP_Create(\"Never\") DL_PopActiveObject()\n");
    BuildPackage::Scan();
    // Scanning again neither clears the list nor skips known names: it becomes Alpha, Beta, Alpha,
    // Beta, which is why slot 3 is Beta.
    BuildPackage::Scan();
    BirchLinkedList* rList = BuildPackage::FetchBuildList();
    ASSERT_EQ(rList->GetListSize(), 4);
    EXPECT_STREQ(rList->GetNameOfElementBySlot(0), "Alpha");
    EXPECT_STREQ(rList->GetNameOfElementBySlot(1), "Beta");
    EXPECT_STREQ(rList->GetNameOfElementBySlot(3), "Beta");
}

} // namespace
