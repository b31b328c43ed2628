// Options: built-in defaults, typed reads and writes, the configuration rewrite,
// the load-counter file and the console command runner.
#include "core/options/OptionsManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexMenu.h"
#include "present/images/BirchBitmap.h"
#include "present/display/DisplayManager.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/ListAdditionsGuard.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <filesystem>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Every static that a built-in option is bound to, restored after each test.
struct BoundStaticsGuard
{
    ktest::ValueGuard<bool> mG1{VisualLevel::xUseAlternateUI};
    ktest::ValueGuard<bool> mG2{VisualLevel::xAllowDamageOverlay};
    ktest::ValueGuard<bool> mG3{FlexMenu::xUseClassicUI};
    ktest::ValueGuard<bool> mG4{MirefellLevel::xActorIconsMove};
    ktest::ValueGuard<int> mG5{MirefellLevel::xActorMoveTicks};
    ktest::ValueGuard<bool> mG6{MirefellLevel::xAnimateDamage};
    ktest::ValueGuard<bool> mG7{MirefellLevel::xShow2DUnderlays};
    ktest::ValueGuard<bool> mG8{MirefellLevel::xUseSmallConsoleFont};
    ktest::ValueGuard<bool> mG9{MirefellLevel::xDisableDynamicFog};
    ktest::ValueGuard<bool> mG10{DisplayManager::xLowDefinitionFlag};
    ktest::ValueGuard<bool> mG11{Global::Shared()->gDisallowPerlinNoise};
    ktest::ValueGuard<bool> mG12{OptionsManager::xAutoLaunch3DMode};
    ktest::ValueGuard<bool> mG13{BirchBitmap::xForcePowerOfTwo};
    ktest::ValueGuard<bool> mG14{OptionsManager::xIsDefiningOption};
    // No option is bound to this pointer. It is restored because the fixtures aim it at their own
    // manager, which does not outlive the test.
    ktest::ValueGuard<OptionsManager*> mG15{Global::Shared()->gOptionsManager};
};

class OptionsTest : public ::testing::Test
{
protected:
    // Declared before mOptions, so the statics are captured before the manager is built and put
    // back only after it has been destroyed.
    BoundStaticsGuard mGuards;
    OptionsManager mOptions;
    ktest::TempDir mDir;

    void SetUp() override
    {
        mOptions.SetupOptionList();
        // Code that reaches the options through the shared Global now sees this manager; mGuards
        // puts the former pointer back.
        Global::Shared()->gOptionsManager = &mOptions;
    }

    // Defines an option as a configuration script would: it owns its variable.
    void DefineString(const char* pName, const char* pValue, const char* pFile)
    {
        // A string option is bound to a char* variable, not to the text, so there are two heap
        // blocks here: the variable and the strdup copy it points to.
        char** tVar = static_cast<char**>(calloc(1, sizeof(char*)));
        *tVar = strdup(pValue);
        // Ownership follows this flag while AddOption runs. It is raised for that one call only;
        // left up, a later option bound to a static would be taken as owning it.
        OptionsManager::xIsDefiningOption = true;
        mOptions.AddOption(pName, tVar, cxOptionTypeString, pFile);
        OptionsManager::xIsDefiningOption = false;
    }
    void DefineInt(const char* pName, int pValue, const char* pFile)
    {
        // The variable must come from malloc, because the option takes it over; the address of a
        // local or a static would not do here.
        int* tVar = static_cast<int*>(malloc(sizeof(int)));
        *tVar = pValue;
        OptionsManager::xIsDefiningOption = true;
        mOptions.AddOption(pName, tVar, cxOptionTypeInt, pFile);
        OptionsManager::xIsDefiningOption = false;
    }
    void DefineFloat(const char* pName, float pValue, const char* pFile)
    {
        float* tVar = static_cast<float*>(malloc(sizeof(float)));
        *tVar = pValue;
        OptionsManager::xIsDefiningOption = true;
        mOptions.AddOption(pName, tVar, cxOptionTypeNumber, pFile);
        OptionsManager::xIsDefiningOption = false;
    }
};

