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

long FixedStamp()
{
    return 77;
}

// Everything a package writes into an output file, read back as text.
std::string LinesOf(BuildPackage& rPackage, bool pEmulate)
{
    FILE* tFile = tmpfile();
    rPackage.Execute(pEmulate, tFile);
    std::string tText;
    rewind(tFile);
    for (int c = fgetc(tFile); c != EOF; c = fgetc(tFile)) tText += static_cast<char>(c);
    fclose(tFile);
    return tText;
}

class BuildPackageTest : public ::testing::Test
{
protected:
    ktest::ValueGuard<long (*)()> mStamp{BuildPackage::xBackupStamp, FixedStamp};
};

TEST_F(BuildPackageTest, EmulationWritesOneLineFormPerCommand)
{
    struct Case
    {
        const char* mName;
        void (*mRegister)(BuildPackage&);
        const char* mLines;
    };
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
        BuildPackage tPackage;
        tPackage.SetCoreDirectory("Source/");
        tPackage.SetBuildDirectory("Release/");
        rCase.mRegister(tPackage);
        EXPECT_EQ(LinesOf(tPackage, true), rCase.mLines) << rCase.mName;
    }
}

TEST_F(BuildPackageTest, DefaultsAndNullTexts)
{
    BuildPackage tPackage;
    EXPECT_EQ(tPackage.GetType(), 50);
    EXPECT_STREQ(tPackage.GetCoreDirectory(), "./");
    EXPECT_STREQ(tPackage.GetBuildDirectory(), "./");
    tPackage.SetCoreDirectory(nullptr);
    EXPECT_STREQ(tPackage.GetCoreDirectory(), "./");
    tPackage.RegisterCopyFileCommand("a", nullptr);
    tPackage.RegisterCreateFolderCommand(nullptr);
    EXPECT_EQ(tPackage.GetInstructions()->GetListSize(), 0);
}

TEST_F(BuildPackageTest, EmulationWithoutOutputDoesNothing)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    BuildPackage tPackage;
    tPackage.SetBuildDirectory("Release/");
    tPackage.RegisterSetupBuildDirectory();
    tPackage.Execute(true, nullptr);
    EXPECT_FALSE(fs::exists(tDir.File("Release")));
    FILE* tOutput = tmpfile();
    tPackage.Execute(true, tOutput);
    fclose(tOutput);
    EXPECT_FALSE(fs::exists(tDir.File("Release")));
}

TEST_F(BuildPackageTest, CarriesOutCopiesDeletionsAndTheBackupRename)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/Data/a.blf", "archive");
    tDir.Write("Game/Maps/Town/Layer.layer", "layer");
    tDir.Write("Game/Notes it's $x.txt", "notes");
    tDir.Write("Release/old.txt", "previous build");

    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Release/");
    tPackage.RegisterSetupBuildDirectory();
    tPackage.RegisterCreateFolderCommand("Data");
    tPackage.RegisterCopyFileCommand("Data/a.blf", "Data/a.blf");
    tPackage.RegisterCopyFolderCommand("Maps", "Maps");
    tPackage.RegisterCopyFileCommand("Notes it's $x.txt", "Notes it's $x.txt");
    tPackage.RegisterCopyFileCommand("Data/a.blf", "Data/b.blf");
    tPackage.RegisterDeleteFileCommand("Data/b.blf");
    tPackage.RegisterCreateFolderCommand("Scratch");
    tPackage.RegisterDeleteFolderCommand("Scratch");
    tPackage.RegisterDeleteFileCommand("Absent.txt");
    ktest::StderrCapture tCapture;
    const std::string tLines = LinesOf(tPackage, false);
    EXPECT_EQ(tCapture.Stop(), "");

    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release Backup 77/old.txt")), "previous build");
    EXPECT_FALSE(fs::exists(tDir.File("Release/old.txt")));
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Data/a.blf")), "archive");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Maps/Town/Layer.layer")), "layer");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Release/Notes it's $x.txt")), "notes");
    EXPECT_FALSE(fs::exists(tDir.File("Release/Data/b.blf")));
    EXPECT_FALSE(fs::exists(tDir.File("Release/Scratch")));
    EXPECT_NE(tLines.find("cp 'Game/Notes it'\\''s $x.txt' 'Release/Notes it'\\''s $x.txt'\n"), std::string::npos) << tLines;
    EXPECT_NE(tLines.find("rm -rf 'Release/Scratch'\n"), std::string::npos) << tLines;
    // The source tree is untouched.
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Game/Data/a.blf")), "archive");
}

