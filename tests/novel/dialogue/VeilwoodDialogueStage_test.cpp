// The stage: the character registry, slots filled and closed up, placement
// around the focus, hiding with fades, the cast list of saves, and the two
// character script functions.
#include "VeilwoodDialogueFixture.h"
#include "novel/characters/SpineExpression.h"

#include "support/StderrCapture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using ktest::VeilwoodDialogueTest;

// Gives the stage tests short helpers over the fixture's engine. Slots turns the row into one
// string from left to right, with "-" for an empty place, so a test compares the whole stage at
// once and a character in the wrong slot shows up as well as a missing one.
class VeilwoodStageTest : public VeilwoodDialogueTest
{
protected:
    // Null for a name that is not registered, so a test that follows the pointer must have added
    // the character first.
    VeilwoodDialogueCharacter* C(const char* pName) { return mDialogue->GetCharacter(pName); }
    std::string Slots()
    {
        std::string tSlots;
        for (int i = 0; i < VeilwoodDialogue::cxCharacterSlots; i++) {
            const char* rName = mDialogue->GetSlotName(i);
            tSlots += rName ? rName : "-";
            tSlots += i < VeilwoodDialogue::cxCharacterSlots - 1 ? " " : "";
        }
        return tSlots;
    }
    // Shows the characters through tags at the start of a text, as scenes do: the
    // free tags all run in the second tick, and the placement at its end.
    void ShowByTags(std::initializer_list<const char*> pNames)
    {
        std::string tText;
        for (const char* rName : pNames) tText += std::string("[SHOWCHAR|") + rName + "|Neutral]";
        mDialogue->AppendDialogue((tText + "Hello.").c_str());
        Steps(2);
    }
    std::string List()
    {
        // The list comes back as a malloc'd buffer that the caller must free, so it is copied into
        // a string first. A null result turns into the word "null", which a comparison can show,
        // and free accepts null.
        char* tList = mDialogue->ComposeCharacterList();
        const std::string tCopy = tList ? tList : "null";
        free(tList);
        return tCopy;
    }
};

TEST_F(VeilwoodStageTest, RegistryRefusesNullsTakenNamesAndTwiceRegistered)
{
    AddCharacters({"A"});
    // One object serves all the refusals and is then registered for real, so a refused
    // registration must neither keep nor delete it. After the accepted call the test leaves it to
    // the engine and does not delete it.
    auto* tOther = new VeilwoodDialogueCharacter();
    EXPECT_FALSE(mDialogue->RegisterCharacter("A", tOther));
    EXPECT_FALSE(mDialogue->RegisterCharacter(nullptr, tOther));
    EXPECT_FALSE(mDialogue->RegisterCharacter("B", nullptr));
    // A character already registered as A may not take a second name. The next check makes sure
    // that the refused call did not rename it on the way.
    EXPECT_FALSE(mDialogue->RegisterCharacter("B", C("A")));
    EXPECT_STREQ(C("A")->GetInternalName(), "A");
    ASSERT_TRUE(mDialogue->RegisterCharacter("B", tOther));
    EXPECT_STREQ(tOther->GetInternalName(), "B");
    // Names are looked up exactly.
    EXPECT_EQ(C("b"), nullptr);
    // The lower-case name finds nobody, so the row stays empty.
    mDialogue->ShowCharacter("a", "Happy");
    EXPECT_EQ(Slots(), "- - - - -");
}

