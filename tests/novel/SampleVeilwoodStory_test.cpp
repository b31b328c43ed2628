// The sample story as a player plays it, from the title through its own scripts and
// the real tick: every branch to its ending and back to the title, each line spoken
// by someone on stage, a save after the name entry that holds the name, the pier
// whose spots lie where its picture shows them, that costs time only for a first
// look, says in words what each close-up shows and closes it with them, has a keeper to
// talk to who leaves the stage with his talk, and leaves nothing behind once the player
// goes home or starts another game.
#include "core/base/BirchLinkedList.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/dialogue/VeilwoodDecisionPack.h"
#include "novel/investigation/InvestigationObjectPack.h"
#include "core/options/OptionsManager.h"
#include "novel/menus/SampleVeilwoodFixture.h"
#include "platform/audio/AudioMixer.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using veilwoodtest::Placed;
using veilwoodtest::PlacedAt;
using veilwoodtest::Shot;
using veilwoodtest::LightMask;
using veilwoodtest::MaskDifference;

struct Colour
{
    int mR;
    int mG;
    int mB;
};

// The colours the harbour picture draws its three spots in (tools/veilwoodsceneart.py),
// by the argument each spot gives its script.
const std::map<std::string, Colour> cxSpotColours = {
    {"Lantern", {240, 200, 90}}, {"Rope", {200, 170, 110}}, {"Crates", {170, 110, 50}}};

// Pixels of (pLft, pTop)-(pRgt, pBot) within 12 of the colour on every channel.
int CountNear(const Shot& pShot, int pLft, int pTop, int pRgt, int pBot, Colour pColour)
{
    int tCount = 0;
    for (int y = std::max(0, pTop); y < std::min(veilwoodtest::cxCanvasH, pBot); y++) {
        for (int x = std::max(0, pLft); x < std::min(veilwoodtest::cxCanvasW, pRgt); x++) {
            if (pShot.IsNear(x, y, pColour.mR, pColour.mG, pColour.mB, 12)) tCount++;
        }
    }
    return tCount;
}

// The widest difference, over the three channels, between two pixels of (pLft, pTop)-(pRgt, pBot):
// 0 on one even colour.
int ColourSpread(const Shot& pShot, int pLft, int pTop, int pRgt, int pBot)
{
    int tLow[3] = {255, 255, 255};
    int tHigh[3] = {0, 0, 0};
    for (int y = pTop; y < pBot; y++) {
        for (int x = pLft; x < pRgt; x++) {
            for (int c = 0; c < 3; c++) {
                tLow[c] = std::min(tLow[c], static_cast<int>(pShot.At(x, y)[c]));
                tHigh[c] = std::max(tHigh[c], static_cast<int>(pShot.At(x, y)[c]));
            }
        }
    }
    return std::max({tHigh[0] - tLow[0], tHigh[1] - tLow[1], tHigh[2] - tLow[2]});
}

// The brightest channel of any pixel of (pLft, pTop)-(pRgt, pBot).
int ColourPeak(const Shot& pShot, int pLft, int pTop, int pRgt, int pBot)
{
    int tPeak = 0;
    for (int y = pTop; y < pBot; y++) {
        for (int x = pLft; x < pRgt; x++) {
            for (int c = 0; c < 3; c++) tPeak = std::max(tPeak, static_cast<int>(pShot.At(x, y)[c]));
        }
    }
    return tPeak;
}

// The white of the hint outlines, which nothing else of the harbour reaches.
int CountOutline(const Shot& pShot, const TwoDimensionReal& pBox)
{
    const int tLft = static_cast<int>(pBox.mLft);
    const int tRgt = static_cast<int>(pBox.mRgt);
    const int tTop = static_cast<int>(pBox.mTop);
    return pShot.CountLight(tLft, tTop - 2, tRgt, tTop + 2, 250);
}

class SampleVeilwoodStory : public veilwoodtest::SampleVeilwood
{
protected:
    void SetUp() override
    {
        veilwoodtest::SampleVeilwood::SetUp();
        // Pictures as large as the display takes, as the display manager allows at
        // start-up: the harbour is wider than the stand-in size of 1024.
        GLint tMaxTextureSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tMaxTextureSize);
        if (tMaxTextureSize > 0) BirchBitmap::xMaxTextureSize = tMaxTextureSize;
    }

    // Where a click moves a waiting text on: clear of the corner icons and the decisions.
    static constexpr int cxOnX = 683;
    static constexpr int cxOnY = 560;

    // The text is out and waits for the player, as the continue marker shows it.
    bool Waits() const
    {
        VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
        if (!Story() || Story()->IsFlaggedToMainMenu()) return false;
        if (rDialogue->IsInvestigating() || rDialogue->IsNameEntryActive()) return false;
        if (rDialogue->IsBreakWaiting()) return true;
        return !rDialogue->IsTyping() && rDialogue->IsWaiting() && !rDialogue->AreDecisionsActive();
    }
    // Ticks, clicking whenever a text waits (and calling pEachLine first), until the test holds.
    template <typename Test> bool PlayByClicks(Test pTest, const std::function<void()>& pEachLine = nullptr, int pLimit = 4000)
    {
        for (int i = 0; i < pLimit; i++) {
            if (pTest()) return true;
            if (Waits()) {
                if (pEachLine) pEachLine();
                Click(cxOnX, cxOnY);
            } else {
                Tick();
            }
        }
        return pTest();
    }
    // A key pressed in one tick and released in the next; at a name entry, once it
    // takes keys, as a player types who has seen it open.
    void Key(int pScancode)
    {
        AwaitNameKeys();
        mControls->InformOfPress(pScancode, -2, -2);
        Tick();
        mControls->InformOfRelease(pScancode, -2, -2);
        Tick();
    }
    void Rest(int pTicks)
    {
        for (int i = 0; i < pTicks; i++) Tick();
    }
    void AwaitNameKeys()
    {
        for (VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch(); rDialogue && rDialogue->GetNameEntryHold() > 0;) Tick();
    }
    // At the name entry: the name as it stands taken, the first choice made, and the
    // story played by clicks to the credits.
    void TakeTheNameAndPlayToTheCredits()
    {
        Key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->AreDecisionsActive() && !VeilwoodDialogue::Fetch()->IsTyping(); }));
        Click(683, 291);
        ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Credits"); }));
    }
    // A new game played by clicks to the pier, the mouse resting on the scene.
    void ReachThePier()
    {
        ASSERT_NO_FATAL_FAILURE(StartNewGame());
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(30);
    }
    // From the story: the title menu opened from its corner button, and its load screen.
    void OpenTheLoadScreen()
    {
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
        Click(200, 360);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenLoad);
    }
    // On the load screen: the first save chosen (its pencil pressed next when pRename)
    // and played, until the story is up again.
    void PlayTheFirstSave(bool pRename = false)
    {
        Click(400, 300);
        if (pRename) {
            const TwoDimensionReal tPencil = Title()->GetPencilRect(0);
            Click(static_cast<int>(tPencil.mXCenter), static_cast<int>(tPencil.mYCenter));
            ASSERT_TRUE(VeilwoodMenu::xImmediateRename);
        }
        Click(600, 590);
        ASSERT_TRUE(PlayByClicks([this] { return Story() != nullptr; }, nullptr, 120));
    }
    // From the story: the load screen opened and the first save played.
    void LoadTheFirstSave(bool pRename = false)
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
        ASSERT_NO_FATAL_FAILURE(PlayTheFirstSave(pRename));
    }
    // The spot whose script gets pArgument, on screen where the player clicks it.
    TwoDimensionReal SpotOnScreen(const char* pArgument) const
    {
        TwoDimensionReal tBox;
        const float tShift = 0.5f * Story()->GetBackgroundOffset();
        BirchLinkedList* rObjects = VeilwoodDialogue::Fetch()->GetInvestigationObjects();
        for (BirchLinkedListEntry* rEntry = rObjects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const auto* rSpot = static_cast<const InvestigationObjectPack*>(rEntry->rData);
            if (std::string(rSpot->mArgument) != pArgument) continue;
            tBox.Set(rSpot->mHitbox.mLft + tShift, rSpot->mHitbox.mTop, rSpot->mHitbox.mRgt + tShift, rSpot->mHitbox.mBot);
        }
        return tBox;
    }
    // The spot clicked, nothing more: its close-up opens with its words in the text box.
    void ClickSpotOnly(const char* pArgument)
    {
        const TwoDimensionReal tBox = SpotOnScreen(pArgument);
        Click(static_cast<int>(tBox.mXCenter), static_cast<int>(tBox.mYCenter));
    }
    // The words of a look read through by clicks, back to the pier.
    void ReadTheLook()
    {
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    }
    // The spot clicked and its words read; the argument of the close-up they were said
    // under is kept in mSeenCloseup ("" for none).
    void ClickSpot(const char* pArgument)
    {
        ClickSpotOnly(pArgument);
        mSeenCloseup.clear();
        ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600)) << "no words for the close-up";
        if (const InvestigationObjectPack* rCloseup = VeilwoodDialogue::Fetch()->GetCloseupObject()) mSeenCloseup = rCloseup->mArgument;
        ReadTheLook();
    }
    // A click on the close-up's upper left, over no spot of the pier, while one is open.
    void CloseTheCloseUp()
    {
        if (!VeilwoodDialogue::Fetch()->GetCloseupObject()) return;
        Click(static_cast<int>(VeilwoodDialogue::cxCloseupLft) + 25, static_cast<int>(VeilwoodDialogue::cxCloseupTop) + 41);
    }
    // The spot examined, and its close-up closed again.
    void LookAt(const char* pArgument)
    {
        ClickSpot(pArgument);
        CloseTheCloseUp();
    }
    // The mouse brought to the bar, which rises to its place under it, then a click.
    void ClickBar(int pRect)
    {
        const TwoDimensionReal& rBox = VeilwoodDialogue::Fetch()->GetBarRect(pRect);
        mControls->SetMouseCoordsByCanvas(static_cast<int>(rBox.mXCenter), static_cast<int>(rBox.mYCenter), 0);
        Rest(VeilwoodDialogue::cxBarTicks);
        Click(static_cast<int>(rBox.mXCenter), static_cast<int>(rBox.mYCenter));
    }
    void ClickTalk(int pRect)
    {
        const TwoDimensionReal& rBox = VeilwoodDialogue::Fetch()->GetTalkRect(pRect);
        Click(static_cast<int>(rBox.mXCenter), static_cast<int>(rBox.mYCenter));
    }
    // Home from the pier, then on by clicks until the name entry asks for a name.
    void ReachTheNameEntry()
    {
        ClickBar(1);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }));
        AwaitNameKeys();
    }
    // A new game played to a checkpoint: the pier's "Harbour", or "Storm", just after the
    // name entry's name is taken.
    void ReachTheCheckpoint(const char* pName)
    {
        ASSERT_NO_FATAL_FAILURE(ReachThePier());
        if (!strcmp(pName, "Storm")) {
            ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
            Key(SDL_SCANCODE_RETURN);
            ASSERT_TRUE(PlayByClicks([this] { return !strcmp(Story()->GetCheckpointName(), "Storm"); }));
        }
        ASSERT_STREQ(Story()->GetCheckpointName(), pName);
    }
    // The revealed lines of the text box, one after the other.
    std::string Shown() const
    {
        std::string tShown;
        for (int l = 0; l < VeilwoodDialogue::cxLines; l++) {
            char tLine[VeilwoodDialogue::cxLineLen];
            VeilwoodDialogue::Fetch()->GetRevealedLine(l, tLine, sizeof(tLine));
            if (!tLine[0]) break;
            if (l > 0) tShown += ' ';
            tShown += tLine;
        }
        return tShown;
    }
    // The speaker named on the plate stands on stage, not fading out. Thoughts, info
    // and credits have no one on stage to speak them.
    ::testing::AssertionResult SpeakerOnStage() const
    {
        VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
        const std::string tSpeaker = rDialogue->GetSpeaker();
        for (const char* rKind : {"Thought", "Info", "Credits", "Player"})
            if (tSpeaker == rKind) return ::testing::AssertionSuccess();
        for (int i = 0; i < VeilwoodDialogue::cxCharacterSlots; i++) {
            VeilwoodDialogueCharacter* rCharacter = rDialogue->GetSlotCharacter(i);
            if (rCharacter && tSpeaker == rCharacter->GetInternalName() && !rCharacter->IsFadingOut())
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << tSpeaker << " speaks \"" << rDialogue->GetText() << "\" off stage";
    }

    std::string mSeenCloseup;
    ktest::ValueGuard<bool> mHintsGuard{VeilwoodDialogue::xShowInvestigationHints, false};
    ktest::ValueGuard<int> mTextureSizeGuard{BirchBitmap::xMaxTextureSize};
};

// --- The story to its endings ---------------------------------------------------------

TEST_F(SampleVeilwoodStory, EachBranchPlaysFromTheFirstLineToItsEndingWithClicksAlone)
{
    ktest::StderrCapture tCapture;
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    Click(600, 650);
    // The two answers to Mei's question, as the decision buttons stand (tops 254 and 374).
    // Each ending's last words hold for a pier searched or not, under a clear sky with
    // the storm still out at sea.
    struct Branch
    {
        int mButtonY;
        const char* mLine;
        const char* mLastWords;
    };
    for (const Branch& rBranch :
         {Branch{291, "The lighthouse, then. Stay close.", "The beam sweeps the black water. Whatever went on at the pier can wait for morning."},
          Branch{411, "The boats it is. I'll fetch a lantern.",
                 "We wait under a tarpaulin by the boats, counting the thunder as the storm rolls in."}}) {
        SCOPED_TRACE(rBranch.mLine);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
        Click(200, 450);
        ASSERT_NE(Story(), nullptr);

        std::vector<std::string> tLines;
        auto Heard = [&] {
            tLines.push_back(Shown());
            EXPECT_TRUE(SpeakerOnStage());
            // The narration is the player's own thoughts: it never speaks to them.
            if (!strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Thought")) {
                std::string tWords = " " + tLines.back() + " ";
                for (char& rCharacter : tWords)
                    rCharacter = isalpha(static_cast<unsigned char>(rCharacter)) ? static_cast<char>(tolower(static_cast<unsigned char>(rCharacter))) : ' ';
                for (const char* rWord : {" you ", " your ", " yours "})
                    EXPECT_EQ(tWords.find(rWord), std::string::npos) << "narration speaks to the player: " << tLines.back();
            }
        };
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }, Heard));
        if (rBranch.mButtonY == 291) {
            // A look at the lantern and a chat with Hale before going home.
            LookAt("Lantern");
            ClickBar(0);
            Click(492, 450);
            ClickTalk(VeilwoodDialogue::cxTalkChat);
            ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }, Heard));
            ASSERT_GE(tLines.size(), 2u);
            EXPECT_EQ(tLines[tLines.size() - 2], "Forty years I've kept this harbour. Never seen it do that.");
            // He is asked again right after, so the last line keeps him there.
            EXPECT_EQ(tLines.back(), "Hale waits, in case I have anything else for him.");
            EXPECT_TRUE(VeilwoodDialogue::Fetch()->IsTalking());
            ClickTalk(VeilwoodDialogue::cxTalkLater);
            ClickBar(0);
        }
        ClickBar(1);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }, Heard));
        // The one thing typed: the entry asks for Enter and keeps the name it holds.
        Key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->AreDecisionsActive() && !VeilwoodDialogue::Fetch()->IsTyping(); }, Heard));
        Click(683, rBranch.mButtonY);

        // The branch, the credits, and the title again.
        ASSERT_TRUE(PlayByClicks([this] { return Title() != nullptr; }, Heard));
        EXPECT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
        ASSERT_GE(tLines.size(), 4u);
        EXPECT_NE(std::find(tLines.begin(), tLines.end(), rBranch.mLine), tLines.end());
        EXPECT_EQ(tLines.back(), "Veilwood, a short sample story. Thank you for playing.");
        EXPECT_EQ(tLines[tLines.size() - 2], rBranch.mLastWords);
        EXPECT_FALSE(mCutscenes->HasAnyEvents());
    }
    std::string tPrinted = tCapture.Stop();
    for (char& rCharacter : tPrinted) rCharacter = static_cast<char>(tolower(static_cast<unsigned char>(rCharacter)));
    for (const char* rSign : {"error", "warning", "failed", "unhandled", "not found"})
        EXPECT_EQ(tPrinted.find(rSign), std::string::npos) << tPrinted;
}

