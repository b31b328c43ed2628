// The sample's GLSL programs built from demo/ on a real context, and the level's
// lighting pass read back from the lighting program with glGetUniform: slot counts,
// view margins, disabled slots, the 128-slot limit, the player's light, and which
// uniforms a pass sends again (marks written into the program survive the ones it does
// not). Then the lights' positions each tick: attached lights follow their actors,
// the player's light its leader, at full strength while the world runs.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Global.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"

#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"

#include "AdventureLevelFixture.h"
#include "FieldFixture.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <string>

namespace {

using GetUniformIV = void(APIENTRY*)(GLuint, GLint, GLint*);
using GetUniformFV = void(APIENTRY*)(GLuint, GLint, GLfloat*);

// The fixture builds a real display, compiles and links the sample programs, and switches the
// level's lighting on over a 100 x 100 view. Tests register lights, run RenderLights, and read
// uniforms back from whichever program the pass left active, so a read belongs after a pass and
// before ActivateProgram(nullptr). Slots are numbered in the order the lights were registered. The
// second fixture, AdventureLightPositions, needs no display: it moves actors, calls
// UpdateEntityLightPositions, and reads the lights themselves.
class AdventureLevelLighting : public ktest::AdventureLevelTest
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use the display and
    // the two function pointers unchecked. TearDown still runs after such a failure.
    void SetUp() override
    {
        ktest::AdventureLevelTest::SetUp();
        mDisplay = new DisplayManager();
        ASSERT_NE(mDisplay->GetContext(), nullptr);
        DisplayManager::WrangleExec();
        Global::Shared()->gDisplayManager = mDisplay;
        const std::string tDir = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Shaders/";
        // Each row pairs the name a program is activated by with the stem that its .vert and .frag
        // files share.
        const struct { const char* mName; const char* mFile; } cxPrograms[] = {
            {"AdventureLevel Lighting", "AdventureLevelLighting"},
            {"AdventureLevel Light Map", "AdventureLevelLightMap"},
            {"AdventureLevel Lit Layer", "AdventureLevelLitLayer"},
            {"Underwater", "Underwater"},
            {"TilemapActor ColorOutline", "ColorOutline"}};
        // All programs are put on the construction list first; compiling and then linking run once
        // over the whole list afterwards.
        for (const auto& tProgram : cxPrograms) {
            const std::string tVert = tDir + tProgram.mFile + ".vert";
            const std::string tFrag = tDir + tProgram.mFile + ".frag";
            mDisplay->ShaderWorker(mDisplay->GetProgramConstructionList(), tProgram.mName, tVert.c_str(), tFrag.c_str());
            mDisplay->RegisterProgramAlias(tProgram.mName, tProgram.mName);
        }
        mDisplay->CompileShaders();
        mDisplay->LinkPrograms();
        // SDL can look up GL functions only once a context exists, so this comes after the display
        // is made.
        mGetIV = reinterpret_cast<GetUniformIV>(SDL_GL_GetProcAddress("glGetUniformiv"));
        mGetFV = reinterpret_cast<GetUniformFV>(SDL_GL_GetProcAddress("glGetUniformfv"));
        ASSERT_NE(mGetIV, nullptr);
        ASSERT_NE(mGetFV, nullptr);
        // A map without objects brings no lights of its own, so slot numbers depend on the
        // AddLight calls alone.
        ParseObjects({});
        // A 100 x 100 view at the map's corner, unzoomed.
        TwoDimensionReal tCamera;
        tCamera.mLft = 0.0f;
        tCamera.mTop = 0.0f;
        tCamera.mRgt = 100.0f;
        tCamera.mBot = 100.0f;
        mLevel->SetCameraPosition(tCamera);
        mLevel->ActivateLighting();
    }
    // The base fixture is torn down while the display still exists. The global is cleared before
    // the delete, so it never points at a deleted display.
    void TearDown() override
    {
        ktest::AdventureLevelTest::TearDown();
        Global::Shared()->gDisplayManager = nullptr;
        delete mDisplay;
    }
    // The light is handed to the level and the returned pointer is only for changing it later; no
    // test deletes it. The radius of 50 is what a pass sends as uLightIntensity.
    AdventureLight* AddLight(const char* pName, float pX, float pY)
    {
        AdventureLight* nLight = new AdventureLight();
        nLight->SetName(pName);
        nLight->SetPosition(pX, pY);
        nLight->SetRadial(50.0f);
        mLevel->RegisterLight(nLight);
        return nLight;
    }
    // Asked afresh at every read, because the handle changes with the active program.
    GLuint Program() const { return mDisplay->GetActiveProgramHandle(); }
    // The value starts at -99 because glGetUniform writes nothing when the name has no location. A
    // misspelt or optimised-out uniform thus reads as -99, which differs from the flags 0 and 1
    // and from the mark 7.
    int Int(const std::string& pName) const
    {
        GLint tValue = -99;
        mGetIV(Program(), bglGetUniformLocation(Program(), pName.c_str()), &tValue);
        return tValue;
    }
    // Here too -99 means that nothing was read, and it stays apart from the mark of -1.
    float Float(const std::string& pName) const
    {
        GLfloat tValue = -99.0f;
        mGetFV(Program(), bglGetUniformLocation(Program(), pName.c_str()), &tValue);
        return tValue;
    }
    // glGetUniformfv writes as many floats as the uniform has components, so a vec4 needs room for
    // all four.
    std::array<float, 4> Vec4(const std::string& pName) const
    {
        std::array<float, 4> tValue = {-99.0f, -99.0f, -99.0f, -99.0f};
        mGetFV(Program(), bglGetUniformLocation(Program(), pName.c_str()), tValue.data());
        return tValue;
    }
    // Writes marks into a slot that no send leaves standing.
    void MarkSlot(int pSlot) const
    {
        const std::string tSlot = "[" + std::to_string(pSlot) + "]";
        // The skip flag is sent as 0 or 1, and no test sets a negative intensity or colour, so 7
        // and -1 can only be marks that still stand. glUniform writes into the program in use,
        // which is why a pass has to have run before the first mark.
        bglUniform1i(bglGetUniformLocation(Program(), ("uSkipLight" + tSlot).c_str()), 7);
        bglUniform1f(bglGetUniformLocation(Program(), ("uLightIntensity" + tSlot).c_str()), -1.0f);
        bglUniform4f(bglGetUniformLocation(Program(), ("uLightColor" + tSlot).c_str()), -1.0f, -1.0f, -1.0f, -1.0f);
    }
    // Whether the last pass sent the slot's skip flag, and its light's data.
    bool SentSkip(int pSlot) const { return Int("uSkipLight[" + std::to_string(pSlot) + "]") != 7; }
    // The intensity decides the answer. The colour's red part is checked against it, so a pass
    // that sent one without the other fails here, whatever the caller expected.
    bool SentData(int pSlot) const
    {
        const bool tIntensity = Float("uLightIntensity[" + std::to_string(pSlot) + "]") != -1.0f;
        EXPECT_EQ(Vec4("uLightColor[" + std::to_string(pSlot) + "]")[0] != -1.0f, tIntensity) << "sent together";
        return tIntensity;
    }
    // The margins are counted from these edges. With the right edge at 400, a light at x = 500 is
    // 100 outside and so within the 128 allowed.
    void SetCamera(float pLft, float pTop, float pRgt, float pBot)
    {
        TwoDimensionReal tCamera;
        tCamera.Set(pLft, pTop, pRgt, pBot);
        mLevel->SetCameraPosition(tCamera);
    }

