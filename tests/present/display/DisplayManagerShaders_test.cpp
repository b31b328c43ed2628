// The shader registry on a real context: programs build from source files, are
// found only through their aliases, compile once, and draw.
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Takes shader programs through their whole life on a real GL context. ShaderWorker puts a named
// program on a construction list, RegisterProgramAlias ties a second name to it, CompileShaders
// and LinkPrograms work the list off, and ActivateProgram looks up an alias and makes its program
// current. The order matters: an alias is kept only if its program has been declared, and
// compiling must come before linking. The last test needs no context and covers the file reader.
const char* cxVertexSource = "#version 120\n"
                             "void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n";
// The colour is chosen to be told from the black clear: 1.0, 0.5 and 0.0 read back as 255, about
// 128 and 0.
const char* cxFragmentSource = "#version 120\n"
                               "void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n";

class DisplayManagerShaders : public ktest::GLTest
{
protected:
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        mManager = new DisplayManager();
        ASSERT_NE(mManager->GetContext(), nullptr);
        // Loads the bgl function pointers, which the shader calls and the checks in these tests go
        // through.
        DisplayManager::WrangleExec();
        mVertex = mDir.Write("Shaders/Flat.vert", cxVertexSource);
        mFragment = mDir.Write("Shaders/Flat.frag", cxFragmentSource);
    }
    // Runs before the fixture's members are destroyed, so the manager goes while the guards and
    // the source directory still exist.
    void TearDown() override { delete mManager; }

    // Only queues the program; its shaders are compiled in CompileAndLink. The stages are named
    // after the program, so "Flat" gives FlatVert and FlatFrag.
    void Declare(const char* pName)
    {
        mManager->ShaderWorker(mManager->GetProgramConstructionList(), pName, mVertex.c_str(), mFragment.c_str());
    }
    void CompileAndLink()
    {
        mManager->CompileShaders();
        mManager->LinkPrograms();
    }
    static GLint CurrentProgram()
    {
        // Starts at -1 so that a query that writes nothing is not taken for 0, which means no
        // program.
        GLint tProgram = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &tProgram);
        return tProgram;
    }

    Global* rGlobal = Global::Shared();
    ktest::ValueGuard<int> mWindowW{rGlobal->gWindowWidth};
    ktest::ValueGuard<int> mWindowH{rGlobal->gWindowHeight};
    ktest::ValueGuard<bool> mQuit{rGlobal->gQuit, false};
    ktest::DisplayStaticsGuard mDisplayStatics;
    ktest::TempDir mDir;
    std::string mVertex;
    std::string mFragment;
    DisplayManager* mManager = nullptr;
};

TEST_F(DisplayManagerShaders, ProgramBuildsResolvesThroughAliasesAndDraws)
{
    Declare("Flat");
    // Takes the alias first and the program second. A declared program is enough; it need not be
    // compiled yet.
    mManager->RegisterProgramAlias("Flat Orange", "Flat");
    CompileAndLink();

    // Its own name is no alias.
    mManager->ActivateProgram("Flat");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);

    mManager->ActivateProgram("Flat Orange");
    const GLuint tProgram = mManager->GetActiveProgramHandle();
    ASSERT_NE(tProgram, 0u);
    // The manager's record and GL's own state are checked apart, because they can differ, as the
    // unknown alias further down shows.
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(tProgram));
    GLint tLinked = 0;
    bglGetProgramiv(tProgram, GL_LINK_STATUS, &tLinked);
    EXPECT_EQ(tLinked, GL_TRUE);

    // Drawn with the program, a quad over the window comes out in its colour.
    DisplayManager::StdOrtho(800, 600);
    // Matches the size given to StdOrtho, so the quad's corners fall on the corners of the
    // viewport.
    glViewport(0, 0, 800, 600);
    // With the depth test off, values left in the depth buffer cannot reject the quad.
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(800, 0);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glEnd();
    unsigned char tPixel[4] = {0, 0, 0, 0};
    // The frame is not swapped, so the drawn pixels are still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
    EXPECT_EQ(tPixel[0], 255);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(tPixel[1], 128, 1);
    EXPECT_EQ(tPixel[2], 0);
    // Ends the projection begun by StdOrtho, before the next checks.
    DisplayManager::CleanOrtho();

    // An unknown name zeroes the handle but leaves the GL program current.
    mManager->ActivateProgram("No Such Alias");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(tProgram));

    // No name: fixed-function drawing again.
    mManager->ActivateProgram(nullptr);
    EXPECT_EQ(CurrentProgram(), 0);
}

