// Start-up pieces that run without SDL: the command line, the swap folder, the
// error log's line shape, the global record's defaults and the shut-down deletion.
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/math/KestrelPerlin.h"
#include "core/net/NetworkManager.h"
#include "core/net/SteamManager.h"
#include "core/options/OptionsManager.h"
#include "core/saves/SaveManager.h"
#include "core/script/LuaManager.h"
#include "firstperson/wad/WADFile.h"
#include "present/audio/AudioManager.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Saves every flag the command line can touch and puts them back afterwards.
struct CommandLineGuard
{
    // The second argument is the value a flag holds while the guard lives, so a case starts from
    // the same state whatever ran before. In FlagState's order that start reads 0000000010000.
    ktest::ValueGuard<bool> mStartup{Global::Shared()->gStartupDebug, false};
    ktest::ValueGuard<bool> mLogFps{Global::Shared()->gLogFrameRate, false};
    ktest::ValueGuard<bool> mFastTitle{Global::Shared()->gFastTitle, false};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ktest::ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ktest::ValueGuard<bool> mAuto3D{OptionsManager::xAutoLaunch3DMode, false};
    ktest::ValueGuard<bool> mVAOs{WADFile::xRenderWithVAOs, false};
    // Textures start true, unlike the rest, so that a profile switching them off shows:
    // OnlyLightmap turns the ninth digit from 1 to 0.
    ktest::ValueGuard<bool> mTextures{WADFile::xRenderTextures, true};
    ktest::ValueGuard<bool> mLightmaps{WADFile::xRenderLightmaps, false};
    ktest::ValueGuard<bool> mNoAtlas{WADFile::xDisallowTextureAtlas, false};
    ktest::ValueGuard<bool> mWire{WADFile::xAlwaysRenderWireframes, false};
    ktest::ValueGuard<bool> mNPOT{WADFile::xForceNPOTAtlas, false};
};

// Takes the words by value because the argument array needs writable characters, and a case's own
// strings must stay as they are for its failure label.
void RunCommandLine(std::vector<std::string> pWords)
{
    // Word 0 is the program's path, as in main, so a case lists only what follows it.
    pWords.insert(pWords.begin(), "/opt/kestrel/KestrelEngine");
    std::vector<char*> tArgv;
    // The pointers are taken after the insert above, which may move the strings and would leave
    // earlier pointers dangling.
    for (std::string& rWord : pWords) tArgv.push_back(rWord.data());
    // Ends the array with a null as main's argv does; the count passed below leaves it out.
    tArgv.push_back(nullptr);
    HandleCommandLine(static_cast<int>(pWords.size()), tArgv.data());
}

// The flags in a fixed order, so one string compares a whole state.
std::string FlagState()
{
    const Global* tGlobal = Global::Shared();
    // The digits follow this order, and the legend beside rExpected must match it. A flag added
    // here needs a digit in each expected string and a member in CommandLineGuard.
    const bool tFlags[] = {tGlobal->gStartupDebug,        tGlobal->gLogFrameRate,        tGlobal->gFastTitle,
                           AudioManager::xBlockAllAudio,   AudioManager::xBlockMusic,     AudioManager::xBlockSound,
                           OptionsManager::xAutoLaunch3DMode, WADFile::xRenderWithVAOs, WADFile::xRenderTextures,
                           WADFile::xRenderLightmaps,      WADFile::xDisallowTextureAtlas, WADFile::xAlwaysRenderWireframes,
                           WADFile::xForceNPOTAtlas};
    std::string tState;
    for (const bool tFlag : tFlags) tState += tFlag ? '1' : '0';
    return tState;
}

