// The real executable on a copy of the sample data, started from another folder:
// it boots, runs its loop until a quit event arrives (SDL turns SIGTERM into one),
// shuts down and leaves the three error-log lines where they belong.
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = boost::filesystem;

std::string BinFolder()
{
    // The fixtures folder sits beside bin/ in the build tree.
    return (fs::path(KESTREL_FIXTURE_DIR).parent_path() / "bin").string();
}

// The recursive iterator yields a folder before what lies in it, so the target folder is there by
// the time its files are copied. Tests may then remove or rewrite files in the copy without
// touching the build tree.
void CopyTree(const fs::path& pFrom, const fs::path& pTo)
{
    fs::create_directories(pTo);
    for (fs::recursive_directory_iterator tIt(pFrom), tEnd; tIt != tEnd; ++tIt) {
        // The path relative to pFrom keeps the layout: bin/Data/UISystem.blf lands at
        // install/Data/UISystem.blf.
        const fs::path tTarget = pTo / fs::relative(tIt->path(), pFrom);
        if (fs::is_directory(tIt->path())) {
            fs::create_directories(tTarget);
        } else if (tIt->path().filename() != "ErrorLog.txt") {
            // An ErrorLog.txt left by an earlier run is skipped at whatever depth it lies. Its old
            // entries would break the exact entry counts checked after the run.
            fs::copy_file(tIt->path(), tTarget, fs::copy_options::overwrite_existing);
        }
    }
}

// The defaults describe a failed run, so an early return needs to fill in only what it learned.
struct RunResult
{
    bool mBooted = false;
    // Stays -1 if the fork failed or a signal ended the child. A real exit status lies between 0
    // and 255, so the two cannot be confused.
    int mExitCode = -1;
    std::string mStderr;
};