TEST_F(SampleVeilwoodStory, ASaveAfterTheNameEntryHoldsAndShowsThePlayersName)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    // "Vor" out, "Kit" in (caps lock for the capital).
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_K, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_I, SDL_SCANCODE_T, SDL_SCANCODE_RETURN})
        Key(tKey);
    ASSERT_STREQ(VeilwoodDialogue::Fetch()->GetPlayerName(), "Kit");
    ASSERT_TRUE(PlayByClicks([this] { return !strcmp(Story()->GetCheckpointName(), "Storm"); }));

    // Back at the title, the save's card reads the name.
    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    EXPECT_STREQ(Title()->GetPreview(0).mPlayerName, "Kit");

    // Loaded, the story goes on from the name with Mei on stage to say it.
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstSave());
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Mei"); }));
    EXPECT_STREQ(VeilwoodDialogue::Fetch()->GetPlayerName(), "Kit");
    EXPECT_EQ(Shown(), "Kit? What a lovely name. Was that thunder?");
    EXPECT_TRUE(SpeakerOnStage());
}

// Enter answers Mei's question: her question is not shown again for another click, the
// story goes on to the name, and a player who leaves for the title right away finds the
// name on the save's card.
TEST_F(SampleVeilwoodStory, TheNameTakenAnswersTheQuestionAndIsSavedAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_D, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_E, SDL_SCANCODE_E, SDL_SCANCODE_RETURN})
        Key(tKey);
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    // No click: the next line comes by itself, and the question never waits again.
    for (int i = 0; i < 240 && !Waits(); i++) {
        EXPECT_EQ(std::string(rDialogue->GetText()).find("And you are"), std::string::npos) << "the question waits again";
        Tick();
    }
    ASSERT_TRUE(Waits());
    EXPECT_EQ(Shown(), "Dee? What a lovely name. Was that thunder?");
    EXPECT_STREQ(Story()->GetCheckpointName(), "Storm");

    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    EXPECT_STREQ(Title()->GetPreview(0).mPlayerName, "Dee");
}

// A save left while Mei asks where to shelter resumes at her question: lines say where
// the game resumes and whom the player plays, by the name typed if a rename was asked
// for at the load, then she asks again, on stage, and the answer plays its branch.
TEST_F(SampleVeilwoodStory, ASaveAtTheQuestionResumesAtIt)
{
    auto Asked = [] { return VeilwoodDialogue::Fetch()->AreDecisionsActive() && !VeilwoodDialogue::Fetch()->IsTyping(); };
    for (const bool tRename : {false, true}) {
        SCOPED_TRACE(tRename ? "renamed at the load" : "loaded");
        ASSERT_NO_FATAL_FAILURE(ReachThePier());
        ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
        Key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(PlayByClicks(Asked));
        const std::string tQuestion = Shown();
        ASSERT_EQ(tQuestion, "A storm is coming in off the sea. Where shall we shelter?");

        ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave(tRename));
        if (tRename) {
            // "Vor" out, "Bo" in.
            ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }, nullptr, 120));
            for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                                   SDL_SCANCODE_B, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_O, SDL_SCANCODE_RETURN})
                Key(tKey);
        }
        std::vector<std::string> tLines;
        ASSERT_TRUE(PlayByClicks(Asked, [&] { tLines.push_back(Shown()); }));
        const std::vector<std::string> tSaid = {"Loaded at the checkpoint, at Mei's question.",
                                                tRename ? "Playing as Bo." : "Playing as Vor."};
        EXPECT_EQ(tLines, tSaid);
        EXPECT_EQ(Shown(), tQuestion);
        EXPECT_TRUE(SpeakerOnStage());
        Click(683, 411);
        ASSERT_TRUE(PlayByClicks([this] { return Waits(); }));
        EXPECT_EQ(Shown(), "The boats it is. I'll fetch a lantern.");
        ASSERT_TRUE(PlayByClicks([this] { return Title() != nullptr; }));
    }
}

// --- The pier --------------------------------------------------------------------------

TEST_F(SampleVeilwoodStory, EverySpotLiesInTheSceneAboveTheBarWhereItsPictureShowsIt)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_EQ(rDialogue->GetBarTimer(), 0);
    ASSERT_EQ(rDialogue->GetInvestigationObjects()->GetListSize(), 3);
    const Shot tShot = Capture();
    const float tBarTop = rDialogue->GetBarRect(0).mTop;
    BirchBitmap* rHarbour = Image("Root/Images/Backgrounds/All/Harbour");
    ASSERT_NE(rHarbour, nullptr);
    const float tPictureRgt = rHarbour->GetTrueWidth() * 0.5f;
    for (const auto& rSpot : cxSpotColours) {
        SCOPED_TRACE(rSpot.first);
        const TwoDimensionReal tBox = SpotOnScreen(rSpot.first.c_str());
        ASSERT_GT(tBox.GetWidth(), 0.0f);
        // Below the letterbox, above the bar, inside the picture and on screen.
        EXPECT_GE(tBox.mTop, 34.0f);
        EXPECT_LT(tBox.mBot, tBarTop);
        EXPECT_GE(tBox.mLft, 0.0f);
        EXPECT_LE(tBox.mRgt, std::min(tPictureRgt, 1366.0f));
        // The picture shows the thing there.
        EXPECT_GT(CountNear(tShot, static_cast<int>(tBox.mLft), static_cast<int>(tBox.mTop), static_cast<int>(tBox.mRgt),
                            static_cast<int>(tBox.mBot), rSpot.second),
                  500);
        // And all of it: nothing of its colour lies just outside the box, on any side.
        const int tLft = static_cast<int>(tBox.mLft), tTop = static_cast<int>(tBox.mTop);
        const int tRgt = static_cast<int>(tBox.mRgt), tBot = static_cast<int>(tBox.mBot);
        const int tEdge = static_cast<int>(std::min(tBarTop, static_cast<float>(tBot + 40)));
        EXPECT_EQ(CountNear(tShot, tLft - 40, tTop - 40, tRgt + 40, tTop - 1, rSpot.second), 0) << "above";
        EXPECT_EQ(CountNear(tShot, tLft - 40, tBot + 1, tRgt + 40, tEdge, rSpot.second), 0) << "below";
        EXPECT_EQ(CountNear(tShot, tLft - 40, tTop, tLft - 1, tBot, rSpot.second), 0) << "left";
        EXPECT_EQ(CountNear(tShot, tRgt + 1, tTop, tRgt + 40, tBot, rSpot.second), 0) << "right";
    }

    // An empty slot of the bar finds nothing; each spot is found where it is clicked.
    mControls->SetMouseCoordsByCanvas(690, 722, 0);
    Rest(30);
    Click(690, 722);
    EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 0);
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 3);
    int tFound = 0;
    for (const char* rArgument : {"Lantern", "Crates", "Rope"}) {
        ClickSpot(rArgument);
        EXPECT_EQ(mSeenCloseup, rArgument);
        EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), ++tFound);
    }
}

TEST_F(SampleVeilwoodStory, OnlyAFirstLookAtASpotCostsTime)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_EQ(rDialogue->GetInvestigationTime(), 3);
    ClickSpot("Lantern");
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 2);
    ClickSpot("Lantern");
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 2);
    // The lantern's slot in the bar shows it again, for free.
    mControls->SetMouseCoordsByCanvas(141, 723, 0);
    Rest(30);
    ClickBar(4);
    ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600));
    ASSERT_NE(rDialogue->GetCloseupObject(), nullptr);
    EXPECT_STREQ(rDialogue->GetCloseupObject()->mArgument, "Lantern");
    ReadTheLook();
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 2);

    ClickSpot("Crates");
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 1);
    CloseTheCloseUp();
    ClickSpot("Rope");
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 0);
    CloseTheCloseUp();
    ClickSpot("Crates");
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 0);
    EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 3);
}

// The look that spends the last turn says what the emptied time bar means, once; the
// found-object row's arrows are dimmed while they cannot move it, and lit once they can.
TEST_F(SampleVeilwoodStory, TheLastTurnSaysTheTimeIsUpAndTheRowsArrowsShowWhenTheyMove)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    std::vector<std::string> tLines;
    for (const char* rSpot : {"Lantern", "Crates", "Rope", "Crates"}) {
        ClickSpotOnly(rSpot);
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }, [&] { tLines.push_back(Shown()); }));
        tLines.push_back("-");
        CloseTheCloseUp();
    }
    ASSERT_EQ(rDialogue->GetInvestigationTime(), 0);
    const std::vector<std::string>& tSaid = tLines;
    const auto tTimeUp = std::find_if(tSaid.begin(), tSaid.end(), [](const std::string& rLine) { return rLine.find("time here is up") != std::string::npos; });
    EXPECT_NE(tTimeUp, tSaid.end()) << "nothing says the time is up";
    if (tTimeUp != tSaid.end() && tTimeUp != tSaid.begin()) {
        EXPECT_NE(tTimeUp[-1].find("mooring rope"), std::string::npos) << "said after: " << tTimeUp[-1];
    }
    EXPECT_EQ(std::count_if(tSaid.begin(), tSaid.end(), [](const std::string& rLine) { return rLine.find("time here is up") != std::string::npos; }), 1);

    // The arrows' white, read with the bar raised under the mouse.
    auto ArrowLight = [&](int pRect) {
        mControls->SetMouseCoordsByCanvas(500, 700, 0);
        Rest(VeilwoodDialogue::cxBarTicks + 5);
        const TwoDimensionReal& rBox = rDialogue->GetBarRect(pRect);
        return Capture().CountLight(static_cast<int>(rBox.mLft), static_cast<int>(rBox.mTop), static_cast<int>(rBox.mRgt),
                                    static_cast<int>(rBox.mBot), 200);
    };
    struct Case
    {
        const char* mWhen;
        int mFound;   // found objects in the row
        int mClicks;  // presses of the right arrow first
        bool mLeftLit, mRightLit;
    };
    int tLitPeak = 255, tDimPeak = 0;
    for (const Case& rCase : {Case{"three found", 3, 0, false, false}, Case{"eleven found", 11, 0, false, true},
                              Case{"eleven found, moved to the end", 11, 2, true, false}}) {
        SCOPED_TRACE(rCase.mWhen);
        for (int i = rDialogue->GetDiscoveredObjects()->GetListSize(); i < rCase.mFound; i++) {
            const std::string tName = "Extra" + std::to_string(i);
            rDialogue->AddDiscoveredObject(tName.c_str(), "Root/Images/Backgrounds/All/Harbour", "Nowhere.lua", tName.c_str());
        }
        for (int i = 0; i < rCase.mClicks; i++) ClickBar(3);
        EXPECT_EQ(ArrowLight(2) > 20, rCase.mLeftLit);
        EXPECT_EQ(ArrowLight(3) > 20, rCase.mRightLit);
        const Shot tShot = Capture();
        for (int tRect : {2, 3}) {
            const TwoDimensionReal& rBox = rDialogue->GetBarRect(tRect);
            const int tPeak = ColourPeak(tShot, static_cast<int>(rBox.mLft), static_cast<int>(rBox.mTop),
                                         static_cast<int>(rBox.mRgt), static_cast<int>(rBox.mBot));
            if (tRect == 2 ? rCase.mLeftLit : rCase.mRightLit) tLitPeak = std::min(tLitPeak, tPeak);
            else tDimPeak = std::max(tDimPeak, tPeak);
        }
    }
    // A dimmed arrow is far darker than a working one: at most a quarter of its light.
    EXPECT_LE(tDimPeak * 4, tLitPeak) << "dimmed " << tDimPeak << ", lit " << tLitPeak;
}

// Each close-up shows its spot's own part, large, while its words are out, and closes
// with them: back on the pier nothing of it is drawn where it stood, and the next
// spot, the rope partly under where the crates' close-up stood, is found by its click.
TEST_F(SampleVeilwoodStory, TheCloseUpShowsItsSpotWhileItsWordsAreOutAndClosesWithThem)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    const int cxLft = static_cast<int>(VeilwoodDialogue::cxCloseupLft + VeilwoodDialogue::cxCloseupInset);
    const int cxTop = static_cast<int>(VeilwoodDialogue::cxCloseupTop + VeilwoodDialogue::cxCloseupInset);
    const int cxRgt = static_cast<int>(VeilwoodDialogue::cxCloseupRgt - VeilwoodDialogue::cxCloseupInset);
    const int cxBot = static_cast<int>(VeilwoodDialogue::cxCloseupBot - VeilwoodDialogue::cxCloseupInset);
    // The pier with no close-up, over the close-up's whole frame.
    const Shot tPier = Capture();
    auto ChangedInFrame = [&](const Shot& pShot) {
        int tChanged = 0;
        for (int y = static_cast<int>(VeilwoodDialogue::cxCloseupTop); y < static_cast<int>(VeilwoodDialogue::cxCloseupBot); y++) {
            for (int x = static_cast<int>(VeilwoodDialogue::cxCloseupLft); x < static_cast<int>(VeilwoodDialogue::cxCloseupRgt); x++) {
                const uint8_t* rWas = tPier.At(x, y);
                if (!pShot.IsNear(x, y, rWas[0], rWas[1], rWas[2], 24)) tChanged++;
            }
        }
        return tChanged;
    };
    for (const char* rArgument : {"Lantern", "Crates", "Rope"}) {
        SCOPED_TRACE(rArgument);
        ClickSpotOnly(rArgument);
        ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600)) << "no words for the close-up";
        ASSERT_NE(rDialogue->GetCloseupObject(), nullptr);
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Tick();
        EXPECT_GT(CountNear(Capture(), cxLft, cxTop, cxRgt, cxBot, cxSpotColours.at(rArgument)), 3000);

        ReadTheLook();
        EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(30);
        EXPECT_LT(ChangedInFrame(Capture()), 50) << "the close-up stays on the pier after its words";
    }
    EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 3);
    EXPECT_EQ(rDialogue->GetInvestigationTime(), 0);
}

// Each look says what its close-up shows: the words stand in the text box under the
// open close-up, light on the box's dark fill, while the picture shows the spot; a
// click on reads them through and the pier goes on, the close-up closed with them.
TEST_F(SampleVeilwoodStory, EachCloseUpSaysWhatItShowsInTheTextBoxUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ktest::StderrCapture tCapture;
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    struct Look
    {
        const char* mSpot;
        const char* mWords;
    };
    const Look cxLooks[] = {
        {"Lantern", "A lantern, still warm, on its post at the near end of the pier."},
        {"Rope", "A mooring rope, cut clean through. Whatever it held has drifted off."},
        {"Crates", "Fish crates, nailed shut and stacked. Nothing here but the smell of the sea."},
    };
    const int cxLft = static_cast<int>(VeilwoodDialogue::cxCloseupLft + VeilwoodDialogue::cxCloseupInset);
    const int cxTop = static_cast<int>(VeilwoodDialogue::cxCloseupTop + VeilwoodDialogue::cxCloseupInset);
    const int cxRgt = static_cast<int>(VeilwoodDialogue::cxCloseupRgt - VeilwoodDialogue::cxCloseupInset);
    const int cxBot = static_cast<int>(VeilwoodDialogue::cxCloseupBot - VeilwoodDialogue::cxCloseupInset);
    for (const Look& rLook : cxLooks) {
        SCOPED_TRACE(rLook.mSpot);
        ClickSpotOnly(rLook.mSpot);
        ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600)) << "no words for the close-up";
        EXPECT_EQ(Shown(), rLook.mWords);
        ASSERT_NE(rDialogue->GetCloseupObject(), nullptr);
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Tick();
        const Shot tShot = Capture();
        // The close-up's picture, above the box.
        EXPECT_GT(CountNear(tShot, cxLft, cxTop, cxRgt, cxBot, cxSpotColours.at(rLook.mSpot)), 1000);
        // The first line of words: light letters on the box's dark fill, which shows
        // between them and around them.
        const int tLineTop = 594, tLineBot = 629;
        const int tLetters = tShot.CountLight(76, tLineTop, 1290, tLineBot);
        EXPECT_GT(tLetters, 1500) << "the words are not drawn";
        // The box's fill in the margin above the letters, across the whole line.
        int tDark = 0;
        for (int x = 76; x < 1290; x += 2) {
            const uint8_t* tPixel = tShot.At(x, tLineTop - 10);
            if (tPixel[0] + tPixel[1] + tPixel[2] < 3 * 60) tDark++;
        }
        EXPECT_GT(tDark, 590) << "no dark fill around the words";
        // The close-up ends above the box: nothing of it covers the words.
        EXPECT_LT(static_cast<int>(VeilwoodDialogue::cxCloseupBot), tLineTop);

        // On: the pier again, the close-up closed with its words.
        ReadTheLook();
        EXPECT_TRUE(rDialogue->IsInvestigating());
        EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
    }
    EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 3);
    EXPECT_EQ(tCapture.Stop(), "");
}