TEST(HandleCommandLine, EachSwitchAndProfileSetsItsFlags)
{
    struct Case
    {
        std::vector<std::string> rWords;
        const char* rExpected; // startup logfps fasttitle | all music sound | auto3D | VAO tex light noatlas wire npot
    };
    // Read a row digit by digit: "-wireframe" and "-atlasNPOT" set digits 12 and 13 on top of the
    // textures digit, giving 0000000010011. FullVAO sets digits 8 to 10, which are VAOs, textures
    // and lightmaps.
    const Case tCases[] = {
        {{}, "0000000010000"},
        {{"-startupdebug"}, "1000000010000"},
        {{"-logfps"}, "0100000010000"},
        {{"-fasttitle"}, "0010000010000"},
        {{"-blockaudio", "-blockmusic", "-blocksound"}, "0001110010000"},
        {{"-autorun3D"}, "0000001010000"},
        {{"-bootjoystick"}, "0000000010000"},
        {{"-wireframe", "-atlasNPOT"}, "0000000010011"},
        {{"-renderprofile", "Standard"}, "0000000010000"},
        {{"-renderprofile", "Potato"}, "0000000010100"},
        {{"-renderprofile", "OnlyLightmap"}, "0000000001100"},
        {{"-renderprofile", "FullNoVAO"}, "0000000010000"},
        {{"-renderprofile", "FullVAO"}, "0000000111000"},
        // Profile names compare without case.
        {{"-renderprofile", "fullvao"}, "0000000111000"},
        {{"-renderprofile", "POTATO"}, "0000000010100"},
        // An unknown profile, or none at the end, sets nothing.
        {{"-renderprofile", "Ultra"}, "0000000010000"},
        {{"-renderprofile"}, "0000000010000"},
        // The value word is examined as a switch too.
        {{"-renderprofile", "-logfps"}, "0100000010000"},
        // Switches compare with case; unknown words are ignored.
        {{"-LOGFPS", "-FastTitle", "logfps", ""}, "0000000010000"},
    };
    for (const Case& rCase : tCases) {
        // Built inside the loop, so one case's flags are put back before the next case begins.
        CommandLineGuard tGuard;
        RunCommandLine(rCase.rWords);
        // The joined words name the failing row, since the two digit strings alone would not tell
        // which switches were given.
        std::string tLabel;
        for (const std::string& rWord : rCase.rWords) tLabel += rWord + " ";
        EXPECT_EQ(FlagState(), rCase.rExpected) << tLabel;
    }
}

TEST(HandleCommandLine, NoArgumentsOrNullArgvChangeNothing)
{
    CommandLineGuard tGuard;
    // Three mismatched pairs follow: no count and no array, a zero count with a real array, and a
    // count of 2 with no array. One check at the end covers them all.
    HandleCommandLine(0, nullptr);
    char tProgram[] = "KestrelEngine";
    char tLog[] = "-logfps";
    char* tArgv[] = {tProgram, tLog, nullptr};
    // The count decides what is read: "-logfps" sits at index 1, but a count of 0 puts it out of
    // reach.
    HandleCommandLine(0, tArgv);
    HandleCommandLine(2, nullptr);
    EXPECT_EQ(FlagState(), "0000000010000");
}

TEST(HandleCommandLine, RedirectLastDoesNothing)
{
    CommandLineGuard tGuard;
    ktest::StderrCapture tCapture;
    // "-redirect" has to be the last word here, because a word after it would be taken as the file
    // to write to.
    RunCommandLine({"-logfps", "-redirect"});
    fprintf(stderr, "still here\n");
    // The text arrives in the capture, which shows that stderr was not reopened elsewhere.
    EXPECT_EQ(tCapture.Stop(), "still here\n");
    // The switch before the incomplete "-redirect" still counts.
    EXPECT_TRUE(Global::Shared()->gLogFrameRate);
}

TEST(HandleCommandLine, RedirectWithFileThenLogFps)
{
    // Reopening stderr cannot be undone in this process, so it happens in a child.
    ktest::TempDir tDir;
    const std::string tTarget = tDir.File("err.txt");
    const pid_t tChild = fork();
    ASSERT_GE(tChild, 0);
    if (tChild == 0) {
        // The child works on its own copy of the memory, so this needs no guard and the parent's
        // flag stays untouched. Clearing it makes the exit code depend on the switch alone.
        Global::Shared()->gLogFrameRate = false;
        // "-logfps" stands after the file name to show that parsing goes on past the word
        // "-redirect" consumes.
        RunCommandLine({"-redirect", tTarget, "-logfps"});
        fprintf(stderr, "into the file\n");
        // _exit does not flush stdio buffers, so text still held there would never reach the file.
        fflush(stderr);
        // _exit also skips destructors and exit handlers, which keeps the child from removing the
        // parent's temporary folder or finishing the test run itself. Code 3 means the text was
        // printed but the flag stayed off.
        _exit(Global::Shared()->gLogFrameRate ? 0 : 3);
    }
    int tStatus = 0;
    // Waiting first means the child has finished writing before the file is read.
    ASSERT_EQ(waitpid(tChild, &tStatus, 0), tChild);
    // A child killed by a signal has no exit code, so this is checked before WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(tStatus));
    EXPECT_EQ(WEXITSTATUS(tStatus), 0);
    EXPECT_EQ(ktest::TempDir::Read(tTarget), "into the file\n");
}