    // Member initialisers run before SetUp, so the guard is made while the global still holds its
    // earlier value.
    ktest::ValueGuard<DisplayManager*> mDisplayGuard{Global::Shared()->gDisplayManager};
    ktest::DisplayStaticsGuard mDisplayStatics;
    DisplayManager* mDisplay = nullptr;
    // Both pointers stay null until SetUp has looked them up.
    GetUniformIV mGetIV = nullptr;
    GetUniformFV mGetFV = nullptr;
};

// SetUp does not check how compiling and linking went, so each program's link status is asked for
// here. The handle is tested first, since 0 is no program to query.
TEST_F(AdventureLevelLighting, TheSampleProgramsLink)
{
    for (const char* tName : {"AdventureLevel Lighting", "AdventureLevel Light Map", "AdventureLevel Lit Layer", "Underwater",
                              "TilemapActor ColorOutline"}) {
        mDisplay->ActivateProgram(tName);
        ASSERT_NE(Program(), 0u) << tName;
        // Starting from 0, the value of GL_FALSE, a query that writes nothing counts as not
        // linked.
        GLint tLinked = 0;
        bglGetProgramiv(Program(), GL_LINK_STATUS, &tLinked);
        EXPECT_EQ(tLinked, GL_TRUE) << tName;
    }
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, EmptyLevelSendsNoLightsAndTheBoostedAmbient)
{
    // The boost is added to each colour part: 0.5 + 0.25 = 0.75 for red and 1.0 + 0.25 = 1.25 for
    // blue. The second sum shows that the result is not cut off at 1.
    ktest::ValueGuard<float> tBoost{AdventureLevel::xLightBoost, 0.25f};
    mLevel->SetAmbientLight(0.5f, 0.25f, 1.0f, 1.0f);
    mLevel->RenderLights();
    ASSERT_NE(Program(), 0u);
    EXPECT_EQ(Int("uTotalLights"), 0);
    EXPECT_FLOAT_EQ(Float("uAmbientR"), 0.75f);
    EXPECT_FLOAT_EQ(Float("uAmbientB"), 1.25f);
    // The canvas width goes out even when there is no light to place on it.
    EXPECT_FLOAT_EQ(Float("uVirtualCanvasX"), 1366.0f);
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, SlotsFollowTheListWithViewMargins)
{
    AddLight("Near", 50.0f, 50.0f);
    AddLight("Edge", 228.0f, 50.0f);     // 128 outside: still in view
    AddLight("Far", 229.0f, 50.0f);      // 129 outside: skipped
    AdventureLight* rOff = AddLight("Off", 50.0f, 50.0f);
    AdventureLight* rSquare = AddLight("Square", 0.0f, 0.0f);
    // A square light is measured from its edge, not its centre: at x = -42 with a half width of 10
    // its right edge is at -32. Its margin is 32, against 128 for the radial lights above, so -43
    // is already too far.
    rSquare->SetSquareRadial(10.0f, 10.0f, 7.0f);
    rSquare->SetPosition(-42.0f, 50.0f); // right edge 32 to the left of the view
    AdventureLight* rBeyond = AddLight("Beyond", 0.0f, 0.0f);
    rBeyond->SetSquareRadial(10.0f, 10.0f, 7.0f);
    rBeyond->SetPosition(-43.0f, 50.0f); // 33 to the left: skipped
    // This light stands in the middle of the view, so its skip flag can come only from being
    // disabled.
    mLevel->DisableLight("Off");
    ASSERT_FALSE(rOff->IsEnabled());

    mLevel->RenderLights();
    // Skipped lights keep their slots and are counted; otherwise the slots behind them would
    // shift.
    EXPECT_EQ(Int("uTotalLights"), 6);
    const int cxSkips[] = {0, 0, 1, 1, 0, 1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Int("uSkipLight[" + std::to_string(i) + "]"), cxSkips[i]) << i;
    EXPECT_FLOAT_EQ(Float("uLightIntensity[0]"), 50.0f);
    // Slot 4 is the square light: type 1, with the third argument of SetSquareRadial as its
    // intensity.
    EXPECT_EQ(Int("uLightType[4]"), 1);
    EXPECT_FLOAT_EQ(Float("uLightIntensity[4]"), 7.0f);
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, TheLimitLeavesNoSlotForThePlayerLight)
{
    // 127 listed lights leave exactly one of the 128 slots, the last, for the player's light.
    for (int i = 0; i < 127; i++) AddLight(("L" + std::to_string(i)).c_str(), 10.0f, 10.0f);
    mLevel->ActivatePlayerLight();
    // A fresh level: power 0 of 3600 gives the least ratio, 0.15.
    ASSERT_NE(mLevel->GetPlayerLight(), nullptr);
    // 3000 is 0.15 of 20000, the strength the light has at full power without a boost.
    EXPECT_FLOAT_EQ(mLevel->GetPlayerLight()->GetIntensity(), 3000.0f);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uTotalLights"), 128);
    EXPECT_FLOAT_EQ(Float("uLightIntensity[127]"), 3000.0f);

    // Now the list alone fills all 128 slots. The player's light would be the 129th, so the count
    // stays where it was.
    AddLight("Last", 10.0f, 10.0f);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uTotalLights"), 128);
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, APassSendsOnlyWhatChanged)
{
    AdventureLight* rNear = AddLight("Near", 50.0f, 50.0f);
    AdventureLight* rOther = AddLight("Other", 60.0f, 60.0f);
    // The first pass sends both lights, so the steps start from a settled state, and it leaves the
    // lighting program active for the marks.
    mLevel->RenderLights();
    ASSERT_NE(Program(), 0u);
    // Sent: the slot's skip flag, its light's data; for slots 0 ("Near") and 1 ("Other").
    const struct { const char* mName; std::function<void()> mChange; bool mSkip0, mData0, mSkip1, mData1; } cxSteps[] = {
        {"nothing changed", [] {}, false, false, false, false},
        {"Other moved in view", [&] { rOther->SetPosition(70.0f, 70.0f); }, false, false, false, true},
        {"Other recoloured", [&] { rOther->SetColor(0.5f, 0.5f, 0.5f, 1.0f); }, false, false, false, true},
        {"Near recoloured, then set to where it stands", [&] { rNear->SetColor(0.2f, 0.2f, 0.2f, 1.0f); rNear->SetPosition(50.0f, 50.0f); },
         false, false, false, false},
        {"Other moved out of view", [&] { rOther->SetPosition(500.0f, 50.0f); }, false, false, true, false},
        {"the view came to Other", [&] { SetCamera(0.0f, 0.0f, 400.0f, 100.0f); }, false, false, true, false},
        {"Near recoloured by name: every light in full", [&] { mLevel->ModifyLightColor("Near", 1.0f, 0.5f, 0.25f, 1.0f); },
         true, true, true, true},
        {"Other switched off by hand, then recoloured", [&] { rOther->Disable(); rOther->SetColor(0.1f, 0.1f, 0.1f, 1.0f); },
         false, false, true, false},
        {"Other switched on by name: every light in full", [&] { mLevel->EnableLight("Other"); }, true, true, true, true},
    };
    // The steps build on one another: Other stays at x = 500 from the fifth step on, and the wide
    // view stays from the sixth. Reordering them changes what each should send. In the fourth,
    // setting Near to its present position clears its pending change, so the new colour is not
    // sent.
    for (const auto& tStep : cxSteps) {
        MarkSlot(0);
        MarkSlot(1);
        // The change comes after the marks, so a mark that survives was overwritten neither by the
        // change nor by the pass.
        tStep.mChange();
        mLevel->RenderLights();
        // Both outcomes are compared exactly, so a needless send fails just as a missing one does.
        EXPECT_EQ(SentSkip(0), tStep.mSkip0) << tStep.mName;
        EXPECT_EQ(SentData(0), tStep.mData0) << tStep.mName;
        EXPECT_EQ(SentSkip(1), tStep.mSkip1) << tStep.mName;
        EXPECT_EQ(SentData(1), tStep.mData1) << tStep.mName;
    }
    // Back in view, Other showed only its skip flag: it is still lit where it was sent last.
    EXPECT_EQ(Int("uSkipLight[1]"), 0);
    // The move to 500 was not sent when it happened, nor when the view reached the light. It went
    // out with the pass after ModifyLightColor, which sends every light in full.
    const std::array<float, 4> tPosition = Vec4("uLightPosition[1]");
    EXPECT_FLOAT_EQ(tPosition[0], 500.0f * mLevel->GetCameraScale()) << "sent with the forced passes since";
    // The green part set by name; the last step marked the slot again, so the final full pass must
    // have sent it once more.
    EXPECT_FLOAT_EQ(Vec4("uLightColor[0]")[1], 0.5f);
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, TheBackInViewLightKeepsItsOldPositionUntilItChanges)
{
    AdventureLight* rWanderer = AddLight("Wanderer", 50.0f, 50.0f);
    mLevel->RenderLights();
    // 500 is 400 beyond the right edge of the view, so this pass sends the skip flag and leaves
    // the position at 50.
    rWanderer->SetPosition(500.0f, 50.0f);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uSkipLight[0]"), 1);
    // The view moves but keeps its size of 100 x 100, so the 50 sent under the first view can be
    // compared using the scale read below.
    SetCamera(400.0f, 0.0f, 500.0f, 100.0f);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uSkipLight[0]"), 0);
    // Positions go out in canvas pixels of the zoomed world.
    const float tScale = mLevel->GetCameraScale();
    EXPECT_FLOAT_EQ(Vec4("uLightPosition[0]")[0], 50.0f * tScale) << "moved while out of view: not sent";
    // A change made in view is sent at once, which replaces the old position.
    rWanderer->SetPosition(480.0f, 50.0f);
    mLevel->RenderLights();
    EXPECT_FLOAT_EQ(Vec4("uLightPosition[0]")[0], 480.0f * tScale);
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, ThePlayerLightIsSentInFullEveryPass)
{
    AddLight("Lamp", 50.0f, 50.0f);
    mLevel->ActivatePlayerLight();
    // Lamp's data goes out here, so in the loop only the player's light in slot 1 has anything to
    // send.
    mLevel->RenderLights();
    // A second round shows that the full send does not stop after one unchanged pass.
    for (int tPass = 0; tPass < 2; tPass++) {
        MarkSlot(0);
        MarkSlot(1);
        mLevel->RenderLights();
        EXPECT_FALSE(SentData(0)) << tPass;
        EXPECT_TRUE(SentSkip(1)) << tPass;
        EXPECT_TRUE(SentData(1)) << tPass;
    }
    EXPECT_EQ(Int("uTotalLights"), 2);
    mLevel->DeactivatePlayerLight();
    // Slot 1 is marked after the light is switched off. The count drops to 1, since the player's
    // light takes no slot while it is off, unlike a disabled light in the list.
    MarkSlot(1);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uTotalLights"), 1);
    EXPECT_FALSE(SentData(1)) << "a light that is off is not sent";
    mDisplay->ActivateProgram(nullptr);
}

