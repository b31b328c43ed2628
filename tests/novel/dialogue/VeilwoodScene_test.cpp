// The sample data's first visual-novel scene, run by the cutscene manager and the
// dialogue engine as the visual-novel level will run them: speakers, tags, the name
// entry, a tag of the scene's own and a decision whose script picks the branch,
// told to the credits that ask for the title.
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodMenu.h"
#include "novel/characters/SpineExpression.h"
#include "platform/skeletal/Skeletal.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/cutscenes/RootEvent.h"
#include "world/maps/MapManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class VeilwoodScene : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        ktest::SampleDataTest::SetUp();
        mControls = new ControlManager();
        mControls->SetupControls();
        rGlobal->gControlManager = mControls;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mLevel = new VeilwoodLevel();
        mMaps->ReceiveLevel(mLevel);
        mCutscenes = new CutsceneManager();
        rGlobal->gCutsceneManager = mCutscenes;

        // The fonts the visual-novel title boots from the story's own files.
        mLibrary->AddPath("Root/Fonts/System/TTF/");
        for (const char* rPath : {"Root/Fonts/System/TTF/Swagger40", "Root/Fonts/System/TTF/Oxygen40",
                                  "Root/Fonts/System/TTF/DyslexicMono40"}) {
            BirchFont* tFont = new BirchFont();
            tFont->ConstructWith("Data/UIFont.ttf", 40, 0);
            mLibrary->RegisterPointer(rPath, tFont, RootObject::DeleteThis);
        }
    }
    void TearDown() override
    {
        delete VeilwoodDialogue::xStaticCopy;
        VeilwoodDialogue::xStaticCopy = nullptr;
        rGlobal->gCutsceneManager = nullptr;
        delete mCutscenes;
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        MemoryManager::ManualFlush();
        rGlobal->gControlManager = nullptr;
        delete mControls;
        ktest::SampleDataTest::TearDown();
    }

    void Tick()
    {
        mControls->Update(false, false);
        mCutscenes->Update();
        VeilwoodDialogue::Fetch()->Update();
        mControls->PostUpdate();
        rGlobal->gLogicTicks++;
    }
    // A key pressed in one tick and released in the next; at a name entry, once it
    // takes keys, as a player types who has seen it open.
    void Key(int pScancode)
    {
        while (VeilwoodDialogue::Fetch()->GetNameEntryHold() > 0) Tick();
        mControls->InformOfPress(pScancode, -2, -2);
        Tick();
        mControls->InformOfRelease(pScancode, -2, -2);
        Tick();
    }
    void Click(int pX, int pY)
    {
        ktest::ClickOnCanvas(mControls, pX, pY, [this] { Tick(); });
    }
    // Ticks until the text box has typed out and waits; false when it never does.
    bool UntilWaiting()
    {
        VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
        for (int i = 0; i < 2000; i++) {
            Tick();
            if (!rDialogue->IsTyping() && rDialogue->IsWaiting()) return true;
        }
        return false;
    }
    std::string Shown()
    {
        char tLine[VeilwoodDialogue::cxLineLen];
        VeilwoodDialogue::Fetch()->GetRevealedLine(0, tLine, sizeof(tLine));
        return tLine;
    }

    ktest::ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ktest::ValueGuard<CutsceneManager*> mCutscenesGuard{rGlobal->gCutsceneManager};
    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager, nullptr};
    ktest::ValueGuard<uint32_t> mTicks{rGlobal->gLogicTicks, 0};
    ktest::ValueGuard<VeilwoodDialogue*> mStaticCopyGuard{VeilwoodDialogue::xStaticCopy, nullptr};
    ktest::ValueGuard<bool> mSpeedupGuard{VeilwoodMenu::xSpeedupFlag, false};
    ktest::ValueGuard<bool> mRenameGuard{VeilwoodMenu::xImmediateRename, false};
    ktest::ValueGuard<bool> mCheckpointGuard{RootEvent::xCurrentCheckpointState, false};
    ktest::ValueGuard<bool> mScriptCompleteGuard{RootEvent::xIsScriptComplete, false};
    MapManager* mMaps = nullptr;
    ControlManager* mControls = nullptr;
    CutsceneManager* mCutscenes = nullptr;
    VeilwoodLevel* mLevel = nullptr;
};