TEST_F(VeilwoodStageTest, SlotsFillFromTheCentreAndCloseUpOnHide)
{
    AddCharacters({"A", "B", "C", "D", "E", "F"});
    // Each step builds on the row left by the one before, so the order of the entries matters.
    // Places are filled in the order 2, 3, 1, 4, 0: the centre, then right before left, moving
    // outwards.
    const char* cxSteps[][2] = {
        {"A", "- - A - -"}, {"B", "- - A B -"}, {"C", "- C A B -"}, {"D", "- C A B D"}, {"E", "E C A B D"},
        {"F", "E C A B D"},  // a sixth is refused
    };
    for (const auto& rStep : cxSteps) {
        mDialogue->ShowCharacter(rStep[0]);
        EXPECT_EQ(Slots(), rStep[1]) << rStep[0];
    }
    // Showing one who stands already only sets the emotion.
    mDialogue->ShowCharacter("B", "Shock");
    EXPECT_STREQ(C("B")->GetEmotionName(), "Shocked");
    EXPECT_EQ(Slots(), "E C A B D");

    // These go on from the full row "E C A B D". A gap is closed from the outer side: when A
    // leaves the centre, B and D each move one place left; when C then leaves place 1, E moves
    // right from 0 to 1. F never got a place, so hiding it leaves the row as it is.
    const char* cxHides[][2] = {
        {"A", "E C B D -"}, {"C", "- E B D -"}, {"D", "- E B - -"}, {"E", "- - B - -"}, {"F", "- - B - -"},
    };
    for (const auto& rHide : cxHides) {
        mDialogue->HideCharacter(rHide[0]);
        EXPECT_EQ(Slots(), rHide[1]) << rHide[0];
        // Everyone hidden fades out where they stand, on stage or not.
        EXPECT_TRUE(C(rHide[0])->IsFadingOut()) << rHide[0];
    }
}

TEST_F(VeilwoodStageTest, PlacementAroundTheFocusFadesNewcomersAndSlidesTheRest)
{
    AddCharacters({"A", "B", "C", "D", "E"});
    ShowByTags({"A", "B", "C", "D", "E"});
    // The first one shown takes the focus, and the four who follow do not take it away.
    EXPECT_STREQ(mDialogue->GetFocusName(), "A");
    // On a width of 1366 the focus stands at 683, its neighbours 0.28 of the width away (683 +
    // 382.48 = 1065.48) and the next ones 0.46 away (683 + 628.36 = 1311.36). The left side
    // mirrors this.
    const struct
    {
        const char* mName;
        float mX;
    } cxCentred[] = {{"E", 54.64f}, {"C", 300.52f}, {"A", 683.0f}, {"B", 1065.48f}, {"D", 1311.36f}};
    for (const auto& rCase : cxCentred) {
        VeilwoodDialogueCharacter* rCharacter = C(rCase.mName);
        // The 25-tick move has only just begun here, so GetRenderX gives the place the character
        // is heading for, not a point on the way.
        EXPECT_NEAR(rCharacter->GetRenderX(), rCase.mX, 0.001f) << rCase.mName;
        EXPECT_FLOAT_EQ(rCharacter->GetRenderY(), 572.0f);
        EXPECT_TRUE(rCharacter->IsFadeMove()) << rCase.mName;
        EXPECT_EQ(rCharacter->GetMoveLength(), 25);
        EXPECT_FALSE(rCharacter->GetFadeInFlag());
        EXPECT_EQ(rCharacter->IsFocused(), !strcmp(rCase.mName, "A"));
    }

    // B speaks: the row slides so B stands in the middle.
    mDialogue->AppendDialogue("B: Over here.");
    Step();
    // With B in the middle three characters stand to its left. From the second place outwards the
    // distance is 0.23 of the width per place, so E ends at 683 - 942.54 = -259.54, beyond the
    // left edge, while direct neighbours keep the wider 0.28.
    const struct
    {
        const char* mName;
        float mX;
    } cxOnB[] = {{"E", 683.0f - 3 * 1366 * 0.23f}, {"C", 683.0f - 2 * 1366 * 0.23f}, {"A", 300.52f}, {"B", 683.0f}, {"D", 1065.48f}};
    for (const auto& rCase : cxOnB) {
        VeilwoodDialogueCharacter* rCharacter = C(rCase.mName);
        EXPECT_NEAR(rCharacter->GetRenderX(), rCase.mX, 0.001f) << rCase.mName;
        // Those already on stage slide to their new place; only newcomers fade in at it.
        EXPECT_FALSE(rCharacter->IsFadeMove()) << rCase.mName;
        EXPECT_EQ(rCharacter->GetMoveLength(), 25);
    }
    EXPECT_TRUE(C("B")->IsFocused());
    EXPECT_FALSE(C("A")->IsFocused());
}