// The lights' positions each tick, on a level that is the active one.
class AdventureLightPositions : public ktest::FieldTest
{
protected:
    // The light objects are read directly here, so no GL program is set up.
    void SetUp() override
    {
        ktest::FieldTest::SetUp();
        mLevel = MakeLevel(20, 20);
    }
    // No radius is set, because these tests compare only the positions of listed lights.
    AdventureLight* AddLight(const char* pName, float pX, float pY)
    {
        AdventureLight* nLight = new AdventureLight();
        nLight->SetName(pName);
        nLight->SetPosition(pX, pY);
        mLevel->RegisterLight(nLight);
        return nLight;
    }
    // One of the two script variables that strengthen the player's light.
    SysVar* Boost(const char* pName)
    {
        mLibrary->AddPath("Root/Variables/Global/Rozidovid/");
        SysVar* nVar = SysVar::Create();
        // The library gets the deleter along with the variable. The test keeps the pointer to
        // change mNumeric between ticks.
        mLibrary->RegisterPointer((std::string("Root/Variables/Global/Rozidovid/") + pName).c_str(), nVar, &DataLibrary::DeleteSysVar);
        return nVar;
    }

    ktest::LevelStaticsGuard mStatics;
    ktest::GridLevel* mLevel = nullptr;
};

