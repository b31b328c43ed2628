// The shared hidden window and GL context for drawing tests.
#include "support/GLContext.h"

#include <SDL_opengl.h>

namespace ktest {

namespace {
// Creates one window and GL context on the first request, hands the same pair to later callers,
// and brackets each fixture test with a save and restore of GL state. The fixture's setup acquires
// the context, clears old error flags, then builds the state scope; the scope's destructor unwinds
// and pops the GL stacks. The scope does nothing unless the context was acquired before it.
std::string gxContextError;
// Set before the first attempt, so after a failure later calls return null at once and the first
// error text stays.
bool gxTried = false;
GLContext* gxShared = nullptr;
} // namespace

GLContext* GLContext::Acquire()
{
    if (gxShared) {
        SDL_GL_MakeCurrent(gxShared->mWindow, gxShared->mContext);
        return gxShared;
    }
    if (gxTried) return nullptr;
    gxTried = true;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gxContextError = std::string("SDL video did not start: ") + SDL_GetError() +
                         " (run the tests through ./scripts/test, which provides a display)";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they come first. The
    // compatibility profile is needed for the attribute and matrix stacks used below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto* tShared = new GLContext();
    tShared->mWindow = SDL_CreateWindow("Kestrel Engine Tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        256, 256, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!tShared->mWindow) {
        gxContextError = std::string("no test window: ") + SDL_GetError();
        delete tShared;
        return nullptr;
    }
    tShared->mContext = SDL_GL_CreateContext(tShared->mWindow);
    if (!tShared->mContext) {
        // The error text is copied before the cleanup, whose own SDL calls could replace it.
        gxContextError = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(tShared->mWindow);
        delete tShared;
        return nullptr;
    }
    SDL_GL_MakeCurrent(tShared->mWindow, tShared->mContext);
    // Published only once window and context both exist, so a non-null pointer means a complete
    // pair.
    gxShared = tShared;
    return gxShared;
}

const std::string& GLContext::Error()
{
    return gxContextError;
}

GLStateScope::GLStateScope()
{
    if (!gxShared) return;
    SDL_GL_MakeCurrent(gxShared->Window(), gxShared->Context());
    // The attributes first: they hold the matrix mode that the pushes below change.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &mAttribDepth);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &mClientDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &mProjectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &mModelviewDepth);
    mSaved = true;
}

namespace {
// Pops a stack back to the depth it had after the save; false when it is below it.
bool UnwindTo(GLenum pDepthQuery, int pDepth, void (*pPop)())
{
    GLint tDepth = 0;
    glGetIntegerv(pDepthQuery, &tDepth);
    // With a saved depth of 1 and a current depth of 3, this pops twice and returns true; at depth
    // 0 it pops nothing and returns false.
    for (; tDepth > pDepth; tDepth--) pPop();
    return tDepth == pDepth;
}
} // namespace

GLStateScope::~GLStateScope()
{
    if (!mSaved) return;
    SDL_GL_MakeCurrent(gxShared->Window(), gxShared->Context());
    glMatrixMode(GL_PROJECTION);
    const bool tProjection = UnwindTo(GL_PROJECTION_STACK_DEPTH, mProjectionDepth, [] { glPopMatrix(); });
    glMatrixMode(GL_MODELVIEW);
    const bool tModelview = UnwindTo(GL_MODELVIEW_STACK_DEPTH, mModelviewDepth, [] { glPopMatrix(); });
    const bool tClient = UnwindTo(GL_CLIENT_ATTRIB_STACK_DEPTH, mClientDepth, [] { glPopClientAttrib(); });
    const bool tAttrib = UnwindTo(GL_ATTRIB_STACK_DEPTH, mAttribDepth, [] { glPopAttrib(); });
    EXPECT_TRUE(tProjection && tModelview && tClient && tAttrib)
        << "the code under test popped GL state it never pushed: the state saved before the test is lost";
    // Unwinding the attribute stack can bring back another matrix mode, so the mode is chosen
    // again before each matrix pop.
    glMatrixMode(GL_PROJECTION);
    if (tProjection) glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (tModelview) glPopMatrix();
    if (tClient) glPopClientAttrib();
    // Last, because it also restores the matrix mode changed above.
    if (tAttrib) glPopAttrib();
}

void GLTest::SetUp()
{
    mGL = GLContext::Acquire();
    ASSERT_NE(mGL, nullptr) << GLContext::Error();
    // Tests that draw without this fixture may leave an error flag set on the shared
    // context; a drawing test checks only for errors of its own.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
    }
    // Reached only with a context, since the assertion above returns from the setup on failure.
    mGLState.emplace();
}

} // namespace ktest
