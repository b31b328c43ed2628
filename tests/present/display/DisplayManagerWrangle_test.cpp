// Loading the GL entry points: every one found under a real context, and every
// one replaced by its typed do-nothing fallback when the lookup finds nothing.
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks how WrangleExec fills the bgl function pointers, first with the real lookup and then with
// one that finds nothing. A single list of names is expanded with different macros to save,
// restore and check each pointer, so a name added here is covered by all of these steps. The
// pointers are global, so an EntryPointGuard has to be made before WrangleExec runs. The swap
// interval function is handled apart from the list, since it is compared with SDL's own function.
#define KEST_ALL_ENTRY_POINTS(X)                                                                                    \
    X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindFramebuffer) X(BufferData) X(BlendFuncSeparate)            \
    X(BindVertexArray) X(BlendEquation) X(CheckFramebufferStatus) X(ClientActiveTexture) X(CompileShader)          \
    X(CompressedTexImage2D) X(CreateProgram) X(CreateShader) X(DeleteBuffers) X(DeleteProgram) X(DeleteShader)     \
    X(DeleteVertexArrays) X(DrawBuffers) X(EnableVertexAttribArray) X(FramebufferTexture) X(GenerateMipmap)        \
    X(GenBuffers) X(GenFramebuffers) X(GenVertexArrays) X(GetShaderiv) X(GetShaderInfoLog) X(GetProgramiv)         \
    X(GetProgramInfoLog) X(GetUniformLocation) X(LinkProgram) X(MultiTexCoord2f) X(MultiTexCoord3f)                \
    X(ShaderSource) X(UseProgram) X(Uniform1i) X(Uniform1f) X(Uniform4f) X(VertexAttribPointer)

// Puts every entry point back as it was, so other tests see real functions.
struct EntryPointGuard
{
// Expands to one member for each name: UseProgram becomes mUseProgram, with the type of
// bglUseProgram and its present value.
#define KEST_SAVE(Name) decltype(bgl##Name) m##Name = bgl##Name;
    KEST_ALL_ENTRY_POINTS(KEST_SAVE)
#undef KEST_SAVE
    decltype(bglSwapIntervalEXT) mSwapInterval = bglSwapIntervalEXT;
    ~EntryPointGuard()
    {
// The reverse assignment, run when the guard leaves scope, so it also happens when an assertion
// ends the test early.
#define KEST_RESTORE(Name) bgl##Name = m##Name;
        KEST_ALL_ENTRY_POINTS(KEST_RESTORE)
#undef KEST_RESTORE
        bglSwapIntervalEXT = mSwapInterval;
    }
};

// Stands in for the lookup and answers as if no function were offered.
void* FindNothing(const char*)
{
    return nullptr;
}

class DisplayManagerWrangle : public ktest::GLTest
{
};

TEST_F(DisplayManagerWrangle, RealContextOffersEveryEntryPoint)
{
    EntryPointGuard tGuard;
    DisplayManager::WrangleExec();
// Two checks, because a pointer that is set may still be the dbgl fallback.
#define KEST_CHECK_REAL(Name)                                                                                       \
    EXPECT_NE(reinterpret_cast<void*>(bgl##Name), nullptr) << #Name;                                             \
    EXPECT_NE(reinterpret_cast<void*>(bgl##Name), reinterpret_cast<void*>(&DisplayManager::dbgl##Name)) << #Name;
    KEST_ALL_ENTRY_POINTS(KEST_CHECK_REAL)
#undef KEST_CHECK_REAL
    EXPECT_EQ(bglSwapIntervalEXT, &SDL_GL_SetSwapInterval);

    // Calls a pair of the loaded functions, since a pointer that differs from the fallback is not
    // yet shown to work.
    const GLuint tProgram = bglCreateProgram();
    EXPECT_NE(tProgram, 0u);
    bglDeleteProgram(tProgram);
}

TEST_F(DisplayManagerWrangle, MissingFunctionsGetTheirFallbacks)
{
    EntryPointGuard tGuard;
    // Replaces the lookup only for this test; WrangleExec goes through this static to find its
    // functions.
    ktest::ValueGuard tLookup(DisplayManager::xProcLookup, &FindNothing);

    ktest::StderrCapture tCapture;
    DisplayManager::WrangleExec();
    const std::string tText = tCapture.Stop();

// The space after the name in the searched text ends it, so a longer name with the same beginning
// cannot satisfy the check.
#define KEST_CHECK_FALLBACK(Name)                                                                                   \
    EXPECT_EQ(reinterpret_cast<void*>(bgl##Name), reinterpret_cast<void*>(&DisplayManager::dbgl##Name)) << #Name; \
    EXPECT_NE(tText.find("Error wrangling gl" #Name " "), std::string::npos) << #Name;
    KEST_ALL_ENTRY_POINTS(KEST_CHECK_FALLBACK)
#undef KEST_CHECK_FALLBACK
    EXPECT_NE(tText.find("using dummy pointer."), std::string::npos);

    // Objects come back as handle 0, statuses as the caller left them.
    EXPECT_EQ(bglCreateProgram(), 0u);
    EXPECT_EQ(bglCreateShader(GL_VERTEX_SHADER), 0u);
    EXPECT_EQ(bglCheckFramebufferStatus(GL_FRAMEBUFFER), 0u);
    EXPECT_EQ(bglGetUniformLocation(1, "uColour"), 0);
    // The fallback writes nothing, so 77 survives. Code that asks for a status needs to set its
    // variable beforehand.
    GLint tStatus = 77;
    bglGetShaderiv(0, GL_COMPILE_STATUS, &tStatus);
    bglGetProgramiv(0, GL_LINK_STATUS, &tStatus);
    EXPECT_EQ(tStatus, 77);
    bglUniform1f(0, 0.5f);
    bglUniform1i(0, 3);
    bglUseProgram(0);

    // Without separate alpha factors, blending uses the colour factors.
    glBlendFunc(GL_ONE, GL_ZERO);
    // The last two arguments are the alpha factors, which the fallback drops.
    bglBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    GLint tSource = 0;
    GLint tDestination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &tSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &tDestination);
    EXPECT_EQ(tSource, GL_SRC_ALPHA);
    EXPECT_EQ(tDestination, GL_ONE_MINUS_SRC_ALPHA);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

TEST(DisplayManagerWrangleName, NullNameGivesNothing)
{
    int tFallback = 0;
    // The null name wins over the fallback: although a usable fallback address is given, the
    // result is null.
    EXPECT_EQ(DisplayManager::WrangleSubroutine(nullptr, &tFallback), nullptr);
}

} // namespace