TEST_F(VeilwoodStageTest, StagelessSpeakersMoveNobody)
{
    AddCharacters({"A", "B"});
    mDialogue->ShowCharacter("A");
    mDialogue->ShowCharacter("B");
    // Outlasts the 25-tick entrance, so a character found moving in the loop below could only have
    // been set off by the speaker under test.
    Steps(30);
    for (const char* rSpeaker : {"Me", "all", "THOUGHT", "Self", "Info", "Player"}) {
        // The focus itself names the stageless one, as the focus tag can make it.
        mDialogue->FocusCharacter(rSpeaker);
        mDialogue->AppendDialogue((std::string(rSpeaker) + ": Hm.").c_str());
        Step();
        // A was shown first and holds the centre. It must still be there, though neither the focus
        // nor the speaker names anyone in the row.
        EXPECT_FLOAT_EQ(C("A")->GetRenderX(), 683.0f) << rSpeaker;
        EXPECT_FALSE(C("A")->IsMoving()) << rSpeaker;
        EXPECT_FALSE(C("B")->IsMoving()) << rSpeaker;
    }
}

TEST_F(VeilwoodStageTest, EmotionsReadShockAsShockedAndKeepOnNoChange)
{
    AddCharacters({"A"});
    mDialogue->ShowCharacter("A", "Happy");
    EXPECT_STREQ(C("A")->GetEmotionName(), "Happy");
    // Without an emotion argument the character keeps the one it has.
    mDialogue->ShowCharacter("A");
    EXPECT_STREQ(C("A")->GetEmotionName(), "Happy");
    mDialogue->SetCharacterEmotion("A", "Shock");
    EXPECT_STREQ(C("A")->GetEmotionName(), "Shocked");
    // Three calls that must change nothing: the word NoChange, a null emotion and a name nobody
    // has. The single check after them covers all three.
    mDialogue->SetCharacterEmotion("A", "NoChange");
    mDialogue->SetCharacterEmotion("A", nullptr);
    mDialogue->SetCharacterEmotion("Nobody", "Sad");
    EXPECT_STREQ(C("A")->GetEmotionName(), "Shocked");
    mDialogue->HighlightCharacter("A", true);
    EXPECT_TRUE(C("A")->IsOverrideFocused());
    // Showing clears the highlight of one who comes on stage.
    mDialogue->HideCharacter("A");
    // The hide before this is needed: showing someone who is still on stage sets the emotion and
    // nothing else, so the highlight would stay.
    mDialogue->ShowCharacter("A");
    EXPECT_FALSE(C("A")->IsOverrideFocused());
}

TEST_F(VeilwoodStageTest, HiddenWhileFadingInFadesOutFromWhereItStands)
{
    AddCharacters({"A", "B"});
    ShowByTags({"A", "B"});
    // Three ticks into the 25-tick entrance, so the hide below interrupts a fade that is still
    // running.
    Steps(3);
    ASSERT_TRUE(C("B")->IsMoving());
    ASSERT_TRUE(C("B")->IsFadeMove());
    mDialogue->HideCharacter("B");
    EXPECT_TRUE(C("B")->IsFadingOut());
    EXPECT_NEAR(C("B")->GetRenderX(), 1065.48f, 0.001f);
    // Off stage it is still updated until its fade ends, then left alone.
    Steps(15);
    EXPECT_FALSE(C("B")->IsFadingOut());
    EXPECT_EQ(C("B")->GetMoveTimer(), 15);
    // Reading the timer again three ticks later tells a finished fade from a character that is no
    // longer updated: it would have moved past 15 if updates went on.
    Steps(3);
    EXPECT_EQ(C("B")->GetMoveTimer(), 15);

    mDialogue->HideAllCharacters();
    EXPECT_EQ(Slots(), "- - - - -");
    EXPECT_TRUE(C("A")->IsFadingOut());
}