TEST_F(DisplayManagerShaders, ARepeatedCompileDoesNothing)
{
    Declare("Flat");
    {
        ktest::StderrCapture tCapture;
        CompileAndLink();
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find("FlatVert Status: 1"), std::string::npos) << tText;
        EXPECT_NE(tText.find("FlatFrag Status: 1"), std::string::npos) << tText;
    }
    // A finished step empties the construction list, which is why the same call below compiles
    // nothing.
    EXPECT_EQ(mManager->GetProgramConstructionList()->GetListSize(), 0);
    {
        ktest::StderrCapture tCapture;
        CompileAndLink();
        EXPECT_EQ(tCapture.Stop().find("Status"), std::string::npos);
    }

    // A later step compiles only what was added since.
    Declare("Second");
    ktest::StderrCapture tCapture;
    CompileAndLink();
    const std::string tText = tCapture.Stop();
    // Both programs use the same two source files, so only the shader names in the log tell which
    // was compiled.
    EXPECT_EQ(tText.find("FlatVert"), std::string::npos);
    EXPECT_NE(tText.find("SecondVert Status: 1"), std::string::npos);
}

TEST_F(DisplayManagerShaders, AliasesNeedTheirProgramFirstAndGoWithAClear)
{
    // Before the program exists the alias is dropped.
    mManager->RegisterProgramAlias("Early", "Flat");
    Declare("Flat");
    mManager->RegisterProgramAlias("Late", "Flat");
    CompileAndLink();
    mManager->ActivateProgram("Early");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);
    mManager->ActivateProgram("Late");
    EXPECT_NE(mManager->GetActiveProgramHandle(), 0u);

    // No program is left in use when its data is cleared; GL would put off deleting a program that
    // is current.
    mManager->ActivateProgram(nullptr);
    mManager->ClearAllShaderData();
    mManager->ActivateProgram("Late");
    EXPECT_EQ(mManager->GetActiveProgramHandle(), 0u);

    // A rebuild defines them again.
    Declare("Flat");
    mManager->RegisterProgramAlias("Late", "Flat");
    CompileAndLink();
    mManager->ActivateProgram("Late");
    EXPECT_NE(mManager->GetActiveProgramHandle(), 0u);
    mManager->ActivateProgram(nullptr);
}

TEST_F(DisplayManagerShaders, LongNamesAndMissingSources)
{
    // Names longer than any fixed buffer keep their shaders apart.
    const std::string tLong(300, 'L');
    // If the name were cut at a fixed length before the stage suffix is added, both stages would
    // share one name and the program would not get its two shaders.
    Declare(tLong.c_str());
    mManager->RegisterProgramAlias("Long", tLong.c_str());
    CompileAndLink();
    mManager->ActivateProgram("Long");
    const GLuint tProgram = mManager->GetActiveProgramHandle();
    ASSERT_NE(tProgram, 0u);
    GLint tAttached = 0;
    bglGetProgramiv(tProgram, GL_ATTACHED_SHADERS, &tAttached);
    EXPECT_EQ(tAttached, 2);
    mManager->ActivateProgram(nullptr);

    // A missing or empty source is reported and its stage left out.
    const std::string tEmpty = mDir.Write("Shaders/Empty.frag", "");
    ktest::StderrCapture tCapture;
    // Broken has a good vertex source and a missing fragment source; Hollow has an empty vertex
    // source and a good fragment source.
    mManager->ShaderWorker(mManager->GetProgramConstructionList(), "Broken", mVertex.c_str(),
                           mDir.File("Shaders/Missing.frag").c_str());
    mManager->ShaderWorker(mManager->GetProgramConstructionList(), "Hollow", tEmpty.c_str(), mFragment.c_str());
    // A program's own name does not resolve, so it is registered as an alias of itself.
    mManager->RegisterProgramAlias("Broken", "Broken");
    CompileAndLink();
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Shader BrokenFrag: source file"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Shader HollowVert: source file"), std::string::npos) << tText;
    mManager->ActivateProgram("Broken");
    // The program object exists even though a stage is missing, so a handle other than 0 does not
    // prove that both stages were built.
    ASSERT_NE(mManager->GetActiveProgramHandle(), 0u);
    bglGetProgramiv(mManager->GetActiveProgramHandle(), GL_ATTACHED_SHADERS, &tAttached);
    EXPECT_EQ(tAttached, 1);
    mManager->ActivateProgram(nullptr);
}

TEST(DisplayManagerTextFile, ReadsWholeRegularFilesOnly)
{
    ktest::TempDir tDir;
    // The explicit length keeps the zero byte inside the text; without it the string would end
    // after "ab".
    const std::string tPath = tDir.Write("a.txt", std::string("ab\0c", 4));
    char* tText = DisplayManager::TextFileRead(tPath.c_str());
    ASSERT_NE(tText, nullptr);
    // Compares five bytes: the four from the file, including the inner zero, and the terminator
    // the reader adds. The caller frees the buffer.
    EXPECT_EQ(std::string(tText, 5), std::string("ab\0c\0", 5));
    free(tText);

    EXPECT_EQ(DisplayManager::TextFileRead(nullptr), nullptr);
    EXPECT_EQ(DisplayManager::TextFileRead(tDir.File("none.txt").c_str()), nullptr);
    EXPECT_EQ(DisplayManager::TextFileRead(tDir.Write("empty.txt", "").c_str()), nullptr);
    // A directory can exist and still gives null, as do a null path, a missing file and an empty
    // file.
    EXPECT_EQ(DisplayManager::TextFileRead(tDir.Path().c_str()), nullptr);
}

} // namespace
