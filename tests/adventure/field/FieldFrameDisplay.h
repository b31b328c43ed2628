// A display for drawing whole field frames in tests: the demo's lighting, light map,
// lit layer and outline programs built from their sources, a letterboxed viewport of the given size on the
// 1366 x 768 canvas, and the blending and texturing the field draws with.
#pragma once
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <memory>
#include <string>

namespace ktest {

// Null when no GL context could be made.
inline std::unique_ptr<DisplayManager> MakeFieldFrameDisplay(int pViewW, int pViewH)
{
    std::unique_ptr<DisplayManager> tDisplay = std::make_unique<DisplayManager>();
    if (!tDisplay->GetContext()) return nullptr;
    DisplayManager::WrangleExec();
    const std::string tDir = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Shaders/";
    const struct { const char* mName; const char* mFile; } cxPrograms[] = {
        {"AdventureLevel Lighting", "AdventureLevelLighting"},
        {"AdventureLevel Light Map", "AdventureLevelLightMap"},
        {"AdventureLevel Lit Layer", "AdventureLevelLitLayer"},
        {"TilemapActor ColorOutline", "ColorOutline"}};
    for (const auto& tProgram : cxPrograms) {
        const std::string tVert = tDir + tProgram.mFile + ".vert";
        const std::string tFrag = tDir + tProgram.mFile + ".frag";
        tDisplay->ShaderWorker(tDisplay->GetProgramConstructionList(), tProgram.mName, tVert.c_str(), tFrag.c_str());
        tDisplay->RegisterProgramAlias(tProgram.mName, tProgram.mName);
    }
    tDisplay->CompileShaders();
    tDisplay->LinkPrograms();

    // The letterboxed viewport the lighting program measures fragments by.
    DisplayManager::xViewportW = pViewW;
    DisplayManager::xViewportH = pViewH;
    DisplayManager::xScaledOffsetX = 0.0f;
    DisplayManager::xScaledOffsetY = 0.0f;
    glViewport(0, 0, pViewW, pViewH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    return tDisplay;
}

// A field frame display standing as the shared display for a scope; the display statics
// it sets are put back when the scope ends.
class FieldFrameDisplayScope
{
public:
    FieldFrameDisplayScope(int pViewW, int pViewH)
        : mDisplay(MakeFieldFrameDisplay(pViewW, pViewH)), mDisplayGuard{ Global::Shared()->gDisplayManager, mDisplay.get() }
    {
    }
    // False when no GL context could be made.
    bool IsReady() const { return mDisplay != nullptr; }

private:
    DisplayStaticsGuard mStatics;
    std::unique_ptr<DisplayManager> mDisplay;
    ValueGuard<DisplayManager*> mDisplayGuard;
};

} // namespace ktest
