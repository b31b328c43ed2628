// One hidden SDL window with an OpenGL compatibility-profile context (depth and
// stencil buffers), made once per test process and shared by every drawing test.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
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

// Base fixture for tests that draw: fails the test when no context can be had.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    GLContext* mGL = nullptr;
};

} // namespace ktest
