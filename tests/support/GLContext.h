// One hidden SDL window with an OpenGL compatibility-profile context (depth and
// stencil buffers), made once per test process and shared by every drawing test.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace ktest {

class GLContext
{
public:
    // The shared context, made current; null when none can be made (Error() says why).
    static GLContext* Acquire();
    static const std::string& Error();

    SDL_Window* Window() const { return mWindow; }
    SDL_GLContext Context() const { return mContext; }

private:
    GLContext() = default;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// Saves the shared context's state for a scope (every attribute group, the client
// attributes, the projection and model-view matrices) and puts it back at its end,
// so that state a test's drawing code leaves set (texturing switched on by an
// upload, a viewport) never reaches the next test. Made after Acquire(); the
// shared context is made current again before the state is restored. Levels the
// test's code left pushed are dropped; one it popped without pushing fails the test,
// as the saved state is then gone.
class GLStateScope
{
public:
    GLStateScope();
    ~GLStateScope();
    GLStateScope(const GLStateScope&) = delete;
    GLStateScope& operator=(const GLStateScope&) = delete;

private:
    bool mSaved = false;
    // The stack depths right after the saving pushes.
    int mAttribDepth = 0;
    int mClientDepth = 0;
    int mProjectionDepth = 0;
    int mModelviewDepth = 0;
};

// Base fixture for tests that draw: fails the test when no context can be had,
// and restores the context's state afterwards.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
};

} // namespace ktest