TEST_F(SampleVeilwoodStory, HaleTalksOnThePierOfHisLanternHisRopeAndTheNight)
{
    VeilwoodDialogue::xShowInvestigationHints = true;
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    LookAt("Lantern");
    LookAt("Rope");
    const TwoDimensionReal tLantern = SpotOnScreen("Lantern");

    // TALK: the keeper stands in the middle portrait.
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    ASSERT_EQ(rDialogue->GetTalkableCharacters()->GetListSize(), 1);
    mControls->SetMouseCoordsByCanvas(492, 450, 0);
    Rest(20);
    EXPECT_EQ(rDialogue->GetHoveredPortrait(), 0);
    {
        const Shot tShot = Capture();
        const TwoDimensionReal& rMiddle = rDialogue->GetTalkRect(VeilwoodDialogue::cxTalkPortrait1);
        EXPECT_GT(CountNear(tShot, static_cast<int>(rMiddle.mLft), static_cast<int>(rMiddle.mTop), static_cast<int>(rMiddle.mRgt),
                            static_cast<int>(rMiddle.mBot), {200, 160, 50}),
                  20000);
    }
    Click(492, 450);
    ASSERT_EQ(rDialogue->GetSelectedTalker(), 0);

    struct Topic
    {
        int mSlot;  // -1: Chat; else the found object's slot shown to him.
        const char* mWord;
        int mLines;
    };
    for (const Topic& rTopic : {Topic{-1, "lamp", 2}, Topic{0, "lantern", 1}, Topic{1, "rope", 1}}) {
        SCOPED_TRACE(rTopic.mWord);
        if (rTopic.mSlot < 0) ClickTalk(VeilwoodDialogue::cxTalkChat);
        else ClickBar(4 + rTopic.mSlot);
        ASSERT_FALSE(rDialogue->IsInvestigating());
        int tLines = 0;
        int tThoughts = 0;
        bool tMentioned = false;
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }, [&] {
            // His words, then the one thought that he leaves.
            if (!strcmp(rDialogue->GetSpeaker(), "Thought")) tThoughts++;
            else tLines++;
            EXPECT_STREQ(rDialogue->GetSpeaker(), tThoughts ? "Thought" : "Hale");
            EXPECT_TRUE(SpeakerOnStage());
            if (std::string(rDialogue->GetText()).find(rTopic.mWord) != std::string::npos) tMentioned = true;
            // The pier's hints are not drawn over him and his words.
            Rest(20);
            EXPECT_EQ(CountOutline(Capture(), tLantern), 0);
        }));
        EXPECT_EQ(tLines, rTopic.mLines);
        EXPECT_EQ(tThoughts, 1);
        EXPECT_TRUE(tMentioned);
        // Back on the pier, still with him, the hints shown again.
        EXPECT_TRUE(rDialogue->IsTalking());
        EXPECT_EQ(rDialogue->GetSelectedTalker(), 0);
    }
    ClickTalk(VeilwoodDialogue::cxTalkLater);
    ClickBar(0);
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(30);
    EXPECT_GT(CountOutline(Capture(), tLantern), 40);
}

// "Later" and "Chat" are drawn as dark panels with a framed box inside: a click on
// the panel's outer band, on any side, presses the button as one on its box does.
TEST_F(SampleVeilwoodStory, HalesButtonsAnswerOverTheirWholePanel)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    struct Band
    {
        int mButton;
        float mX;  // 0: the box's left edge, 1: its right edge.
        float mY;  // 0: the box's top edge, 1: its bottom edge.
        int mDX;   // Pixels out from that edge.
        int mDY;
    };
    for (const Band& rBand : {Band{VeilwoodDialogue::cxTalkLater, 0.0f, 0.5f, -8, 0}, Band{VeilwoodDialogue::cxTalkLater, 1.0f, 0.5f, 8, 0},
                              Band{VeilwoodDialogue::cxTalkLater, 0.5f, 0.0f, 0, -5}, Band{VeilwoodDialogue::cxTalkLater, 0.5f, 1.0f, 0, 5},
                              Band{VeilwoodDialogue::cxTalkChat, 0.0f, 0.0f, -8, -5}, Band{VeilwoodDialogue::cxTalkChat, 0.5f, 1.0f, 0, 5}}) {
        const TwoDimensionReal& rBox = rDialogue->GetTalkRect(rBand.mButton);
        const int tX = static_cast<int>(rBox.mLft + rBand.mX * rBox.GetWidth()) + rBand.mDX;
        const int tY = static_cast<int>(rBox.mTop + rBand.mY * rBox.GetHeight()) + rBand.mDY;
        SCOPED_TRACE(std::to_string(tX) + "," + std::to_string(tY));
        mControls->SetMouseCoordsByCanvas(492, 450, 0);
        Rest(20);
        Click(492, 450);
        ASSERT_EQ(rDialogue->GetSelectedTalker(), 0);
        Rest(20);
        // The point lies on the button's dark panel, not on the harbour.
        EXPECT_TRUE(Capture().IsNear(tX, tY, 20, 24, 38, 16));
        Click(tX, tY);
        if (rBand.mButton == VeilwoodDialogue::cxTalkLater) {
            EXPECT_EQ(rDialogue->GetSelectedTalker(), -1) << "Later did not answer";
            continue;
        }
        ASSERT_FALSE(rDialogue->IsInvestigating()) << "Chat did not answer";
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }));
        ClickTalk(VeilwoodDialogue::cxTalkLater);
    }
}

// On the talk panel the keeper answers the mouse over his drawn figure only: pointed
// at just above his head, the scene there, he is not lit; just below its top, he is.
TEST_F(SampleVeilwoodStory, TheKeeperAnswersOverHisFigureNotAboveHisHead)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    mControls->SetMouseCoordsByCanvas(1200, 300, 0);
    Rest(20);
    ASSERT_EQ(rDialogue->GetHoveredPortrait(), -1);
    // His figure's top: the first row of his portrait's rectangle that differs from the
    // harbour drawn alone.
    const Shot tShot = Capture();
    const Shot tHarbour = Capture([this] { Story()->RenderBackground(false); });
    const TwoDimensionReal& rMiddle = rDialogue->GetTalkRect(VeilwoodDialogue::cxTalkPortrait1);
    int tTop = -1;
    for (int y = static_cast<int>(rMiddle.mTop); y < 600 && tTop < 0; y++) {
        for (int x = static_cast<int>(rMiddle.mLft); x < static_cast<int>(rMiddle.mRgt) && tTop < 0; x++) {
            const uint8_t* rPixel = tHarbour.At(x, y);
            if (!tShot.IsNear(x, y, rPixel[0], rPixel[1], rPixel[2], 24)) tTop = y;
        }
    }
    ASSERT_GT(tTop, static_cast<int>(rMiddle.mTop) + 20) << "no scene between the rectangle's top and his head";
    const int tX = static_cast<int>(rMiddle.mXCenter);
    for (int y = static_cast<int>(rMiddle.mTop); y < tTop - 8; y += 8) {
        mControls->SetMouseCoordsByCanvas(tX, y, 0);
        Rest(2);
        EXPECT_EQ(rDialogue->GetHoveredPortrait(), -1) << y << " above his head at " << tTop;
    }
    Click(tX, tTop - 12);
    EXPECT_EQ(rDialogue->GetSelectedTalker(), -1) << "a click above his head chose him";
    Click(tX, tTop + 30);
    EXPECT_EQ(rDialogue->GetSelectedTalker(), 0);
}

// Hale's talk is a scene of its own: once it ends he has left the stage, so the
// words of a later look stand under its close-up with no one over them, whatever he
// was asked about.
TEST_F(SampleVeilwoodStory, HaleLeavesTheStageWithHisTalk)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    LookAt("Lantern");
    struct Talk
    {
        int mSlot;  // -1: Chat; else the found object's slot shown to him.
        const char* mLaterLook;
    };
    for (const Talk& rTalk : {Talk{-1, "Crates"}, Talk{0, "Rope"}}) {
        SCOPED_TRACE(rTalk.mLaterLook);
        ClickBar(0);
        ASSERT_TRUE(rDialogue->IsTalking());
        mControls->SetMouseCoordsByCanvas(492, 450, 0);
        Rest(20);
        Click(492, 450);
        ASSERT_EQ(rDialogue->GetSelectedTalker(), 0);
        if (rTalk.mSlot < 0) ClickTalk(VeilwoodDialogue::cxTalkChat);
        else ClickBar(4 + rTalk.mSlot);
        ASSERT_FALSE(rDialogue->IsInvestigating());
        // While the last line says he waits for more, he still stands on the pier.
        bool tSawHimWait = false;
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }, [&] {
            if (std::string(rDialogue->GetText()).find("Hale waits") == std::string::npos) return;
            mControls->SetMouseCoordsByCanvas(683, 300, 0);
            Rest(20);
            EXPECT_GT(CountNear(Capture(), 0, 0, veilwoodtest::cxCanvasW, veilwoodtest::cxCanvasH, {200, 160, 50}), 2000);
            tSawHimWait = true;
        }));
        EXPECT_TRUE(tSawHimWait);
        ClickTalk(VeilwoodDialogue::cxTalkLater);
        ClickBar(0);
        ASSERT_FALSE(rDialogue->IsTalking());

        // The later look, its words out under the close-up.
        ClickSpotOnly(rTalk.mLaterLook);
        ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600));
        ASSERT_NE(rDialogue->GetCloseupObject(), nullptr);
        for (int i = 0; i < VeilwoodDialogue::cxCharacterSlots; i++) EXPECT_EQ(rDialogue->GetSlotCharacter(i), nullptr) << i;
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(20);
        // Nothing of his coat anywhere on screen.
        EXPECT_LT(CountNear(Capture(), 0, 0, veilwoodtest::cxCanvasW, veilwoodtest::cxCanvasH, {200, 160, 50}), 100);
        ReadTheLook();
    }
}

// Talk mode says under the time bar what its clicks do, in each of its states: with no
// one chosen, pointing at the row of found objects with no one chosen (a click there
// shows nothing and is answered with a line to choose someone first), and with the
// keeper chosen. Look mode says in the same place that what might hide a clue may be
// clicked, before and after something is found, with the hint outlines on or off.
TEST_F(SampleVeilwoodStory, LookAndTalkModesSayWhatTheirClicksDo)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // The line's light points, and its letters as a mask.
    auto Said = [this](int pX, int pY, int* pCount) {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Rest(20);
        const Shot tShot = Capture();
        *pCount = tShot.CountLight(400, 38, 966, 80);
        return LightMask(tShot, 400, 38, 966, 80);
    };
    int tCount = 0;
    const auto tLookFirst = Said(683, 300, &tCount);
    EXPECT_GT(tCount, 400) << "nothing says how to look, with nothing found";
    VeilwoodDialogue::xShowInvestigationHints = true;
    const auto tLookHinted = Said(683, 300, &tCount);
    EXPECT_GT(tCount, 400) << "nothing says how to look, with the hint outlines on";
    EXPECT_LT(MaskDifference(tLookFirst, tLookHinted), 20u) << "the Look line changed with the hint outlines on";
    VeilwoodDialogue::xShowInvestigationHints = false;
    LookAt("Lantern");
    const auto tLook = Said(683, 300, &tCount);
    EXPECT_GT(tCount, 400) << "nothing says how to look, with the lantern found";
    EXPECT_LT(MaskDifference(tLookFirst, tLook), 20u) << "the Look line changed with the lantern found";
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    const auto tNoOne = Said(683, 300, &tCount);
    EXPECT_GT(tCount, 400) << "nothing says how to talk";
    EXPECT_GT(MaskDifference(tLook, tNoOne), 100u) << "Talk mode says what Look mode says";
    const TwoDimensionReal& rSlot = rDialogue->GetBarRect(4);
    const auto tOnRow = Said(static_cast<int>(rSlot.mXCenter), static_cast<int>(rSlot.mYCenter), &tCount);
    EXPECT_GT(tCount, 400);
    EXPECT_GT(MaskDifference(tNoOne, tOnRow), 100u) << "pointing at the row says nothing new";
    Click(static_cast<int>(rSlot.mXCenter), static_cast<int>(rSlot.mYCenter));
    EXPECT_TRUE(rDialogue->IsInvestigating()) << "a found object was shown to no one";
    // The click is answered, in gold, even once the mouse has left the row.
    const auto tAnswer = Said(683, 300, &tCount);
    EXPECT_GT(MaskDifference(tNoOne, tAnswer), 100u) << "the click on the row went unanswered";
    EXPECT_GT(CountNear(Capture(), 400, 38, 966, 80, {255, 209, 89}), 200) << "the answer is not in gold";
    Click(492, 450);
    ASSERT_EQ(rDialogue->GetSelectedTalker(), 0);
    const auto tChosen = Said(683, 300, &tCount);
    EXPECT_GT(tCount, 400) << "nothing says a found object is shown to the keeper";
    EXPECT_GT(MaskDifference(tNoOne, tChosen), 100u);
}

// In Talk mode the row of found objects is drawn over the keeper's feet. There the
// mouse points at the row, as anywhere else along it: the keeper stays dimmed, the line
// under the time bar reads as it does at a slot clear of him, and a click on an empty
// slot chooses no one.
TEST_F(SampleVeilwoodStory, TheRowOfFoundObjectsAnswersForItselfOverTheKeeper)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    const Colour cxCoat = {200, 160, 50};
    // The line's letters, and how much of his coat shows in full colour.
    auto Seen = [this, &cxCoat](int pX, int pY, int* pCoat) {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Rest(20);
        const Shot tShot = Capture();
        *pCoat = CountNear(tShot, 330, 160, 660, 690, cxCoat);
        return LightMask(tShot, 400, 38, 966, 80);
    };
    int tLitCoat = 0;
    Seen(492, 450, &tLitCoat);
    ASSERT_GT(tLitCoat, 1000) << "the keeper does not light up under the mouse";
    const TwoDimensionReal& rFar = rDialogue->GetBarRect(4 + VeilwoodDialogue::cxInventorySlots - 1);
    int tFarCoat = 0;
    const auto tFar = Seen(static_cast<int>(rFar.mXCenter), static_cast<int>(rFar.mYCenter), &tFarCoat);
    ASSERT_LT(tFarCoat, 100);
    // Two empty slots and the strip between two slots, all over him.
    const int cxUnderHim[][2] = {{600, 722}, {420, 740}, {466, 720}};
    for (const auto& rAt : cxUnderHim) {
        SCOPED_TRACE(std::to_string(rAt[0]) + "," + std::to_string(rAt[1]));
        int tCoat = 0;
        const auto tLine = Seen(rAt[0], rAt[1], &tCoat);
        EXPECT_LT(tCoat, 100) << "the keeper lights up under the row";
        EXPECT_LT(MaskDifference(tFar, tLine), 20u) << "the line reads otherwise than at a slot clear of him";
        Click(rAt[0], rAt[1]);
        EXPECT_EQ(rDialogue->GetSelectedTalker(), -1) << "a click on the row chose the keeper";
        EXPECT_LT(MaskDifference(tFar, Seen(rAt[0], rAt[1], &tCoat)), 20u) << "the click on the row was answered otherwise";
        if (rDialogue->GetSelectedTalker() != -1) ClickTalk(VeilwoodDialogue::cxTalkLater);
    }
}

// With nothing found yet, the line to the chosen keeper does not ask for a click on the
// empty row: it reads otherwise than once the lantern lies in the row.
TEST_F(SampleVeilwoodStory, TalkModeWithNothingFoundSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    auto SaidToHale = [&] {
        ClickBar(0);
        EXPECT_TRUE(rDialogue->IsTalking());
        Click(492, 450);
        EXPECT_EQ(rDialogue->GetSelectedTalker(), 0);
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(20);
        const Shot tShot = Capture();
        EXPECT_GT(tShot.CountLight(400, 38, 966, 80), 400) << "nothing said";
        return LightMask(tShot, 400, 38, 966, 80);
    };
    ASSERT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 0);
    const auto tNothing = SaidToHale();
    ClickTalk(VeilwoodDialogue::cxTalkLater);
    ClickBar(0);
    ASSERT_FALSE(rDialogue->IsTalking());
    LookAt("Lantern");
    ASSERT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 1);
    const auto tLantern = SaidToHale();
    EXPECT_GT(MaskDifference(tNothing, tLantern), 100u) << "the empty row is asked for a click";
}

// On the pier's TALK, the keeper stands in the middle portrait with the harbour
// behind him: the coil of rope lies apart from him on the deck, not against his
// shoulder. Across the rows of his shoulders and the deck, his coat's last column and
// the rope's first stand well apart.
TEST_F(SampleVeilwoodStory, TheRopeLiesApartFromTheKeeperOnTheTalkPanel)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    mControls->SetMouseCoordsByCanvas(492, 450, 0);
    Rest(20);
    const Shot tShot = Capture();
    int tCoatRight = -1, tRopeLeft = 1366;
    for (int y = 420; y < 520; y++) {
        for (int x = 0; x < 1366; x++) {
            if (tShot.IsNear(x, y, 200, 160, 50, 12)) tCoatRight = std::max(tCoatRight, x);
            if (tShot.IsNear(x, y, 200, 170, 110, 12)) tRopeLeft = std::min(tRopeLeft, x);
        }
    }
    ASSERT_GE(tCoatRight, 0) << "the keeper is not on screen";
    ASSERT_LT(tRopeLeft, 1366) << "the rope is not on screen";
    EXPECT_GE(tRopeLeft - tCoatRight, 40) << "the rope lies against the keeper: coat to " << tCoatRight << ", rope from " << tRopeLeft;
}

