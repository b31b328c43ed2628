// The palette swap and the bitmap's swap colours reach a real linked program:
// counts, the caps of 128 and 32 entries, and the opaque alpha of palettes.
#include "present/images/BirchPalette.h"

#include "core/base/Global.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <SDL_opengl_glext.h>
#include <gtest/gtest.h>

namespace {

// The shader only has to compile and link, since the tests read uniforms back and draw nothing.
const char* cxVertex = "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n";
// Arrays one entry longer than the palette cap, all of them in use.
const char* cxFragment = "#version 120\n"
                         "uniform int uTotalColors;\nuniform vec4 uSrcColor[129];\nuniform vec4 uDstColor[129];\n"
                         "void main() { vec4 tSum = vec4(float(uTotalColors));\n"
                         "  for (int i = 0; i < 129; i++) tSum += uSrcColor[i] + uDstColor[i];\n"
                         "  gl_FragColor = tSum; }\n";

class PaletteShader : public ktest::GLTest
{
protected:
    // A fatal failure in the base SetUp returns from that call alone, hence the check before
    // anything touches GL. The order then matters: the sources must be on disk before ShaderWorker
    // gets their paths, and the program has to be compiled, linked and given its alias before a
    // test can activate it.
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        if (HasFatalFailure()) return;
        mManager = new DisplayManager();
        DisplayManager::WrangleExec();
        Global::Shared()->gDisplayManager = mManager;
        const std::string tVertex = mDir.Write("Swap.vert", cxVertex);
        const std::string tFragment = mDir.Write("Swap.frag", cxFragment);
        mManager->ShaderWorker(mManager->GetProgramConstructionList(), "XPaletteSwap", tVertex.c_str(), tFragment.c_str());
        // Holds back what compiling and linking print to stderr, until SetUp ends.
        ktest::StderrCapture tQuiet;
        mManager->CompileShaders();
        mManager->LinkPrograms();
        mManager->RegisterProgramAlias("XPaletteSwap", "XPaletteSwap");
        // The tests read uniforms back themselves, so these two entry points are looked up here,
        // while the context exists.
        mGetUniformiv = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
        mGetUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
    }
    // The shader is switched off while the manager is still installed. The global is cleared
    // before the delete so that it does not point at a freed object.
    void TearDown() override
    {
        BirchPalette::DeactivatePaletteShader();
        Global::Shared()->gDisplayManager = nullptr;
        delete mManager;
    }
    // The value starts at -1, so a uniform that cannot be found or read is not mistaken for a
    // count of 0.
    GLint ReadInt(const char* pName)
    {
        GLint tValue = -1;
        const GLuint tProgram = mManager->GetActiveProgramHandle();
        mGetUniformiv(tProgram, bglGetUniformLocation(tProgram, pName), &tValue);
        return tValue;
    }
    // pOut needs room for four floats, as the uniforms read are vec4. An array element is picked
    // by name, such as "uSrcColor[127]".
    void ReadColor(const char* pName, GLfloat* pOut)
    {
        const GLuint tProgram = mManager->GetActiveProgramHandle();
        mGetUniformfv(tProgram, bglGetUniformLocation(tProgram, pName), pOut);
    }

    ktest::ValueGuard<DisplayManager*> mGlobalGuard{Global::Shared()->gDisplayManager};
    // Making a display sets the window size and the texture limits.
    ktest::DisplayStaticsGuard mDisplayStatics;
    DisplayManager* mManager = nullptr;
    ktest::TempDir mDir;
    PFNGLGETUNIFORMIVPROC mGetUniformiv = nullptr;
    PFNGLGETUNIFORMFVPROC mGetUniformfv = nullptr;
};

TEST_F(PaletteShader, SendsTheCountButAtMost128ColoursAllOpaque)
{
    BirchPalette tPalette;
    // 200 is above the cap of 128. The source colours carry alpha 0.5 and the "Night" colours
    // alpha 0, so a result of 1.0 in both arrays cannot come from the input.
    tPalette.SetTotalColors(200);
    for (int i = 0; i < 200; i++) tPalette.SetSourceColor(i, KestrelColor::MapRGBAF(0.5f, 0.25f, 0.0f, 0.5f));
    tPalette.AddPalette("Night");
    for (int i = 0; i < 200; i++) tPalette.SetPaletteColor("Night", i, KestrelColor::MapRGBAF(0.0f, 0.0f, 1.0f, 0.0f));
    // An unknown palette name must leave no program active.
    tPalette.ActivatePaletteShader("Nobody");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);

    tPalette.ActivatePaletteShader("Night");
    ASSERT_NE(mManager->GetActiveProgramHandle(), 0u);
    // The count goes out uncapped as 200, while the colours stop after slot 127.
    EXPECT_EQ(ReadInt("uTotalColors"), 200);
    GLfloat tColor[4] = {};
    ReadColor("uSrcColor[127]", tColor);
    EXPECT_EQ(tColor[0], 0.5f);
    EXPECT_EQ(tColor[3], 1.0f);
    ReadColor("uDstColor[127]", tColor);
    EXPECT_EQ(tColor[2], 1.0f);
    EXPECT_EQ(tColor[3], 1.0f);
    // Slot 128 exists in the shader, so a write past the cap would show here. Untouched, it keeps
    // the zero that GL gives uniforms at link time.
    ReadColor("uSrcColor[128]", tColor);
    EXPECT_EQ(tColor[0], 0.0f);
}

TEST_F(PaletteShader, SwapColoursStopAtThirtyTwo)
{
    mManager->ActivateProgram("XPaletteSwap");
    const uint32_t tProgram = mManager->GetActiveProgramHandle();
    ASSERT_NE(tProgram, 0u);
    // Here the count itself is cut, from 40 to 32, unlike the palette's count above.
    BirchBitmap::SetSwapColorsTotal(tProgram, 40);
    EXPECT_EQ(ReadInt("uTotalColors"), 32);
    const KestrelColor tRed = KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 0.5f);
    // Slot 31 is the last one accepted and slot 32 is dropped. The alpha of 0.5 arrives unchanged,
    // because swap colours are not made opaque as palette colours are.
    BirchBitmap::SetSwapColor(tProgram, 31, tRed, tRed);
    BirchBitmap::SetSwapColor(tProgram, 32, tRed, tRed);
    GLfloat tColor[4] = {};
    ReadColor("uSrcColor[31]", tColor);
    EXPECT_EQ(tColor[0], 1.0f);
    EXPECT_EQ(tColor[3], 0.5f);
    ReadColor("uDstColor[32]", tColor);
    EXPECT_EQ(tColor[0], 0.0f);
}

} // namespace
