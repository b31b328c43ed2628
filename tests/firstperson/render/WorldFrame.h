// One frame of the first-person view as the main loop draws it: the 256 x 256 test
// window as the whole window, the standard 2D projection pushed first and cleaned up
// last, every display static put back.
#pragma once
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"

#include <SDL_opengl.h>

namespace ktest {

class WorldFrameScope
{
public:
    static constexpr int cxSide = 256;

    WorldFrameScope()
    {
        Global* rGlobal = Global::Shared();
        rGlobal->gWindowWidth = cxSide;
        rGlobal->gWindowHeight = cxSide;
        rGlobal->gCanvasWidth = DisplayManager::cxCanvasW;
        rGlobal->gCanvasHeight = DisplayManager::cxCanvasH;
        DisplayManager::xUseHardLetterbox = false;
        DisplayManager::xHorizontalOffset = 0;
        DisplayManager::xVerticalOffset = 0;
        DisplayManager::xViewportW = cxSide;
        DisplayManager::xViewportH = cxSide;
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    ~WorldFrameScope() { DisplayManager::CleanOrtho(); }
    WorldFrameScope(const WorldFrameScope&) = delete;
    WorldFrameScope& operator=(const WorldFrameScope&) = delete;

private:
    DisplayStaticsGuard mStatics;
};

} // namespace ktest
