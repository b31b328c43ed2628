// The display manager through its script functions: the shader build script run
// at start-up, display-mode queries and their argument errors, and the window
// made from the options (including a context that cannot be made).
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/DisplayStaticsGuard.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs DisplayManager on a real GL context and drives it mostly through its DM_ script functions.
// The fixture hooks those functions into a Lua state; each test then builds a manager with
// MakeDisplay, after MakeOptions where the window should follow options. Global, the manager's
// statics and the shader path are shared by the whole process, so guards hold them while a test
// changes them. Results are read back from Lua globals, from the manager and from captured stderr,
// where script errors are reported as text.
const char* cxVertexSource = "#version 120\n"
                             "void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n";
const char* cxFragmentSource = "#version 120\n"
                               "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". An empty part would count once for each position, including the end.
int CountOf(const std::string& pText, const std::string& pPart)
{
    int tCount = 0;
    for (size_t tAt = pText.find(pPart); tAt != std::string::npos; tAt = pText.find(pPart, tAt + 1)) tCount++;
    return tCount;
}

// Owns the shader path for a test and puts the old one back.
struct ShaderPathGuard
{
    // This initialiser runs before the constructor body, so the old path is kept before the static
    // is cleared.
    char* mSaved = DisplayManager::xShaderBuildPath;
    ShaderPathGuard() { DisplayManager::xShaderBuildPath = nullptr; }
    ~ShaderPathGuard()
    {
        // Frees whatever path the test left behind, so a test may only put memory from malloc, or
        // null, into the static.
        free(DisplayManager::xShaderBuildPath);
        DisplayManager::xShaderBuildPath = mSaved;
    }
};

class DisplayManagerLua : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        // The scope is optional because it can only be made once a context is current, which is
        // later than the construction of the fixture's members.
        mGLState.emplace();
        DisplayManager::HookToLuaState(L());
    }
    void TearDown() override
    {
        // Each global slot is emptied before its object is deleted, so nothing can reach a dead
        // manager through Global. A test that made no options or display deletes null, which does
        // nothing.
        rGlobal->gDisplayManager = nullptr;
        delete mManager;
        rGlobal->gOptionsManager = nullptr;
        delete mOptions;
        ktest::LuaTest::TearDown();
    }
    // Has to run before MakeDisplay, because the DisplayManager constructor takes the window size
    // and GL version from these options.
    void MakeOptions()
    {
        mOptions = new OptionsManager();
        mOptions->SetupOptionList();
        rGlobal->gOptionsManager = mOptions;
    }
    void MakeDisplay()
    {
        mManager = new DisplayManager();
        rGlobal->gDisplayManager = mManager;
        // Entry points are looked up under a current context, so this step is left out when the
        // constructor could not make one.
        if (mManager->GetContext()) DisplayManager::WrangleExec();
    }

    // Stays ahead of the guards: members are initialised in the order they are declared, and the
    // guards below read through this pointer.
    Global* rGlobal = Global::Shared();
    ktest::ValueGuard<int> mWindowW{rGlobal->gWindowWidth};
    ktest::ValueGuard<int> mWindowH{rGlobal->gWindowHeight};
    ktest::ValueGuard<int> mCanvasW{rGlobal->gCanvasWidth, 1366};
    ktest::ValueGuard<int> mCanvasH{rGlobal->gCanvasHeight, 768};
    ktest::ValueGuard<int> mViewportW{rGlobal->gViewportWidth};
    ktest::ValueGuard<int> mViewportH{rGlobal->gViewportHeight};
    ktest::ValueGuard<bool> mQuit{rGlobal->gQuit, false};
    ktest::ValueGuard<DisplayManager*> mDisplaySlot{rGlobal->gDisplayManager};
    ktest::ValueGuard<OptionsManager*> mOptionsSlot{rGlobal->gOptionsManager};
    ktest::DisplayStaticsGuard mDisplayStatics;
    std::optional<ktest::GLStateScope> mGLState;
    ShaderPathGuard mPathGuard;
    ktest::TempDir mDir;
    DisplayManager* mManager = nullptr;
    OptionsManager* mOptions = nullptr;
};