TEST_F(OptionsTest, BuiltInDefaults)
{
    struct Row { const char* rName; int rType; double rValue; };
    const Row tRows[] = {
        {"Fullscreen", cxOptionTypeBool, 0}, {"MemoryMode", cxOptionTypeBool, 0},
        {"BlockDepthBuffer", cxOptionTypeBool, 0}, {"BlockStencilBuffer", cxOptionTypeBool, 0},
        {"StartWinX", cxOptionTypeInt, 0}, {"StartWinY", cxOptionTypeInt, 0},
        {"WinSizeX", cxOptionTypeInt, 800}, {"WinSizeY", cxOptionTypeInt, 600},
        {"ForcePowerOfTwo", cxOptionTypeBool, 0}, {"MusicVolume", cxOptionTypeInt, 75},
        {"SoundVolume", cxOptionTypeInt, 100}, {"AccelVisual", cxOptionTypeInt, 1},
        {"OpenGLMajor", cxOptionTypeInt, 4}, {"OpenGLMinor", cxOptionTypeInt, 5},
        {"NoAudioSuppression", cxOptionTypeBool, 0}, {"ForceDirectAspectRatios", cxOptionTypeBool, 0},
        {"UseRAMLoading", cxOptionTypeBool, 0}, {"AutoRun3DMode", cxOptionTypeBool, 0},
        {"UseAlternate3DUI", cxOptionTypeBool, 0}, {"UseClassic2DUI", cxOptionTypeBool, 0},
        {"ActorsAnimateMove", cxOptionTypeBool, 0}, {"ActorsAnimateMoveTicks", cxOptionTypeInt, 15},
        {"ShowDamageAnimations", cxOptionTypeBool, 0}, {"Show2DUnderlays", cxOptionTypeBool, 0},
        {"UseSmallConsoleFont", cxOptionTypeBool, 1}, {"DisableDynamicFog", cxOptionTypeBool, 0},
        {"AllowDamageOverlay", cxOptionTypeBool, 0}, {"LowResAdventureMode", cxOptionTypeBool, 0},
        {"DisallowPerlinNoise", cxOptionTypeBool, 0},
    };
    // The table holds only boolean and integer options, so one double column can carry every
    // expected value.
    for (const Row& tRow : tRows) {
        SCOPED_TRACE(tRow.rName);
        // An assertion rather than an expectation: with the wrong type the value check below would
        // only see a converted or neutral value, which says nothing about the default.
        ASSERT_EQ(mOptions.GetOptionType(tRow.rName), tRow.rType);
        if (tRow.rType == cxOptionTypeBool) EXPECT_EQ(mOptions.GetOptionB(tRow.rName), tRow.rValue != 0);
        else EXPECT_EQ(mOptions.GetOptionI(tRow.rName), static_cast<int>(tRow.rValue));
    }
    // An option can be kept out of the rewritten scripts altogether; Fullscreen is the ordinary
    // case beside it.
    EXPECT_TRUE(mOptions.GetOption("AutoRun3DMode")->mIsNotWritten);
    EXPECT_FALSE(mOptions.GetOption("Fullscreen")->mIsNotWritten);
    // Reads that match the stored type leave the error flag down, even after the whole table.
    EXPECT_FALSE(mOptions.GetErrorFlag());
}

TEST_F(OptionsTest, BuiltInsWriteTheirBoundStatics)
{
    mOptions.SetOptionB("UseClassic2DUI", true);
    mOptions.SetOptionI("ActorsAnimateMoveTicks", 30);
    mOptions.SetOptionB("LowResAdventureMode", true);
    mOptions.SetOptionB("DisallowPerlinNoise", true);
    mOptions.SetOptionB("ForcePowerOfTwo", true);
    // Bound options write straight into their static, with no further step between the set and the
    // effect.
    EXPECT_TRUE(FlexMenu::xUseClassicUI);
    EXPECT_EQ(MirefellLevel::xActorMoveTicks, 30);
    EXPECT_TRUE(DisplayManager::xLowDefinitionFlag);
    EXPECT_TRUE(Global::Shared()->gDisallowPerlinNoise);
    // ForcePowerOfTwo is the exception: setting it changes only the option, and the bitmap static
    // follows when PostProcess runs.
    EXPECT_FALSE(BirchBitmap::xForcePowerOfTwo);
    mOptions.PostProcess();
    EXPECT_TRUE(BirchBitmap::xForcePowerOfTwo);
    // After PostProcess the option carries no change mark, so it gives no reason to rewrite its
    // script.
    EXPECT_FALSE(mOptions.GetOption("ForcePowerOfTwo")->mIsChanged);
}

