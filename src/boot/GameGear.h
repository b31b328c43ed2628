// The main loop and its frame handlers: SDL's queue drives everything, a timer
// thread posts one tick event every 16 ms, and a frame is drawn at most once per
// tick and only when no further event waits.
#pragma once
#include <SDL.h>

struct MainPackage
{
    bool mTickPending = false;   // set by a completed logic tick, cleared by a drawn frame
    int mFramesCounted = 0;      // frames drawn since the last measurement
    double mLastMeasureTime = 0.0;
    double mLastFrameTime = 0.0; // 0 until the first frame
};

namespace GameGear {
void EventHandler(MainPackage& pPackage);
void LogicHandler(MainPackage& pPackage);
void PostLogicHandler();
void RenderHandler(MainPackage& pPackage);
// Puts the three frame-handler pointers of the global record back to the above.
void ShiftTo();
} // namespace GameGear

// Runs on SDL's timer thread: posts one tick event and keeps the timer firing.
Uint32 Timer_Callback(Uint32 pInterval, void* pUnused);
// Called after each drawn frame; measures the frame rate once a second.
void LogFPS(MainPackage& pPackage);
// The loop itself, run until the quit flag is set.
void RunMainLoop(MainPackage& pPackage);
// The tick event's shape: a user event with code 0 and no data.
bool IsTickEvent(const SDL_Event& pEvent);