TEST_F(DisplayManagerLua, BuildScriptCompilesProgramsAndAliasesResolve)
{
    MakeDisplay();
    ASSERT_NE(mManager->GetContext(), nullptr);
    const std::string tVertex = mDir.Write("Shaders/Flat.vert", cxVertexSource);
    const std::string tFragment = mDir.Write("Shaders/Flat.frag", cxFragmentSource);
    // The first alias comes before its program is declared and is dropped; the second comes after
    // and holds. The repeated compile step must find no work left.
    const std::string tScript =
        mDir.Write("Shaders/Build.lua", "DM_AddShaderAlias(\"Flat\", \"Too Early\")\n"
                                        "DM_BuildShader(\"Flat\", \"" + tVertex + "\", \"" + tFragment + "\")\n"
                                        "DM_AddShaderAlias(\"Flat\", \"XPaletteSwap\")\n"
                                        "DM_CompileShaders()\n"
                                        "DM_CompileShaders()\n");
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run("DM_SetShaderPath(\"" + tScript + "\")"));
        EXPECT_EQ(tCapture.Stop(), "==== Set shader path to " + tScript + "\n");
    }

    ktest::StderrCapture tCapture;
    mManager->ShaderExec();
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("[GL Shaders] Begin"), std::string::npos);
    EXPECT_NE(tText.find("  Shaders built: 2.\n"), std::string::npos) << tText;
    EXPECT_NE(tText.find("  Programs built: 1.\n"), std::string::npos) << tText;
    EXPECT_NE(tText.find("   0: Flat 0x"), std::string::npos) << tText;
    // Each shader compiled once: the second step found nothing new.
    EXPECT_EQ(CountOf(tText, " Status: "), 2) << tText;

    mManager->ActivateProgram("Too Early");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);
    mManager->ActivateProgram("XPaletteSwap");
    EXPECT_NE(mManager->GetActiveProgramHandle(), 0u);
    // Takes the program out of use before the script clears the shader data.
    mManager->ActivateProgram(nullptr);

    ASSERT_TRUE(Run("DM_ClearShaders()"));
    mManager->ActivateProgram("XPaletteSwap");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);
}

TEST_F(DisplayManagerLua, BuildScriptErrorsAreReportedEvenWhenScriptsAreSilenced)
{
    MakeDisplay();
    ASSERT_NE(mManager->GetContext(), nullptr);
    {
        ktest::StderrCapture tCapture;
        // No path is set here, since the fixture's ShaderPathGuard starts each test with null.
        mManager->ShaderExec();
        EXPECT_NE(tCapture.Stop().find("Shader compilation cancelled, no path."), std::string::npos);
    }

    // The script replaces its own path while it runs and then fails.
    const std::string tScript = mDir.Write("Broken.lua", "DM_SetShaderPath(\"Elsewhere.lua\")\nDM_BuildShader(1)\n");
    // The path has to be a heap copy, because the running script replaces it and the guard frees
    // what is left.
    ResetString(DisplayManager::xShaderBuildPath, tScript.c_str());
    LuaManager::xFailSilently = true;
    ktest::StderrCapture tCapture;
    // The script's first line swaps the very path that is being run, so the run cannot depend on
    // that string staying alive. Its error must be printed although silence is on, and the flag
    // must read true again afterwards.
    mManager->ShaderExec();
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("DM_BuildShader: Failed, invalid argument list."), std::string::npos) << tText;
    EXPECT_TRUE(LuaManager::xFailSilently);
    EXPECT_STREQ(DisplayManager::xShaderBuildPath, "Elsewhere.lua");
}