TEST_F(VeilwoodStageTest, CastListRoundTripsThroughSlotOrder)
{
    AddCharacters({"A", "B"});
    // An empty stage is written as a word, not as an empty string or null.
    EXPECT_EQ(List(), "Nobody");
    mDialogue->ShowCharacter("B", "Sad");
    mDialogue->ShowCharacter("X");  // unregistered: nobody
    mDialogue->ShowCharacter("A", "Happy");
    mDialogue->ShowCharacter("C");
    // B stands in 2, A in 3; put A in 1 as the list test needs.
    mDialogue->HideCharacter("A");
    AddCharacters({"Z"});
    mDialogue->ShowCharacter("Z");
    mDialogue->ShowCharacter("A", "Happy");
    ASSERT_EQ(Slots(), "- A B Z -");
    mDialogue->HideCharacter("Z");
    ASSERT_EQ(Slots(), "- A B - -");
    // The list starts at the centre and not at the left edge, so B in place 2 comes before A in
    // place 1. Each name and each emotion is followed by its own separator, the last one too.
    const std::string tList = List();
    EXPECT_EQ(tList, "B|Sad|A|Happy|");

    mDialogue->HideAllCharacters();
    mDialogue->ShowCharacterBySet(tList.c_str());
    // Restoring shows the pairs in list order through the normal filling, so B takes the centre
    // and A the place to its right, although A stood on the left when the list was made. The cast
    // and its order survive, the side does not.
    EXPECT_EQ(Slots(), "- - B A -");
    EXPECT_STREQ(mDialogue->GetFocusName(), "B");
    Step();
    // The max-out flag ends every move at the next update.
    EXPECT_EQ(C("B")->GetMoveTimer(), 24);
    // This update takes the timer from 24 to the full 25, so B has arrived after two ticks.
    Step();
    EXPECT_FALSE(C("B")->IsMoving());
    EXPECT_FLOAT_EQ(C("B")->GetRenderX(), 683.0f);
}

TEST_F(VeilwoodStageTest, CastListsFromSavesSkipOverlongAndBrokenPairs)
{
    // Even a registered name is skipped when a save's list holds it at 128 characters.
    const std::string tLong(128, 'n');
    AddCharacters({"A", "B", tLong.c_str()});
    // In turn: an overlong name, which costs only its own pair; an overlong emotion, which drops A
    // but not B; a last name without an emotion, which is not shown; a word without any separator;
    // and an empty list.
    const std::string cxLists[] = {
        tLong + "|Happy|A|Sad|",
        "A|" + tLong + "|B|Happy|",
        "A|Sad|B",
        "nobody",
        "",
    };
    // Matched to the lists by index, and the loop takes its length from here, so both arrays must
    // grow together.
    const char* cxSlots[] = {"- - A - -", "- - B - -", "- - A - -", "- - - - -", "- - - - -"};
    for (size_t i = 0; i < sizeof(cxSlots) / sizeof(cxSlots[0]); i++) {
        // Clears the row first, so that whoever the list shows lands in the centre.
        mDialogue->HideAllCharacters();
        mDialogue->ShowCharacterBySet(cxLists[i].c_str());
        EXPECT_EQ(Slots(), cxSlots[i]) << i;
    }
    // Nothing is checked after this: the call only has to return.
    mDialogue->ShowCharacterBySet(nullptr);
    // A name of 127 characters still fits.
    AddCharacters({std::string(127, 'k').c_str()});
    mDialogue->HideAllCharacters();
    mDialogue->ShowCharacterBySet((std::string(127, 'k') + "|Happy|").c_str());
    EXPECT_EQ(std::string(mDialogue->GetSlotName(2)), std::string(127, 'k'));
}

TEST_F(VeilwoodStageTest, ScriptsCreateAndConfigureCharacters)
{
    ASSERT_TRUE(Run("Dia_CreateCharacter('Mei')"));
    VeilwoodDialogueCharacter* rMei = C("Mei");
    ASSERT_NE(rMei, nullptr);
    // Creating a character also makes it the active object, and the property calls below act on
    // whatever is active.
    EXPECT_EQ(mLibrary.GetActiveObject(), rMei);
    // Lua's 1/0 is infinity. It comes after 12.5 and the width is still 12.5 below, so a value
    // that is not finite is ignored. 'render offset' shows that property names match in any case.
    // The flip is set before the expression is added and reaches only expressions that exist by
    // then, so scripts must keep to the opposite order to flip one.
    ASSERT_TRUE(Run("DiaChar_SetProperty('Half Width', 12.5) DiaChar_SetProperty('render offset', -4)"
                    " DiaChar_SetProperty('Half Width', 1/0) DiaChar_SetProperty('Render HFlip', true)"
                    " DiaChar_SetProperty('Remap Emotion', 'Happy', 'Face', 'Talk')"
                    " DiaChar_SetProperty('Add Expression', 'Face', 'NoFolder', 'Root/Images/None', 'Idle', 'Talk')"));
    EXPECT_FLOAT_EQ(rMei->GetHalfWidth(), 12.5f);
    EXPECT_FLOAT_EQ(rMei->GetRenderOffset(), -4.0f);
    ASSERT_NE(rMei->GetExpression("Face"), nullptr);
    EXPECT_TRUE(rMei->GetExpression("Face")->GetHFlipFlag() == false);  // added after the flip
    rMei->SetEmotion("Happy");
    EXPECT_STREQ(rMei->GetEmotionName(), "Happy");
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr);
}