TEST_F(BuildPackageTest, CopyIntoAnExistingFolderKeepsTheName)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/Maps/Town.map", "town");
    tDir.Write("Game/a.txt", "a");
    tDir.Write("Out/Maps/keep", "");
    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Out/");
    tPackage.RegisterCopyFolderCommand("Maps", "Maps");
    tPackage.RegisterCopyFileCommand("a.txt", "Maps/");
    tPackage.Execute(false, nullptr);
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/Maps/Maps/Town.map")), "town");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/Maps/a.txt")), "a");
}

TEST_F(BuildPackageTest, AbsoluteAndParentPathsAreRefused)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Out/keep.txt", "keep");
    tDir.Write("Game/a.txt", "a");
    const char* const cxPaths[] = { "/etc/passwd", "../Out", "Data/../../x", "..", "a/.." };
    for (const char* rPath : cxPaths) {
        EXPECT_FALSE(BuildPackage::IsSafeInstructionPath(rPath)) << rPath;
        BuildPackage tPackage;
        tPackage.SetCoreDirectory("Game/");
        tPackage.SetBuildDirectory("Out/Sub/");
        tPackage.RegisterDeleteFolderCommand(rPath);
        tPackage.RegisterCopyFileCommand("a.txt", rPath);
        ktest::StderrCapture tCapture;
        EXPECT_EQ(LinesOf(tPackage, false), "") << rPath;
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find(std::string("BuildPackage: Refused the path \"") + rPath + "\""), std::string::npos) << tText;
    }
    for (const char* rPath : { "Data/a..b", "..x/y", "a/./b", "" }) EXPECT_TRUE(BuildPackage::IsSafeInstructionPath(rPath)) << rPath;
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/keep.txt")), "keep");
}

TEST_F(BuildPackageTest, FailuresAreReportedAndTheRunGoesOn)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Game/a.txt", "a");
    tDir.Write("Out/Data/old", "");
    BuildPackage tPackage;
    tPackage.SetCoreDirectory("Game/");
    tPackage.SetBuildDirectory("Out/");
    tPackage.RegisterCopyFileCommand("missing.txt", "missing.txt");
    tPackage.RegisterCreateFolderCommand("Data");
    tPackage.RegisterCopyFileCommand("a.txt", "NoFolder/a.txt");
    tPackage.RegisterDeleteFileCommand("Data");
    tPackage.RegisterCopyFileCommand("a.txt", "a.txt");
    ktest::StderrCapture tCapture;
    tPackage.Execute(false, nullptr);
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("BuildPackage: Failed: cp 'Game/missing.txt' 'Out/missing.txt' (path \"Game/missing.txt\": "), std::string::npos)
        << tText;
    EXPECT_NE(tText.find("BuildPackage: Failed: mkdir 'Out/Data' (path \"Out/Data\": "), std::string::npos) << tText;
    EXPECT_NE(tText.find("BuildPackage: Failed: cp 'Game/a.txt' 'Out/NoFolder/a.txt' (path \"Out/NoFolder/a.txt\": "), std::string::npos)
        << tText;
    EXPECT_NE(tText.find("BuildPackage: Failed: rm -f 'Out/Data' (path \"Out/Data\": "), std::string::npos) << tText;
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/a.txt")), "a");
}

TEST_F(BuildPackageTest, OverlongLinesAreNotRun)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    tDir.Write("Out/Data/keep", "keep");
    BuildPackage tPackage;
    tPackage.SetBuildDirectory("Out/");
    tPackage.RegisterDeleteFolderCommand((std::string("Data") + std::string(1100, '/')).c_str());
    ktest::StderrCapture tCapture;
    EXPECT_EQ(LinesOf(tPackage, false), "");
    EXPECT_NE(tCapture.Stop().find("BuildPackage: Command longer than 1023 characters, not run"), std::string::npos);
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("Out/Data/keep")), "keep");
}

