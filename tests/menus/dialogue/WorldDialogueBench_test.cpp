// The portrait bench: positions, crossfades, layered emotions, restoring the cast,
// actors freed while a crossfade still points at them, and the actor script functions.
#include "DialogueFixture.h"

#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using ktest::DialogueTest;

// The expected positions are fractions of the 1366-pixel canvas width. With one or two of slots 0
// to 2 taken they stand at 0.2, 0.3 and 0.4 of it (273.2, 409.8, 546.4). The third actor moves the
// first two outwards to 0.1 and 0.25 (136.6, 341.5), while slot 2 stays at 546.4.
TEST_F(DialogueTest, LeftSlotsSpreadWhenAllThreeAreTaken)
{
    AddActor("A");
    AddActor("B");
    AddActor("C");
    mBox->Show();
    struct BenchStep
    {
        const char* mName;
        int mSlot;
        float mLeft[3];
    };
    const BenchStep cxSteps[] = {
        {"A", 0, {273.2f, 409.8f, 546.4f}},
        {"B", 1, {273.2f, 409.8f, 546.4f}},
        {"C", 2, {136.6f, 341.5f, 546.4f}},
        {"Null", 1, {136.6f, 341.5f, 546.4f}},
    };
    // The steps build on each other, so their order matters: the spread appears at the third
    // actor. Adding the name "Null" to slot 1 keeps the spread, whereas RemoveActor on slot 0
    // below brings back the closer positions.
    for (const BenchStep& rStep : cxSteps) {
        SCOPED_TRACE(rStep.mName);
        mBox->AddActorToSlot(rStep.mName, rStep.mSlot);
        // All three positions are read after each step, because filling one slot can move its
        // neighbours.
        for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(mBox->GetSlotPosition(i), rStep.mLeft[i]) << i;
    }
    mBox->RemoveActor(0);
    EXPECT_FLOAT_EQ(mBox->GetSlotPosition(0), 273.2f);
    EXPECT_FLOAT_EQ(mBox->GetSlotPosition(3), 1161.1f);

    // The far-left slot switches every slot to the second table.
    mBox->AddActorToSlot("A", 6);
    const float cxTableB[] = {273.2f, 409.8f, 546.4f, 1229.4f, 1024.5f, 887.9f, 136.6f};
    for (int i = 0; i < 7; i++) EXPECT_FLOAT_EQ(mBox->GetSlotPosition(i), cxTableB[i]) << i;
}

// The higher slot is filled first, so an answer of 2 shows that the search goes by slot number and
// not by the order of placing. Looking an actor up by name ignores case, as "JUN" finds Jun.
TEST_F(DialogueTest, SameActorTwiceReportsTheLowerSlot)
{
    DialogueActor* rJun = AddActor("Jun");
    mBox->AddActorToSlot("Jun", 4);
    mBox->AddActorToSlot("Jun", 2);
    EXPECT_EQ(mBox->IsActorOnStage(rJun), 2);
    EXPECT_EQ(mBox->GetSlotOfActor("JUN"), 2);
    // The two calls with an unregistered name, at slots 8 and -1, have to return without crashing.
    // The capture keeps whatever they print out of the test output.
    ktest::StderrCapture tCapture;
    mBox->AddActorToSlot("Nobody", 8);
    mBox->AddActorToSlot("Nobody", -1);
    EXPECT_EQ(mBox->GetActorInSlot(-1), nullptr);
}

// The crossfade timer counts ticks from 0 up to 15 and stays there: 20 ticks after the first
// emotion it reads 15. A change of emotion restarts it when the new emotion resolves to a
// different image. The emotion's name alone does not, so going from "Neutral" to "Smile" leaves it
// at 15.
TEST_F(DialogueTest, EmotionChangesCrossfadeOnlyWhenTheImageChanges)
{
    AddActor("Jun", {"Neutral", "Happy"});
    DialogueActor* rJun = mBox->GetActor("Jun");
    // "Smile" shows the same image as "Neutral".
    rJun->AddPortrait("Smile", "Root/Images/Test/Dialogue/JunNeutral", false);
    mBox->Show();
    mBox->BypassFade();
    mBox->AddActorToSlot("Jun", 1);
    mBox->SetActorEmotionI(1, "Neutral");
    Steps(20);
    EXPECT_EQ(mBox->GetCrossfadeTimer(1), 15);

    mBox->SetActorEmotionS("Jun", "Smile");
    EXPECT_EQ(mBox->GetCrossfadeTimer(1), 15);

    // The image has to be fetched before the change, since afterwards the actor returns the new
    // one. The slot must then hold this pointer as the picture being faded out.
    BirchBitmap* rNeutral = rJun->GetActiveImage();
    mBox->SetActorEmotionS("jun", "Happy");
    EXPECT_EQ(mBox->GetCrossfadeTimer(1), 0);
    EXPECT_EQ(mBox->GetPreviousActorInSlot(1), rJun);
    EXPECT_EQ(mBox->GetPreviousImageInSlot(1), rNeutral);
    Steps(14);
    EXPECT_EQ(mBox->GetCrossfadeTimer(1), 14);
    Step();
    EXPECT_EQ(mBox->GetCrossfadeTimer(1), 15);

    // While the presentation fades in the crossfades are held complete.
    mBox->SetMajorSequence(true);
    // Going from "Happy" back to "Neutral" does change the image, so a running crossfade would
    // read 1 after this tick. It reads 15 because the major sequence was switched on without
    // bypassing its fade.
    mBox->SetActorEmotionS("Jun", "Neutral");
    Step();
    EXPECT_EQ(mBox->GetCrossfadeTimer(1), 15);
}

