// The sample data's first-person level as the main menu's button builds it: the
// sample world, three rooms on the nodes the build's tool wrote, the interface
// images, the view's keys; then the player walks node to node by key and by radar,
// which shows the player and the hermit by their symbols in their own colours.
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "firstperson/SampleFirstPersonFixture.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/context/ContextMenu.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/rooms/VisualRoom.h"
#include "firstperson/sky/Skybox.h"
#include "firstperson/render/WorldFrame.h"
#include "firstperson/wad/WADFile.h"
#include "menus/MenuFixtures.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/SampleDataFixture.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using SampleFirstPerson = ktest::SampleFirstPersonTest;

TEST_F(SampleFirstPerson, TheButtonsScriptBuildsTheHallsAndThePlayerWalksThem)
{
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;

    VisualLevel* rLevel = VisualLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_TRUE(rLevel->IsReady()) << "the interface images were found";
    ASSERT_NE(rLevel->GetWorld(), nullptr);
    EXPECT_TRUE(rLevel->GetWorld()->IsLevelActive());
    // The surfaces came from the geometry stored at build time, drawn from one atlas,
    // with the sky cube kept across the load.
    EXPECT_GT(rLevel->GetWorld()->GetWorldPolygons()->GetListSize(), 40);
    EXPECT_NE(rLevel->GetWorld()->GetTextureAtlas(), nullptr);
    ASSERT_NE(rLevel->GetWorld()->GetSkybox(), nullptr);
    for (int i = 0; i < 6; i++) EXPECT_NE(rLevel->GetWorld()->GetSkybox()->GetImage(i), nullptr) << i;
    EXPECT_EQ(rLevel->GetNodeEditor()->GetNodesTotal(), 3);
    ASSERT_EQ(rLevel->GetRoomCount(), 3);
    for (uint32_t tNode = 1; tNode <= 3; tNode++) EXPECT_NE(rLevel->GetRoomByNodeID(tNode), nullptr) << tNode;
    EXPECT_EQ(rLevel->GetRoom("West Hall")->GetConnection(0), rLevel->GetRoom("Raised Hall"));
    for (const char* rControl : { "Shader0", "Shader1", "Shader2", "ToggleFreeMovement", "Quick Node", "Run", "Jump" }) {
        const ControlState* rState = mControls.GetControlState(rControl);
        EXPECT_GE(rState->mWatchKeyPri, 0) << rControl;
    }

    // The player: the actors' script functions spawn it; without them it is placed here.
    RootEntity* rPlayerEntity = mEntities->GetLastPlayerEntity();
    if (!rPlayerEntity) {
        Actor* nPlayer = new Actor();
        nPlayer->SetName("Player");
        nPlayer->SetPlayerControlled(true);
        mEntities->RegisterPointer("Player", nPlayer, RootObject::DeleteThis);
        nPlayer->SetRoom(rLevel->GetRoom("West Hall"));
        rLevel->GetRoom("West Hall")->RegisterActor(nPlayer);
    }
    Tick(rLevel);
    ASSERT_FALSE(rLevel->IsPlacementPending());
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 1u);
    EXPECT_FLOAT_EQ(rLevel->GetViewX(), 112.0f);
    EXPECT_FLOAT_EQ(rLevel->GetViewY(), -64.0f);

    // The interface the sample gives the view: the zone editor's font, the painted
    // textures, the portrait's remap.
    EXPECT_NE(rLevel->GetNodeEditor()->GetFont(), nullptr);
    // The stored world carries the archive's painted flagstones: one of its textures
    // holds their colour where the map's own flat held another.
    BirchLinkedList* rStored = rLevel->GetWorld()->GetCompressedTextures();
    ASSERT_NE(rStored, nullptr);
    bool tPainted = false;
    for (BirchLinkedListEntry* rEntry = rStored->GetHeadEntry(); rEntry && !tPainted; rEntry = rEntry->rNext) {
        BirchBitmap* rTexture = static_cast<BirchBitmap*>(rEntry->rData);
        if (!rTexture || rTexture->GetWidth() < 2 || rTexture->GetHeight() < 2) continue;
        std::vector<uint8_t> tTexels(static_cast<size_t>(rTexture->GetWidth()) * rTexture->GetHeight() * 4);
        rTexture->Bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tTexels.data());
        const int tRed = tTexels[static_cast<size_t>(rTexture->GetWidth() + 1) * 4];
        tPainted = tRed == 110 || tRed == 130;
    }
    EXPECT_TRUE(tPainted) << "the archive's flagstones are among the stored textures";
    Actor* rPlayer = static_cast<Actor*>(mEntities->GetLastPlayerEntity());
    EXPECT_NE(rLevel->FindRemapFor(rPlayer->GetActiveImage()), nullptr);

    // A frame fills the display slots: the hermit, the herbs as one stack, the chest.
    auto tFrame = [&]() {
        ktest::WorldFrameScope tCanvas;
        rLevel->Render();
        const ktest::Readback tPixels;
        return tPixels.CountLit();
    };
    tFrame();
    Actor* rHermit = rLevel->GetDisplaySlot(0).rActor;
    ASSERT_NE(rHermit, nullptr);
    EXPECT_STREQ(rHermit->GetName(), "Hermit");
    ASSERT_NE(rLevel->GetDisplaySlot(1).rPack, nullptr);
    EXPECT_EQ(rLevel->GetDisplaySlot(1).rPack->mCount, 2);
    ASSERT_NE(rLevel->GetDisplaySlot(2).rContainer, nullptr);

    // Examining the hermit opens his story with his portrait; a key ends it.
    ContextMenu::ExamineTargetActor(rHermit);
    EXPECT_TRUE(rLevel->IsStoryModeActive());
    EXPECT_GE(rLevel->GetStoryLines()->GetListSize(), 2) << "the description is wrapped on the card";
    EXPECT_EQ(rLevel->GetConsoleLineCount() > 0, true);
    EXPECT_EQ(rLevel->GetActivePortrait(), rHermit->GetActiveImage());
    EXPECT_GT(tFrame(), 1000);
    PressAndTick(rLevel, 4, -2);
    EXPECT_FALSE(rLevel->IsStoryModeActive());
    Actor::xAreControlsEnabled = true;

    // Up walks east into the raised hall.
    PressAndTick(rLevel, 82, -2);
    EXPECT_EQ(rLevel->GetTargetNodeID(), 2u);
    EXPECT_EQ(Actor::xInstruction, 1) << "the actor is sent through the west hall's first connection";
    WalkUntilStill(rLevel);
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 2u);
    EXPECT_FLOAT_EQ(rLevel->GetViewX(), 192.0f);
    // The walk ended, the turn went: the player's character is in the raised hall, and
    // the hermit stayed behind.
    EXPECT_STREQ(rPlayer->GetRoom()->GetName(), "Raised Hall");
    EXPECT_TRUE(Written("Entered Raised Hall."));
    tFrame();
    EXPECT_FALSE(HermitInView(rLevel));
    // A tick later the player's next turn has begun and waits for a step.
    Tick(rLevel);
    EXPECT_TRUE(Actor::xAreControlsEnabled);

    // The sky court shows on the radar above its centre while the view looks east, a
    // square and a gap away (its 39 map units spread to 24.6, at the zoom of 1.5). The
    // radar's pane stands where the last frame's window put it.
    const TwoDimensionReal& rPane = rLevel->GetLowerRightPane();
    const int tCentreX = static_cast<int>((rPane.mLft + rPane.mRgt) * 0.5f);
    const int tCentreY = static_cast<int>((rPane.mTop + rPane.mBot) * 0.5f);
    mControls.SetMouseCoordsByCanvas(tCentreX, tCentreY - 43, 0);
    PressAndTick(rLevel, -2, 1);
    EXPECT_EQ(rLevel->GetTargetNodeID(), 3u);
    WalkUntilStill(rLevel);
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 3u);
    EXPECT_STREQ(rPlayer->GetRoom()->GetName(), "Sky Court");
    EXPECT_TRUE(Written("Entered Sky Court."));

    // A frame as the main loop draws it: the world and the panes over it.
    {
        ktest::WorldFrameScope tFrame;
        rLevel->Render();
        const ktest::Readback tPixels;
        EXPECT_GT(tPixels.CountLit(), 1000);
    }
}