TEST_F(SampleVeilwoodStory, LeavingThePierLeavesNothingOfItOnScreenOrInTheNextGame)
{
    VeilwoodDialogue::xShowInvestigationHints = true;
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    LookAt("Crates");
    std::vector<TwoDimensionReal> tSpots;
    for (const auto& rSpot : cxSpotColours) tSpots.push_back(SpotOnScreen(rSpot.first.c_str()));
    // While the player looks around: the outlines and the time bar's word in the top bar.
    {
        const Shot tShot = Capture();
        for (const TwoDimensionReal& rBox : tSpots) EXPECT_GT(CountOutline(tShot, rBox), 40);
        EXPECT_GT(tShot.CountLight(700, 8, 760, 28), 20);
    }

    // Home, where Mei steps in: nothing of the pier is drawn or kept.
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->GetSlotName(2) && !rDialogue->IsTyping(); }));
    Rest(30);
    {
        const Shot tShot = Capture();
        for (const TwoDimensionReal& rBox : tSpots) EXPECT_EQ(CountOutline(tShot, rBox), 0);
        EXPECT_EQ(tShot.CountLight(700, 8, 1000, 28), 0);
        EXPECT_LE(rDialogue->GetInvestigationTimeMax(), 0);
        EXPECT_EQ(rDialogue->GetInvestigationObjects()->GetListSize(), 0);
        EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 0);
        EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
    }

    // A game left at the pier through the close icon: the next loaded game, and
    // then the next new game, start without it.
    Click(15, 15);
    ASSERT_NE(Title(), nullptr);
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    auto LeaveAtThePier = [&] {
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }));
        ClickSpot("Lantern");
        ClickBar(0);
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
    };
    auto StartsClean = [&] {
        ASSERT_TRUE(PlayByClicks([this] { return Waits(); }));
        EXPECT_EQ(rDialogue->GetInvestigationObjects()->GetListSize(), 0);
        EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 0);
        EXPECT_EQ(rDialogue->GetTalkableCharacters()->GetListSize(), 0);
        EXPECT_LE(rDialogue->GetInvestigationTimeMax(), 0);
        EXPECT_EQ(Capture().CountLight(700, 8, 1000, 28), 0);
    };
    ASSERT_NO_FATAL_FAILURE(LeaveAtThePier());
    Click(200, 360);
    Click(400, 300);
    Click(600, 590);
    ASSERT_TRUE(PlayByClicks([this] { return Story() != nullptr; }, nullptr, 120));
    ASSERT_NO_FATAL_FAILURE(StartsClean());
    ASSERT_NO_FATAL_FAILURE(LeaveAtThePier());
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartsClean());
}

// --- Names ------------------------------------------------------------------------------

// The light letters of a name written on the left name plate (80, 528)-(380, 582),
// above the text box.
int PlateLetters(const Shot& pShot)
{
    return pShot.CountLight(82, 530, 378, 572);
}

TEST_F(SampleVeilwoodStory, NarrationShowsNoNamePlateInTheGameAfterOneLeftOnIt)
{
    // A narrator line waiting for the player, looked at with the mouse on the scene
    // once the game has faded in: a loaded game's first line is out before its fade
    // ends, and a plate seen through the fade is too dim to count.
    auto PlateOnNarration = [&]() -> int {
        EXPECT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Thought"); }));
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(20);
        while (Story() && Story()->GetFadeInTick() < VeilwoodLevel::cxFadeInTicks) Tick();
        return PlateLetters(Capture());
    };
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EXPECT_EQ(PlateOnNarration(), 0) << "a new program's first game";

    // A game left by the close icon on a narrator line, and the next new game.
    Click(15, 15);
    ASSERT_NE(Title(), nullptr);
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    EXPECT_EQ(PlateOnNarration(), 0) << "the new game after one left on a thought";

    // A game left at the pier, and the game loaded after it.
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    Click(15, 15);
    ASSERT_NE(Title(), nullptr);
    Click(200, 360);
    Click(400, 300);
    Click(600, 590);
    ASSERT_TRUE(PlayByClicks([this] { return Story() != nullptr; }, nullptr, 120));
    EXPECT_EQ(PlateOnNarration(), 0) << "the loaded game after one left at the pier";

    // A spoken line shows its speaker's name there.
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Mei"); }));
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(20);
    EXPECT_GT(PlateLetters(Capture()), 100);
}

// A spoken line's name stands in the middle of its plate: as much of the plate shows
// above its letters as below them, within 2 pixels, and the name ends inside the
// plate: for Hale on the pier, over his "Got something to show me?" and speaking, Mei
// on the harbour, the name the player chose, a long name, the player's own plate and
// the info plate.
TEST_F(SampleVeilwoodStory, TheSpeakersNameStandsInTheMiddleOfItsPlate)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // The rows and columns of the plate that hold the name's light letters, the mouse
    // on the scene.
    auto CheckPlate = [&](const char* pPlate) {
        const Placed tPlate = PlacedAt(Image(pPlate));
        const int tLft = static_cast<int>(tPlate.mLft) + 3;
        const int tRgt = static_cast<int>(tPlate.mRgt) - 3;
        const int tTop = static_cast<int>(tPlate.mTop);
        const int tBot = static_cast<int>(tPlate.mBot);
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(20);
        const Shot tShot = Capture();
        int tFirst = -1, tLast = -1;
        for (int y = tTop; y < tBot; y++) {
            if (tShot.CountLight(tLft, y, tRgt, y + 1) == 0) continue;
            if (tFirst < 0) tFirst = y;
            tLast = y;
        }
        ASSERT_GE(tFirst, 0) << "no name on the plate";
        const int tAbove = tFirst - tTop;
        const int tBelow = tBot - 1 - tLast;
        EXPECT_LE(abs(tAbove - tBelow), 2) << "rows " << tFirst << "-" << tLast << " of the plate's " << tTop << "-" << tBot;
        EXPECT_EQ(tShot.CountLight(tRgt - 6, tTop, tRgt, tBot), 0) << "the name runs to the plate's right end";
    };
    auto CheckName = [&](const char* pSpeaker, const char* pPlate = "Root/Images/UI/Dialogue/NameBarLft") {
        SCOPED_TRACE(pSpeaker);
        ASSERT_STREQ(rDialogue->GetSpeaker(), pSpeaker);
        CheckPlate(pPlate);
    };
    // A line the story's scripts could give, spoken while a text waits.
    auto Say = [&](const char* pLine, const char* pSpeaker) {
        ASSERT_TRUE(mLua->LoadLuaString((std::string("Dia_SetProperty('Set Dialogue', '") + pLine + "')").c_str()));
        ASSERT_TRUE(mLua->ExecuteLoadedFile());
        ASSERT_TRUE(PlayByClicks([&] { return Waits() && !strcmp(rDialogue->GetSpeaker(), pSpeaker); }, nullptr, 600));
    };

    // Hale, talked to on the pier.
    ClickBar(0);
    mControls->SetMouseCoordsByCanvas(492, 450, 0);
    Rest(20);
    Click(492, 450);
    {
        SCOPED_TRACE("Hale over \"Got something to show me?\"");
        ASSERT_NE(rDialogue->GetSelectedTalker(), -1);
        CheckPlate("Root/Images/UI/Investigation/GotSomeToShowMeNameBox");
    }
    ClickTalk(VeilwoodDialogue::cxTalkChat);
    ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600));
    CheckName("Hale");
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }));
    ClickTalk(VeilwoodDialogue::cxTalkLater);
    ClickBar(0);

    // Mei, on the harbour after the pier.
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Mei"); }));
    CheckName("Mei");

    // The name the player types, with letters below the line, then the others.
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }));
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_J, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_O, SDL_SCANCODE_R, SDL_SCANCODE_Y,
                           SDL_SCANCODE_RETURN})
        Key(tKey);
    ASSERT_STREQ(rDialogue->GetPlayerName(), "Jory");
    ASSERT_TRUE(PlayByClicks([this] { return Waits(); }));
    Say("[PLAYERNAME]: Here I am.", "Jory");
    CheckName("Jory");
    Say("Wilhelmina-Ashgrove: A long way round.", "Wilhelmina-Ashgrove");
    CheckName("Wilhelmina-Ashgrove");
    Say("Player: Me again.", "Player");
    CheckName("Player", "Root/Images/UI/Dialogue/NameBarRgt");
    Say("Info: Noted.", "Info");
    CheckName("Info", "Root/Images/UI/Dialogue/InfoBoxTop");
}

// Mei's first line reads as six words evenly apart: the gap after "Oh!" and after "me."
// is a word gap like the others, not a sliver that joins the sentences.
TEST_F(SampleVeilwoodStory, WordsAfterPunctuationStandAWordGapApart)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Mei"); }));
    ASSERT_EQ(Shown(), "Oh! You startled me. I'm Mei.");
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(20);
    const Shot tShot = Capture();
    // The line's black letters on the white box, below the name plate: the first band
    // of rows holding them, then the columns that do.
    auto Ink = [&tShot](int pX, int pY) {
        const uint8_t* rAt = tShot.At(pX, pY);
        return rAt[0] + rAt[1] + rAt[2] < 3 * 90;
    };
    int tTop = -1, tBottom = -1;
    for (int y = 590; y < 740; y++) {
        bool tAny = false;
        for (int x = 70; x < 1290 && !tAny; x++) tAny = Ink(x, y);
        if (tAny && tTop < 0) tTop = y;
        if (!tAny && tTop >= 0) {
            tBottom = y;
            break;
        }
    }
    ASSERT_GT(tBottom - tTop, 15) << "no line of letters in the box";
    std::vector<bool> tColumns(veilwoodtest::cxCanvasW, false);
    for (int x = 70; x < 1290; x++) {
        for (int y = tTop; y < tBottom && !tColumns[x]; y++) tColumns[x] = Ink(x, y);
    }
    // The gaps of blank columns between letters; the six widest part the words.
    std::vector<int> tGaps;
    int tLastInk = -1;
    for (int x = 70; x < 1290; x++) {
        if (!tColumns[x]) continue;
        if (tLastInk >= 0 && x - tLastInk - 1 > 0) tGaps.push_back(x - tLastInk - 1);
        tLastInk = x;
    }
    std::vector<int> tSorted = tGaps;
    std::sort(tSorted.rbegin(), tSorted.rend());
    ASSERT_GE(tSorted.size(), 6u);
    std::string tAll;
    for (int tGap : tGaps) tAll += std::to_string(tGap) + " ";
    // Five word gaps stand well apart from every gap inside a word, and are alike: as
    // alike as the gaps after plain words, which the letters' own margins vary by a few
    // pixels.
    EXPECT_GE(tSorted[4], 2 * tSorted[5]) << "a word gap as narrow as a letter gap: " << tAll;
    EXPECT_LE(tSorted[0] - tSorted[4], 6) << "word gaps of uneven width: " << tAll;
}

TEST_F(SampleVeilwoodStory, ANameChangedAtTheLoadIsSaidAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    Key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(PlayByClicks([this] { return !strcmp(Story()->GetCheckpointName(), "Storm"); }));
    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    ASSERT_STREQ(Title()->GetPreview(0).mPlayerName, "Vor");

    // The card chosen, its pencil pressed, Play: the game opens on the name entry.
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstSave(true));
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsNameEntryActive(); }, nullptr, 30));
    // The lines said once the name is taken, the one under the entry first: where the
    // game resumes, then the new name.
    std::vector<std::string> tLines;
    if (!Shown().empty()) tLines.push_back(Shown());
    // "Vor" out, "Bo" in.
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_B, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_O, SDL_SCANCODE_RETURN})
        Key(tKey);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Mei"); },
                             [&] { tLines.push_back(Shown()); }));
    EXPECT_EQ(tLines, (std::vector<std::string>{"Loaded at the checkpoint, as Mei hears your name.", "Playing as Bo."}));
    EXPECT_EQ(Shown(), "Bo? What a lovely name. Was that thunder?");
    EXPECT_TRUE(SpeakerOnStage());

    // The save holds the new name: its card reads it.
    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    EXPECT_STREQ(Title()->GetPreview(0).mPlayerName, "Bo");
}

// A rename asked for on the card of a game saved at the pier, before the story ever
// asked for a name: once the new name is typed a line says it, and the card reads it
// as soon as the player looks at the load screen again.
TEST_F(SampleVeilwoodStory, ANameChangedAtTheLoadOfThePierIsSaidAndShownOnItsCard)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_STREQ(Story()->GetCheckpointName(), "Harbour");
    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    ASSERT_STREQ(Title()->GetPreview(0).mPlayerName, "Vor");
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstSave(true));
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsNameEntryActive(); }, nullptr, 30));
    // "Vor" out, "Quin" in.
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_Q, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_N, SDL_SCANCODE_RETURN})
        Key(tKey);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());

    // On to the pier: one of the lines on the way says the name.
    std::vector<std::string> tLines;
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsInvestigating(); }, [&] { tLines.push_back(Shown()); }));
    EXPECT_NE(std::find_if(tLines.begin(), tLines.end(), [](const std::string& rLine) { return rLine.find("Quin") != std::string::npos; }),
              tLines.end())
        << "no line says the new name";

    // The load screen's card reads it.
    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    EXPECT_STREQ(Title()->GetPreview(0).mPlayerName, "Quin");
}

// A name taken at the load is kept as soon as Enter takes it: the player leaves by the
// corner button over the load's first line, before the checkpoint saves again, and the
// card reads the new name; the save still resumes at its checkpoint, as the new name.
TEST_F(SampleVeilwoodStory, ANameTakenAtTheLoadIsKeptWhenThePlayerLeavesAtOnce)
{
    struct Checkpoint
    {
        const char* mName;
        const char* mWhere;
    };
    for (const Checkpoint& rCheckpoint : {Checkpoint{"Harbour", "Loaded at the checkpoint, before the search."},
                                          Checkpoint{"Storm", "Loaded at the checkpoint, as Mei hears your name."}}) {
        SCOPED_TRACE(rCheckpoint.mName);
        for (const char* rSlot : {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf"}) std::remove(rSlot);
        ASSERT_NO_FATAL_FAILURE(ReachTheCheckpoint(rCheckpoint.mName));
        ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave(true));
        VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsNameEntryActive(); }, nullptr, 30));
        // "Vor" out, "Sol" in, and away at once over the line the entry stood on.
        for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                               SDL_SCANCODE_S, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_O, SDL_SCANCODE_L, SDL_SCANCODE_RETURN})
            Key(tKey);
        ASSERT_FALSE(rDialogue->IsNameEntryActive());
        // Still the first line, its words coming out again.
        ASSERT_EQ(std::string(rCheckpoint.mWhere).rfind(Shown(), 0), 0u) << Shown();
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
        Click(200, 360);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenLoad);
        EXPECT_STREQ(Title()->GetPreview(0).mPlayerName, "Sol");
        EXPECT_FALSE(Title()->GetPreview(1).mPlayerName[0]) << "another slot was written";

        ASSERT_NO_FATAL_FAILURE(PlayTheFirstSave());
        std::vector<std::string> tLines;
        ASSERT_TRUE(PlayByClicks([&] { return tLines.size() >= 2; }, [&] { tLines.push_back(Shown()); }));
        EXPECT_EQ(tLines, (std::vector<std::string>{rCheckpoint.mWhere, "Playing as Sol."}));
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
    }
}

// A rename asked for on the title (its typed code) before a new game opens the entry
// over the game's first line: the name is the game's, but with no checkpoint reached
// there is no game to save yet, and leaving leaves every slot empty.
TEST_F(SampleVeilwoodStory, ANameTakenBeforeAnyCheckpointWritesNoSave)
{
    for (const char* rSlot : {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf"}) std::remove(rSlot);
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    Click(600, 650);
    VeilwoodMenu::xImmediateRename = true;
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsNameEntryActive(); }, nullptr, 120));
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_S, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_O, SDL_SCANCODE_L, SDL_SCANCODE_RETURN})
        Key(tKey);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    EXPECT_STREQ(rDialogue->GetPlayerName(), "Sol");
    ASSERT_STREQ(Story()->GetCheckpointName(), "No Checkpoint");
    Click(15, 15);
    ASSERT_NE(Title(), nullptr);
    for (const char* rSlot : {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf"})
        EXPECT_FALSE(std::filesystem::exists(rSlot)) << rSlot << " was written";
}

// A save holds the story's last checkpoint: a load of a game saved during the pier's
// search starts that search over, and says so before the item row shows up empty.
TEST_F(SampleVeilwoodStory, ALoadAtThePierSaysTheSearchStartsOverFromTheCheckpoint)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    LookAt("Lantern");
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave());
    std::vector<std::string> tLines;
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }, [&] { tLines.push_back(Shown()); }));
    // The whole line, within the info box's three lines.
    EXPECT_NE(std::find(tLines.begin(), tLines.end(), "Loaded at the checkpoint, before the search."), tLines.end())
        << ::testing::PrintToString(tLines);
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetDiscoveredObjects()->GetListSize(), 0);
}