TEST_F(BuildPackageTest, ExecuteToPathReplacesTheFile)
{
    ktest::TempDir tDir;
    const std::string tOut = tDir.Write("Build Output.txt", "stale text that is longer than the new one\n");
    BuildPackage tPackage;
    tPackage.SetBuildDirectory("R/");
    tPackage.RegisterCreateFolderCommand("D");
    tPackage.ExecuteToPath(true, nullptr);
    tPackage.ExecuteToPath(true, tOut.c_str());
    EXPECT_EQ(ktest::TempDir::Read(tOut), "mkdir 'R/D'\n");
}

class BuildPackageLuaTest : public ktest::LibraryLuaTest
{
protected:
    void SetUp() override
    {
        LibraryLuaTest::SetUp();
        BuildPackage::HookToLuaState(L());
        DataLibrary::HookToLuaState(L());
    }
    ktest::DebugListsGuard mLists;
    ktest::ValueGuard<long (*)()> mStamp{BuildPackage::xBackupStamp, FixedStamp};
};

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
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
    BirchLinkedList* rList = BuildPackage::FetchBuildList();
    ASSERT_EQ(rList->GetListSize(), 1);
    BuildPackage* rPackage = static_cast<BuildPackage*>(rList->GetHead());
    EXPECT_EQ(rPackage->GetInstructions()->GetListSize(), 3);
    EXPECT_EQ(LinesOf(*rPackage, true), "if test -e 'Out'; then mv 'Out' 'Out Backup 77'; fi\nmkdir 'Out/'\ncp 'Game/a.blf' 'Out/a.blf'\n");
}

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
    const Case cxCases[] = {
        { "gsResult = BP_Exists()", "BP_Exists: Failed, invalid argument list." },
        { "BP_SetProperty()", "BP_SetProperty: Failed, invalid argument list." },
        { "BP_SetProperty(\"Register Command\")", "BP_SetProperty: Failed, cannot resolve Register Command with 1 args." },
        { "BP_SetProperty(\"Core Directory\")", "BP_SetProperty: Failed, cannot resolve Core Directory with 1 args." },
        { "BP_SetProperty(\"Register Command\", \"Copy File\", \"a\")",
          "BP_SetProperty: Failed, cannot resolve command Register Command Copy File with 3 args." },
        { "BP_SetProperty(\"Register Command\", \"Format Disk\")", "BP_SetProperty: Failed, cannot resolve command Register Command Format Disk with 2 args." },
    };
    ASSERT_TRUE(Run(R"(BP_Create("P"))"));
    for (const Case& rCase : cxCases) {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run(rCase.mCall)) << rCase.mCall;
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCall;
    }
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

TEST_F(BuildPackageLuaTest, CreateWithoutNameLeavesNothingActive)
{
    ASSERT_TRUE(Run(R"(BP_Create("Keep"))"));
    BuildPackage* rKeep = static_cast<BuildPackage*>(mLibrary->GetActiveObject());
    ASSERT_NE(rKeep, nullptr);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("BP_Create()"));
    EXPECT_NE(tCapture.Stop().find("BP_Create: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    EXPECT_EQ(mLibrary->GetActiveObject(), rKeep);
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    EXPECT_EQ(BuildPackage::FetchBuildList()->GetListSize(), 1);
}

TEST_F(BuildPackageLuaTest, ScanRunsTheBuildScriptsEachTime)
{
    ktest::WorkingDirGuard tWork(mDir.Path());
    mDir.Write("BuildFiles/Build Scripts/A.lua", "BP_Create(\"Alpha\") DL_PopActiveObject()\n");
    mDir.Write("BuildFiles/Build Scripts/B.LUA", "BP_Create(\"Beta\") DL_PopActiveObject()\n");
    mDir.Write("BuildFiles/Build Scripts/C.txt", "BP_Create(\"Never\") DL_PopActiveObject()\n");
    BuildPackage::Scan();
    BuildPackage::Scan();
    BirchLinkedList* rList = BuildPackage::FetchBuildList();
    ASSERT_EQ(rList->GetListSize(), 4);
    EXPECT_STREQ(rList->GetNameOfElementBySlot(0), "Alpha");
    EXPECT_STREQ(rList->GetNameOfElementBySlot(1), "Beta");
    EXPECT_STREQ(rList->GetNameOfElementBySlot(3), "Beta");
}

} // namespace