TEST_F(DisplayManagerLua, DisplayModeQueriesAndTheirErrors)
{
    MakeDisplay();
    ASSERT_NE(mManager->GetContext(), nullptr);
    int tActive = -1;
    mManager->GetActiveDisplayMode(tActive);

    // The query names are matched without regard to case, as "current mode" and "TOTAL MODES"
    // show. With no options made, the window opens at 800 by 600.
    ASSERT_TRUE(Run("w, h = DM_GetResolution()\n"
                    "current = DM_GetDisplayModeInfo(\"current mode\")\n"
                    "total = DM_GetDisplayModeInfo(\"TOTAL MODES\")\n"
                    "dw, dh, dr = DM_GetDisplayModeInfo(\"Data\", 9999)\n"
                    "clamp = DM_GetEnumeration(\"GL_CLAMP_TO_EDGE\")\n"));
    EXPECT_EQ(GlobalNumber("w"), 800);
    EXPECT_EQ(GlobalNumber("h"), 600);
    EXPECT_EQ(GlobalNumber("current"), tActive);
    EXPECT_EQ(GlobalNumber("total"), mManager->GetTotalDisplayModes());
    // An index out of range yields three zeros rather than nil; joined as text they read "000".
    EXPECT_EQ(GlobalText("dw") + GlobalText("dh") + GlobalText("dr"), "000");
    EXPECT_EQ(GlobalNumber("clamp"), GL_CLAMP_TO_EDGE);

    // A display may report no modes, and then there is no entry 0 to compare.
    if (mManager->GetTotalDisplayModes() > 0) {
        ASSERT_TRUE(Run("mw, mh, mr = DM_GetDisplayModeInfo(\"Data\", 0)"));
        EXPECT_EQ(GlobalNumber("mw"), mManager->GetDisplayMode(0).mWidth);
        EXPECT_EQ(GlobalNumber("mh"), mManager->GetDisplayMode(0).mHeight);
    }

    ktest::StderrCapture tCapture;
    // Bad arguments are only logged, so the chunk runs to its end and Run still succeeds. The
    // counts in the messages include the query name: "Total Modes" with one extra argument is
    // reported as 2 args.
    ASSERT_TRUE(Run("DM_GetDisplayModeInfo()\n"
                    "DM_GetDisplayModeInfo(\"Data\")\n"
                    "DM_GetDisplayModeInfo(\"Total Modes\", 1)\n"
                    "none = DM_GetEnumeration()\n"
                    "DM_SetDisplayMode()\n"
                    "DM_SetDisplayMode(" + std::to_string(tActive) + ")\n"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("DM_GetDisplayModeInfo: Failed, invalid argument list."), std::string::npos) << tText;
    EXPECT_NE(tText.find("DM_GetDisplayModeInfo: Failed, cannot resolve Data with 1 args."), std::string::npos);
    EXPECT_NE(tText.find("DM_GetDisplayModeInfo: Failed, cannot resolve Total Modes with 2 args."),
              std::string::npos);
    EXPECT_NE(tText.find("DM_GetEnumeration: Failed, invalid argument list."), std::string::npos);
    EXPECT_NE(tText.find("DM_SetDisplayMode: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(GlobalNumber("none"), 0);
    // Switching to the active mode changes nothing, not even the size.
    EXPECT_EQ(rGlobal->gWindowWidth, 800);
}

TEST_F(DisplayManagerLua, WindowFollowsTheOptionsAndFullscreenIsKeptUnchanged)
{
    MakeOptions();
    mOptions->SetOptionI("WinSizeX", 640);
    mOptions->SetOptionI("WinSizeY", 480);
    // Clears the change marks left by the two calls above, so that a mark on an option later can
    // only come from the flip.
    mOptions->ClearUpdateFlags();
    MakeDisplay();
    ASSERT_NE(mManager->GetContext(), nullptr);
    EXPECT_EQ(rGlobal->gWindowWidth, 640);
    EXPECT_EQ(rGlobal->gWindowHeight, 480);
    EXPECT_FALSE(mManager->IsFullscreen());

    DisplayManager::xHasHadRenderPassSinceFullscreen = true;
    mManager->FlipFullscreen();
    EXPECT_TRUE(mManager->IsFullscreen());
    EXPECT_FALSE(DisplayManager::xHasHadRenderPassSinceFullscreen);
    // The mouse lock point is the centre of the canvas, 1366 / 2 and 768 / 2, whatever the window
    // size.
    EXPECT_EQ(DisplayManager::xMouseLockX, 683.0f);
    EXPECT_EQ(DisplayManager::xMouseLockY, 384.0f);
    // The state is stored for the next start without counting as a change.
    EXPECT_TRUE(mOptions->GetOptionB("Fullscreen"));
    EXPECT_FALSE(mOptions->GetOption("Fullscreen")->mIsChanged);
    int tW = 0;
    int tH = 0;
    // The fullscreen size depends on the desktop, so Global is compared with what SDL reports
    // instead of fixed numbers.
    SDL_GetWindowSize(mManager->GetWindow(), &tW, &tH);
    EXPECT_EQ(rGlobal->gWindowWidth, tW);
    EXPECT_EQ(rGlobal->gWindowHeight, tH);

    mManager->FlipFullscreen();
    EXPECT_FALSE(mManager->IsFullscreen());
    EXPECT_FALSE(mOptions->GetOptionB("Fullscreen"));
}

// A mode the player picks is kept as both window options, and the next start opens
// the window at that mode's width and height.
TEST_F(DisplayManagerLua, APickedModeIsKeptForTheNextStart)
{
    MakeOptions();
    mOptions->SetOptionI("WinSizeX", 640);
    mOptions->SetOptionI("WinSizeY", 480);
    MakeDisplay();
    ASSERT_NE(mManager->GetContext(), nullptr);
    ASSERT_GT(mManager->GetTotalDisplayModes(), 0);
    // Held by value because the manager that supplies it is deleted before the last checks. Only
    // the width and height are read after that, not the label pointer.
    const DisplayModePack tPicked = mManager->GetDisplayMode(0);
    ASSERT_NE(tPicked.mWidth, tPicked.mHeight) << "a mode whose sides differ shows which side went where";
    // With a width of 640 the option would look right even if the pick had stored nothing.
    ASSERT_NE(tPicked.mWidth, 640);

    mManager->ApplyPickedMode(0);
    EXPECT_EQ(mOptions->GetOptionI("WinSizeX"), tPicked.mWidth);
    EXPECT_EQ(mOptions->GetOptionI("WinSizeY"), tPicked.mHeight);

    // A second manager built on the same options plays the part of the next start. The slot is
    // emptied before the delete, as in TearDown.
    rGlobal->gDisplayManager = nullptr;
    delete mManager;
    mManager = nullptr;
    MakeDisplay();
    ASSERT_NE(mManager->GetContext(), nullptr);
    EXPECT_EQ(rGlobal->gWindowWidth, tPicked.mWidth);
    EXPECT_EQ(rGlobal->gWindowHeight, tPicked.mHeight);
    int tW = 0;
    int tH = 0;
    SDL_GetWindowSize(mManager->GetWindow(), &tW, &tH);
    EXPECT_EQ(tW, tPicked.mWidth);
    EXPECT_EQ(tH, tPicked.mHeight);
}

TEST_F(DisplayManagerLua, AContextThatCannotBeMadeEndsTheProgram)
{
    MakeOptions();
    // Asks for a GL version that cannot be had. Only the major number is set here; the 5 in the
    // expected "9.5" is the minor already in force.
    mOptions->SetOptionI("OpenGLMajor", 9);
    ktest::StderrCapture tCapture;
    MakeDisplay();
    const std::string tText = tCapture.Stop();
    EXPECT_EQ(mManager->GetContext(), nullptr);
    EXPECT_EQ(mManager->GetWindow(), nullptr);
    // Failure is signalled through the quit flag, which the fixture set to false, and the
    // constructor still returns.
    EXPECT_TRUE(rGlobal->gQuit);
    EXPECT_NE(tText.find("OpenGL context of version 9.5 failed to create."), std::string::npos) << tText;
    EXPECT_NE(tText.find("With no display, the program will now exit\n"), std::string::npos);
    // The absence of this line shows that start-up stopped before the steps that need a context.
    EXPECT_EQ(tText.find("Setting OpenGL standards."), std::string::npos);
}

} // namespace