// The lines a load of the pier says stand in the info box in mid-screen: no shade of
// the text box below it is left over the picture. Under the box, down to the letterbox,
// the screen is the harbour picture alone.
TEST_F(SampleVeilwoodStory, TheLoadsInfoLinesLeaveThePictureBelowTheirBoxClear)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave());
    int tInfoLines = 0;
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }, [&] {
        if (strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Info")) return;
        tInfoLines++;
        SCOPED_TRACE(Shown());
        mControls->SetMouseCoordsByCanvas(683, 100, 0);
        // Past the level's fade-in, which the load's first line comes within.
        Rest(60);
        const Shot tShot = Capture();
        const Shot tPicture = Capture([this] { Story()->RenderBackground(false); });
        int tShaded = 0;
        for (int y = 530; y < 734; y++) {
            for (int x = 0; x < veilwoodtest::cxCanvasW; x++) {
                const uint8_t* rPixel = tPicture.At(x, y);
                tShaded += !tShot.IsNear(x, y, rPixel[0], rPixel[1], rPixel[2], 8);
            }
        }
        EXPECT_LT(tShaded, 100) << "the picture below the info box is shaded";
    }));
    EXPECT_EQ(tInfoLines, 2);
}

// The line that a load of the pier says: the word "Info" stands inside its plate, and
// the continue marker waits in the info box's corner, with none left in the empty
// text box's.
TEST_F(SampleVeilwoodStory, TheLoadsInfoLineKeepsItsLabelOnItsPlateAndItsMarkerInItsBox)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave());
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && Shown() == "Playing as Vor."; }, nullptr, 600));
    ASSERT_STREQ(VeilwoodDialogue::Fetch()->GetSpeaker(), "Info");
    mControls->SetMouseCoordsByCanvas(683, 100, 0);
    Rest(30);
    const Shot tShot = Capture();

    const Placed tPlate = PlacedAt(Image("Root/Images/UI/Dialogue/InfoBoxTop"));
    const int tLft = static_cast<int>(tPlate.mLft);
    const int tRgt = static_cast<int>(tPlate.mRgt);
    // The word's letters inside the plate's frame, none on or past its edges, down to
    // where the box's first line begins.
    EXPECT_GT(tShot.CountLight(tLft + 2, static_cast<int>(tPlate.mTop) + 2, tRgt - 2, static_cast<int>(tPlate.mBot) - 2), 200);
    EXPECT_EQ(tShot.CountLight(tLft, static_cast<int>(tPlate.mBot) - 2, tRgt, 316), 0) << "the label runs over the plate's foot";
    EXPECT_EQ(tShot.CountLight(tLft, static_cast<int>(tPlate.mTop) - 10, tRgt, static_cast<int>(tPlate.mTop) + 2), 0);

    // The red marker.
    auto Red = [&tShot](int pLft, int pTop, int pRgt, int pBot) {
        int tCount = 0;
        for (int y = pTop; y < pBot; y++)
            for (int x = pLft; x < pRgt; x++)
                if (tShot.IsNear(x, y, 200, 40, 40, 40)) tCount++;
        return tCount;
    };
    const Placed tBox = PlacedAt(Image("Root/Images/UI/Dialogue/InfoBoxBot"));
    EXPECT_GT(Red(static_cast<int>(tBox.mLft), static_cast<int>(tBox.mTop), static_cast<int>(tBox.mRgt), static_cast<int>(tBox.mBot)), 100)
        << "no marker in the info box";
    EXPECT_EQ(Red(0, static_cast<int>(tBox.mBot), veilwoodtest::cxCanvasW, veilwoodtest::cxCanvasH), 0) << "a marker under the info box";
}

// Play or Delete with no saved game chosen, or with an empty card chosen, does nothing
// to the saves and says why in the two lines under the buttons, until a card is
// clicked; the chosen save then plays.
TEST_F(SampleVeilwoodStory, PlayOrDeleteWithNoSaveChosenSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    // The light letters under the buttons, the mouse resting clear of the pencils.
    auto Said = [this] {
        mControls->SetMouseCoordsByCanvas(1300, 300, 0);
        Rest(20);
        return Capture().CountLight(300, 646, 1066, 734);
    };
    ASSERT_LT(Said(), 20) << "words under the buttons before one was pressed";
    const std::string tName = Title()->GetPreview(0).mPlayerName;
    ASSERT_FALSE(tName.empty());
    struct Button
    {
        const char* mWhat;
        int mX, mY;
    };
    struct Choice
    {
        const char* mWhat;
        int mCardX;  // -1: no card clicked
    };
    for (const Button& rButton : {Button{"Play", 600, 590}, Button{"Delete", 895, 592}}) {
        for (const Choice& rChoice : {Choice{"no card", -1}, Choice{"the empty third card", 950}}) {
            SCOPED_TRACE(std::string(rButton.mWhat) + " with " + rChoice.mWhat);
            if (rChoice.mCardX >= 0) Click(rChoice.mCardX, 300);
            Click(rButton.mX, rButton.mY);
            Rest(120);
            ASSERT_NE(Title(), nullptr) << "a game started";
            ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenLoad);
            EXPECT_GT(Said(), 300) << "nothing says why the button did nothing";
            EXPECT_EQ(Title()->GetPreview(0).mPlayerName, tName);
            // A card with a save clicked: the words go.
            Click(400, 300);
            EXPECT_LT(Said(), 20);
            // Clicked off again for the next case.
            Click(1300, 300);
        }
    }
    Click(400, 300);
    Click(600, 590);
    EXPECT_TRUE(PlayByClicks([this] { return Story() != nullptr; }, nullptr, 120));
}

// Backspace in the name entry takes one letter however long it is held: pressed and
// let go within one tick, held for one tick, for a tenth of a second (6 ticks), for
// a whole second.
TEST_F(SampleVeilwoodStory, BackspaceHeldForAnyTimeTakesOneLetter)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    Key(SDL_SCANCODE_A);
    Key(SDL_SCANCODE_B);
    ASSERT_STREQ(rDialogue->GetPlayerName(), "Vorab");
    struct Hold
    {
        int mTicks;
        const char* mName;
    };
    for (const Hold& rHold : {Hold{0, "Vora"}, Hold{1, "Vor"}, Hold{6, "Vo"}, Hold{62, "V"}}) {
        SCOPED_TRACE(rHold.mTicks);
        mControls->InformOfPress(SDL_SCANCODE_BACKSPACE, -2, -2);
        Rest(rHold.mTicks);
        mControls->InformOfRelease(SDL_SCANCODE_BACKSPACE, -2, -2);
        Rest(10);
        EXPECT_STREQ(rDialogue->GetPlayerName(), rHold.mName);
        ASSERT_TRUE(rDialogue->IsNameEntryActive());
    }
}

// A quick typist's keys: each run of presses and releases falls inside one tick, and
// every key of it counts, in order, as the name entry shows it after the tick.
TEST_F(SampleVeilwoodStory, EveryKeyTappedWithinOneTickTypesIntoTheName)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_STREQ(rDialogue->GetPlayerName(), "Vor");
    struct TickCase
    {
        std::vector<int> mKeys;
        const char* mName;
    };
    const TickCase cxTicks[] = {
        {{SDL_SCANCODE_BACKSPACE}, "Vo"},
        {{SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE}, ""},
        {{SDL_SCANCODE_J, SDL_SCANCODE_O}, "jo"},
        {{SDL_SCANCODE_E, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_Y}, "joy"},
    };
    for (const TickCase& rTick : cxTicks) {
        for (const int tKey : rTick.mKeys) {
            mControls->InformOfPress(tKey, -2, -2);
            mControls->InformOfRelease(tKey, -2, -2);
        }
        Tick();
        EXPECT_STREQ(rDialogue->GetPlayerName(), rTick.mName);
    }
    ASSERT_TRUE(rDialogue->IsNameEntryActive());
    Key(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && Shown() != "And you are...?"; }));
    EXPECT_EQ(Shown(), "joy? What a lovely name. Was that thunder?");
}

TEST_F(SampleVeilwoodStory, ANameOfSpacesAloneIsNoName)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_SPACE,
                           SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN})
        Key(tKey);
    // The entry stays, still asking for a letter.
    EXPECT_TRUE(rDialogue->IsNameEntryActive());
    Rest(20);
    EXPECT_TRUE(rDialogue->IsNameEntryActive());
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_A, SDL_SCANCODE_RETURN}) Key(tKey);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && Shown() != "And you are...?"; }));
    EXPECT_EQ(Shown(), "a? What a lovely name. Was that thunder?");
}

// Spaces typed before and after the letters are dropped when the name is taken, so no
// line and no save card shows a gap before it; a space between letters stays.
TEST_F(SampleVeilwoodStory, SpacesAroundANameAreNoPartOfIt)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    for (const int tKey : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_SPACE,
                           SDL_SCANCODE_SPACE, SDL_SCANCODE_K, SDL_SCANCODE_I, SDL_SCANCODE_SPACE, SDL_SCANCODE_B,
                           SDL_SCANCODE_O, SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN})
        Key(tKey);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    EXPECT_STREQ(rDialogue->GetPlayerName(), "ki bo");
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && Shown() != "And you are...?"; }));
    EXPECT_EQ(Shown(), "ki bo? What a lovely name. Was that thunder?");
}

// A name entry as a player meets it: Mei's question types and the entry opens over it.
// A key the player pressed to move the question on, as it fills or a moment after it
// stands whole, belongs to the question: it types nothing and takes no name. What the
// player then types after seeing the entry is the name, a space between letters kept
// and spaces after them dropped, and Mei says it.
struct NameEntryCase
{
    const char* mLabel;
    int mEarlyKey;    // pressed before the player can have seen the entry; 0 for none
    int mEarlyTicks;  // -1: while the question types; else ticks after the entry opened
    std::vector<int> mTyped;
    const char* mName;
};

void PrintTo(const NameEntryCase& pCase, std::ostream* pOut)
{
    *pOut << pCase.mLabel;
}

class SampleVeilwoodNameEntry : public SampleVeilwoodStory, public ::testing::WithParamInterface<NameEntryCase>
{
};

TEST_P(SampleVeilwoodNameEntry, MeiSaysTheNameThePlayerTyped)
{
    const NameEntryCase& rCase = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsTyping() && strstr(rDialogue->GetText(), "And you are"); }));
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    auto Tap = [this](int pKey) {
        mControls->InformOfPress(pKey, -2, -2);
        Tick();
        mControls->InformOfRelease(pKey, -2, -2);
        Tick();
    };
    if (rCase.mEarlyKey && rCase.mEarlyTicks < 0) {
        Tap(rCase.mEarlyKey);
        ASSERT_TRUE(rDialogue->IsNameEntryActive()) << "the key did not show the question whole";
    } else {
        for (int i = 0; i < 60 && !rDialogue->IsNameEntryActive(); i++) Tick();
        ASSERT_TRUE(rDialogue->IsNameEntryActive());
        if (rCase.mEarlyKey) {
            Rest(rCase.mEarlyTicks);
            Tap(rCase.mEarlyKey);
        }
    }
    // A second later the player has seen the entry, and types.
    Rest(60);
    for (const int tKey : rCase.mTyped) Key(tKey);
    Key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && Shown() != "And you are...?"; }));
    EXPECT_EQ(Shown(), std::string(rCase.mName) + "? What a lovely name. Was that thunder?");
}

const std::vector<int> cxKitForVor = {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE,
                                      SDL_SCANCODE_K, SDL_SCANCODE_I, SDL_SCANCODE_T};

INSTANTIATE_TEST_SUITE_P(
    Entries, SampleVeilwoodNameEntry,
    ::testing::Values(NameEntryCase{"SpaceThatFillsTheQuestion", SDL_SCANCODE_SPACE, -1, cxKitForVor, "kit"},
                      NameEntryCase{"SpaceJustAfterTheQuestionStands", SDL_SCANCODE_SPACE, 4, cxKitForVor, "kit"},
                      NameEntryCase{"EnterJustAfterTheQuestionStands", SDL_SCANCODE_RETURN, 4, cxKitForVor, "kit"},
                      NameEntryCase{"SpaceBetweenLetters", 0, 0,
                                    {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_K,
                                     SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_B},
                                    "ka b"},
                      NameEntryCase{"SpacesAfterTheLetters", 0, 0, {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE}, "Vor"}),
    [](const ::testing::TestParamInfo<NameEntryCase>& pInfo) { return std::string(pInfo.param.mLabel); });

// --- The pier's bar -----------------------------------------------------------------------

TEST_F(SampleVeilwoodStory, TheLoweredBarAnswersWhereItIsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // LOOK and LEAVE, lowered with the bar, where the player sees them, and what the
    // first click there does. Each starts from the lowered bar, looking, whatever the
    // one before it did; LEAVE, which ends the pier, comes last.
    struct Button
    {
        const char* mImage;
        int mRect;
        std::function<bool()> mAnswered;
    };
    const Button cxButtons[] = {
        {"Root/Images/UI/Investigation/MagnifyingLens", 0, [rDialogue] { return rDialogue->IsTalking(); }},
        {"Root/Images/UI/Investigation/House", 1, [rDialogue] { return !rDialogue->IsInvestigating(); }},
    };
    for (const Button& rButton : cxButtons) {
        SCOPED_TRACE(rButton.mImage);
        if (rDialogue->IsTalking()) ClickBar(0);
        ASSERT_FALSE(rDialogue->IsTalking());
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(30);
        ASSERT_EQ(rDialogue->GetBarTimer(), 0);

        const Placed tArt = PlacedAt(Image(rButton.mImage));
        const int tX = static_cast<int>((tArt.mLft + tArt.mRgt) / 2.0f);
        const int tY = static_cast<int>((tArt.mTop + tArt.mBot) / 2.0f + rDialogue->GetBarDrop());
        EXPECT_FALSE(Capture().IsNear(tX, tY, 0, 0, 0, 8));
        Click(tX, tY);
        EXPECT_TRUE(rButton.mAnswered()) << "the first click on the lowered button";
    }
}

// A click on the pier where no spot lies (the lighthouse, a boat, the sky) says nothing
// and leaves the bar where it stood under the mouse: its row of found objects keeps
// the same rows of the screen, with room below it.
// LOOK and LEAVE light up alike under the mouse: a white frame round the button,
// where the bar draws it, that is not there while the mouse rests elsewhere.
TEST_F(SampleVeilwoodStory, TheBarButtonsLightUpAlikeUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    for (int tButton : {0, 1}) {
        SCOPED_TRACE(tButton);
        const TwoDimensionReal& rBox = rDialogue->GetBarRect(tButton);
        auto FrameLight = [&] {
            const int tDrop = static_cast<int>(rDialogue->GetBarDrop());
            const int tLft = static_cast<int>(rBox.mLft), tRgt = static_cast<int>(rBox.mRgt);
            const int tTop = static_cast<int>(rBox.mTop) + tDrop, tBot = static_cast<int>(rBox.mBot) + tDrop;
            const Shot tShot = Capture();
            return tShot.CountLight(tLft - 1, tTop - 1, tRgt + 1, tTop + 1, 250) + tShot.CountLight(tLft - 1, tBot - 1, tRgt + 1, tBot + 1, 250);
        };
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(30);
        const int tResting = FrameLight();
        // The bar settles where it stands with the mouse on it; the mouse follows it there.
        for (int tStep = 0; tStep < 2; tStep++) {
            mControls->SetMouseCoordsByCanvas(static_cast<int>(rBox.mXCenter), static_cast<int>(rBox.mYCenter + rDialogue->GetBarDrop()), 0);
            Rest(30);
        }
        EXPECT_GT(FrameLight(), tResting + 2 * static_cast<int>(rBox.GetWidth())) << "no frame under the mouse";
    }
}

TEST_F(SampleVeilwoodStory, AClickOnNoSpotLeavesTheBarWhereItStood)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    LookAt("Lantern");
    ASSERT_FALSE(rDialogue->IsTalking());
    // The rows, from the top, where slot 0's frame shows its edge colour just inside
    // its left side.
    auto EdgeRows = [this, rDialogue] {
        const Shot tShot = Capture();
        const int tX = static_cast<int>(rDialogue->GetBarRect(4).mLft) + 1;
        std::vector<int> tRows;
        for (int y = 560; y < veilwoodtest::cxCanvasH; y++)
            if (tShot.IsNear(tX, y, 130, 134, 156, 12)) tRows.push_back(y);
        return tRows;
    };
    mControls->SetMouseCoordsByCanvas(1200, 700, 0);
    Rest(40);
    const std::vector<int> tUnderMouse = EdgeRows();
    ASSERT_EQ(tUnderMouse.size(), 6u);
    EXPECT_LE(tUnderMouse.back(), veilwoodtest::cxCanvasH - 4) << "the row's foot touches the screen's edge";
    struct NoSpot
    {
        const char* mWhat;
        int mX, mY;
    };
    for (const NoSpot& rPlace : {NoSpot{"the lighthouse", 1250, 300}, NoSpot{"a boat", 350, 595}, NoSpot{"the sky", 700, 150}}) {
        SCOPED_TRACE(rPlace.mWhat);
        Click(rPlace.mX, rPlace.mY);
        Rest(40);
        EXPECT_TRUE(rDialogue->IsInvestigating());
        EXPECT_FALSE(Waits()) << "words for a click on no spot";
        EXPECT_EQ(EdgeRows(), tUnderMouse);
        mControls->SetMouseCoordsByCanvas(1200, 700, 0);
        Rest(40);
    }
}

