// The shared hidden window and GL context for drawing tests.
#include "support/GLContext.h"

#include <SDL_opengl.h>

namespace ktest {

namespace {
std::string gxContextError;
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
        gxContextError = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(tShared->mWindow);
        delete tShared;
        return nullptr;
    }
    SDL_GL_MakeCurrent(tShared->mWindow, tShared->mContext);
    gxShared = tShared;
    return gxShared;
}

const std::string& GLContext::Error()
{
    return gxContextError;
}

void GLTest::SetUp()
{
    mGL = GLContext::Acquire();
    ASSERT_NE(mGL, nullptr) << GLContext::Error();
    // Tests that draw without this fixture may leave an error flag set on the shared
    // context; a drawing test checks only for errors of its own.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
    }
}

} // namespace ktest
