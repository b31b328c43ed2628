// The sample's own window size, 1366 x 768, for a test that reads drawn pixels at the
// size a player sees them.
#pragma once

#include <SDL.h>
#include <vector>

namespace ktest {

// The window the sample opens, 1366 x 768, which shows the canvas 1:1, while the scope
// lasts; the test window's own size comes back after. The resizes bring the window
// system's events into SDL's queue, how many depending on how fast the X server answers;
// the play hands its keys and ticks through that queue, so those events are dropped
// again, and every later key and tick reaches the game as soon as it did before.
class SampleWindowSize
{
public:
    SampleWindowSize()
    {
        if (!rWindow) return;
        SDL_GetWindowSize(rWindow, &mWidth, &mHeight);
        SDL_SetWindowSize(rWindow, 1366, 768);
        SDL_PumpEvents();
    }
    ~SampleWindowSize()
    {
        if (!rWindow) return;
        SDL_SetWindowSize(rWindow, mWidth, mHeight);
        SDL_PumpEvents();
        std::vector<SDL_Event> tKept(static_cast<size_t>(mQueued));
        const int tTaken = mQueued > 0 ? SDL_PeepEvents(tKept.data(), mQueued, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) : 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < tTaken; i++) SDL_PushEvent(&tKept[static_cast<size_t>(i)]);
    }
    SampleWindowSize(const SampleWindowSize&) = delete;
    SampleWindowSize& operator=(const SampleWindowSize&) = delete;

private:
    SDL_Window* rWindow = SDL_GL_GetCurrentWindow();
    // What the queue held before the resizes: the play's own, kept in their order.
    int mQueued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace ktest
