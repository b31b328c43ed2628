// Blockers and the dialogue box: a blocker waits while the box shows, also when an
// event opens the box during the walk, and is passed in the first tick after it closes.
#include "world/cutscenes/CutsceneManager.h"

#include "menus/dialogue/WorldDialogue.h"

#include "world/cutscenes/CutsceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Opens the dialogue box from inside the walk; complete after its update.
class ShowingEvent : public RootEvent
{
public:
    void Update() override { WorldDialogue::Fetch()->Show(); }
};

class CutsceneDialogueTest : public ktest::CutsceneTest
{
};

TEST_F(CutsceneDialogueTest, ABlockerWaitsWhileTheDialogueBoxShows)
{
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    const struct
    {
        bool mShownBefore;
        const char* mCase;
    } tCases[] = { { true, "shown before the tick" }, { false, "opened by an event of the walk" } };
    for (const auto& rCase : tCases) {
        mLog.clear();
        if (rCase.mShownBefore) rDialogue->Show();
        else mCutscenes->RegisterEvent(new ShowingEvent());
        ASSERT_TRUE(Run("Cutscene_CreateEvent('Blocker') DL_PopActiveObject()"));
        mCutscenes->RegisterEvent(new ktest::LoggingTimer(mLog, "After", 1));
        Tick();
        Tick();
        EXPECT_EQ(mLog, "") << rCase.mCase;
        EXPECT_EQ(MainSize(), 2) << rCase.mCase;
        rDialogue->Hide();
        Tick();
        EXPECT_EQ(mLog, "After;~After;") << rCase.mCase;
        EXPECT_FALSE(mCutscenes->HasAnyEvents()) << rCase.mCase;
    }
}

} // namespace