TEST(SwapDir, CutKeepsEverythingUpToTheLastSlash)
{
    // The slash itself is kept, so a file name can be appended directly. A name without a slash
    // gives an empty string, which ResolveSwapDir answers with the executable's folder.
    const std::pair<const char*, const char*> tCases[] = {
        {"/opt/kestrel/bin/KestrelEngine", "/opt/kestrel/bin/"},
        {"./KestrelEngine", "./"},
        {"/KestrelEngine", "/"},
        {"bin/", "bin/"},
        {"KestrelEngine", ""},
        {"", ""},
    };
    for (const auto& rCase : tCases) EXPECT_EQ(CutSwapDir(rCase.first), rCase.second) << rCase.first;
    EXPECT_EQ(CutSwapDir(nullptr), "");
}

TEST(SwapDir, BareNameFallsBackToTheExecutablesFolder)
{
    char tExe[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for the zero placed at tExe[tLen]
    // below.
    const ssize_t tLen = readlink("/proc/self/exe", tExe, sizeof(tExe) - 1);
    ASSERT_GT(tLen, 0);
    tExe[tLen] = '\0';
    // The expected folder comes from the running test binary, so the test holds wherever it was
    // built.
    const std::string tFolder = CutSwapDir(tExe);
    ASSERT_FALSE(tFolder.empty());
    EXPECT_EQ(ResolveSwapDir("KestrelEngine"), tFolder);
    // A null path takes the same fallback as a bare name.
    EXPECT_EQ(ResolveSwapDir(nullptr), tFolder);
    // A path with a folder is taken as it stands.
    EXPECT_EQ(ResolveSwapDir("/somewhere/else/KestrelEngine"), "/somewhere/else/");
}

// An entry is asctime's fixed date line followed by " - message".
const std::regex cxLogEntry(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n - )");

TEST(ErrorLog, LinesAppendAsDateLineThenMessageLine)
{
    ktest::TempDir tDir;
    // The log is opened by a relative name, so moving the working directory makes ErrorLog.txt
    // land in the temporary folder. The guard is declared after the folder and so leaves it before
    // the folder is removed.
    ktest::WorkingDirGuard tCwd(tDir.Path());
    AppendErrorLogLine("Begin program execution.");
    AppendErrorLogLine("Program execution finished normally.");
    const std::string tText = ktest::TempDir::Read(tDir.File("ErrorLog.txt"));
    // asctime's text ends in its own newline, so an entry takes two lines, such as "Thu Jan  1
    // 00:00:00 1970" and then " - Begin program execution.". The day may be padded with a space,
    // hence [ 0-9][0-9]. regex_match must cover the whole text, so a third entry or a truncated
    // log fails too.
    const std::regex tWhole(std::string("(") + R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n - )" +
                            "Begin program execution\\.\n)" +
                            R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n - )" +
                            "Program execution finished normally\\.\n");
    EXPECT_TRUE(std::regex_match(tText, tWhole)) << tText;
}

TEST(ErrorLog, UnopenableLogIsSkipped)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    // A folder in the log's place cannot be opened for appending.
    tDir.Write("ErrorLog.txt/keep", "x");
    // The call has to return normally although there is nowhere to write.
    AppendErrorLogLine("Begin program execution.");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("ErrorLog.txt/keep")), "x");
}

// Start-up seeds and boots the shared noise source; this puts it back as it was.
class SharedNoiseGuard
{
public:
    SharedNoiseGuard() = default;
    // Starts from Reset, puts the three settings back and boots last, so that booting runs with
    // the old seed, frequency and octaves. A source that was not booted before stays that way.
    ~SharedNoiseGuard()
    {
        KestrelPerlin& rNoise = KestrelPerlin::xgStatic;
        rNoise.Reset();
        rNoise.SetSeed(mSeed);
        rNoise.SetFrequency(mFrequency);
        rNoise.SetOctaves(mOctaves);
        if (mWasBooted) rNoise.Boot();
    }
    // A copy would restore the shared source a second time, so copying is ruled out.
    SharedNoiseGuard(const SharedNoiseGuard&) = delete;
    SharedNoiseGuard& operator=(const SharedNoiseGuard&) = delete;

private:
    // These initializers read the source when the guard is constructed, so the guard must exist
    // before InitializeGlobals runs.
    const bool mWasBooted = KestrelPerlin::xgStatic.IsBooted();
    const uint32_t mSeed = KestrelPerlin::xgStatic.GetSeed();
    const float mFrequency = KestrelPerlin::xgStatic.GetFrequency();
    const int mOctaves = KestrelPerlin::xgStatic.GetOctaves();
};