TEST_F(OptionsTest, TypedReadsConvertAndRaiseTheErrorFlag)
{
    DefineFloat("Ratio", 2.9f, "x.lua");
    // A number option read as an integer is cut toward zero, 2.9 to 2. The value is usable, but
    // the type mismatch still raises the flag.
    EXPECT_EQ(mOptions.GetOptionI("Ratio"), 2);
    EXPECT_TRUE(mOptions.GetErrorFlag());
    EXPECT_FALSE(mOptions.GetErrorFlag()); // reading clears it

    // The other direction converts without loss, 75 to 75.0, and is flagged all the same: the flag
    // reports the mismatch, not a loss of precision.
    EXPECT_FLOAT_EQ(mOptions.GetOptionF("MusicVolume"), 75.0f);
    EXPECT_TRUE(mOptions.GetErrorFlag());

    mOptions.SetOptionF("MusicVolume", -2.9f);
    // -2.9 becomes -2, which shows truncation; rounding down would give -3.
    EXPECT_EQ(mOptions.GetOptionI("MusicVolume"), -2);
    mOptions.SetOptionI("Ratio", 4);
    EXPECT_FLOAT_EQ(mOptions.GetOptionF("Ratio"), 4.0f);
    // Converting writes are accepted silently. Only reads of the other numeric type raise the
    // flag, and the reads since it was last cleared matched their types.
    EXPECT_FALSE(mOptions.GetErrorFlag());

    // Missing or mistyped: neutral values, flag raised, nothing changed.
    EXPECT_FALSE(mOptions.GetOptionB("fullscreen"));
    // -700 is the neutral answer of both numeric reads. The string read answers with a null
    // pointer, the boolean read with false. The lower-case "fullscreen" above counts as missing
    // because names are matched by case.
    EXPECT_EQ(mOptions.GetOptionI("Nope"), -700);
    EXPECT_FLOAT_EQ(mOptions.GetOptionF("Fullscreen"), -700.0f);
    EXPECT_EQ(mOptions.GetOptionS("MusicVolume"), nullptr);
    EXPECT_TRUE(mOptions.GetErrorFlag());
    // Integers and numbers convert into each other, but a boolean or a string does not go into
    // another type: the write is dropped and the volume stays at the -2 set earlier.
    mOptions.SetOptionB("MusicVolume", true);
    mOptions.SetOptionS("Fullscreen", "x");
    EXPECT_EQ(mOptions.GetOptionI("MusicVolume"), -2);
    EXPECT_FALSE(mOptions.GetOptionB("Fullscreen"));
    // The None type doubles as the answer for a name that isn't in the list.
    EXPECT_EQ(mOptions.GetOptionType("Nope"), cxOptionTypeNone);

    // Out-of-range floats into an integer option stay defined.
    mOptions.SetOptionF("MusicVolume", 1e30f);
    // The upper clamp is 2^31 - 128 = 2147483520, the largest float below 2^31. The integer
    // maximum 2147483647 has no exact float form; it would round up to 2^31 and overflow on the
    // way back.
    EXPECT_EQ(mOptions.GetOptionI("MusicVolume"), 2147483520);

    // So do number options read as integers: clamped, and NaN has no value.
    const struct
    {
        float rStored;
        int rRead;
    } tReads[] = {
        {3e9f, 2147483520}, {-3e9f, -2147483647 - 1}, {INFINITY, 2147483520}, {-INFINITY, -2147483647 - 1}, {NAN, -700},
    };
    for (const auto& tRead : tReads) {
        SCOPED_TRACE(tRead.rStored);
        mOptions.SetOptionF("Ratio", tRead.rStored);
        EXPECT_EQ(mOptions.GetOptionI("Ratio"), tRead.rRead);
    }
}

TEST_F(OptionsTest, DuplicateNamesKeepBothAndReachTheFirst)
{
    DefineString("Name", "first", "x.lua");
    DefineString("Name", "second", "x.lua");
    // Lookup by name stops at the first match in list order, so the second definition stays hidden
    // until the first is removed.
    EXPECT_STREQ(mOptions.GetOptionS("Name"), "first");
    mOptions.SetOptionS("Name", "changed");
    EXPECT_STREQ(mOptions.GetOptionS("Name"), "changed");
    // RemOption takes the pack out of the list and hands it to the caller, who must delete it.
    OptionPack* tFirst = mOptions.RemOption("Name");
    ASSERT_NE(tFirst, nullptr);
    EXPECT_STREQ(mOptions.GetOptionS("Name"), "second");
    OptionPack::DeleteThis(tFirst);
    // A null name or the None type is refused with a null result. The address of tFirst merely
    // serves as a non-null variable.
    EXPECT_EQ(mOptions.AddOption(nullptr, &tFirst, cxOptionTypeBool, "x"), nullptr);
    EXPECT_EQ(mOptions.AddOption("A", &tFirst, cxOptionTypeNone, "x"), nullptr);
}

TEST_F(OptionsTest, DebugVariables)
{
    // Slots 2, 3 and 4 start with values of their own. Index 10 lies outside the table and reads
    // as 0.
    EXPECT_FLOAT_EQ(mOptions.GetDebugVar(2), 1.25f);
    EXPECT_FLOAT_EQ(mOptions.GetDebugVar(3), 90.0f);
    EXPECT_FLOAT_EQ(mOptions.GetDebugVar(4), 25.0f);
    EXPECT_FLOAT_EQ(mOptions.GetDebugVar(10), 0.0f);
    // A negative index must be ignored rather than written in front of the table, while 9 is a
    // real slot and keeps its value.
    mOptions.SetDebugVar(-1, 5.0f);
    mOptions.SetDebugVar(9, 5.0f);
    EXPECT_FLOAT_EQ(mOptions.GetDebugVar(9), 5.0f);
    EXPECT_FALSE(mOptions.GetDebugFlag("Anything"));
    EXPECT_EQ(mOptions.GetOrbitCode(), -1);
}