// LOOK: the bar's row of found objects stands whole on screen, lowered while the mouse
// is over the scene as well as raised under it: each slot's frame shows its three
// rows of edge at the top and its three at the bottom, none cut off by the screen's
// bottom edge.
TEST_F(SampleVeilwoodStory, TheRowOfFoundObjectsStandsWholeOnScreenInLookMode)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    LookAt("Lantern");
    LookAt("Crates");
    ASSERT_FALSE(rDialogue->IsTalking());
    struct MousePlace
    {
        const char* mWhere;
        int mX, mY;
        int mBarTimer;
    };
    for (const MousePlace& rRest :
         {MousePlace{"over the scene", 683, 300, 0}, MousePlace{"on the bar", 1200, 700, VeilwoodDialogue::cxBarTicks}}) {
        SCOPED_TRACE(rRest.mWhere);
        mControls->SetMouseCoordsByCanvas(rRest.mX, rRest.mY, 0);
        Rest(40);
        ASSERT_EQ(rDialogue->GetBarTimer(), rRest.mBarTimer);
        const Shot tShot = Capture();
        for (int i = 0; i < VeilwoodDialogue::cxInventorySlots; i++) {
            // Just inside the slot's left side, between the frame's edge and the found
            // object's picture: only the frame's top and bottom edges are drawn there
            // in the edge colour.
            const int tX = static_cast<int>(rDialogue->GetBarRect(4 + i).mLft) + 1;
            int tEdgeRows = 0;
            for (int y = 560; y < veilwoodtest::cxCanvasH; y++) tEdgeRows += tShot.IsNear(tX, y, 130, 134, 156, 12);
            EXPECT_EQ(tEdgeRows, 6) << "slot " << i;
        }
    }
}

// The close-up closed with its words is drawn no more: not on the pier, not under the
// talk panel, not after it.
TEST_F(SampleVeilwoodStory, NoCloseUpIsDrawnUnderTheTalkPanelOrAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    auto LanternInTheCloseUp = [this] {
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(20);
        return CountNear(Capture(), static_cast<int>(VeilwoodDialogue::cxCloseupLft), static_cast<int>(VeilwoodDialogue::cxCloseupTop),
                         static_cast<int>(VeilwoodDialogue::cxCloseupRgt), static_cast<int>(VeilwoodDialogue::cxCloseupBot),
                         cxSpotColours.at("Lantern"));
    };
    // The close-up showed the lantern while its words were out.
    ClickSpot("Lantern");
    ASSERT_EQ(mSeenCloseup, "Lantern");
    EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
    EXPECT_LT(LanternInTheCloseUp(), 100);

    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
    EXPECT_LT(LanternInTheCloseUp(), 100);
    ClickBar(0);
    ASSERT_FALSE(rDialogue->IsTalking());
    EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
    EXPECT_LT(LanternInTheCloseUp(), 100);
}

// --- Words on screen ------------------------------------------------------------------------

// With the hints on, the spots' white outlines mark what can be clicked on the pier;
// while the player talks they mark nothing, and none shows through the see-through
// "Later" and "Chat" buttons or the keeper's portrait.
TEST_F(SampleVeilwoodStory, NoHintOutlineShowsThroughTheTalkPanel)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue::xShowInvestigationHints = true;
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    const TwoDimensionReal tRope = SpotOnScreen("Rope");
    const TwoDimensionReal& rLater = rDialogue->GetTalkRect(VeilwoodDialogue::cxTalkLater);
    ASSERT_TRUE(tRope.mLft < rLater.mRgt && tRope.mRgt > rLater.mLft && tRope.mTop < rLater.mBot && tRope.mBot > rLater.mTop)
        << "the rope's outline no longer lies under the button";
    // The outline's white along the rope's left and right sides, where no word is: it
    // runs from under the button out past its foot.
    auto OutlineBesideTheRope = [&](const Shot& rShot) {
        const int tTop = static_cast<int>(tRope.mTop) + 3;
        const int tBot = static_cast<int>(tRope.mBot) - 3;
        const int tLft = static_cast<int>(tRope.mLft), tRgt = static_cast<int>(tRope.mRgt);
        return rShot.CountLight(tLft - 2, tTop, tLft + 3, tBot, 250) + rShot.CountLight(tRgt - 3, tTop, tRgt + 2, tBot, 250);
    };
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(30);
    ASSERT_GT(OutlineBesideTheRope(Capture()), 40) << "no outline on the pier";

    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    ClickTalk(VeilwoodDialogue::cxTalkPortrait1);
    ASSERT_NE(rDialogue->GetSelectedTalker(), -1);
    mControls->SetMouseCoordsByCanvas(1200, 150, 0);
    Rest(40);
    EXPECT_EQ(OutlineBesideTheRope(Capture()), 0) << "the outline shows through the Later button";
}


TEST_F(SampleVeilwoodStory, TheNameEntrysHintsStandClearOfTheDimmedNamePlate)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(30);
    const Shot tShot = Capture();
    const Placed tPlate = PlacedAt(Image("Root/Images/UI/Dialogue/NameBarLft"));
    // The three hint lines are drawn, light, under the name...
    EXPECT_GT(tShot.CountLight(300, 340, 1066, 520), 2000);
    // ...and none of their letters lie on the plate or the text box under the dimming.
    EXPECT_EQ(tShot.CountLight(static_cast<int>(tPlate.mLft), static_cast<int>(tPlate.mTop), static_cast<int>(tPlate.mRgt),
                               static_cast<int>(tPlate.mBot)),
              0);
    EXPECT_EQ(tShot.CountLight(56, 572, 1310, 734), 0);
}

TEST_F(SampleVeilwoodStory, LinesOfTextStandApartAndTheCreditsOnABox)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    BirchBitmap* rWhiteBox = Image("Root/Images/UI/Dialogue/DialogueWhite");
    // Rows of the text box with ink, as first, last pairs.
    auto InkRows = [&](const Shot& pShot) {
        const bool tOnWhite = rDialogue->GetBoxImage() == rWhiteBox;
        std::vector<std::pair<int, int>> tBands;
        for (int y = 580; y < 734; y++) {
            bool tInk = false;
            for (int x = 76; x < 1280 && !tInk; x++) {
                const uint8_t* rPixel = pShot.At(x, y);
                tInk = tOnWhite ? (rPixel[0] <= 60 && rPixel[1] <= 60 && rPixel[2] <= 60)
                                : (rPixel[0] >= 200 && rPixel[1] >= 200 && rPixel[2] >= 200);
            }
            if (!tInk) continue;
            if (!tBands.empty() && tBands.back().second == y - 1) tBands.back().second = y;
            else tBands.push_back({y, y});
        }
        return tBands;
    };
    int tTwoLineTexts = 0;
    auto EachLine = [&] {
        if (!rDialogue->GetLine(1)[0]) return;
        tTwoLineTexts++;
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        Rest(20);
        const auto tBands = InkRows(Capture());
        // One band of ink per line, a gap between them.
        ASSERT_EQ(tBands.size(), 2u) << rDialogue->GetText();
        EXPECT_GE(tBands[1].first - tBands[0].second, 4) << rDialogue->GetText();
    };
    // The story to the credits, a chat with Hale on the way.
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }, EachLine));
    ClickBar(0);
    Click(492, 450);
    ClickTalk(VeilwoodDialogue::cxTalkChat);
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }, EachLine));
    ClickTalk(VeilwoodDialogue::cxTalkLater);
    ClickBar(0);
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }, EachLine));
    Key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->AreDecisionsActive() && !VeilwoodDialogue::Fetch()->IsTyping(); }, EachLine));
    Click(683, 291);
    ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Credits"); }, EachLine));
    EXPECT_GT(tTwoLineTexts, 0);

    // The credits lie on a dark box as wide as their line, over the lit pier: its
    // margin above the words is one even dark colour.
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(30);
    const Shot tShot = Capture();
    int tLow[3] = {255, 255, 255};
    int tHigh[3] = {0, 0, 0};
    for (int y = 284; y < 296; y++) {
        for (int x = 60; x < 900; x++) {
            for (int c = 0; c < 3; c++) {
                tLow[c] = std::min(tLow[c], static_cast<int>(tShot.At(x, y)[c]));
                tHigh[c] = std::max(tHigh[c], static_cast<int>(tShot.At(x, y)[c]));
            }
        }
    }
    for (int c = 0; c < 3; c++) {
        EXPECT_LE(tHigh[c], 60) << c;
        EXPECT_LE(tHigh[c] - tLow[c], 16) << c;
    }

    // The red continue marker goes with the credits into their box; none of it is left
    // where the text box stood.
    TwoDimensionReal tCredits;
    ASSERT_TRUE(rDialogue->GetCreditsBox(tCredits));
    EXPECT_GT(CountNear(tShot, static_cast<int>(tCredits.mLft), static_cast<int>(tCredits.mTop), static_cast<int>(tCredits.mRgt),
                        static_cast<int>(tCredits.mBot), {200, 40, 40}),
              100);
    EXPECT_EQ(CountNear(tShot, 56, 560, 1366, 768, {200, 40, 40}), 0);

    // Nothing of the text box stays under the credits: the scene where it stood, down to
    // the story's strip along the bottom edge, is the scene itself, not shaded.
    const Shot tScene = Capture([this] { Story()->RenderBackground(false); });
    long tDiffer = 0;
    for (int y = 560; y < 726; y++)
        for (int x = 0; x < veilwoodtest::cxCanvasW; x++)
            tDiffer += !tShot.IsNear(x, y, tScene.At(x, y)[0], tScene.At(x, y)[1], tScene.At(x, y)[2], 6);
    EXPECT_LT(tDiffer, 200);
}

// The keeper's Later and Chat buttons and the closing credits' box are solid: the rope,
// the crates and the lantern's glow behind them leave no trace, right of the words.
// With the talk panel open and the bar raised under the mouse, the keeper's portrait
// stands over the row of found objects: every empty slot of the row is one even colour,
// none of his coat showing through it.
TEST_F(SampleVeilwoodStory, TheEmptySlotsOfTheRowHideThePortraitsBehindThem)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    Rest(30);
    ASSERT_EQ(rDialogue->GetBarDrop(), 0.0f);
    const Shot tShot = Capture();
    for (int i = 0; i < VeilwoodDialogue::cxInventorySlots; i++) {
        const TwoDimensionReal& rSlot = rDialogue->GetBarRect(4 + i);
        EXPECT_LE(ColourSpread(tShot, static_cast<int>(rSlot.mLft) + 1, static_cast<int>(rSlot.mTop) + 1,
                               static_cast<int>(rSlot.mRgt) - 1, static_cast<int>(rSlot.mBot) - 1),
                  2)
            << "slot " << i;
    }
    // Hale chosen, his portrait stands over the row's left end: nothing of his coat
    // shows between the slots either, across the whole row.
    Click(492, 450);
    ASSERT_EQ(rDialogue->GetSelectedTalker(), 0);
    Rest(30);
    const TwoDimensionReal& rFirst = rDialogue->GetBarRect(4);
    const TwoDimensionReal& rLast = rDialogue->GetBarRect(4 + VeilwoodDialogue::cxInventorySlots - 1);
    EXPECT_EQ(CountNear(Capture(), static_cast<int>(rFirst.mLft), static_cast<int>(rFirst.mTop), static_cast<int>(rLast.mRgt),
                        static_cast<int>(rLast.mBot), {200, 160, 50}),
              0);
}

// The talkers' portraits end where the scene ends: the black band under the row of
// found objects stays black, before anyone is chosen and once Hale is.
TEST_F(SampleVeilwoodStory, TheTalkersEndAboveTheBottomBand)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    const int tBandTop = static_cast<int>(rDialogue->GetBarRect(4).mBot) + 4;
    const int tBandArea = (veilwoodtest::cxCanvasH - tBandTop) * veilwoodtest::cxCanvasW;
    for (const bool tChosen : {false, true}) {
        SCOPED_TRACE(tChosen ? "Hale chosen" : "no one chosen");
        if (tChosen) Click(492, 450);
        Rest(30);
        ASSERT_EQ(rDialogue->GetSelectedTalker(), tChosen ? 0 : -1);
        ASSERT_EQ(rDialogue->GetBarDrop(), 0.0f);
        EXPECT_EQ(CountNear(Capture(), 0, tBandTop, veilwoodtest::cxCanvasW, veilwoodtest::cxCanvasH, {0, 0, 0}), tBandArea);
    }
}

TEST_F(SampleVeilwoodStory, TheTalkButtonsAndTheCreditsBoxHideThePier)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ClickBar(0);
    Click(492, 450);
    ASSERT_EQ(rDialogue->GetSelectedTalker(), 0);
    mControls->SetMouseCoordsByCanvas(1300, 100, 0);
    Rest(30);
    {
        const Shot tShot = Capture();
        for (int tRect : {static_cast<int>(VeilwoodDialogue::cxTalkLater), static_cast<int>(VeilwoodDialogue::cxTalkChat)}) {
            const TwoDimensionReal& rBox = rDialogue->GetTalkRect(tRect);
            EXPECT_LE(ColourSpread(tShot, static_cast<int>(rBox.mLft) + 150, static_cast<int>(rBox.mTop) + 4,
                                   static_cast<int>(rBox.mRgt) - 4, static_cast<int>(rBox.mBot) - 4),
                      2)
                << tRect;
        }
    }
    ClickTalk(VeilwoodDialogue::cxTalkLater);
    ClickBar(0);
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }));
    ASSERT_NO_FATAL_FAILURE(TakeTheNameAndPlayToTheCredits());
    mControls->SetMouseCoordsByCanvas(683, 100, 0);
    Rest(30);
    const Shot tShot = Capture();
    TwoDimensionReal tCredits;
    ASSERT_TRUE(rDialogue->GetCreditsBox(tCredits));
    // The margin above the words, across the lantern's glow and the sky.
    EXPECT_LE(ColourSpread(tShot, static_cast<int>(tCredits.mLft) + 2, static_cast<int>(tCredits.mTop) + 2,
                           static_cast<int>(tCredits.mRgt) - 2, static_cast<int>(tCredits.mTop) + 14),
              2);
}

// The closing line's continue marker waits clear of its words: no letter in the
// columns the marker takes, nor in the few just left of it.
TEST_F(SampleVeilwoodStory, TheCreditsMarkerStandsClearOfTheirLastLetter)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ClickBar(1);
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsNameEntryActive(); }));
    ASSERT_NO_FATAL_FAILURE(TakeTheNameAndPlayToTheCredits());
    ASSERT_NE(std::string(VeilwoodDialogue::Fetch()->GetText()).find("Thank you for playing."), std::string::npos);
    mControls->SetMouseCoordsByCanvas(683, 100, 0);
    Rest(30);
    const Shot tShot = Capture();
    TwoDimensionReal tCredits;
    ASSERT_TRUE(VeilwoodDialogue::Fetch()->GetCreditsBox(tCredits));
    const int tTop = static_cast<int>(tCredits.mTop);
    const int tBot = static_cast<int>(tCredits.mBot);
    int tMarkerLft = veilwoodtest::cxCanvasW;
    int tMarkerRgt = -1;
    for (int y = tTop; y < tBot; y++) {
        for (int x = static_cast<int>(tCredits.mLft); x < static_cast<int>(tCredits.mRgt); x++) {
            if (!tShot.IsNear(x, y, 200, 40, 40, 40)) continue;
            tMarkerLft = std::min(tMarkerLft, x);
            tMarkerRgt = std::max(tMarkerRgt, x);
        }
    }
    ASSERT_GE(tMarkerRgt, tMarkerLft) << "no marker on the credits";
    EXPECT_GT(tShot.CountLight(static_cast<int>(tCredits.mLft), tTop, tMarkerLft - 6, tBot), 2000);
    EXPECT_EQ(tShot.CountLight(tMarkerLft - 6, tTop, tMarkerRgt + 1, tBot), 0) << "letters under or beside the marker";
}

