// The sample campfire as a player meets it on a new game played through the real tick,
// with the game's cutscene queue in place as start-up makes it.
#pragma once
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "support/ValueGuard.h"
#include "world/cutscenes/CutsceneManager.h"

#include <memory>

namespace ktest {

class SampleCampfireTest : public SamplePauseMenuTest
{
protected:
    // The game's cutscene queue, as start-up makes it: a script's events after a line of
    // dialogue wait in it for the player to read the line.
    std::unique_ptr<CutsceneManager> mCutscenes = std::make_unique<CutsceneManager>();
    ValueGuard<CutsceneManager*> mCutscenesGuard{ rGlobal->gCutsceneManager, mCutscenes.get() };
};

} // namespace ktest