TEST_F(AdventureLightPositions, AttachedLightsFollowTheirActors)
{
    TilemapActor* rWalker = MakeActor("Walker", 100.0f, 80.0f);
    MakeActor("Doomed", 40.0f, 40.0f);
    // A plain entity, not a TilemapActor: attaching to it gives the light an ID, yet the light
    // does not follow it.
    mEntities->RegisterPointer("Crate", new RootEntity(), &RootObject::DeleteThis);
    AdventureLight* rCarried = AddLight("Carried", 0.0f, 0.0f);
    AdventureLight* rLoose = AddLight("Loose", 7.0f, 9.0f);
    AdventureLight* rOnCrate = AddLight("OnCrate", 11.0f, 13.0f);
    AdventureLight* rOrphan = AddLight("Orphan", 0.0f, 0.0f);
    mLevel->AttachLightToEntity("Carried", "Walker");
    mLevel->AttachLightToEntity("OnCrate", "Crate");
    mLevel->AttachLightToEntity("Orphan", "Doomed");
    // Nothing is registered under this name, so the light's attached ID stays 0.
    mLevel->AttachLightToEntity("Loose", "Nobody");
    ASSERT_NE(rOnCrate->GetAttachedID(), 0u);
    EXPECT_EQ(rLoose->GetAttachedID(), 0u);

    mLevel->UpdateEntityLightPositions();
    EXPECT_FLOAT_EQ(rCarried->GetX(), rWalker->GetWorldX());
    EXPECT_FLOAT_EQ(rCarried->GetY(), rWalker->GetWorldY());
    EXPECT_TRUE(rCarried->HasChanged());
    // Kept for comparison, since the actor will be gone when the light is looked at again.
    const float tOrphanX = rOrphan->GetX();
    const float tOrphanY = rOrphan->GetY();
    EXPECT_FLOAT_EQ(tOrphanY, static_cast<TilemapActor*>(mEntities->GetEntity("Doomed"))->GetWorldY());

    // The walker moves, the doomed actor goes: its light stays where it last was.
    rWalker->SetPositionByPixel(130.0f, 90.0f);
    // The light still holds the ID of an entity that is no longer there, and the next tick has to
    // cope with that.
    mEntities->RemovePointer("Doomed");
    mLevel->UpdateEntityLightPositions();
    EXPECT_FLOAT_EQ(rCarried->GetX(), rWalker->GetWorldX());
    EXPECT_FLOAT_EQ(rCarried->GetY(), rWalker->GetWorldY());
    EXPECT_FLOAT_EQ(rOrphan->GetX(), tOrphanX);
    EXPECT_FLOAT_EQ(rOrphan->GetY(), tOrphanY);
    // Neither a light on something that is no actor nor a free one moves.
    EXPECT_FLOAT_EQ(rOnCrate->GetX(), 11.0f);
    EXPECT_FLOAT_EQ(rOnCrate->GetY(), 13.0f);
    EXPECT_FLOAT_EQ(rLoose->GetX(), 7.0f);
    EXPECT_FLOAT_EQ(rLoose->GetY(), 9.0f);

    // Standing still leaves nothing to send.
    mLevel->UpdateEntityLightPositions();
    // The tick before this one moved the light with the walker. This one sets the same position
    // again, which clears the changed flag.
    EXPECT_FALSE(rCarried->HasChanged());
}