TEST(InitializeGlobals, SetsTheRecordsDefaultsAndLogsTheStart)
{
    SharedNoiseGuard tNoise;
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    Global* tGlobal = Global::Shared();
    // Holds a copy of the whole record and writes it back at the end, so the fields changed here
    // do not leak into other tests.
    ktest::ValueGuard<Global> tRecord(*tGlobal);
    // These four fields get values that differ from the defaults, so the checks below prove that
    // the call assigns them and does not merely find them right.
    tGlobal->gWindowWidth = 5;
    tGlobal->gQuit = true;
    tGlobal->gLogicTicks = 44;
    tGlobal->gEventHandler = nullptr;

    InitializeGlobals();

    EXPECT_EQ(tGlobal->gWindowWidth, 1024);
    EXPECT_EQ(tGlobal->gWindowHeight, 768);
    EXPECT_EQ(tGlobal->gCanvasWidth, 1366);
    EXPECT_EQ(tGlobal->gCanvasHeight, 768);
    EXPECT_EQ(tGlobal->gViewportWidth, 1024);
    EXPECT_EQ(tGlobal->gViewportHeight, 768);
    EXPECT_FALSE(tGlobal->gQuit);
    EXPECT_EQ(tGlobal->gLogicTicks, 0u);
    EXPECT_STREQ(tGlobal->gVersionText, "Not Set");
    EXPECT_NE(tGlobal->gDirectoryScans, nullptr);
    EXPECT_NE(tGlobal->gEventHandler, nullptr);
    EXPECT_NE(tGlobal->gLogicHandler, nullptr);
    EXPECT_NE(tGlobal->gRenderHandler, nullptr);
    EXPECT_TRUE(KestrelPerlin::xgStatic.IsBooted());
    EXPECT_EQ(KestrelPerlin::xgStatic.GetFrequency(), 16.0f);
    EXPECT_EQ(KestrelPerlin::xgStatic.GetOctaves(), 4);

    const std::string tText = ktest::TempDir::Read(tDir.File("ErrorLog.txt"));
    EXPECT_TRUE(std::regex_search(tText, cxLogEntry)) << tText;
    EXPECT_NE(tText.find(" - Begin program execution.\n"), std::string::npos);
    // Has to happen while the record still holds this pointer; when tRecord restores the old
    // contents, the address is lost.
    delete tGlobal->gDirectoryScans;
}

// Shut-down leaves no slot of the record pointing at a deleted manager.
TEST(FreeAllMemory, DeletesTheManagersAndEmptiesTheirSlots)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    Global* tGlobal = Global::Shared();
    ktest::ValueGuard<Global> tRecord(*tGlobal);
    // Seven slots get heap objects, since the shut-down deletes what it finds. Others in the check
    // below, such as gEntityManager, are not filled here and must be null afterwards as well.
    tGlobal->gLuaManager = new LuaManager();
    tGlobal->gNetworkManager = new NetworkManager();
    tGlobal->gSaveManager = new SaveManager();
    tGlobal->gLumpManager = new BirchLumpManager();
    tGlobal->gOptionsManager = new OptionsManager();
    tGlobal->gSteamManager = new SteamManager();
    tGlobal->gDataLibrary = new DataLibrary();

    // Starts after the managers are built, so output from their constructors is not mixed with the
    // shut-down's.
    ktest::StderrCapture tCapture;
    Free_All_Memory();
    const std::string tPrinted = tCapture.Stop();

    const void* const tSlots[] = {tGlobal->gLuaManager,     tGlobal->gNetworkManager, tGlobal->gSaveManager,
                                  tGlobal->gLumpManager,    tGlobal->gEntityManager,  tGlobal->gMapManager,
                                  tGlobal->gAudioManager,   tGlobal->gCameraManager,  tGlobal->gControlManager,
                                  tGlobal->gDisplayManager, tGlobal->gOptionsManager, tGlobal->gTransitionManager,
                                  tGlobal->gSteamManager,   tGlobal->gDataLibrary};
    for (const void* tSlot : tSlots) EXPECT_EQ(tSlot, nullptr);
    EXPECT_NE(tPrinted.find(" Lua Manager\n"), std::string::npos) << tPrinted;
    // Compares positions in the output: the Lua manager's line has to come before the data
    // library's.
    EXPECT_LT(tPrinted.find(" Lua Manager\n"), tPrinted.find("Data Library\n")) << tPrinted;
    EXPECT_NE(ktest::TempDir::Read(tDir.File("ErrorLog.txt")).find("Program execution completing, deallocating memory."),
              std::string::npos);
}

} // namespace
