// The sample data's map file, as the build writes it: both of its levels activate
// cleanly, with every texture, flat and sprite they use found.
#include "firstperson/wad/WADFixtures.h"
#include "firstperson/world/WorldLight.h"
#include "support/StderrCapture.h"

namespace {

using namespace wadfix;

class SampleWorld : public WADTest
{
protected:
    static std::string SamplePath() { return std::string(KESTREL_FIXTURE_DIR) + "/../bin/Data/FirstPerson/SampleWorld.wad"; }
};

TEST_F(SampleWorld, BothLevelsActivateWithEverythingFound)
{
    for (int tSlot : {0, 1}) {
        SCOPED_TRACE(tSlot);
        mFile.reset(new WADFile());
        mFile->Clear(false);
        mFile->ParseFile(SamplePath().c_str());
        ASSERT_TRUE(mFile->IsFileLoaded());
        ktest::StderrCapture tErrors;
        mFile->BeginLevel(tSlot);
        const std::string tText = tErrors.Stop();
        ASSERT_TRUE(mFile->IsLevelActive()) << tText;
        EXPECT_EQ(tText.find("Warning"), std::string::npos) << tText;
        EXPECT_EQ(tText.find("Error"), std::string::npos) << tText;
        EXPECT_EQ(mFile->GetSectors().size(), 3u);
        EXPECT_EQ(mFile->GetLinedefs().size(), 10u);
        EXPECT_EQ(mFile->GetSidedefs().size(), 12u);
        ASSERT_EQ(mFile->GetWallTextures().size(), 2u);
        for (const WAD_Texture& rTexture : mFile->GetWallTextures()) EXPECT_NE(rTexture.mTexture, nullptr) << rTexture.mName;
        ASSERT_EQ(mFile->GetFlats().size(), 3u);
        for (const WAD_Texture& rFlat : mFile->GetFlats()) EXPECT_NE(rFlat.mTexture, nullptr) << rFlat.mName;
        EXPECT_NE(mFile->GetSkyTexture(), nullptr);
        // A text map's player start stays on as a sprite without a picture.
        int tPictured = 0;
        for (const WAD_WorldSprite& rSprite : mFile->GetWorldSprites()) {
            if (rSprite.mName[0] == '-') continue;
            EXPECT_NE(rSprite.rTexture, nullptr) << rSprite.mName;
            tPictured++;
        }
        EXPECT_EQ(tPictured, 3);
    }
    // Only the text map places lights.
    EXPECT_TRUE(mFile->GetLights().empty());
}

TEST_F(SampleWorld, TheTextMapHasItsLightsAndVerifiedLines)
{
    mFile.reset(new WADFile());
    WADFile* rFile = mFile.get();
    rFile->Clear(false);
    rFile->ParseFile(SamplePath().c_str());
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    ASSERT_EQ(rFile->GetLights().size(), 2u);
    EXPECT_FLOAT_EQ(rFile->GetLights()[0]->GetIntensity(), 60.0f);
    EXPECT_FLOAT_EQ(rFile->GetLights()[1]->GetIntensity(), 120.0f);
    for (const UDMFLinedef& rLine : rFile->GetLinedefs()) EXPECT_TRUE(rLine.IsVerified());
}

} // namespace