TEST_F(AdventureLightPositions, ThePlayerLightFollowsTheLeaderAtFullStrength)
{
    TilemapActor* rLeader = MakeActor("Leader", 60.0f, 70.0f);
    // The light finds its leader through this ID.
    mLevel->SetPlayerActorID(rLeader->GetID());
    mLevel->ActivatePlayerLight();
    AdventureLight* rLight = mLevel->GetPlayerLight();
    ASSERT_NE(rLight, nullptr);
    SysVar* rBoostA = Boost("iLightBoostA");
    SysVar* rBoostB = Boost("iLightBoostB");
    // Each boost that equals 1 adds 50000 to the base of 20000, so both give 120000. A value of 2
    // adds nothing: the test is for 1, not for anything above zero.
    const struct { const char* mName; float mBoostA; float mBoostB; float mIntensity; } cxCases[] = {
        {"no boost", 0.0f, 0.0f, 20000.0f},
        {"boost A", 1.0f, 0.0f, 70000.0f},
        {"boost A and B", 1.0f, 1.0f, 120000.0f},
        {"boost B at 2 counts for nothing", 0.0f, 2.0f, 20000.0f},
    };
    float tX = 60.0f;
    for (const auto& tCase : cxCases) {
        rBoostA->mNumeric = tCase.mBoostA;
        rBoostB->mNumeric = tCase.mBoostB;
        // The leader moves before every tick, to 70, 80, 90 and 100, so a light left behind in any
        // case would show.
        tX += 10.0f;
        rLeader->SetPositionByPixel(tX, 70.0f);
        mLevel->UpdateEntityLightPositions();
        EXPECT_FLOAT_EQ(rLight->GetIntensity(), tCase.mIntensity) << tCase.mName;
        // The light sits 4 to the right of the leader's position and 4 above it.
        EXPECT_FLOAT_EQ(rLight->GetX(), rLeader->GetWorldX() + 4.0f) << tCase.mName;
        EXPECT_FLOAT_EQ(rLight->GetY(), rLeader->GetWorldY() - 4.0f) << tCase.mName;
    }
}