TEST_F(SampleVeilwoodStory, EachDecisionAnswersOverAllOfItsDrawnButton)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    Key(SDL_SCANCODE_RETURN);
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->AreDecisionsActive() && !rDialogue->IsTyping(); }));
    // "Stay by the boats", the second button, hovered: its light box's row through the
    // middle runs inside what answers a click.
    const TwoDimensionReal& rBoats = static_cast<const VeilwoodDecisionPack*>(rDialogue->GetDecisionList()->GetElementBySlot(1))->mRect;
    ASSERT_GT(rBoats.GetWidth(), 600.0f);
    const int tRow = static_cast<int>(rBoats.mYCenter) + 25;
    mControls->SetMouseCoordsByCanvas(static_cast<int>(rBoats.mXCenter), static_cast<int>(rBoats.mYCenter), 0);
    Rest(4);
    ASSERT_EQ(rDialogue->GetHoveredDecision(), 1);
    const Shot tShot = Capture();
    int tLft = veilwoodtest::cxCanvasW, tRgt = -1;
    for (int x = 0; x < veilwoodtest::cxCanvasW; x++) {
        if (!tShot.IsNear(x, tRow, 245, 245, 240, 12)) continue;
        tLft = std::min(tLft, x);
        tRgt = std::max(tRgt, x);
    }
    ASSERT_GE(tRgt, 0);
    EXPECT_GE(tLft, static_cast<int>(rBoats.mLft));
    EXPECT_LE(tRgt, static_cast<int>(rBoats.mRgt));
    // The unhovered button's box, where it is drawn, lies inside its click box too.
    const Placed tBlack = PlacedAt(Image("Root/Images/UI/Dialogue/DecisionBlack"));
    EXPECT_GE(rBoats.mLft - 15.0f + tBlack.mLft, rBoats.mLft);
    EXPECT_LE(rBoats.mLft - 15.0f + tBlack.mRgt, rBoats.mRgt + 1.0f);
    // A click at the drawn box's right end takes the answer.
    Click(tRgt - 2, tRow);
    ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 300));
    EXPECT_EQ(Shown(), "The boats it is. I'll fetch a lantern.");
}

TEST_F(SampleVeilwoodStory, TheLighthouseStandsOnScreenAndTheTimeWordIsReadable)
{
    // The opening line, the harbour behind it, nobody on stage: the lighthouse's white
    // tower shows without any panning.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_TRUE(PlayByClicks([this] { return Waits(); }));
    mControls->SetMouseCoordsByCanvas(683, 300, 0);
    Rest(60);
    // (The moon, left of the middle, is nearly as white.)
    EXPECT_GT(CountNear(Capture(), 1000, 0, veilwoodtest::cxCanvasW, 560, {220, 220, 226}), 1000);

    // At the pier, the word TIME by the time bar is as tall as a small word is read.
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    Rest(30);
    const Shot tShot = Capture();
    int tTop = veilwoodtest::cxCanvasH, tBot = -1;
    for (int y = 0; y < 34; y++) {
        if (tShot.CountLight(600, y, 755, y + 1) == 0) continue;
        tTop = std::min(tTop, y);
        tBot = std::max(tBot, y);
    }
    ASSERT_GE(tBot, 0) << "no TIME word";
    EXPECT_GE(tBot - tTop + 1, 14);
}

// The white of the lighthouse's tower and its lamp (tools/veilwoodsceneart.py), where
// the lighthouse picture stands it: right of the middle of the stage, above the text box.
int CountTower(const Shot& pShot)
{
    return CountNear(pShot, 1020, 160, 1135, 470, {226, 226, 232}) + CountNear(pShot, 1020, 160, 1135, 470, {250, 236, 160});
}

TEST_F(SampleVeilwoodStory, TheWalkToTheLighthouseEndsBeforeItsPictureWhichTheGalleryKeeps)
{
    struct Ending
    {
        int mButtonY;
        const char* mBackground;
        bool mTowerShown;
    };
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    Click(600, 650);
    for (const Ending& rEnding : {Ending{291, "Root/Images/Backgrounds/All/Lighthouse", true},
                                  Ending{411, "Root/Images/Backgrounds/All/Harbour", false}}) {
        SCOPED_TRACE(rEnding.mBackground);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
        Click(200, 450);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
        ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
        Key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->AreDecisionsActive() && !VeilwoodDialogue::Fetch()->IsTyping(); }));
        EXPECT_LT(CountTower(Capture()), 500) << "a tower before the walk";
        Click(683, rEnding.mButtonY);
        // On to the branch's last words, and the picture's fade and the stage's settled.
        ASSERT_TRUE(PlayByClicks([this] { return Waits() && !strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Thought"); }));
        Rest(90);
        EXPECT_STREQ(Story()->GetLastBackgroundPath(), rEnding.mBackground);
        const int tTower = CountTower(Capture());
        if (rEnding.mTowerShown) EXPECT_GT(tTower, 8000);
        else EXPECT_LT(tTower, 500);
        // The credits and the title again, for the next ending.
        ASSERT_TRUE(PlayByClicks([this] { return Title() != nullptr; }));
    }
    // The lighthouse seen is the gallery's second picture, kept in its file for later runs.
    EXPECT_NE(ktest::TempDir::Read("Saves/GalleryData.blf").find("Lighthouse"), std::string::npos);
    Click(200, 550);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenGallery);
    EXPECT_STREQ(Title()->GetGalleryName(1), "Root/Images/Backgrounds/All/Lighthouse");
    // Both endings seen, the gallery holds no cell that stays locked.
    ASSERT_GT(Title()->GetGalleryLength(), 0);
    for (int i = 0; i < Title()->GetGalleryLength(); i++) EXPECT_NE(Title()->GetGalleryName(i), nullptr) << "cell " << i << " never unlocks";
    Rest(60);
    EXPECT_GT(CountNear(Capture(), 565, 110, 840, 310, {226, 226, 232}), 200);
}

// The pier in the gallery, enlarged and in its cell, and on the save card is the pier
// the player saw on arriving: across their width, the deck ends, the crates and the
// lighthouse stand where they stood across the screen.
TEST_F(SampleVeilwoodStory, TheGalleryAndTheSaveCardShowThePierAsItWasPlayed)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_EQ(Story()->GetBackgroundOffset(), 0.0f);
    struct Landmark
    {
        const char* mName;
        Colour mColour;
        bool mRightEnd;  // where it ends on the right, else its middle
    };
    const Landmark cxLandmarks[] = {
        {"the deck's end", {96, 74, 56}, true}, {"the crates", {170, 110, 50}, false}, {"the lighthouse's lamp", {250, 236, 160}, false}};
    // Where a landmark stands across (pLft, pTop)-(pRgt, pBot), 0 at its left edge and
    // 1 at its right; -1 when it is not there.
    auto Across = [](const Shot& pShot, int pLft, int pTop, int pRgt, int pBot, const Landmark& pMark) {
        int tFirst = pRgt, tLast = -1, tCount = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                if (!pShot.IsNear(x, y, pMark.mColour.mR, pMark.mColour.mG, pMark.mColour.mB, 12)) continue;
                tFirst = std::min(tFirst, x);
                tLast = std::max(tLast, x);
                tCount++;
            }
        }
        if (tCount < 12) return -1.0;
        const double tAt = pMark.mRightEnd ? tLast + 1.0 : (tFirst + tLast + 1.0) / 2.0;
        return (tAt - pLft) / (pRgt - pLft);
    };
    // The scene between the guide strip and the bar.
    const Shot tScene = Capture();
    std::vector<double> tPlayed;
    for (const Landmark& rMark : cxLandmarks) {
        tPlayed.push_back(Across(tScene, 0, 100, veilwoodtest::cxCanvasW, 600, rMark));
        ASSERT_GT(tPlayed.back(), 0.0) << rMark.mName << " not on the pier";
    }
    auto Compare = [&](const Shot& pShot, int pLft, int pTop, int pRgt, int pBot) {
        for (size_t i = 0; i < tPlayed.size(); i++)
            EXPECT_NEAR(Across(pShot, pLft, pTop, pRgt, pBot, cxLandmarks[i]), tPlayed[i], 0.02) << cxLandmarks[i].mName;
    };

    ASSERT_NO_FATAL_FAILURE(OpenTheLoadScreen());
    Rest(30);
    {
        SCOPED_TRACE("the save card");
        const float tLft = Title()->GetCardLeft(0);
        ASSERT_STREQ(Title()->GetPreview(0).mPlayerName, "Vor");
        Compare(Capture(), static_cast<int>(tLft), 193, static_cast<int>(tLft + VeilwoodMenu::cxCardPictureW), 363);
    }
    Click(50, 15);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
    Rest(30);
    Click(200, 550);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenGallery);
    ASSERT_STREQ(Title()->GetGalleryName(0), "Root/Images/Backgrounds/All/Harbour");
    Rest(30);
    {
        SCOPED_TRACE("the gallery's cell");
        Compare(Capture(), 315, 130, 315 + 228, 130 + 158);
    }
    Click(315 + 114, 130 + 79);
    ASSERT_EQ(Title()->GetZoomedCell(), 0);
    Rest(30);
    {
        SCOPED_TRACE("the enlarged picture");
        Compare(Capture(), 300, 116, 1066, 653);
    }
}

TEST_F(SampleVeilwoodStory, EveryImageTheStoryNamesIsLoaded)
{
    // Each whole image path written in any of the story's scripts, the title's art
    // loaded and the cast made, as when a game has started.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    std::vector<std::string> tPaths;
    for (const auto& rFile : std::filesystem::recursive_directory_iterator(std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Veilwood")) {
        if (rFile.path().extension() != ".lua") continue;
        const std::string tText = ktest::TempDir::Read(rFile.path().string());
        for (size_t tAt = tText.find("Root/Images/"); tAt != std::string::npos; tAt = tText.find("Root/Images/", tAt + 1)) {
            const size_t tEnd = tText.find_first_of("\"']|", tAt);
            const std::string tPath = tText.substr(tAt, tEnd - tAt);
            // A folder that a name is added to in the script.
            if (tPath.back() != '/') tPaths.push_back(tPath);
        }
    }
    EXPECT_NE(std::find(tPaths.begin(), tPaths.end(), "Root/Images/Backgrounds/All/Lighthouse"), tPaths.end());
    for (const std::string& rPath : tPaths) EXPECT_NE(Image(rPath.c_str()), nullptr) << rPath;
}

// --- Clicks while a line types -------------------------------------------------------

// At the slowest text speed a click while a line types shows the whole line at once,
// tags and all, and waits; the next click goes on to the next line.
TEST_F(SampleVeilwoodStory, AClickWhileALineTypesShowsItWholeAndTheNextClickGoesOn)
{
    VeilwoodMenu::xSpeedupFlag = false;
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    rDialogue->SetAppendSpeed(1.0f / 6.0f);
    ASSERT_TRUE(PlayByClicks([this, rDialogue] { return rDialogue->IsTyping() && Shown().size() >= 4; }, nullptr, 400));
    const std::string tPart = Shown();
    Click(cxOnX, cxOnY);
    EXPECT_FALSE(rDialogue->IsTyping()) << "typed so far: " << tPart;
    EXPECT_EQ(Shown(), "The lamp on the pier flickers. Then everything is still.");
    EXPECT_TRUE(Waits());

    Click(cxOnX, cxOnY);
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsTyping(); }, nullptr, 30));
    EXPECT_STREQ(rDialogue->GetText(), "Something was left on the pier. I should look around.");
}

// The sample's own voices on a mixer that only runs when asked to, so a blip played
// stays playing until the mixer is run past its end.
class SampleVeilwoodVoices : public SampleVeilwoodStory
{
protected:
    void SetUp() override
    {
        SampleVeilwoodStory::SetUp();
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
    }
    void TearDown() override
    {
        SampleVeilwoodStory::TearDown();
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
    }
    // Every sound started so far played out.
    void Silence()
    {
        std::vector<float> tBuffer(2 * 44100);
        for (int i = 0; i < 5; i++) mMixer.Render(tBuffer.data(), 44100);
    }

    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ktest::ValueGuard<bool> mVoiceTicks{VeilwoodDialogue::xAllowVoiceTicks, true};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
};

// A click that shows the opening thought whole is heard in the thought's voice.
TEST_F(SampleVeilwoodVoices, AClickThatFillsALineSoundsItsSpeakersVoice)
{
    VeilwoodMenu::xSpeedupFlag = false;
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    rDialogue->SetAppendSpeed(1.0f / 6.0f);
    ASSERT_TRUE(PlayByClicks([this, rDialogue] { return rDialogue->IsTyping() && Shown().size() >= 4; }, nullptr, 400));
    // The typing held where it stands, and the blips it gave so far heard out.
    rDialogue->SetAppendSpeed(0.0f);
    Silence();
    AudioPackage* rThought = mAudio->GetSoundPack("Voice|Thought");
    ASSERT_NE(rThought, nullptr);
    ASSERT_FALSE(rThought->IsPlaying());
    Click(cxOnX, cxOnY);
    ASSERT_FALSE(rDialogue->IsTyping());
    EXPECT_TRUE(rThought->IsPlaying());
}

// --- Loads ------------------------------------------------------------------------------

class SampleVeilwoodLoad : public SampleVeilwoodStory
{
protected:
    // A game played to Mei's question, saved there, and loaded from its card (the pencil
    // pressed first when pRename): the story runs again.
    void LoadAtTheQuestion(bool pRename)
    {
        ASSERT_NO_FATAL_FAILURE(ReachThePier());
        ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
        Key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->AreDecisionsActive() && !VeilwoodDialogue::Fetch()->IsTyping(); }));
        ASSERT_STREQ(Story()->GetCheckpointName(), "Shelter");
        ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave(pRename));
    }
};

// The share of the outline of pBox, 3 wide, that is lighter than the pixels 5 outside and
// 8 inside it: near 1 for the frame of a box drawn there, near 0 for a scene whose few
// light streaks cross it. The letterbox bar stands for the outside of the bottom edge.
float FrameShare(const Shot& pShot, const Placed& pBox)
{
    auto Light = [&pShot](int pX, int pY) {
        const uint8_t* rPixel = pShot.At(pX, pY);
        return rPixel[0] + rPixel[1] + rPixel[2];
    };
    const int tLft = static_cast<int>(pBox.mLft), tTop = static_cast<int>(pBox.mTop);
    const int tRgt = static_cast<int>(pBox.mRgt) - 1, tBot = static_cast<int>(pBox.mBot) - 1;
    int tFrame = 0;
    int tOutline = 0;
    for (int d = 0; d < 3; d++) {
        for (int x = tLft + 10; x < tRgt - 10; x++) {
            tFrame += Light(x, tTop + d) > Light(x, tTop - 5) + 60 && Light(x, tTop + d) > Light(x, tTop + 8) + 60;
            tFrame += Light(x, tBot - d) > Light(x, tBot + 5) + 60 && Light(x, tBot - d) > Light(x, tBot - 8) + 60;
        }
        for (int y = tTop + 10; y < tBot - 10; y++) {
            tFrame += Light(tLft + d, y) > Light(tLft - 5, y) + 60 && Light(tLft + d, y) > Light(tLft + 8, y) + 60;
            tFrame += Light(tRgt - d, y) > Light(tRgt + 5, y) + 60 && Light(tRgt - d, y) > Light(tRgt - 8, y) + 60;
        }
        tOutline += 2 * (tRgt - tLft - 20) + 2 * (tBot - tTop - 20);
    }
    return static_cast<float>(tFrame) / static_cast<float>(tOutline);
}

// The load's two info lines stand in the info box with Mei and Rook on stage: the box
// hides them wholly behind it, no empty text box stands under it, and the cast's figures
// fade out into a shade above the letterbox instead of ending in the open.
TEST_F(SampleVeilwoodLoad, TheInfoLinesOverTheCastStandAloneAndTheFiguresFadeOutBelow)
{
    ASSERT_NO_FATAL_FAILURE(LoadAtTheQuestion(false));
    const Placed tInfoBox = PlacedAt(Image("Root/Images/UI/Dialogue/InfoBoxBot"));
    const Placed tTextBox = PlacedAt(Image("Root/Images/UI/Dialogue/DialogueBlack"));
    int tInfoLines = 0;
    ASSERT_TRUE(PlayByClicks([] { return VeilwoodDialogue::Fetch()->AreDecisionsActive(); }, [&] {
        if (strcmp(VeilwoodDialogue::Fetch()->GetSpeaker(), "Info")) return;
        tInfoLines++;
        SCOPED_TRACE(Shown());
        int tOnStage = 0;
        for (int i = 0; i < VeilwoodDialogue::cxCharacterSlots; i++) tOnStage += VeilwoodDialogue::Fetch()->GetSlotCharacter(i) != nullptr;
        ASSERT_GE(tOnStage, 2) << "Mei and Rook are not on stage";
        mControls->SetMouseCoordsByCanvas(683, 100, 0);
        Rest(30);
        const Shot tShot = Capture();
        // Under the info box's three lines, over Mei's figure: the box's own colour alone.
        const int tLft = static_cast<int>(tInfoBox.mLft) + 10;
        const int tRgt = static_cast<int>(tInfoBox.mRgt) - 60;
        EXPECT_LE(ColourSpread(tShot, tLft, 455, tRgt, static_cast<int>(tInfoBox.mBot) - 10), 2) << "the cast shows through the info box";
        EXPECT_LT(FrameShare(tShot, tTextBox), 0.1f) << "an empty text box stands under the info line";
        // From below the lowest the figures reach down to the letterbox, one even shade.
        EXPECT_LE(ColourSpread(tShot, 0, 640, veilwoodtest::cxCanvasW, 734), 4) << "the cast's figures end in the open";
    }));
    EXPECT_EQ(tInfoLines, 2);
}

