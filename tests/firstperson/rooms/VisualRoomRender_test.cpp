// A first-person room drawn on the radar (read back): the room map's symbols for its
// actors in their own colours, hidden actors neither drawn nor counted, and the
// symbols of what lies in the room.
#include "firstperson/FirstPersonFixture.h"
#include "menus/MenuFixtures.h"
#include "roomgraph/containers/WorldContainer.h"
#include "support/GLContext.h"

#include <cstdlib>
#include <optional>

namespace {

using ktest::Pixel;

class VisualRoomDrawTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        FirstPersonTest::SetUp();
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        // The actors' symbols are white so that they show their actor's colour.
        Image("Root/Images/GUI/Navigation/Human", 255, 255, 255);
        Image("Root/Images/GUI/Navigation/Monster", 255, 255, 255);
        Image("Root/Images/GUI/Navigation/Chest", 255, 255, 0);
        mLevel = BuildLevel(NodeFile({ { "Hall", 0.0f, 0.0f, 48.0f, {} } }), { { "Hall Room", "Hall" } });
        mRoom = mLevel->GetRoomByNodeID(1);
        mPlayer = AddActor("Player", mRoom, true);
        mPlayer->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
        SetYaw(0.0f);
    }
    void TearDown() override
    {
        mMaps->ReceiveLevel(nullptr);
        mImages.clear();
        mGLState.reset();
        FirstPersonTest::TearDown();
    }
    // A 4 x 4 symbol image of one colour.
    void Image(const char* pPath, int pR, int pG, int pB)
    {
        std::vector<uint8_t> tPixels(4 * 4 * 4, 255);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = static_cast<uint8_t>(pR);
            tPixels[i + 1] = static_cast<uint8_t>(pG);
            tPixels[i + 2] = static_cast<uint8_t>(pB);
        }
        BirchBitmap* nImage = new BirchBitmap(tPixels.data(), 4, 4);
        mLibrary->AddPath(pPath);
        mLibrary->RegisterPointer(pPath, nImage, BirchBitmap::KeepThis);
        mImages.emplace_back(nImage);
    }
    // The room on a radar zoomed by 8: its centre lands on (132, 132), and one unit
    // of the symbols' layout is 0.45 x 8 = 3.6 pixels.
    ktest::Readback Draw()
    {
        ktest::CanvasScope tCanvas;
        glTranslatef(128.0f, 128.0f, 0.0f);
        glScalef(8.0f, 8.0f, 1.0f);
        mRoom->Render();
        return ktest::Readback();
    }
    static bool Near(const Pixel& pPixel, int pR, int pG, int pB)
    {
        return std::abs(pPixel.r - pR) <= 3 && std::abs(pPixel.g - pG) <= 3 && std::abs(pPixel.b - pB) <= 3;
    }

    std::optional<ktest::GLStateScope> mGLState;
    std::vector<std::unique_ptr<BirchBitmap>> mImages;
    ktest::ProbeLevel* mLevel = nullptr;
    VisualRoom* mRoom = nullptr;
    Actor* mPlayer = nullptr;
};

TEST_F(VisualRoomDrawTest, ActorsShowInTheirOwnColoursAndHiddenOnesDoNotCount)
{
    Actor* nRat = AddActor("Rat", mRoom);
    nRat->SetRenderFlag(Actor::cxRenderMonster);
    nRat->SetLocalColor(KestrelColor::MapRGBAF(0, 0, 1, 1));
    Actor* nLurker = AddActor("Lurker", mRoom);
    nLurker->SetLocalColor(KestrelColor::MapRGBAF(0, 1, 0, 1));
    nLurker->AddObscurer(mPlayer->GetID());

    const ktest::Readback tPixels = Draw();
    // Two markers: the rat takes the second spot of that row, (8, 8), its symbol
    // standing from (6, 9) to (10, 13).
    EXPECT_TRUE(Near(tPixels.At(160, 171), 0, 0, 255)) << "the rat's symbol in its own blue";
    int tGreen = 0;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            if (Near(tPixels.At(x, y), 0, 255, 0)) tGreen++;
    EXPECT_EQ(tGreen, 0) << "the hidden actor is not drawn";
}

TEST_F(VisualRoomDrawTest, WhatLiesInTheRoomShowsWithTheMapsSymbols)
{
    WorldContainer::SpawnContainerIn("Hall Room", nullptr);
    const ktest::Readback tPixels = Draw();
    // The chest hangs from the top of the room's inner square (half side 20 x 0.4 / 0.45
    // units): from (-12, -17.8) to (-8, -13.8), so every pixel of it inside the square,
    // which spans pixels 68 to 196.
    EXPECT_TRUE(Near(tPixels.At(96, 75), 255, 255, 0)) << "the chest's own picture";
    int tOutside = 0;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            if (Near(tPixels.At(x, y), 255, 255, 0) && (x < 68 || x > 196 || y < 68 || y > 196)) tOutside++;
    EXPECT_EQ(tOutside, 0) << "no part of the chest outside the room's square";
}

} // namespace