TEST_F(SampleFirstPerson, TheRadarShowsThePlayerAndTheHermitInTheirColours)
{
    ktest::ValueGuard<std::set<std::string>> tReported{MirefellRoom::xMissingSymbolsReported, {}};
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
    VisualLevel* rLevel = VisualLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(mEntities->GetLastPlayerEntity(), nullptr) << "the sample spawns its player";
    Tick(rLevel);

    // The radar pane (1116, 518)-(1366, 768) drawn onto the test canvas at (0, 0).
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::CanvasScope tCanvas;
    glClear(GL_STENCIL_BUFFER_BIT);
    glTranslatef(-1116.0f, -518.0f, 0.0f);
    rLevel->RenderWorld();
    glTranslatef(1116.0f, 518.0f, 0.0f);
    const ktest::Readback tPixels;
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("not found"), std::string::npos) << tPrinted;

    // The symbol images are white, so a marker's pixels carry its actor's colour.
    auto tPixelsOf = [&](int pR, int pG, int pB) {
        int tCount = 0;
        for (int y = 0; y < 250; y++) {
            for (int x = 0; x < 250; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                if (abs(tAt.r - pR) <= 24 && abs(tAt.g - pG) <= 24 && abs(tAt.b - pB) <= 24) tCount++;
            }
        }
        return tCount;
    };
    EXPECT_GT(tPixelsOf(89, 191, 255), 3) << "the player's symbol in the player's blue";
    EXPECT_GT(tPixelsOf(178, 102, 242), 3) << "the hermit's symbol in his violet";
}

TEST_F(SampleFirstPerson, AMissingSymbolImageIsNamedOnce)
{
    ktest::ValueGuard<std::set<std::string>> tReported{MirefellRoom::xMissingSymbolsReported, {}};
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellRoom::RenderHumanSymbol(0.0f, 0.0f);
    MirefellRoom::RenderHumanSymbol(0.0f, 0.0f);
    MirefellRoom::RenderChestSymbol(0.0f, 0.0f);
    EXPECT_EQ(tCapture.Stop(),
              "MirefellRoom: map symbol image Root/Images/GUI/Navigation/Human not found, the symbol is not drawn.\n"
              "MirefellRoom: map symbol image Root/Images/GUI/Navigation/Chest not found, the symbol is not drawn.\n");
}

} // namespace
