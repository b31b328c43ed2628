// Reset lists: slot order, error lines, and the full reset the post-tick step issues.
#include "boot/GameGear.h"
#include "core/base/Global.h"
#include "core/base/IResettable.h"
#include "present/audio/AudioManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "world/ResetManager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Records every reset it receives into a shared log.
class Recorder : public IResettable
{
public:
    // The log is held by reference and the tag is copied, so the string must outlive the recorder.
    // Recorders that share one log show the order of calls across all of them.
    Recorder(std::string& pLog, const char* pTag) : mLog(pLog), mTag(pTag) {}
    // A recorder tagged "A" that receives "Combat" appends "A:Combat;", so one string comparison
    // checks receiver, pack name and order together.
    void Reset(const char* pName) override { mLog += mTag + ":" + pName + ";"; }

private:
    std::string& mLog;
    std::string mTag;
};

TEST(ResetManager, IssuesSlotsInOrderSkippingEmptyOnes)
{
    ResetManager tResets;
    std::string tLog;
    Recorder tA(tLog, "A"), tB(tLog, "B");
    // Of the four slots, index 2 stays unset and indexes 0 and 3 hold the same object. The
    // expected log therefore has three entries, with A reset twice: a pack doesn't merge
    // duplicates.
    ASSERT_NE(tResets.AllocateReset("Full Game Reset", 4), nullptr);
    tResets.SetResetIndex("Full Game Reset", 0, &tA);
    tResets.SetResetIndex("Full Game Reset", 1, &tB);
    tResets.SetResetIndex("Full Game Reset", 3, &tA);
    tResets.IssueReset("Full Game Reset");
    EXPECT_EQ(tLog, "A:Full Game Reset;B:Full Game Reset;A:Full Game Reset;");

    // An empty pack can be issued and does nothing.
    ASSERT_NE(tResets.AllocateReset("Combat", 1), nullptr);
    tLog.clear();
    tResets.IssueReset("Combat");
    EXPECT_EQ(tLog, "");
}

TEST(ResetManager, RefusalsAndErrorLines)
{
    ResetManager tResets;
    std::string tLog;
    Recorder tA(tLog, "A");
    EXPECT_EQ(tResets.AllocateReset("X", 0), nullptr);
    EXPECT_EQ(tResets.AllocateReset(nullptr, 2), nullptr);
    ASSERT_NE(tResets.AllocateReset("Combat", 1), nullptr);

    // The capture starts after the two refused allocations above, so the test checks only their
    // null results, not whether they print anything.
    ktest::StderrCapture tCapture;
    EXPECT_EQ(tResets.AllocateReset("Combat", 3), nullptr);
    tResets.SetResetIndex("Combat", 1, &tA); // index == count: nothing, silently
    tResets.SetResetIndex("Combat", -1, &tA);
    tResets.SetResetIndex("Nowhere", 0, &tA);
    tResets.IssueReset("combat"); // names compare with case
    tResets.IssueReset(nullptr);
    tResets.IssueReset("Combat");
    // The comparison is exact, so it also proves which calls stay silent: both indexes outside the
    // pack, the null name, and issuing "Combat" with its one slot still empty.
    EXPECT_EQ(tCapture.Stop(), "ResetManager: Error, reset pack Combat already exists.\n"
                               "ResetManager: Error, no reset pack named Nowhere in SetResetIndex().\n"
                               "ResetManager: Error, no reset pack named combat\n");
    // Still empty after "Combat" was issued, which shows that neither index 1 nor index -1 stored
    // the recorder.
    EXPECT_EQ(tLog, "");
    // The "X" pack was never registered.
    tResets.IssueReset("X");
}

TEST(PostTickStep, FullResetIssuesBothListsInOrderAndResetsVolumes)
{
    Global* tGlobal = Global::Shared();
    // The pointers stored below aim at locals of this test, so they must not stay in the shared
    // record once it ends.
    ktest::ValueGuard<Global> tRecord(*tGlobal);
    // The values given here, 0.2 and 1.0, lie on either side of the 0.75 expected at the end, so a
    // volume the reset left alone would fail the check.
    ktest::ValueGuard<float> tMusic(AudioManager::xMusicVolume, 0.2f);
    ktest::ValueGuard<float> tSound(AudioManager::xSoundVolume, 1.0f);
    ktest::DeletionQueueGuard tQueue;
    ResetManager tResets;
    AudioManager tAudio;
    tGlobal->gResetManager = &tResets;
    tGlobal->gAudioManager = &tAudio;
    // The step has to run with these four managers null; the resets go to the recorders registered
    // below.
    tGlobal->gControlManager = nullptr;
    tGlobal->gEntityManager = nullptr;
    tGlobal->gMapManager = nullptr;
    tGlobal->gCutsceneManager = nullptr;

    std::string tLog;
    Recorder tEntities(tLog, "E"), tMaps(tLog, "M"), tCameras(tLog, "C");
    tResets.AllocateReset("Full Game Reset", 4);
    tResets.SetResetIndex("Full Game Reset", 0, &tEntities);
    tResets.SetResetIndex("Full Game Reset", 1, &tMaps);
    tResets.SetResetIndex("Full Game Reset", 2, &tEntities);
    tResets.SetResetIndex("Full Game Reset", 3, &tCameras);
    tResets.AllocateReset("Combat", 1);
    tResets.SetResetIndex("Combat", 0, &tMaps);

    GameGear::PostLogicHandler();
    EXPECT_EQ(tLog, "") << "no reset without a request";

    tGlobal->gFullResetRequested = true;
    GameGear::PostLogicHandler();
    // The step clears the request itself, so one request gives one full reset.
    EXPECT_FALSE(tGlobal->gFullResetRequested);
    // The four slots of "Full Game Reset" come first, then "Combat". The maps recorder sits in
    // both packs, and the pack name in each entry tells the two calls apart.
    EXPECT_EQ(tLog, "E:Full Game Reset;M:Full Game Reset;E:Full Game Reset;C:Full Game Reset;M:Combat;");
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::xSoundVolume, 0.75f);
}

} // namespace