// A layered emotion is written as LAYER followed by emotion names, each closed by a bar, with the
// keyword in either case. A last name without its closing bar is dropped, and a name the actor
// lacks adds no layer. Layered emotions leave the active image null, and a plain emotion leaves
// the layer list empty.
TEST_F(DialogueTest, LayeredEmotionsStackTheirImages)
{
    DialogueActor* rJun = AddActor("Jun", {"Body", "Face"});
    BirchBitmap* rBody = static_cast<BirchBitmap*>(mLibrary.GetEntry("Root/Images/Test/Dialogue/JunBody"));
    BirchBitmap* rFace = static_cast<BirchBitmap*>(mLibrary.GetEntry("Root/Images/Test/Dialogue/JunFace"));
    struct Case
    {
        const char* mEmotion;
        std::vector<BirchBitmap*> mLayers;
        BirchBitmap* mActive;
    };
    // A name past 127 characters keeps its first 127, which name no emotion.
    const std::string tLongName = "layer|" + std::string(200, 'x') + "|Face|";
    const Case cxCases[] = {
        {"LAYER|Body|Face|", {rBody, rFace}, nullptr},
        {"LAYER|Body|Face", {rBody}, nullptr},
        {"LAYER|Body|Nothing|", {rBody}, nullptr},
        {tLongName.c_str(), {rFace}, nullptr},
        {"Face", {}, rFace},
        {nullptr, {}, nullptr},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mEmotion ? rCase.mEmotion : "null");
        // Setting null first empties the layer list. Without it the layers of one case would carry
        // over into the next and the counts would grow.
        rJun->SetActivePortrait(nullptr);
        rJun->SetActivePortrait(rCase.mEmotion);
        EXPECT_EQ(rJun->GetActiveImage(), rCase.mActive);
        ASSERT_EQ(rJun->GetLayerCount(), static_cast<int>(rCase.mLayers.size()));
        for (size_t i = 0; i < rCase.mLayers.size(); i++) EXPECT_EQ(rJun->GetLayer(static_cast<int>(i)), rCase.mLayers[i]);
    }
    // A layered emotion adds to the layers already listed.
    rJun->SetActivePortrait("LAYER|Body|");
    rJun->SetActivePortrait("LAYER|Face|");
    EXPECT_EQ(rJun->GetLayerCount(), 2);
}

TEST_F(DialogueTest, WipeThenRestoreBringsBackTheCast)
{
    AddActor("Jun", {"Neutral", "Happy"});
    AddActor("Mei", {"Neutral", "Sad"});
    mBox->Show();
    mBox->AddActorToSlot("Jun", 0);
    mBox->AddActorToSlot("Mei", 5);
    mBox->SetActorEmotionI(0, "Happy");
    mBox->SetActorEmotionS("Mei", "Sad");
    // Moving Mei after her emotion is set checks that the emotion travels with her: it is recorded
    // for slot 3 afterwards, and slot 5 stays empty after the restore.
    mBox->MoveActorToSlotS("Mei", 3);
    // The second Show is the wipe. It empties the slots but keeps a record of the cast, from which
    // the script property restores actors, slots and emotions.
    mBox->Show();
    EXPECT_EQ(mBox->GetActorInSlot(0), nullptr);
    EXPECT_EQ(mBox->GetActorInSlot(3), nullptr);
    ASSERT_TRUE(Run("WD_SetProperty(\"Restore Previous Actors\")"));
    EXPECT_EQ(mBox->GetActorInSlot(0), mBox->GetActor("Jun"));
    EXPECT_EQ(mBox->GetActorInSlot(3), mBox->GetActor("Mei"));
    EXPECT_EQ(mBox->GetActorInSlot(5), nullptr);
    EXPECT_EQ(mBox->GetActor("Jun")->GetActiveImage(), mLibrary.GetEntry("Root/Images/Test/Dialogue/JunHappy"));
    EXPECT_STREQ(mBox->GetRecordedEmotion(3), "Sad");
}

