// Kestrel Engine entry point: moves into the executable's folder, opens the
// window and runs until the window is closed.
#include "core/DebugManager.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::string tSwapDir = (argc > 0 && argv[0]) ? argv[0] : "";
    tSwapDir.erase(tSwapDir.find_last_of('/') == std::string::npos ? 0 : tSwapDir.find_last_of('/') + 1);
    fprintf(stderr, "Swap Dir: %s\n", tSwapDir.c_str());
    if (!tSwapDir.empty() && chdir(tSwapDir.c_str()) != 0) {
        // A failed change leaves the working directory as it was.
    }

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        DebugManager::ForcePrint("Error: SDL was unable to boot.\n");
        DebugManager::ForcePrint(" Error Code: %s\n", SDL_GetError());
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* tWindow = SDL_CreateWindow("Kestrel Engine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                           SDL_WINDOW_OPENGL);
    SDL_GLContext tContext = tWindow ? SDL_GL_CreateContext(tWindow) : nullptr;
    if (!tContext) {
        DebugManager::ForcePrint("Error: no window or OpenGL context: %s\n", SDL_GetError());
        SDL_Quit();
        return 0;
    }

    bool tQuit = false;
    while (!tQuit) {
        SDL_Event tEvent;
        if (!SDL_WaitEvent(&tEvent)) break;
        if (tEvent.type == SDL_QUIT) tQuit = true;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(tWindow);
    }
    SDL_GL_DeleteContext(tContext);
    SDL_DestroyWindow(tWindow);
    SDL_Quit();
    return 0;
}
