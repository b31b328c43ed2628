// Uniforms set by name on a real linked program, read back through the driver.
#include "present/display/ShaderUniform.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>
#include <SDL_opengl.h>
#include <SDL_opengl_glext.h>
#include <string>

namespace {

// Builds a small GLSL program, writes its uniforms through the ShaderUniform functions and reads
// them back with glGetUniform calls, so the checks see what the driver stored. SetUp compiles,
// links and binds the program before the test body runs. The calls in the body build on one
// another: values set early are checked again after later writes.
class ShaderUniformTest : public ktest::GLTest
{
protected:
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be tested here
        // before any GL call.
        if (HasFatalFailure()) return;
        DisplayManager::WrangleExec();
        mGetUniformiv = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
        mGetUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
        ASSERT_NE(mGetUniformiv, nullptr);

        const char* tVertex = "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n";
        // Each uniform feeds the output colour, because a linker may drop unused ones and their
        // names would then have no location. Using index 3 keeps the array four long.
        const char* tFragment =
            "#version 120\nuniform int uLightType[4];\nuniform float uScale;\nuniform vec4 uTint;\n"
            "void main() { gl_FragColor = uTint * uScale * float(uLightType[0] + uLightType[3]); }\n";
        mProgram = bglCreateProgram();
        for (const auto& rSource : {std::make_pair(GL_VERTEX_SHADER, tVertex), std::make_pair(GL_FRAGMENT_SHADER, tFragment)}) {
            const GLuint tShader = bglCreateShader(rSource.first);
            bglShaderSource(tShader, 1, &rSource.second, nullptr);
            bglCompileShader(tShader);
            bglAttachShader(mProgram, tShader);
        }
        bglLinkProgram(mProgram);
        GLint tLinked = 0;
        bglGetProgramiv(mProgram, GL_LINK_STATUS, &tLinked);
        ASSERT_EQ(tLinked, GL_TRUE);
        // glUniform calls write to the program in use, so it is bound before any test body runs.
        bglUseProgram(mProgram);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when mProgram may still be 0. Unbinding comes
        // first because GL puts off deleting a program in use.
        if (mProgram) {
            bglUseProgram(0);
            bglDeleteProgram(mProgram);
        }
    }

    GLint ReadInt(const char* pName)
    {
        // A missing name gives location -1, for which GL writes nothing, so -99 comes back and
        // cannot pass for a uniform's initial 0.
        GLint tValue = -99;
        mGetUniformiv(mProgram, bglGetUniformLocation(mProgram, pName), &tValue);
        return tValue;
    }

    GLuint mProgram = 0;
    PFNGLGETUNIFORMIVPROC mGetUniformiv = nullptr;
    PFNGLGETUNIFORMFVPROC mGetUniformfv = nullptr;
};

TEST_F(ShaderUniformTest, SetsPlainAndFormattedNamesAndIgnoresMissingOnes)
{
    ShaderUniform1iArg(mProgram, 7, "uLightType[%i]", 3);
    EXPECT_EQ(ReadInt("uLightType[3]"), 7);
    EXPECT_EQ(ReadInt("uLightType[0]"), 0);
    EXPECT_STREQ(xShaderNameBuf, "uLightType[3]");

    ShaderUniform1i(mProgram, 2, "uLightType[0]");
    EXPECT_EQ(ReadInt("uLightType[0]"), 2);

    ShaderUniform1f(mProgram, 0.5f, "uScale");
    ShaderUniform4fArg(mProgram, 0.25f, 0.5f, 0.75f, 1.0f, "u%s", "Tint");
    GLfloat tScale = 0.0f, tTint[4] = {};
    mGetUniformfv(mProgram, bglGetUniformLocation(mProgram, "uScale"), &tScale);
    mGetUniformfv(mProgram, bglGetUniformLocation(mProgram, "uTint"), tTint);
    // 0.5, 0.25 and 1.0 are exact in binary, so plain equality holds.
    EXPECT_EQ(tScale, 0.5f);
    EXPECT_EQ(tTint[0], 0.25f);
    EXPECT_EQ(tTint[3], 1.0f);

    // A name the program lacks changes nothing and raises no GL error.
    while (glGetError() != GL_NO_ERROR) {}
    // 9 differs from the stored 7, so a stray write to uLightType[3] would show in the last check.
    ShaderUniform1i(mProgram, 9, "uNotThere");
    ShaderUniform1fArg(mProgram, 9.0f, "uNot%s", "There");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ReadInt("uLightType[3]"), 7);
}

} // namespace