TEST(OptionsQuoting, EscapesEverythingThatWouldBreakTheScript)
{
    EXPECT_EQ(OptionsManager::QuoteLuaString("plain"), "\"plain\"");
    // A null string becomes an empty literal, so the written line still parses.
    EXPECT_EQ(OptionsManager::QuoteLuaString(nullptr), "\"\"");
    // Line breaks turn into a backslash and a letter, which keeps each value on a single script
    // line.
    EXPECT_EQ(OptionsManager::QuoteLuaString("a\"b\\c\nd\re"), "\"a\\\"b\\\\c\\nd\\re\"");
    // Lua reads up to three decimal digits after a backslash, so the control byte is padded to
    // \001. Unpadded, \1 followed by the text "2" would read back as character 12. The C++ literal
    // is split for a like reason: \x012 would be one escape.
    EXPECT_EQ(OptionsManager::QuoteLuaString("\x01" "2"), "\"\\0012\"");
    // Long brackets and comment dashes mean nothing inside a quoted literal, so they pass
    // unchanged.
    EXPECT_EQ(OptionsManager::QuoteLuaString("]]--"), "\"]]--\"");
}

TEST_F(OptionsTest, NothingChangedWritesNothing)
{
    const std::string tEngine = mDir.File("Config_Engine.lua");
    mOptions.RegisterConfigPath(tEngine.c_str());
    mOptions.WriteConfigFiles();
    struct stat tInfo;
    // A non-zero result from stat means that the path does not exist: registering a path alone
    // creates no file.
    EXPECT_NE(stat(tEngine.c_str(), &tInfo), 0);
}

TEST_F(OptionsTest, OnlyFilesWithChangedOptionsAreRewritten)
{
    // Options are tied to a script by the path text they were added with, and the built-in ones
    // use bare names such as Config_Engine.lua. The test therefore works inside the scratch folder
    // with relative paths.
    ktest::WorkingDirGuard tWorkDir(mDir.Path());
    mDir.Write("Config_Classic.lua", "-- untouched\n");
    mOptions.RegisterConfigPath("Config_Engine.lua");
    mOptions.RegisterConfigPath("Config_Classic.lua");
    mOptions.RegisterConfigPath("Config_Adventure.lua");
    // The ExpectedLoad_ prefix marks a load counter, which the configuration rewrite leaves out
    // and WriteLoadFile picks up.
    DefineInt("ExpectedLoad_BootSequence", 40, "Config_Engine.lua");
    DefineFloat("Gamma", 0.75f, "Config_Engine.lua");
    DefineString("Elsewhere", "x", "Config_Other.lua");
    // One changed option is enough to have its whole script rewritten, with the unchanged options
    // of that script included.
    mOptions.SetOptionI("MusicVolume", 50);
    mOptions.SetOptionS("Elsewhere", "y"); // its file is not registered: never written

    mOptions.WriteConfigFiles();
    // Built-in options are written with OM_SetOption, since they exist before the script runs.
    // Gamma came from a script, so its line must define it again, with type letter and file.
    // Booleans are bare words; numbers are quoted, with six decimals for a float.
    const std::string tExpected =
        "OM_SetOption(\"Fullscreen\", false)\n"
        "OM_SetOption(\"MemoryMode\", false)\n"
        "OM_SetOption(\"BlockDepthBuffer\", false)\n"
        "OM_SetOption(\"BlockStencilBuffer\", false)\n"
        "OM_SetOption(\"StartWinX\", \"0\")\n"
        "OM_SetOption(\"StartWinY\", \"0\")\n"
        "OM_SetOption(\"WinSizeX\", \"800\")\n"
        "OM_SetOption(\"WinSizeY\", \"600\")\n"
        "OM_SetOption(\"ForcePowerOfTwo\", false)\n"
        "OM_SetOption(\"MusicVolume\", \"50\")\n"
        "OM_SetOption(\"SoundVolume\", \"100\")\n"
        "OM_SetOption(\"AccelVisual\", \"1\")\n"
        "OM_SetOption(\"OpenGLMajor\", \"4\")\n"
        "OM_SetOption(\"OpenGLMinor\", \"5\")\n"
        "OM_SetOption(\"NoAudioSuppression\", false)\n"
        "OM_SetOption(\"ForceDirectAspectRatios\", false)\n"
        "OM_SetOption(\"UseRAMLoading\", false)\n"
        "OM_DefineOption(\"Gamma\", \"N\", \"0.750000\", \"Config_Engine.lua\")\n";
    EXPECT_EQ(ktest::TempDir::Read(mDir.File("Config_Engine.lua")), tExpected);
    EXPECT_EQ(ktest::TempDir::Read(mDir.File("Config_Classic.lua")), "-- untouched\n");
    struct stat tInfo;
    // Registered, but none of its options changed, so it isn't even created.
    EXPECT_NE(stat(mDir.File("Config_Adventure.lua").c_str(), &tInfo), 0);
    EXPECT_NE(stat(mDir.File("Config_Other.lua").c_str(), &tInfo), 0);
    // No temporary file may stay beside the finished script.
    EXPECT_NE(stat(mDir.File("Config_Engine.lua.tmp").c_str(), &tInfo), 0);
    // A successful write clears the change mark, so the next call has nothing to do for this
    // script.
    EXPECT_FALSE(mOptions.GetOption("MusicVolume")->mIsChanged);

    // The counter file holds only the counters, integers marked as numbers.
    mOptions.WriteLoadFile("LoadCountersSDL.lua");
    // The counter was never set after its definition and is written all the same: this file does
    // not depend on change marks. Its last argument still names the script it was defined for.
    EXPECT_EQ(ktest::TempDir::Read(mDir.File("LoadCountersSDL.lua")),
              "OM_DefineOption(\"ExpectedLoad_BootSequence\", \"N\", \"40\", \"Config_Engine.lua\")\n");
}

