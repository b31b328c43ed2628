// The test support pieces themselves: the drawing context, stderr capture and guards.
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "support/GLContext.h"
#include "support/ListAdditionsGuard.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <unistd.h>

namespace {

// Checks the guards and helpers that other tests rely on, mostly by opening an inner scope,
// changing something in it and looking at the state after the scope has closed. The two counters
// are file-wide so that a guard and a plain deleter function can reach them. The last test asks
// the shared drawing context for its version, profile and buffer sizes.
int gxSharedCounter = 3;

TEST(TestSupport, ValueGuardRestoresOnScopeExit)
{
    {
        ktest::ValueGuard tGuard(gxSharedCounter, 99);
        EXPECT_EQ(gxSharedCounter, 99);
    }
    EXPECT_EQ(gxSharedCounter, 3);
}

int gxDeletedValues = 0;
// Counts the call and leaves the pointer alone, because the values live in an array on the test's
// stack.
void CountDeletion(void*)
{
    gxDeletedValues++;
}

// Additions go wherever they were made, including a second entry with an old
// entry's name and value; the old entries stay in their order.
TEST(TestSupport, ListAdditionsGuardRemovesOnlyWhatWasAdded)
{
    // Starts the count at 0 even when the tests are repeated in one process.
    ktest::ValueGuard tDeleted(gxDeletedValues, 0);
    int tValues[4] = {};
    BirchLinkedList tList(true);
    tList.AddElementAsTail("A", &tValues[0], DontDeleteThis);
    tList.AddElementAsTail("B", &tValues[1], DontDeleteThis);
    {
        ktest::ListAdditionsGuard tGuard(&tList);
        tList.AddElementAsHead("A", &tValues[0], CountDeletion);
        tList.AddElementAsTail("C", &tValues[2], CountDeletion);
        tList.AddElementAsTail("B", &tValues[1], CountDeletion);
        // Two old entries and three added ones.
        EXPECT_EQ(tList.GetListSize(), 5);
    }
    ASSERT_EQ(tList.GetListSize(), 2);
    EXPECT_STREQ(tList.GetNameOfElementBySlot(0), "A");
    EXPECT_STREQ(tList.GetNameOfElementBySlot(1), "B");
    // One call for each added entry; the two old ones carry a different deleter and do not count.
    EXPECT_EQ(gxDeletedValues, 3);

    BirchLinkedList tEmpty(true);
    {
        // With no old entries to keep, the list must end up empty again.
        ktest::ListAdditionsGuard tGuard(&tEmpty);
        tEmpty.AddElement("X", &tValues[3], CountDeletion);
    }
    EXPECT_EQ(tEmpty.GetListSize(), 0);
}

TEST(TestSupport, StderrCaptureSeesStdioAndRawWrites)
{
    ktest::StderrCapture tCapture;
    fprintf(stderr, "from stdio %d\n", 7);
    const char tRaw[] = "raw\n";
    // The size less one leaves out the closing zero byte, so 4 bytes are written past stdio
    // straight to the descriptor.
    ASSERT_EQ(write(2, tRaw, sizeof(tRaw) - 1), static_cast<ssize_t>(sizeof(tRaw) - 1));
    EXPECT_EQ(tCapture.Stop(), "from stdio 7\nraw\n");
}

TEST(TestSupport, TempDirWritesReadsAndCleansUp)
{
    std::string tPath;
    {
        ktest::TempDir tDir;
        // The explicit length 3 keeps the zero byte in the middle; without it the string would end
        // after "x". The "a" folder does not exist yet, so Write has to create it.
        tPath = tDir.Write("a/b.txt", std::string("x\0y", 3));
        EXPECT_EQ(ktest::TempDir::Read(tPath), std::string("x\0y", 3));
    }
    // The folder went with its scope, and Read gives an empty string for a file it cannot open.
    EXPECT_EQ(ktest::TempDir::Read(tPath), "");
}

class SharedContext : public ktest::GLTest {};

TEST_F(SharedContext, IsCompatibilityProfileWithDepthAndStencil)
{
    int tMajor = 0, tMinor = 0, tProfile = 0, tDepth = 0, tStencil = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &tMajor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &tMinor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &tProfile);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &tDepth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &tStencil);
    // Version 4.5 gives 45 and passes, as does 4.6 with 46, while 3.3 gives 33 and fails.
    EXPECT_GE(tMajor * 10 + tMinor, 45);
    EXPECT_EQ(tProfile, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    EXPECT_GE(tDepth, 16);
    EXPECT_EQ(tStencil, 8);

    // Immediate-mode state exists only in a compatibility context.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
