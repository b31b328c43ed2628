// The visual-novel level's logic tick, in its fixed order: fade-in, shake, cross-
// fade, a requested return to the title, the settings overlay, play time and
// cutscenes, the exit and settings buttons, then the dialogue.
#include "novel/level/VeilwoodLevel.h"

#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/menus/VeilwoodMenu.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/maps/MapManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

void VeilwoodLevel::LeaveToTitle()
{
    EndFastForward();
    VeilwoodDialogue::Fetch()->FactoryZero();
    if (CutsceneManager* rCutscenes = CutsceneManager::Fetch()) rCutscenes->DropAllEvents();
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new VeilwoodMenu());
}

void VeilwoodLevel::Update()
{
    if (mFadeInTick < cxFadeInTicks) mFadeInTick++;

    if (mShakeTicks > 0) {
        mShakeTicks--;
        // The side changes every second tick, 5 to 9 pixels out.
        if (mShakeTicks % 2 == 0) {
            const float tDistance = static_cast<float>(5 + rand() % 5);
            mShakeOffset = mShakeOffset <= 0.0f ? tDistance : -tDistance;
        }
    } else {
        mShakeOffset = 0.0f;
    }

    if (mCrossFadeTick < cxCrossFadeTicks) mCrossFadeTick++;

    if (mToMainMenu) {
        LeaveToTitle();
        return;
    }

    VeilwoodSettingsMenu* rSettings = VeilwoodSettingsMenu::Fetch();
    if (rSettings->IsOpen()) {
        rSettings->Update();
        return;
    }
    rSettings->NotUpdate();

    if (xPlayTime < INT32_MAX) xPlayTime++;
    // A rename asked for at the load screen opens before the story's next line, which
    // would otherwise put in the old name.
    VeilwoodDialogue::Fetch()->OpenRequestedRename();
    if (CutsceneManager* rCutscenes = CutsceneManager::Fetch()) rCutscenes->Update();

    veilwood::ReadMouse(mMouseX, mMouseY);
    if (veilwood::Pressed("MouseLft")) {
        if (mExitRect.IsPointWithin(mMouseX, mMouseY)) {
            veilwood::PlaySound("UI|Select");
            // This level is gone once the title is handed over: the path is kept here.
            const std::string tGalleryScript = veilwood::StoryFile("/GalleryController.lua");
            LeaveToTitle();
            veilwood::RunScript(tGalleryScript.c_str());
            return;
        }
        if (mSettingsRect.IsPointWithin(mMouseX, mMouseY)) {
            veilwood::PlaySound("UI|Select");
            rSettings->Open();
        }
    }
    if (rSettings->IsOpen()) return;

    VeilwoodDialogue::Fetch()->Update();
}