// Restores the file-size limit after a test lowers it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t pBytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, the
        // write fails with an error instead, which is what the test needs. This has to come before
        // the limit is lowered.
        mOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit tLimit = mSaved;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        tLimit.rlim_cur = pBytes;
        setrlimit(RLIMIT_FSIZE, &tLimit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler; in the other order a write in between
        // could still end the process.
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mSaved;
    void (*mOldHandler)(int);
};

TEST_F(OptionsTest, FailedWriteLeavesTheOldFileIntact)
{
    ktest::WorkingDirGuard tWorkDir(mDir.Path());
    // These 34 bytes are written before the limit applies. The rewrite needs far more than 64: its
    // first two lines take 34 bytes each, so it breaks off inside the second.
    const std::string tOld = "OM_SetOption(\"MusicVolume\", \"10\")\n";
    const std::string tEngine = mDir.Write("Config_Engine.lua", tOld);
    mOptions.RegisterConfigPath("Config_Engine.lua");
    mOptions.SetOptionI("MusicVolume", 50);
    {
        // The disk "fills up" after 64 bytes: the rewrite fails half-way.
        FileSizeLimit tLimit(64);
        ktest::StderrCapture tCapture;
        mOptions.WriteConfigFiles();
        EXPECT_NE(tCapture.Stop().find("Unable to write Config_Engine.lua"), std::string::npos);
    }
    EXPECT_EQ(ktest::TempDir::Read(tEngine), tOld);
    int tLeftovers = 0;
    // Anything besides the script counts as a leftover, so a temporary file is caught whatever its
    // name.
    for (const auto& tEntry : std::filesystem::directory_iterator(mDir.Path())) {
        if (tEntry.path().filename() != "Config_Engine.lua") tLeftovers++;
    }
    EXPECT_EQ(tLeftovers, 0);

    // A rename that cannot happen (the target is a folder) also keeps what is there.
    const std::string tFolder = mDir.File("Config_Classic.lua");
    // A plain file can't be renamed over a directory, so here the contents can be written and only
    // the final step fails.
    ASSERT_EQ(mkdir(tFolder.c_str(), 0700), 0);
    ktest::StderrCapture tCapture2;
    EXPECT_FALSE(OptionsManager::ReplaceFileContents(tFolder.c_str(), "x"));
    tCapture2.Stop();
    struct stat tInfo;
    ASSERT_EQ(stat(tFolder.c_str(), &tInfo), 0);
    EXPECT_TRUE(S_ISDIR(tInfo.st_mode));
}

TEST_F(OptionsTest, StatusReportFrame)
{
    ktest::ValueGuard tMax(BirchBitmap::xMaxTextureSize, 2048);
    ktest::StderrCapture tCapture;
    mOptions.PrintReport();
    const std::string tText = tCapture.Stop();
    // Searching backwards from position 0 is a prefix test. The expected 4.5 is put together from
    // the OpenGLMajor and OpenGLMinor defaults; the received version is not compared, as it
    // depends on the machine.
    EXPECT_EQ(tText.rfind("\n== Program Status Report: ==\n Expected OpenGL Version 4.5\n Received OpenGL Version ", 0), 0u);
    EXPECT_NE(tText.find(" Max texture size: 2048\n==     End of Report      ==\n\n"), std::string::npos);
}