TEST_F(AdventureLightPositions, AStoppedWorldKeepsTheStrengthAndAnUnlitLightStays)
{
    TilemapActor* rLeader = MakeActor("Leader", 60.0f, 70.0f);
    mLevel->SetPlayerActorID(rLeader->GetID());
    mLevel->ActivatePlayerLight();
    AdventureLight* rLight = mLevel->GetPlayerLight();
    ASSERT_NE(rLight, nullptr);
    // A fresh level's power (0 of 3600) makes the weakest light.
    ASSERT_FLOAT_EQ(rLight->GetIntensity(), 3000.0f);

    // With the world running, the next tick would raise the intensity to 20000, so the assertion
    // on the stopped world has to hold before the strength is compared.
    mLevel->BeginRestSequence();
    ASSERT_TRUE(AdventureLevel::IsWorldStopped());
    mLevel->UpdateEntityLightPositions();
    EXPECT_FLOAT_EQ(rLight->GetIntensity(), 3000.0f) << "the rest stops the world";
    EXPECT_FLOAT_EQ(rLight->GetX(), rLeader->GetWorldX() + 4.0f) << "but the light still follows";

    // Switched off, the light neither follows nor strengthens.
    mLevel->DeactivatePlayerLight();
    // Switching the light off keeps the object, so the pointer stays usable and its last position
    // can be compared.
    const float tX = rLight->GetX();
    rLeader->SetPositionByPixel(120.0f, 70.0f);
    mLevel->UpdateEntityLightPositions();
    EXPECT_FLOAT_EQ(rLight->GetX(), tX);
    EXPECT_FLOAT_EQ(rLight->GetIntensity(), 3000.0f);
}

} // namespace
