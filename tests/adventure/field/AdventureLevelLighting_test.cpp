// The sample's GLSL programs built from demo/ on a real context, and the level's
// lighting pass read back from the lighting program with glGetUniform: slot counts,
// view margins, disabled slots, the 128-slot limit and the player's light.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Global.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"

#include "AdventureLevelFixture.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using GetUniformIV = void(APIENTRY*)(GLuint, GLint, GLint*);
using GetUniformFV = void(APIENTRY*)(GLuint, GLint, GLfloat*);

class AdventureLevelLighting : public ktest::AdventureLevelTest
{
protected:
    void SetUp() override
    {
        ktest::AdventureLevelTest::SetUp();
        mDisplay = new DisplayManager();
        ASSERT_NE(mDisplay->GetContext(), nullptr);
        DisplayManager::WrangleExec();
        Global::Shared()->gDisplayManager = mDisplay;
        const std::string tDir = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Shaders/";
        const struct { const char* mName; const char* mFile; } cxPrograms[] = {
            {"AdventureLevel Lighting", "AdventureLevelLighting"},
            {"AdventureLevel Light Map", "AdventureLevelLightMap"},
            {"AdventureLevel Lit Layer", "AdventureLevelLitLayer"},
            {"Underwater", "Underwater"},
            {"TilemapActor ColorOutline", "ColorOutline"}};
        for (const auto& tProgram : cxPrograms) {
            const std::string tVert = tDir + tProgram.mFile + ".vert";
            const std::string tFrag = tDir + tProgram.mFile + ".frag";
            mDisplay->ShaderWorker(mDisplay->GetProgramConstructionList(), tProgram.mName, tVert.c_str(), tFrag.c_str());
            mDisplay->RegisterProgramAlias(tProgram.mName, tProgram.mName);
        }
        mDisplay->CompileShaders();
        mDisplay->LinkPrograms();
        mGetIV = reinterpret_cast<GetUniformIV>(SDL_GL_GetProcAddress("glGetUniformiv"));
        mGetFV = reinterpret_cast<GetUniformFV>(SDL_GL_GetProcAddress("glGetUniformfv"));
        ASSERT_NE(mGetIV, nullptr);
        ASSERT_NE(mGetFV, nullptr);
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
    void TearDown() override
    {
        ktest::AdventureLevelTest::TearDown();
        Global::Shared()->gDisplayManager = nullptr;
        delete mDisplay;
    }
    AdventureLight* AddLight(const char* pName, float pX, float pY)
    {
        AdventureLight* nLight = new AdventureLight();
        nLight->SetName(pName);
        nLight->SetPosition(pX, pY);
        nLight->SetRadial(50.0f);
        mLevel->RegisterLight(nLight);
        return nLight;
    }
    GLuint Program() const { return mDisplay->GetActiveProgramHandle(); }
    int Int(const std::string& pName) const
    {
        GLint tValue = -99;
        mGetIV(Program(), bglGetUniformLocation(Program(), pName.c_str()), &tValue);
        return tValue;
    }
    float Float(const std::string& pName) const
    {
        GLfloat tValue = -99.0f;
        mGetFV(Program(), bglGetUniformLocation(Program(), pName.c_str()), &tValue);
        return tValue;
    }

    ktest::ValueGuard<DisplayManager*> mDisplayGuard{Global::Shared()->gDisplayManager};
    ktest::DisplayStaticsGuard mDisplayStatics;
    DisplayManager* mDisplay = nullptr;
    GetUniformIV mGetIV = nullptr;
    GetUniformFV mGetFV = nullptr;
};

TEST_F(AdventureLevelLighting, TheSampleProgramsLink)
{
    for (const char* tName : {"AdventureLevel Lighting", "AdventureLevel Light Map", "AdventureLevel Lit Layer", "Underwater",
                              "TilemapActor ColorOutline"}) {
        mDisplay->ActivateProgram(tName);
        ASSERT_NE(Program(), 0u) << tName;
        GLint tLinked = 0;
        bglGetProgramiv(Program(), GL_LINK_STATUS, &tLinked);
        EXPECT_EQ(tLinked, GL_TRUE) << tName;
    }
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, EmptyLevelSendsNoLightsAndTheBoostedAmbient)
{
    ktest::ValueGuard<float> tBoost{AdventureLevel::xLightBoost, 0.25f};
    mLevel->SetAmbientLight(0.5f, 0.25f, 1.0f, 1.0f);
    mLevel->RenderLights();
    ASSERT_NE(Program(), 0u);
    EXPECT_EQ(Int("uTotalLights"), 0);
    EXPECT_FLOAT_EQ(Float("uAmbientR"), 0.75f);
    EXPECT_FLOAT_EQ(Float("uAmbientB"), 1.25f);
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
    rSquare->SetSquareRadial(10.0f, 10.0f, 7.0f);
    rSquare->SetPosition(-42.0f, 50.0f); // right edge 32 to the left of the view
    AdventureLight* rBeyond = AddLight("Beyond", 0.0f, 0.0f);
    rBeyond->SetSquareRadial(10.0f, 10.0f, 7.0f);
    rBeyond->SetPosition(-43.0f, 50.0f); // 33 to the left: skipped
    mLevel->DisableLight("Off");
    ASSERT_FALSE(rOff->IsEnabled());

    mLevel->RenderLights();
    EXPECT_EQ(Int("uTotalLights"), 6);
    const int cxSkips[] = {0, 0, 1, 1, 0, 1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Int("uSkipLight[" + std::to_string(i) + "]"), cxSkips[i]) << i;
    EXPECT_FLOAT_EQ(Float("uLightIntensity[0]"), 50.0f);
    EXPECT_EQ(Int("uLightType[4]"), 1);
    EXPECT_FLOAT_EQ(Float("uLightIntensity[4]"), 7.0f);
    mDisplay->ActivateProgram(nullptr);
}

TEST_F(AdventureLevelLighting, TheLimitLeavesNoSlotForThePlayerLight)
{
    for (int i = 0; i < 127; i++) AddLight(("L" + std::to_string(i)).c_str(), 10.0f, 10.0f);
    mLevel->ActivatePlayerLight();
    // A fresh level: power 0 of 3600 gives the least ratio, 0.15.
    ASSERT_NE(mLevel->GetPlayerLight(), nullptr);
    EXPECT_FLOAT_EQ(mLevel->GetPlayerLight()->GetIntensity(), 3000.0f);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uTotalLights"), 128);
    EXPECT_FLOAT_EQ(Float("uLightIntensity[127]"), 3000.0f);

    AddLight("Last", 10.0f, 10.0f);
    mLevel->RenderLights();
    EXPECT_EQ(Int("uTotalLights"), 128);
    mDisplay->ActivateProgram(nullptr);
}

} // namespace