// Holds the line as the command function received it, which shows how ExecuteCommand rewrote it.
std::string gxLastCommandLine;
void RecordCommand(const char* pLine)
{
    gxLastCommandLine = pLine;
}
// A command function returns nothing, so raising the shared error flag is how it tells
// ExecuteCommand that it failed.
void FailingCommand(const char*)
{
    OptionsManager::xErrorFlag = true;
}

TEST_F(OptionsTest, ConsoleCommands)
{
    // The command list is static and outlives the test, so the two registrations must be taken out
    // again.
    ktest::ListAdditionsGuard tCommands(OptionsManager::xConsoleCommandList);
    OptionsManager::RegisterCommand("LM_Call", RecordCommand);
    OptionsManager::RegisterCommand("Broken", FailingCommand);

    // A leading slash is shorthand for LM_Call: the first word becomes its quoted argument and the
    // rest follows as typed.
    OptionsManager::ExecuteCommand("/Foo 1 2");
    EXPECT_EQ(gxLastCommandLine, "LM_Call \"Foo\" 1 2");
    OptionsManager::ExecuteCommand("/Foo");
    // Without arguments the separating space remains at the end.
    EXPECT_EQ(gxLastCommandLine, "LM_Call \"Foo\" ");
    // Command names are matched without regard to case, but the function gets the line as it was
    // typed.
    OptionsManager::ExecuteCommand("lm_call x");
    EXPECT_EQ(gxLastCommandLine, "lm_call x");

    ktest::StderrCapture tCapture;
    OptionsManager::ExecuteCommand("");
    OptionsManager::ExecuteCommand(nullptr);
    OptionsManager::ExecuteCommand("Nothing here");
    OptionsManager::ExecuteCommand("Broken now");
    // An overlong line has to be survived; its message is not checked.
    OptionsManager::ExecuteCommand(std::string(600, 'Q').c_str());
    const std::string tText = tCapture.Stop();
    // An unknown command is reported by its first word alone, a failing one by its whole line.
    EXPECT_NE(tText.find("Failed to execute command Nothing\n"), std::string::npos);
    EXPECT_NE(tText.find("Error in command: Broken now\n"), std::string::npos);
    // ExecuteCommand lowers the flag after reporting, so one failure does not taint the next
    // command.
    EXPECT_FALSE(OptionsManager::xErrorFlag);
}

// Options driven by real configuration scripts.
class OptionsLuaTest : public ktest::LuaTest
{
protected:
    BoundStaticsGuard mGuards;
    ktest::TempDir mDir;
    // Declared after mDir, so the test leaves the folder before the folder is removed.
    ktest::WorkingDirGuard mWorkDir{mDir.Path()};
    OptionsManager* mOptions = nullptr;

    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        OptionsManager::HookToLuaState(L());
        Fresh();
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the delete, so nothing can reach a half-destroyed
        // manager through it. The base class comes last, keeping the script state alive until
        // then.
        Global::Shared()->gOptionsManager = nullptr;
        delete mOptions;
        ktest::LuaTest::TearDown();
    }
    // A new options manager, as at the next start of the program.
    void Fresh()
    {
        // The old manager is gone before the new one is built, so no option carries over except
        // through the files.
        Global::Shared()->gOptionsManager = nullptr;
        delete mOptions;
        mOptions = new OptionsManager();
        mOptions->SetupOptionList();
        Global::Shared()->gOptionsManager = mOptions;
    }
};

// The sample's own settings open its window at the canvas's size, so the canvas is shown
// pixel for pixel: in a smaller window the font sheets and art are shrunk with nearest
// filtering, and one-pixel strokes (a minus sign, a crossbar, a letter's foot) drop out.
TEST_F(OptionsLuaTest, TheSampleOpensItsWindowAtTheCanvasSize)
{
    const std::string tConfig = std::string(KESTREL_SOURCE_DIR) + "/demo/Config_Engine.lua";
    mOptions->RegisterConfigPath(tConfig.c_str());
    {
        ktest::StderrCapture tCapture;
        mOptions->RunConfigFiles();
        // Silence on the error stream means that each setting in the sample script named an option
        // that exists.
        EXPECT_EQ(tCapture.Stop(), "");
    }
    // Filled with -1 so that a field left unset by ComputeLetterbox can't pass for a zero offset.
    LetterboxPack tBox = {-1, -1, -1, -1, -1, -1};
    ASSERT_TRUE(DisplayManager::ComputeLetterbox(mOptions->GetOptionI("WinSizeX"), mOptions->GetOptionI("WinSizeY"),
                                                 1366, mOptions->GetOptionB("ForceDirectAspectRatios"), tBox));
    // Zero offsets together with the full 1366 by 768 viewport mean no bars and no scaling.
    EXPECT_EQ(tBox.mHorizontalOffset, 0);
    EXPECT_EQ(tBox.mVerticalOffset, 0);
    EXPECT_EQ(tBox.mViewportW, 1366);
    EXPECT_EQ(tBox.mViewportH, 768);
}

