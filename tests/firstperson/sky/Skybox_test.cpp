// The sky cube: its faces from a path pattern, the slots it refuses, who owns what,
// and what it draws around the viewer.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "firstperson/render/RenderFixtures.h"
#include "firstperson/render/WorldFrame.h"
#include "firstperson/sky/Skybox.h"
#include "menus/MenuFixtures.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "support/StderrCapture.h"

namespace {

using renderfix::Solid;

// Registers tiny one-colour faces in the data library, builds skyboxes from them and checks slots,
// ownership and the drawn result. A pattern is a path prefix to which one letter per face is
// added, and a face that is not in the library leaves its slot null. Images found this way stay
// with the library, while SetImage can also hand an image over to the skybox. The drawing test
// goes through the file's frustum calls inside a frame scope and reads the pixels back.
class SkyboxTest : public renderfix::RenderTest
{
protected:
    BirchBitmap* AddFace(const std::string& pPath, uint8_t pRed, uint8_t pGreen, uint8_t pBlue)
    {
        // Only the folder is added as a path, with its closing slash: "Root/Images/Sky/Dusk/N"
        // gives "Root/Images/Sky/Dusk/".
        mLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        BirchBitmap* nImage = Solid(4, 4, pRed, pGreen, pBlue).release();
        // Registering with DeleteThis passes the released image to the library, so the returned
        // pointer is only for comparing and must not be deleted.
        mLibrary->RegisterPointer(pPath.c_str(), nImage, BirchBitmap::DeleteThis);
        return nImage;
    }
};

TEST_F(SkyboxTest, APatternNamesSixFacesInSlotOrder)
{
    // The position of a letter is its slot, so N is 0 and D is 5. Slot 2 is skipped, and its null
    // entry in rFaces is the expected value later.
    const char* cxSuffixes = "NESWUD";
    BirchBitmap* rFaces[6] = {};
    for (int i = 0; i < 6; i++) {
        if (i == 2) continue; // no south face
        rFaces[i] = AddFace(std::string("Root/Images/Sky/Dusk/") + cxSuffixes[i], 10, 20, 30);
    }
    WADFile* rFile = Bare();
    rFile->BuildSkyboxPattern("Root/Images/Sky/Dusk/");
    Skybox* rSky = rFile->GetSkybox();
    ASSERT_NE(rSky, nullptr);
    EXPECT_EQ(rSky->GetType(), 24);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(rSky->GetImage(i), rFaces[i]) << i;
        EXPECT_FALSE(rSky->OwnsImage(i)) << i;
    }
    // A second pattern replaces the skybox; the library's images stay its own.
    rFile->BuildSkyboxPattern("Root/Images/Sky/Night/");
    EXPECT_NE(rFile->GetSkybox(), nullptr);
    // No image was registered under Night, so the new skybox exists with empty slots. Reading the
    // old face's width afterwards shows that replacing the skybox did not delete it.
    EXPECT_EQ(rFile->GetSkybox()->GetImage(0), nullptr);
    EXPECT_EQ(mLibrary->GetEntry("Root/Images/Sky/Dusk/N"), rFaces[0]);
    EXPECT_EQ(rFaces[0]->GetWidth(), 4);
    rFile->BuildSkyboxPattern(nullptr);
    EXPECT_NE(rFile->GetSkybox(), nullptr) << "a null pattern changes nothing";
}

TEST_F(SkyboxTest, SlotsOutsideTheCubeAndOverlongPatternsAreRefused)
{
    Skybox tSky;
    std::unique_ptr<BirchBitmap> tImage = Solid(2, 2, 1, 1, 1);
    // These are the nearest values on either side of the valid slots 0 to 5. All six are read
    // back, so a write to a wrong slot would show as well.
    for (int tSlot : {-1, 6}) {
        tSky.SetImage(tSlot, false, tImage.get());
        for (int i = 0; i < 6; i++) EXPECT_EQ(tSky.GetImage(i), nullptr) << tSlot;
    }
    // An owned image goes with its slot; handing it over is the caller's choice.
    const int tBefore = BirchBitmap::xTotalBitmaps;
    tSky.SetImage(3, true, Solid(2, 2, 1, 1, 1).release());
    EXPECT_EQ(BirchBitmap::xTotalBitmaps, tBefore + 1);
    tSky.SetImage(3, false, tImage.get());
    EXPECT_EQ(BirchBitmap::xTotalBitmaps, tBefore);
    EXPECT_EQ(tSky.GetImage(3), tImage.get());

    AddFace("Root/Images/Sky/Long/N", 1, 1, 1);
    const std::string tLong(300, 'a');
    ktest::StderrCapture tCapture;
    tSky.SetImagesFromPattern(tLong.c_str());
    EXPECT_NE(tCapture.Stop().find("pattern is too long"), std::string::npos);
    // Slot 3 still holds the image set by hand, so the overlong pattern was refused before a slot
    // was touched.
    EXPECT_EQ(tSky.GetImage(3), tImage.get()) << "nothing changed";
    // 254 characters and the suffix still fit the path.
    tSky.SetImagesFromPattern(std::string(254, 'b').c_str());
    // No image has such a name, so an emptied slot proves that this pattern was accepted and
    // looked up.
    EXPECT_EQ(tSky.GetImage(3), nullptr);
}

TEST_F(SkyboxTest, ReceivingAndLiberatingHandOwnership)
{
    WADFile* rFile = Bare();
    Skybox* nSky = new Skybox();
    rFile->ReceiveSkybox(nSky);
    EXPECT_EQ(rFile->GetSkybox(), nSky);
    Skybox* rOut = rFile->LiberateSkybox();
    EXPECT_EQ(rOut, nSky);
    EXPECT_EQ(rFile->GetSkybox(), nullptr);
    // After LiberateSkybox the file no longer holds the skybox and the caller must dispose of it.
    // Giving it back lets Clear deal with it.
    rFile->ReceiveSkybox(rOut);
    rFile->Clear(false);
    EXPECT_EQ(rFile->GetSkybox(), nullptr);
}

// With only the up face, the sky shows when the view turns up to it.
TEST_F(SkyboxTest, AnUpFaceAloneDrawsAboveTheViewer)
{
    AddFace("Root/Images/Sky/UpOnly/U", 0, 0, 255);
    WADFile* rFile = Bare();
    rFile->BuildSkyboxPattern("Root/Images/Sky/UpOnly/");
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    ASSERT_NE(rCamera, nullptr);
    struct Case
    {
        float mPitch;
        bool mSeen;
    };
    for (const Case& rCase : {Case{180.0f, true}, Case{0.0f, false}}) {
        rCamera->SetRotation(rCase.mPitch, 0.0f, 0.0f);
        // A new scope for each case clears the buffers, so blue from the first view cannot count
        // in the second. The pixels are read before the scope ends.
        ktest::WorldFrameScope tFrame;
        rFile->SetupFrustum();
        rFile->RenderSkybox();
        rFile->TakeDownFrustum();
        const ktest::Readback tPixels;
        const ktest::Pixel tCentre = tPixels.At(128, 128);
        if (rCase.mSeen) {
            EXPECT_EQ(tCentre.b, 255) << rCase.mPitch;
            EXPECT_EQ(tCentre.r, 0) << rCase.mPitch;
        } else {
            // The whole window is checked, not just the centre: the five missing faces must draw
            // nothing, and the up face must be out of view.
            EXPECT_EQ(tPixels.CountLit(), 0) << rCase.mPitch;
        }
    }
}

} // namespace