TEST_F(VeilwoodStageTest, ScriptErrorsChangeNothing)
{
    const struct
    {
        const char* mScript;
        const char* mMessage;
    } cxCases[] = {
        {"DiaChar_SetProperty('Half Width', 3)", "DiaChar_SetProperty"},
        {"Dia_CreateCharacter('Kai') DiaChar_SetProperty()", "DiaChar_SetProperty"},
        {"Dia_CreateCharacter('Kai') DiaChar_SetProperty('Half Width')", "Half Width"},
        {"Dia_CreateCharacter('Kai') DiaChar_SetProperty('Wings', 2)", "Wings"},
        {"Dia_CreateCharacter()", "Dia_CreateCharacter"},
    };
    for (const auto& rCase : cxCases) {
        ktest::StderrCapture tCapture;
        // A misused function prints its complaint and returns, so the script itself still counts
        // as run.
        ASSERT_TRUE(Run(rCase.mScript));
        const std::string tPrinted = tCapture.Stop();
        EXPECT_NE(tPrinted.find(rCase.mMessage), std::string::npos) << rCase.mScript << ": " << tPrinted;
        // Drops what the case left active, so the next one starts without a character.
        mLibrary.ClearActiveEntity();
    }
    EXPECT_FLOAT_EQ(C("Kai")->GetHalfWidth(), 0.0f);

    // The type error: an active object of another kind (the engine itself) is left alone.
    mLibrary.PushActiveEntity(mDialogue);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("DiaChar_SetProperty('Half Width', 3)"));
    EXPECT_NE(tCapture.Stop().find("DiaChar_SetProperty"), std::string::npos);
    // The refused object is neither changed nor taken off the active stack; the test pushed it and
    // has to pop it itself.
    EXPECT_EQ(mLibrary.GetActiveObject(), mDialogue);
    mLibrary.PopActiveEntity();
}

TEST_F(VeilwoodStageTest, ACharacterUnderATakenNameStaysActiveAndIsFreedLater)
{
    ASSERT_TRUE(Run("Dia_CreateCharacter('Mei')"));
    VeilwoodDialogueCharacter* rFirst = C("Mei");
    // Counted after the first character is made, so the difference below belongs to the second one
    // alone.
    const int tGarbage = MemoryManager::GetGarbageObjectsTotal();
    ASSERT_TRUE(Run("Dia_CreateCharacter('Mei') DiaChar_SetProperty('Half Width', 9)"));
    RootObject* rSecond = mLibrary.GetActiveObject();
    ASSERT_NE(rSecond, nullptr);
    EXPECT_NE(rSecond, rFirst);
    EXPECT_EQ(C("Mei"), rFirst);
    // The width went to the newcomer: properties follow the active object, not the name it was
    // created with.
    EXPECT_FLOAT_EQ(static_cast<VeilwoodDialogueCharacter*>(rSecond)->GetHalfWidth(), 9.0f);
    EXPECT_FLOAT_EQ(rFirst->GetHalfWidth(), 0.0f);
    // Owned by nobody: the deletion queue frees it once no script holds it.
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), tGarbage + 1);
    // Both scripts left their character active, the first beneath the second, so two pops are
    // needed to let go of both.
    ASSERT_TRUE(Run("DL_PopActiveObject() DL_PopActiveObject()"));
}

} // namespace
