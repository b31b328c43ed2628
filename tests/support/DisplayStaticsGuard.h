// Saves the display manager's letterbox, viewport and mouse-lock statics, the
// global record's window, canvas and viewport sizes and the texture limits that
// opening a display sets, and puts them back when the scope ends.
#pragma once
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "support/ValueGuard.h"

namespace ktest {

// Works through its members alone: each one remembers a variable's value when the guard is
// constructed and writes it back when the guard is destroyed. Nothing is reset at the start, so a
// test begins with the values then in force. It has to be constructed before the display is opened
// or changed, or it would keep the altered values.
class DisplayStaticsGuard
{
public:
    DisplayStaticsGuard() = default;
    // A copy would write the same variables back a second time, at the end of its own scope.
    DisplayStaticsGuard(const DisplayStaticsGuard&) = delete;
    DisplayStaticsGuard& operator=(const DisplayStaticsGuard&) = delete;

private:
    // These are fields of the shared record, which therefore has to outlive the guard.
    ValueGuard<int> mWindowW{Global::Shared()->gWindowWidth};
    ValueGuard<int> mWindowH{Global::Shared()->gWindowHeight};
    ValueGuard<int> mCanvasW{Global::Shared()->gCanvasWidth};
    ValueGuard<int> mCanvasH{Global::Shared()->gCanvasHeight};
    ValueGuard<int> mRecordViewportW{Global::Shared()->gViewportWidth};
    ValueGuard<int> mRecordViewportH{Global::Shared()->gViewportHeight};
    ValueGuard<int> mHorizontalOffset{DisplayManager::xHorizontalOffset};
    ValueGuard<int> mVerticalOffset{DisplayManager::xVerticalOffset};
    // Kept separately from the viewport size in the global record above, so both need saving.
    ValueGuard<int> mViewportW{DisplayManager::xViewportW};
    ValueGuard<int> mViewportH{DisplayManager::xViewportH};
    ValueGuard<float> mViewportScaleX{DisplayManager::xViewportScaleX};
    ValueGuard<float> mViewportScaleY{DisplayManager::xViewportScaleY};
    ValueGuard<float> mScaledOffsetX{DisplayManager::xScaledOffsetX};
    ValueGuard<float> mScaledOffsetY{DisplayManager::xScaledOffsetY};
    ValueGuard<bool> mHardLetterbox{DisplayManager::xUseHardLetterbox};
    ValueGuard<bool> mRenderPass{DisplayManager::xHasHadRenderPassSinceFullscreen};
    ValueGuard<float> mLockX{DisplayManager::xMouseLockX};
    ValueGuard<float> mLockY{DisplayManager::xMouseLockY};
    ValueGuard<bool> mLowDefinition{DisplayManager::xLowDefinitionFlag};
    ValueGuard<int> mMaxTexture{BirchBitmap::xMaxTextureSize};
    ValueGuard<float> mAtlasMax{BirchBitmap::xAtlasMaxSize};
};

} // namespace ktest