// The round trip is defined by script, changed by script, written, then read by a second manager.
// The text also has a control byte directly before the digit 9, which reads back wrongly unless
// its escape is padded to three digits.
TEST_F(OptionsLuaTest, HostileStringsSurviveTheRewriteAndReadBackEqual)
{
    // Every kind of text that could end a literal, a line or a comment early.
    const std::string tHostile = std::string("say \"hi\" \\ back\\\\slash \n new line \r cr \t tab ]] --[[ ") +
                                 "\x01" + "9 end' \x7f \xc3\xa9";
    // The script's own name holds quotes and a line break, as it is written into each definition
    // line and needs the same escaping.
    const std::string tFile = "Config \"Mods\"\n.lua";
    mDir.Write(tFile, "OM_DefineOption(\"Motto\", \"S\", \"plain\", \"Config \\\"Mods\\\"\\n.lua\")\n"
                      "OM_DefineOption(\"we\\\"ird\\nname\", \"N\", 0.5, \"Config \\\"Mods\\\"\\n.lua\")\n"
                      "OM_DefineOption(\"Count\", \"I\", \"7\", \"Config \\\"Mods\\\"\\n.lua\")\n"
                      "OM_DefineOption(\"Flag\", \"B\", false, \"Config \\\"Mods\\\"\\n.lua\")\n"
                      "OM_DefineOption(\"ExpectedLoad_Boot\", \"I\", 12, \"Config \\\"Mods\\\"\\n.lua\")\n");
    // This is the plain name. It must equal what Lua makes of the escaped last argument in the
    // definitions, or the options would not be matched to this script.
    mOptions->RegisterConfigPath(tFile.c_str());
    mOptions->RegisterConfigPath("Config_Engine.lua");
    mOptions->RunConfigFiles(); // Config_Engine.lua is missing: silently skipped
    // Skipping a missing script quietly must not leave later script errors silenced.
    EXPECT_FALSE(LuaManager::xFailSilently);
    ASSERT_STREQ(mOptions->GetOptionS("Motto"), "plain");
    // Values that come from a definition are the stored state, not a change to save.
    EXPECT_FALSE(mOptions->GetOption("Motto")->mIsChanged);

    // Handed over as a global, so the text reaches OM_SetOption without passing through any
    // quoting in the test's script.
    lua_pushstring(L(), tHostile.c_str());
    lua_setglobal(L(), "gHostile");
    // Values are converted to the option's type: the string '-2.25' to a number, 41.9 to the
    // integer 41, and 1 to true.
    ASSERT_TRUE(Run("OM_SetOption('Motto', gHostile)\n"
                    "OM_SetOption('we\"ird\\nname', '-2.25')\n"
                    "OM_SetOption('Count', 41.9)\n"
                    "OM_SetOption('Flag', 1)\n"
                    "OM_SetOption('ExpectedLoad_Boot', 99)\n"
                    "OM_WriteConfigFiles()\n"
                    "OM_WriteLoadFile('LoadCountersSDL.lua')\n"));
    // Only the file with changed options was written; the engine file stays absent.
    EXPECT_TRUE(ktest::TempDir::Read(mDir.File("Config_Engine.lua")).empty());
    const std::string tWritten = ktest::TempDir::Read(mDir.File(tFile));
    EXPECT_EQ(tWritten.find("ExpectedLoad_"), std::string::npos);
    EXPECT_NE(ktest::TempDir::Read(mDir.File("LoadCountersSDL.lua")).find("\"ExpectedLoad_Boot\", \"N\", \"99\""),
              std::string::npos);
    // One line per option: no raw line break or carriage return survived inside a value.
    EXPECT_EQ(std::count(tWritten.begin(), tWritten.end(), '\n'), 4);
    EXPECT_EQ(tWritten.find('\r'), std::string::npos);

    // The next start reads the same values back.
    Fresh();
    mOptions->RegisterConfigPath(tFile.c_str());
    {
        ktest::StderrCapture tCapture;
        mOptions->RunConfigFiles();
        // The rewritten script no longer defines the counter, so only this file brings it back.
        ASSERT_TRUE(mLua->LoadLuaFile("LoadCountersSDL.lua") && mLua->ExecuteLoadedFile());
        EXPECT_EQ(tCapture.Stop(), "");
    }
    // Checked first because building a std::string from a null pointer is undefined.
    ASSERT_NE(mOptions->GetOptionS("Motto"), nullptr);
    EXPECT_EQ(std::string(mOptions->GetOptionS("Motto")), tHostile);
    EXPECT_FLOAT_EQ(mOptions->GetOptionF("we\"ird\nname"), -2.25f);
    EXPECT_EQ(mOptions->GetOptionI("Count"), 41);
    EXPECT_TRUE(mOptions->GetOptionB("Flag"));
    // The counter comes back as a number option with its integer value.
    EXPECT_EQ(mOptions->GetOptionType("ExpectedLoad_Boot"), cxOptionTypeNumber);
    EXPECT_EQ(mOptions->GetOptionI("ExpectedLoad_Boot"), 99);
    EXPECT_STREQ(mOptions->GetOption("Motto")->mFile, tFile.c_str());

    // Writing the re-read options again gives the very same file.
    mOptions->SetOptionB("Flag", true);
    mOptions->WriteConfigFiles();
    // Equal bytes show that escaping and number formatting are stable, so repeated saves do not
    // pile up escapes.
    EXPECT_EQ(ktest::TempDir::Read(mDir.File(tFile)), tWritten);
}