// A rename asked for at the load opens its entry over the load's first line, an info
// line: the entry's words stand alone, with no dimmed info plate or box under them.
TEST_F(SampleVeilwoodLoad, TheRenameAtTheLoadStandsAloneOverTheInfoLine)
{
    ASSERT_NO_FATAL_FAILURE(LoadAtTheQuestion(true));
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsNameEntryActive(); }, nullptr, 120));
    ASSERT_STREQ(rDialogue->GetSpeaker(), "Info");
    mControls->SetMouseCoordsByCanvas(683, 100, 0);
    // Past the level's fade-in.
    Rest(60);
    const Shot tShot = Capture();
    // Left of "My name is:", within the info plate: the dimmed letters of "Info", grey,
    // would lie there.
    int tPromptLft = veilwoodtest::cxCanvasW;
    for (int y = 230; y < 285; y++)
        for (int x = 0; x < veilwoodtest::cxCanvasW; x++)
            if (tShot.CountLight(x, y, x + 1, y + 1)) tPromptLft = std::min(tPromptLft, x);
    const Placed tPlate = PlacedAt(Image("Root/Images/UI/Dialogue/InfoBoxTop"));
    ASSERT_LT(static_cast<int>(tPlate.mLft) + 20, tPromptLft - 4);
    int tGrey = 0;
    for (int y = static_cast<int>(tPlate.mTop); y < static_cast<int>(tPlate.mBot); y++) {
        for (int x = static_cast<int>(tPlate.mLft); x < tPromptLft - 4; x++) {
            const uint8_t* rPixel = tShot.At(x, y);
            const int tLow = std::min({rPixel[0], rPixel[1], rPixel[2]});
            const int tHigh = std::max({rPixel[0], rPixel[1], rPixel[2]});
            tGrey += tLow >= 35 && tHigh - tLow <= 12;
        }
    }
    EXPECT_EQ(tGrey, 0) << "the dimmed info plate lies under the name entry";
    // Typed and taken, the info line shows again.
    Key(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    EXPECT_GT(Capture().CountLight(static_cast<int>(tPlate.mLft), static_cast<int>(tPlate.mTop), static_cast<int>(tPlate.mRgt),
                                   static_cast<int>(tPlate.mBot)),
              200);
}

// The middle, across the screen, of the red of Mei's hair above the text box: dimmed
// under the name entry or not. -1 with none to be seen.
int HairCentre(const Shot& pShot)
{
    long tSum = 0;
    long tCount = 0;
    for (int y = 60; y < 250; y++) {
        for (int x = 0; x < veilwoodtest::cxCanvasW; x++) {
            const uint8_t* rPixel = pShot.At(x, y);
            if (rPixel[0] < 8 || rPixel[0] <= 2 * rPixel[1] || rPixel[0] <= 2 * rPixel[2]) continue;
            tSum += x;
            tCount++;
        }
    }
    return tCount > 200 ? static_cast<int>(tSum / tCount) : -1;
}

// A game saved as Mei hears the name and played on until Rook speaks, so that Mei stands
// aside for him; its save loaded with a rename: under the name entry Mei already stands
// where the story goes on with her, at the centre, and stays there once the name is taken.
TEST_F(SampleVeilwoodLoad, TheRenameAtTheLoadShowsTheCastWhereTheStoryGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    ASSERT_NO_FATAL_FAILURE(ReachTheNameEntry());
    Key(SDL_SCANCODE_RETURN);
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayByClicks([this, rDialogue] { return Waits() && !strcmp(rDialogue->GetSpeaker(), "Rook"); }));
    mControls->SetMouseCoordsByCanvas(683, 100, 0);
    Rest(40);
    ASSERT_STREQ(Story()->GetCheckpointName(), "Storm");
    const int tAside = HairCentre(Capture());
    ASSERT_GE(tAside, 0);
    ASSERT_LT(tAside, 500) << "Mei does not stand aside while Rook speaks";

    ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave(true));
    ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsNameEntryActive(); }, nullptr, 120));
    mControls->SetMouseCoordsByCanvas(683, 100, 0);
    Rest(60);
    const int tUnderEntry = HairCentre(Capture());
    Key(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(rDialogue->IsNameEntryActive());
    Rest(30);
    const int tAfter = HairCentre(Capture());
    EXPECT_NEAR(tAfter, 683, 40);
    EXPECT_NEAR(tUnderEntry, tAfter, 8) << "Mei moves once the name is taken";
}

// Each checkpoint's save, loaded: the first line says where the game resumes and the
// next whom the player plays, before the story goes on.
TEST_F(SampleVeilwoodLoad, EveryLoadFirstSaysWhereItResumes)
{
    struct Checkpoint
    {
        const char* mName;
        const char* mWhere;
    };
    for (const Checkpoint& rCheckpoint : {Checkpoint{"Harbour", "Loaded at the checkpoint, before the search."},
                                          Checkpoint{"Storm", "Loaded at the checkpoint, as Mei hears your name."},
                                          Checkpoint{"Shelter", "Loaded at the checkpoint, at Mei's question."}}) {
        SCOPED_TRACE(rCheckpoint.mName);
        for (const char* rSlot : {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf"}) std::remove(rSlot);
        if (!strcmp(rCheckpoint.mName, "Shelter")) {
            ASSERT_NO_FATAL_FAILURE(LoadAtTheQuestion(false));
        } else {
            ASSERT_NO_FATAL_FAILURE(ReachTheCheckpoint(rCheckpoint.mName));
            ASSERT_NO_FATAL_FAILURE(LoadTheFirstSave());
        }
        std::vector<std::string> tLines;
        ASSERT_TRUE(PlayByClicks([&] { return tLines.size() >= 2; }, [&] { tLines.push_back(Shown()); }))
            << ::testing::PrintToString(tLines);
        EXPECT_EQ(tLines[0], rCheckpoint.mWhere);
        EXPECT_EQ(tLines[1], "Playing as Vor.");
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
    }
}

// In Talk mode a click that finds nothing says why: a spot of the pier clicked is
// looked at in Look mode, in gold, and the empty row pointed at says that nothing is
// found yet rather than asking for someone to be chosen.
TEST_F(SampleVeilwoodStory, TalkModeSaysWhyAClickFindsNothing)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    auto Said = [this](int pX, int pY) {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Rest(20);
        return Capture();
    };
    const TwoDimensionReal& rSlot = rDialogue->GetBarRect(4);
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    const auto tEmptyRow = LightMask(Said(static_cast<int>(rSlot.mXCenter), static_cast<int>(rSlot.mYCenter)), 400, 38, 966, 80);

    const TwoDimensionReal tCrates = SpotOnScreen("Crates");
    ASSERT_GT(tCrates.mXCenter, rDialogue->GetTalkRect(VeilwoodDialogue::cxTalkRightArrow).mRgt);
    Click(static_cast<int>(tCrates.mXCenter), static_cast<int>(tCrates.mYCenter));
    EXPECT_TRUE(rDialogue->IsTalking());
    EXPECT_EQ(rDialogue->GetCloseupObject(), nullptr);
    EXPECT_GT(CountNear(Said(683, 300), 400, 38, 966, 80, {255, 209, 89}), 200) << "the click on the crates went unanswered";

    ClickBar(0);
    LookAt("Lantern");
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    const auto tLanternRow = LightMask(Said(static_cast<int>(rSlot.mXCenter), static_cast<int>(rSlot.mYCenter)), 400, 38, 966, 80);
    EXPECT_GT(MaskDifference(tEmptyRow, tLanternRow), 100u) << "the empty row asks for someone to be chosen";
}

// In Talk mode with the lantern found and no one chosen, only the lantern's slot asks
// for someone to show it to. An empty slot and the two arrows, dimmed with nothing to
// scroll, hold nothing to show: pointed at or clicked, the line under the time bar
// reads as it does over the scene.
TEST_F(SampleVeilwoodStory, TheRowsEmptySlotsAndDimmedArrowsAskForNothing)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    LookAt("Lantern");
    ClickBar(0);
    ASSERT_TRUE(rDialogue->IsTalking());
    auto Said = [this](int pX, int pY) {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Rest(20);
        return LightMask(Capture(), 400, 38, 966, 80);
    };
    const auto tOverScene = Said(683, 300);
    const TwoDimensionReal& rLantern = rDialogue->GetBarRect(4);
    ASSERT_GT(MaskDifference(tOverScene, Said(static_cast<int>(rLantern.mXCenter), static_cast<int>(rLantern.mYCenter))), 100u)
        << "the lantern's slot asks for nothing";

    struct Place
    {
        const char* mName;
        int mRect;
    };
    for (const Place& rPlace : {Place{"an empty slot", 5}, Place{"the last slot", 4 + VeilwoodDialogue::cxInventorySlots - 1},
                                Place{"the left arrow", 2}, Place{"the right arrow", 3}}) {
        SCOPED_TRACE(rPlace.mName);
        const TwoDimensionReal& rBox = rDialogue->GetBarRect(rPlace.mRect);
        const int tX = static_cast<int>(rBox.mXCenter);
        const int tY = static_cast<int>(rBox.mYCenter);
        EXPECT_LT(MaskDifference(tOverScene, Said(tX, tY)), 20u) << "pointing at it asks for something";
        Click(tX, tY);
        EXPECT_TRUE(rDialogue->IsTalking());
        EXPECT_EQ(rDialogue->GetSelectedTalker(), -1);
        EXPECT_LT(MaskDifference(tOverScene, Said(tX, tY)), 20u) << "the click on it was answered";
        EXPECT_LT(MaskDifference(tOverScene, Said(683, 300)), 20u) << "the click on it was answered";
    }
}

// Every guide line under the time bar stands wholly on its dark strip, descenders
// and all: around the strip the screen is as it is with no line drawn (while the words
// of a look are read), in Look mode and for each of Talk mode's lines, the gold
// answers among them.
TEST_F(SampleVeilwoodStory, EachGuideLineStandsWhollyOnItsStrip)
{
    ASSERT_NO_FATAL_FAILURE(ReachThePier());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    const int cxStripLft = 200, cxStripTop = 38, cxStripRgt = 1166, cxStripBot = 80;
    const int cxBandBot = 120;
    const TwoDimensionReal& rSlot = rDialogue->GetBarRect(4);
    const int tSlotX = static_cast<int>(rSlot.mXCenter), tSlotY = static_cast<int>(rSlot.mYCenter);
    auto Rested = [this](int pX, int pY) {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Rest(20);
        return Capture();
    };
    // The screen with no line, taken once every step has shown its own.
    Shot tBare;
    // Pixels above, beside and under the strip, down to the band's foot, that differ
    // from the screen with no line; the time bar, which a look shortens, aside.
    auto Outside = [&](const Shot& pShot) {
        int tCount = 0;
        for (int y = 0; y < cxBandBot; y++) {
            for (int x = 0; x < veilwoodtest::cxCanvasW; x++) {
                if (y >= cxStripTop && y < cxStripBot && x >= cxStripLft && x < cxStripRgt) continue;
                if (y >= 5 && y < 30 && x >= 750 && x < 995) continue;
                const uint8_t* rNow = pShot.At(x, y);
                const uint8_t* rBare = tBare.At(x, y);
                if (abs(rNow[0] - rBare[0]) > 24 || abs(rNow[1] - rBare[1]) > 24 || abs(rNow[2] - rBare[2]) > 24) tCount++;
            }
        }
        return tCount;
    };
    const TwoDimensionReal tCrates = SpotOnScreen("Crates");
    // What is done, then where the mouse rests while the line shows.
    struct Step
    {
        const char* mLine;
        std::function<void()> mDo;
        bool mOnRow;
    };
    const std::vector<Step> tSteps = {
        {"Look", [] {}, false},
        {"Talk, no one chosen", [&] { ClickBar(0); }, false},
        {"Talk, a spot clicked", [&] { Click(static_cast<int>(tCrates.mXCenter), static_cast<int>(tCrates.mYCenter)); }, false},
        // The gold answer has had its time.
        {"Talk, the empty row pointed at", [&] { Rest(VeilwoodDialogue::cxShowToNoOneTicks); }, true},
        {"Talk, the keeper chosen, nothing found", [&] { Click(492, 450); }, false},
        {"Talk, the row pointed at with the lantern found",
         [&] {
             ClickTalk(VeilwoodDialogue::cxTalkLater);
             ClickBar(0);
             LookAt("Lantern");
             ClickBar(0);
         },
         true},
        {"Talk, the row clicked with no one chosen", [&] { Click(tSlotX, tSlotY); }, false},
        {"Talk, the keeper chosen, the lantern found",
         [&] {
             Rest(VeilwoodDialogue::cxShowToNoOneTicks);
             Click(492, 450);
         },
         false},
    };
    std::vector<Shot> tShots;
    for (const Step& rStep : tSteps) {
        rStep.mDo();
        tShots.push_back(rStep.mOnRow ? Rested(tSlotX, tSlotY) : Rested(683, 300));
    }
    EXPECT_EQ(rDialogue->GetSelectedTalker(), 0);
    EXPECT_EQ(rDialogue->GetDiscoveredObjects()->GetListSize(), 1);
    // Back in Look mode, the rope clicked: its words are read with no line drawn.
    ClickTalk(VeilwoodDialogue::cxTalkLater);
    ClickBar(0);
    ASSERT_FALSE(rDialogue->IsTalking());
    ClickSpotOnly("Rope");
    ASSERT_TRUE(PlayByClicks([this] { return Waits(); }, nullptr, 600));
    tBare = Rested(683, 300);
    // Each step shows a line of its own: the strip reads otherwise than at the step before.
    Shot tBefore = tBare;
    for (size_t i = 0; i < tSteps.size(); i++) {
        SCOPED_TRACE(tSteps[i].mLine);
        const Shot& tShot = tShots[i];
        int tLetters = 0;
        int tChanged = 0;
        for (int y = cxStripTop; y < cxStripBot; y++) {
            for (int x = cxStripLft; x < cxStripRgt; x++) {
                tLetters += tShot.At(x, y)[0] >= 180 && tShot.At(x, y)[1] >= 150;
                tChanged += abs(tShot.At(x, y)[0] - tBefore.At(x, y)[0]) > 60 || abs(tShot.At(x, y)[2] - tBefore.At(x, y)[2]) > 60;
            }
        }
        EXPECT_GT(tLetters, 200) << "no line on the strip";
        EXPECT_GT(tChanged, 200) << "the line of the step before";
        EXPECT_EQ(Outside(tShot), 0) << "the line reaches past its strip";
        tBefore = tShot;
    }
}

// The lamp's glitch on the opening line is what the Flashing Images setting governs:
// for whichever effects it rolls, the screen during it looks otherwise with the
// setting on than with it off.
TEST_F(SampleVeilwoodStory, TheLampsGlitchIsDrawnOnlyWithFlashingImagesOn)
{
    ktest::ValueGuard<bool> tFlashing{OptionsManager::xAllowFlashingImages, true};
    // The line typed at the speed a new player meets it, its glitch after the fade-in.
    VeilwoodMenu::xSpeedupFlag = false;
    for (const unsigned tSeed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(tSeed);
        srand(tSeed);
        ASSERT_NO_FATAL_FAILURE(StartNewGame());
        VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
        ASSERT_TRUE(PlayByClicks([rDialogue] { return rDialogue->IsGlitching() && rDialogue->GetGlitchTimer() >= 4; }, nullptr, 400));
        ASSERT_GE(Story()->GetFadeInTick(), VeilwoodLevel::cxFadeInTicks);
        OptionsManager::xAllowFlashingImages = true;
        const Shot tOn = Capture();
        OptionsManager::xAllowFlashingImages = false;
        const Shot tOff = Capture();
        OptionsManager::xAllowFlashingImages = true;
        int tDiffer = 0;
        for (int y = 0; y < veilwoodtest::cxCanvasH; y += 2)
            for (int x = 0; x < veilwoodtest::cxCanvasW; x += 2) {
                const uint8_t* rOff = tOff.At(x, y);
                tDiffer += !tOn.IsNear(x, y, rOff[0], rOff[1], rOff[2], 3);
            }
        EXPECT_GT(tDiffer, 50000) << "glitch bits " << rDialogue->GetGlitchBits();
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
    }
}

} // namespace