TEST_F(VeilwoodScene, TheHarbourSceneRunsToItsDecision)
{
    {
        ktest::StderrCapture tCapture;
        // The interface art the title loads, and the cast the story's start makes.
        mLua->ExecuteLuaFile("Data/Veilwood/LoadArt.lua");
        mLua->ExecuteLuaFile("Data/Veilwood/Scenes/Cast.lua");
        mLua->ExecuteLuaFile("Data/Veilwood/Scenes/Harbour.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
        EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
    }
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(rDialogue->AreAssetsReady());

    ASSERT_TRUE(UntilWaiting());
    EXPECT_STREQ(rDialogue->GetSpeaker(), "Thought");
    EXPECT_EQ(Shown(), "The harbour is quiet tonight. Too quiet.");
    EXPECT_TRUE(rDialogue->IsStoppingEvents());

    Key(SDL_SCANCODE_Z);
    ASSERT_TRUE(UntilWaiting());
    EXPECT_STREQ(rDialogue->GetSpeaker(), "Mei");
    EXPECT_EQ(Shown(), "Oh! You startled me. I'm Mei.");
    EXPECT_STREQ(rDialogue->GetSlotName(2), "Mei");
    EXPECT_STREQ(rDialogue->GetSlotEmotion(2), "Happy");
    // Both characters stand on the sample skeleton; Mei's emotion plays its talk.
    VeilwoodDialogueCharacter* rMei = rDialogue->GetCharacter("Mei");
    VeilwoodDialogueCharacter* rRook = rDialogue->GetCharacter("Rook");
    ASSERT_NE(rMei, nullptr);
    ASSERT_NE(rRook, nullptr);
    ASSERT_TRUE(rMei->GetCurrentExpression()->IsReady());
    EXPECT_EQ(rMei->GetCurrentExpression()->GetAnimationState()->current.animation->name, "Talk");
    EXPECT_TRUE(rRook->GetCurrentExpression()->GetHFlipFlag());
    EXPECT_TRUE(rMei->IsFocused());
    EXPECT_FLOAT_EQ(rMei->GetRenderX(), 683.0f);

    // The name entry opens at the end of the question and holds the box.
    Key(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && !rDialogue->IsNameEntryActive(); i++) Tick();
    ASSERT_TRUE(rDialogue->IsNameEntryActive());
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_A,
                           SDL_SCANCODE_D, SDL_SCANCODE_A, SDL_SCANCODE_RETURN})
        Key(tKey);
    EXPECT_FALSE(rDialogue->IsNameEntryActive());
    EXPECT_STREQ(rDialogue->GetPlayerName(), "ada");

    // Enter answers the question: the next line follows without another key.
    ASSERT_TRUE(UntilWaiting());
    EXPECT_EQ(Shown(), "ada? What a lovely name. Was that thunder?");
    EXPECT_EQ(mLevel->GetShakeTicks(), 15);

    // Rook steps in on the right and speaks: the row slides to centre him.
    Key(SDL_SCANCODE_Z);
    ASSERT_TRUE(UntilWaiting());
    EXPECT_EQ(Shown(), "Mei! The boats are in.");
    EXPECT_STREQ(rDialogue->GetSlotName(3), "Rook");
    EXPECT_STREQ(rDialogue->GetSlotEmotion(3), "Happy");
    for (int i = 0; i < 25; i++) Tick();
    EXPECT_TRUE(rRook->IsFocused());
    EXPECT_FALSE(rMei->IsFocused());
    EXPECT_FLOAT_EQ(rRook->GetRenderX(), 683.0f);
    EXPECT_NEAR(rMei->GetRenderX(), 300.52f, 0.001f);

    Key(SDL_SCANCODE_Z);
    ASSERT_TRUE(UntilWaiting());
    EXPECT_EQ(Shown(), "A storm is coming in off the sea. Where shall we shelter?");
    ASSERT_TRUE(rDialogue->AreDecisionsActive());
    EXPECT_EQ(rDialogue->GetDecisionList()->GetListSize(), 2);
    // A key does not answer; the first button (top 254) does.
    Key(SDL_SCANCODE_Z);
    EXPECT_TRUE(rDialogue->AreDecisionsActive());
    Click(683, 290);
    EXPECT_FALSE(rDialogue->AreDecisionsActive());

    ASSERT_TRUE(UntilWaiting());
    EXPECT_EQ(Shown(), "The lighthouse, then. Stay close.");
    // Mei answers where she stands, beside Rook.
    EXPECT_STREQ(rDialogue->GetSlotName(2), "Mei");
    EXPECT_STREQ(rDialogue->GetSlotName(3), "Rook");
    EXPECT_FALSE(rMei->IsFadingOut());
    EXPECT_TRUE(rMei->IsFocused());

    // The branch goes on to the credits, whose key asks for the title.
    for (int tLine = 0; tLine < 10 && !mLevel->IsFlaggedToMainMenu(); tLine++) {
        for (int i = 0; i < 2000 && !rDialogue->IsBreakWaiting() && (rDialogue->IsTyping() || !rDialogue->IsWaiting()); i++)
            Tick();
        Key(SDL_SCANCODE_Z);
        Tick();
    }
    EXPECT_TRUE(mLevel->IsFlaggedToMainMenu());
    EXPECT_STREQ(rDialogue->GetSpeaker(), "Credits");
    EXPECT_EQ(Shown(), "Veilwood, a short sample story. Thank you for playing.");
}

} // namespace