TEST_F(OptionsLuaTest, ScriptFunctionsAnswerByTypeAndReportMisses)
{
    // 'F' is accepted for a number option just as 'N' is, while the unknown letter 'Q' defines
    // nothing. A string defined with nil exists but has no text.
    ASSERT_TRUE(Run("OM_DefineOption('Ratio', 'F', '0.75', 'x.lua')\n"
                    "OM_DefineOption('Bad', 'Q', 1, 'x.lua')\n"
                    "OM_DefineOption('Nothing', 'S', nil, 'x.lua')\n"
                    "b = OM_GetOption('Fullscreen')\n"
                    "i = OM_GetOption('WinSizeX')\n"
                    "n = OM_GetOption('Ratio')\n"
                    "s = OM_GetOption('Nothing')\n"
                    "q = OM_GetOption('Bad')\n"
                    "r = OM_SetOption('fullscreen', true)\n"
                    "r2 = OM_SetOption('WinSizeX')\n"
                    "OM_SetOption('WinSizeX', '1024')\n"
                    "i2 = OM_GetOption('WinSizeX')\n"
                    "e = OM_GetOption()\n"
                    "OM_SetOption('Nothing', {})\n"
                    "OM_RegisterConfigPath()\n"
                    "OM_DefineOption('x')\n"
                    "OM_WriteLoadFile()\n"
                    "OM_GetOption(nil)\n"));
    EXPECT_EQ(GlobalText("b"), "false");
    EXPECT_EQ(GlobalText("i"), "800");
    EXPECT_EQ(GlobalText("n"), "0.75");
    // An existing string without text reads as nil, which sets it apart from the -700 given for a
    // missing option.
    EXPECT_EQ(GlobalText("s"), "nil");
    EXPECT_EQ(GlobalText("q"), "-700");
    EXPECT_EQ(GlobalText("r"), "-700");
    // With the value left out, the call yields nil rather than -700, although the option exists.
    EXPECT_EQ(GlobalText("r2"), "nil");
    EXPECT_EQ(GlobalText("i2"), "1024");
    EXPECT_EQ(GlobalText("e"), "-700");
    EXPECT_EQ(mOptions->GetOptionType("Bad"), cxOptionTypeNone);
    EXPECT_EQ(mOptions->GetOptionType("Ratio"), cxOptionTypeNumber);

    ktest::StderrCapture tCapture;
    // The name '%s%n' must be printed as plain text; used as a format it would read arguments that
    // were never passed.
    ASSERT_TRUE(Run("OM_GetOption('fullscreen')\nOM_GetOption(1, 2)\nOM_SetOption('%s%n', 1)\nOM_SetOption(1)\n"
                    "OM_RegisterConfigPath()\n"));
    EXPECT_EQ(tCapture.Stop(), "OM_GetOption:  Failed, option fullscreen not found\n"
                               "OM_GetOption:  Failed, invalid argument list\n"
                               "OM_SetOption:  Failed, option %s%n not found\n"
                               "OM_SetOption:  Failed, invalid argument list\n"
                               "OM_RegisterConfigPath: Failed, invalid argument list. INTERNAL.\n");
}

TEST_F(OptionsLuaTest, FunctionsBeforeTheManagerExistDoNothing)
{
    // Scripts may call these functions while no manager is set. Each has to return without
    // touching one, and the read falls back to -700.
    Global::Shared()->gOptionsManager = nullptr;
    ktest::StderrCapture tCapture;
    EXPECT_TRUE(Run("OM_RegisterConfigPath('a')\nOM_DefineOption('a', 'B', true, 'f')\n"
                    "v = OM_GetOption('a')\nOM_SetOption('a', 1)\nOM_WriteConfigFiles()\nOM_WriteLoadFile('x')\n"));
    tCapture.Stop();
    EXPECT_EQ(GlobalText("v"), "-700");
    Global::Shared()->gOptionsManager = mOptions;
}

} // namespace