// Starts the engine, waits for the end of start-up, asks it to quit and waits for it.
RunResult RunEngine(const std::string& pExe, const std::string& pCwd, const std::string& pErrPath,
                    const char* pMarker)
{
    RunResult tResult;
    const pid_t tChild = fork();
    // With mBooted still false, the caller's first assertion stops the test.
    if (tChild < 0) return tResult;
    if (tChild == 0) {
        // The child leaves by _exit, not exit, so it neither runs the test program's exit handlers
        // nor flushes output buffers inherited from the parent. The codes 90, 91 and 92 tell which
        // step failed before the engine could start.
        if (chdir(pCwd.c_str()) != 0) _exit(90);
        // The folder has already changed here, so a relative pErrPath would name one file for the
        // child and another for the parent that polls it.
        const int tErr = open(pErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (tErr < 0) _exit(91);
        // Descriptor 2 stays open across execl, so whatever the engine writes to stderr ends up in
        // the file.
        dup2(tErr, 2);
        // The dummy driver lets SDL open audio on a machine without a sound device. The final 1
        // replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // On success execl does not return, so the line after it is reached only when the program
        // could not be started. The cast makes sure the variable argument list ends in a real null
        // pointer.
        execl(pExe.c_str(), pExe.c_str(), "-logfps", static_cast<char*>(nullptr));
        _exit(92);
    }

    // A steady clock is not moved by changes to the system time. When the 90 seconds run out,
    // control falls through to the same shutdown as a good run, with mBooted still false.
    const auto tDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < tDeadline) {
        if (ktest::TempDir::Read(pErrPath).find(pMarker) != std::string::npos) {
            tResult.mBooted = true;
            break;
        }
        int tStatus = 0;
        // A child that ended before the marker was seen is collected here, which spares the full
        // wait. Its stderr is kept for the failure message.
        if (waitpid(tChild, &tStatus, WNOHANG) == tChild) {
            tResult.mExitCode = WIFEXITED(tStatus) ? WEXITSTATUS(tStatus) : -1;
            tResult.mStderr = ktest::TempDir::Read(pErrPath);
            return tResult;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Let the loop run a little more than a second so a frame rate is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // Also sent when the marker never came, so a stuck engine is not left running after the test.
    kill(tChild, SIGTERM);

    int tStatus = 0;
    const auto tExitDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t tDone = 0;
    // waitpid gives 0 while the child still runs, its pid once it has been collected and -1 on an
    // error; only 0 keeps the loop going.
    while ((tDone = waitpid(tChild, &tStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < tExitDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // SIGKILL cannot be caught, so the blocking wait after it comes to an end. The exit code stays
    // -1, which fails the callers' check for 0.
    if (tDone != tChild) {
        kill(tChild, SIGKILL);
        waitpid(tChild, &tStatus, 0);
    } else if (WIFEXITED(tStatus)) {
        tResult.mExitCode = WEXITSTATUS(tStatus);
    }
    // Read only after the child is gone, so the text includes the shutdown messages.
    tResult.mStderr = ktest::TempDir::Read(pErrPath);
    return tResult;
}

size_t CountOf(const std::string& pText, const std::string& pWhat)
{
    size_t tCount = 0;
    // The search moves on by one character, not by the length of the match, so overlapping matches
    // count too: "aa" occurs twice in "aaa".
    for (size_t tAt = pText.find(pWhat); tAt != std::string::npos; tAt = pText.find(pWhat, tAt + 1)) tCount++;
    return tCount;
}

TEST(FullRun, BootsRunsAndShutsDownFromAnotherFolder)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ktest::TempDir tDir;
    const fs::path tInstall = fs::path(tDir.Path()) / "install";
    // A sibling of the install folder, so the data files cannot be found by way of the current
    // folder.
    const fs::path tElsewhere = fs::path(tDir.Path()) / "elsewhere";
    CopyTree(BinFolder(), tInstall);
    fs::create_directories(tElsewhere);
    const std::string tExe = (tInstall / "KestrelEngine").string();
    ASSERT_TRUE(fs::exists(tExe));

    const RunResult tRun =
        RunEngine(tExe, tElsewhere.string(), tDir.File("stderr.txt"), "[Post Process] Complete\n");
    ASSERT_TRUE(tRun.mBooted) << tRun.mStderr;
    EXPECT_EQ(tRun.mExitCode, 0) << tRun.mStderr;

    const std::string& tErr = tRun.mStderr;
    EXPECT_NE(tErr.find("Swap Dir: " + tInstall.string() + "/\n"), std::string::npos) << tErr;
    const char* const tInOrder[] = {
        "[Begin Manager Boot]\n", "Lua Manager\n", "Control Manager\n", "Options Manager\n",
        "Configuration files executed.\n", "Post Processing\n", "Display Created\n", "Wrangle completed\n",
        "Created LoadInterrupt\n", "Created DataLibrary\n", "Created Audio Manager.\n", "Created Camera Manager.\n",
        "Created Entity Manager.\n", "Created Cutscene Manager.\n", "Booted special lists.\n",
        "Created Map Manager.\n", "Created Network Manager.\n", "Created Reset Manager.\n",
        "Created Save Manager.\n", "Created Transition Manager.\n", "Created Steam Manager.\n",
        "Created Misc Managers\n", "[Complete Manager Boot]\n", "[Loading Resources]\n",
        "[Done Loading Resources]\n", "[Post Process] Begin\n", "Booted freetype\n", "Set system fonts.\n",
        "Built engine fonts.\n", "Finished flexible resource load.\n", "Printed loading report\n",
        "[Post Process] Complete\n", "FPS: ", "[Cleaning Memory] Begin\n", "Managers:\n", "Lua Manager\n",
        "Network Manager\n", "Save Manager\n", "BirchLump Manager\n", "Entity Manager\n", "Map Manager\n",
        "Audio Manager\n", "Camera Manager\n", "Control Manager\n", "Display Manager\n", "Options Manager\n",
        "Transition Manager\n", "Steam Manager\n", "Data Library\n", "Destruction complete, took ",
    };
    size_t tAt = 0;
    for (const char* tText : tInOrder) {
        // Each search starts just past the start of the previous match. Other lines may stand in
        // between, but a text listed twice must occur twice: the second "Lua Manager" has to come
        // after "Managers:".
        const size_t tFound = tErr.find(tText, tAt);
        ASSERT_NE(tFound, std::string::npos) << "missing or out of order: " << tText << "\n" << tErr;
        tAt = tFound + 1;
    }

    EXPECT_EQ(CountOf(tErr, "Main menu populated.\n"), 1u) << "start-up builds the main menu once";

    // The start line goes to the starting folder, the closing lines beside the executable.
    const std::string tStartLog = ktest::TempDir::Read((tElsewhere / "ErrorLog.txt").string());
    EXPECT_EQ(CountOf(tStartLog, " - Begin program execution.\n"), 1u) << tStartLog;
    const std::string tEndLog = ktest::TempDir::Read((tInstall / "ErrorLog.txt").string());
    const size_t tCompleting = tEndLog.find(" - Program execution completing, deallocating memory.\n");
    const size_t tFinished = tEndLog.find(" - Program execution finished normally.\n");
    ASSERT_NE(tCompleting, std::string::npos) << tEndLog;
    ASSERT_NE(tFinished, std::string::npos) << tEndLog;
    EXPECT_LT(tCompleting, tFinished);
    // A third entry, such as the start line landing in the wrong folder, would raise this count.
    EXPECT_EQ(CountOf(tEndLog, "\n - "), 2u) << tEndLog;

    // The loading screen counted the start-up steps once the start-up script lifted
    // its suppression, and the count is kept for the next start's progress bar.
    const std::string tCounters = ktest::TempDir::Read((tInstall / "LoadCountersSDL.lua").string());
    std::smatch tMatch;
    // The match refers into tCounters, so that string must outlive it. The group takes digits and
    // dots only, ready for stod.
    ASSERT_TRUE(std::regex_search(tCounters, tMatch, std::regex("ExpectedLoad_BootSequence\", \"N\", \"([0-9.]+)\""))) << tCounters;
    EXPECT_GT(std::stod(tMatch[1].str()), 0.0) << tCounters;
}

TEST(FullRun, BrokenDataFilesAreReportedAndStartUpGoesOn)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ktest::TempDir tDir;
    const fs::path tInstall = fs::path(tDir.Path()) / "install";
    CopyTree(BinFolder(), tInstall);
    const std::string tExe = (tInstall / "KestrelEngine").string();
    fs::remove(tInstall / "Data/UISystem.blf");
    tDir.Write("install/Data/Scripts/Startup.lua", "this is not lua (");
    fs::remove(tInstall / "Data/Scripts/Fonts/EngineFonts.lua");
    // The explicit length is needed because the text begins with a zero byte, where a plain C
    // string would end. Three control bytes and the seven letters of "garbage" make 10.
    tDir.Write("install/LoadCountersSDL.lua", std::string("\0\x01\x02garbage", 10));

    const RunResult tRun = RunEngine(tExe, tInstall.string(), tDir.File("stderr.txt"), "[Post Process] Complete\n");
    ASSERT_TRUE(tRun.mBooted) << tRun.mStderr;
    EXPECT_EQ(tRun.mExitCode, 0) << tRun.mStderr;
    // Each broken file is named in a message; the run still reaches its end.
    EXPECT_NE(tRun.mStderr.find("UISystem.blf"), std::string::npos) << tRun.mStderr;
    EXPECT_NE(tRun.mStderr.find("Startup.lua"), std::string::npos) << tRun.mStderr;
    EXPECT_NE(tRun.mStderr.find("EngineFonts.lua"), std::string::npos) << tRun.mStderr;
    EXPECT_NE(tRun.mStderr.find("Destruction complete"), std::string::npos) << tRun.mStderr;
}

TEST(FullRun, AScriptedFullResetBuildsTheMainMenuAgain)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ktest::TempDir tDir;
    const fs::path tInstall = fs::path(tDir.Path()) / "install";
    CopyTree(BinFolder(), tInstall);
    const std::string tExe = (tInstall / "KestrelEngine").string();
    // The first build of the menu asks for a full reset; the reset must clean once and
    // build exactly one new menu, which is the head of the stack while its script runs.
    tDir.Write("install/Data/Scripts/MainMenu/000 PopulateMainMenu.lua",
               "gMenuBuilds = (gMenuBuilds or 0) + 1\n"
               "MapM_PushMenuStackHead()\n"
               "io.stderr:write('Menu build ' .. gMenuBuilds .. ' of type ' .. RO_GetType() .. '\\n')\n"
               "DL_PopActiveObject()\n"
               "if gMenuBuilds == 1 then EM_SetCleanerScript('Clean.lua') Game_Reset() end\n");
    tDir.Write("install/Clean.lua", "io.stderr:write('Cleaned\\n')\n");

    // The marker is the second build, so the wait lasts until the reset has gone through, and the
    // pause before SIGTERM gives an unwanted third build time to show. The number 2 also needs the
    // Lua global gMenuBuilds to survive the reset; starting from nil again, it would print 1 and
    // ask for another reset.
    const RunResult tRun = RunEngine(tExe, tInstall.string(), tDir.File("stderr.txt"), "Menu build 2 of type 4001\n");
    ASSERT_TRUE(tRun.mBooted) << tRun.mStderr;
    EXPECT_EQ(tRun.mExitCode, 0) << tRun.mStderr;
    EXPECT_EQ(CountOf(tRun.mStderr, "Menu build 1 of type 4001\n"), 1u) << tRun.mStderr;
    EXPECT_EQ(CountOf(tRun.mStderr, "Cleaned\n"), 1u) << tRun.mStderr;
    EXPECT_EQ(CountOf(tRun.mStderr, "Menu build 3"), 0u) << tRun.mStderr;
    // A missing "Cleaned" would give npos, the largest value, and fail here as well.
    EXPECT_LT(tRun.mStderr.find("Cleaned\n"), tRun.mStderr.find("Menu build 2")) << tRun.mStderr;
}

} // namespace