TEST_F(DialogueTest, UnregisteredActorLeavesNoSlotOrCrossfadePointingAtIt)
{
    AddActor("Jun", {"Neutral", "Happy"});
    mBox->Show();
    mBox->AddActorToSlot("Jun", 2);
    mBox->SetActorEmotionI(2, "Neutral");
    // Two emotions in a row are needed. The first gives the slot an image and the second turns
    // that image into the outgoing one, so both the slot and its crossfade point at Jun when he is
    // unregistered. All of these pointers must be null before the flush at the end.
    mBox->SetActorEmotionI(2, "Happy");
    ASSERT_EQ(mBox->GetPreviousActorInSlot(2), mBox->GetActor("Jun"));
    mBox->UnregisterDialogueActor("Jun");
    EXPECT_EQ(mBox->GetActor("Jun"), nullptr);
    EXPECT_EQ(mBox->GetActorInSlot(2), nullptr);
    EXPECT_EQ(mBox->GetPreviousActorInSlot(2), nullptr);
    EXPECT_EQ(mBox->GetPreviousImageInSlot(2), nullptr);
    MemoryManager::ManualFlush();
}

TEST_F(DialogueTest, SpeakerLightsOnlyItsAliases)
{
    DialogueActor* rJun = AddActor("Jun");
    // Built by hand because AddActor would give the actor its own name as an alias. Here "Mei" is
    // a name without an alias, so a speaker called "Mei" leaves her dark while "Meimei" lights
    // her.
    DialogueActor* rSelfless = new DialogueActor();
    rSelfless->SetName("Mei");
    rSelfless->AddAlias("Meimei");
    mBox->RegisterDialogueActor(rSelfless);
    // This is what makes the speaker "Thought" light Jun in the table below. "narrator" and null
    // light neither actor.
    mBox->SetLeaderVoice("Jun");
    struct Case
    {
        const char* mSpeaker;
        bool mJunDark;
        bool mMeiDark;
    };
    const Case cxCases[] = {
        {"Jun", false, true},     {"Mei", true, true},      {"Meimei", true, false},
        {"Thought", false, true}, {"narrator", true, true}, {nullptr, true, true},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSpeaker ? rCase.mSpeaker : "null");
        mBox->SetSpeaker(rCase.mSpeaker);
        EXPECT_EQ(rJun->IsDarkened(), rCase.mJunDark);
        EXPECT_EQ(rSelfless->IsDarkened(), rCase.mMeiDark);
    }
    // Outside a major sequence every portrait is darkened each tick, and the focus follows.
    mBox->SetSpeaker("Jun");
    Steps(3);
    EXPECT_TRUE(rJun->IsDarkened());
    EXPECT_TRUE(rJun->IsFullDark());
}

TEST_F(DialogueTest, ActorScriptFunctions)
{
    ktest::StderrCapture tQuiet;
    // Create leaves the new actor as the active object that the SetProperty calls act on, until
    // the pop. Property names ignore case, and emotions whose image paths lead nowhere do not stop
    // the script.
    ASSERT_TRUE(Run("DialogueActor_Create(\"Jun\")\n"
                    "DialogueActor_SetProperty(\"Add Alias\", \"Jun\")\n"
                    "DialogueActor_SetProperty(\"add emotion\", \"Neutral\", \"Root/Images/Nowhere/Nothing/Jun\")\n"
                    "DialogueActor_SetProperty(\"Add Emotion Rev\", \"Neutral\", \"Root/Images/Nowhere/Nothing/Jun\", true)\n"
                    "DL_PopActiveObject()\n"
                    "gxExists = DialogueActor_Exists(\"Jun\")\n"
                    "gxMissing = DialogueActor_Exists(\"Mei\")"));
    tQuiet.Stop();
    EXPECT_EQ(GlobalText("gxExists"), "true");
    EXPECT_EQ(GlobalText("gxMissing"), "false");
    ASSERT_NE(mBox->GetActor("Jun"), nullptr);
    EXPECT_TRUE(mBox->GetActor("Jun")->IsSpeaking("Jun"));

    ktest::StderrCapture tCapture;
    // Failing calls print a message and let the script run on, so one run collects all four
    // messages. The failed Push and Create are still followed by a pop, and the active stack must
    // end at 0.
    ASSERT_TRUE(Run("DialogueActor_Push(\"Mei\")\n"
                    "DialogueActor_SetProperty(\"Add Alias\", \"x\")\n"
                    "DL_PopActiveObject()\n"
                    "DialogueActor_Push(\"Jun\")\n"
                    "DialogueActor_SetProperty(\"Add Alias\")\n"
                    "DialogueActor_SetProperty(\"Remove Alias\", \"Jun\")\n"
                    "DL_PopActiveObject()\n"
                    "DialogueActor_Create()\n"
                    "DL_PopActiveObject()"));
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("DialogueActor_Push: Failed, actor Mei was not found."), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("DialogueActor_SetProperty: Failed, rActiveObject was wrong type"), std::string::npos)
        << tPrinted;
    // The count includes the property name itself, so "Add Alias" without a value is reported as 1
    // argument.
    EXPECT_NE(tPrinted.find("cannot resolve Add Alias with 1 args"), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("DialogueActor_Create: Failed, invalid argument list."), std::string::npos) << tPrinted;
    EXPECT_FALSE(mBox->GetActor("Jun")->IsSpeaking("Jun"));
    EXPECT_EQ(mLibrary.GetActiveStackSize(), 0);
}

} // namespace
