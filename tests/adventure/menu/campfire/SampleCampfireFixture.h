// The sample campfire as a player meets it on a new game played through the real tick,
// with the game's cutscene queue in place as start-up makes it.
#pragma once
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "support/ValueGuard.h"
#include "world/cutscenes/CutsceneManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

namespace ktest {

class SampleCampfireTest : public SamplePauseMenuTest
{
protected:
    // From the campfire's hub, as it opens: "Save Game" chosen and its file screen given
    // pTicks ticks to settle.
    void OpenTheSaveFiles(AdventureMenu* pMenu, int pTicks)
    {
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        Tick(pTicks);
        ASSERT_TRUE(pMenu->IsFileSelectionActive());
    }
    // From the campfire's hub, as it opens: the file screen's first choice taken, its note
    // entry open.
    void OpenTheSaveNote(AdventureMenu* pMenu)
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(pMenu, 5));
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(pMenu->IsNoteEntryOpen());
    }

    // The game's cutscene queue, as start-up makes it: a script's events after a line of
    // dialogue wait in it for the player to read the line.
    std::unique_ptr<CutsceneManager> mCutscenes = std::make_unique<CutsceneManager>();
    ValueGuard<CutsceneManager*> mCutscenesGuard{ rGlobal->gCutsceneManager, mCutscenes.get() };
};

} // namespace ktest
