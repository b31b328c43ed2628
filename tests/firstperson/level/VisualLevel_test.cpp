// The first-person level built from scripts: WAD paths, the VL_ functions and their
// errors, the base settings, walk speeds, waiting for a player before placing the
// view, following the player, and the pause after things leave the player's room.
#include "firstperson/FirstPersonFixture.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WADFixtures.h"
#include "core/options/OptionsManager.h"
#include "support/PrintLevelGuard.h"
#include "support/StderrCapture.h"

namespace {

using ktest::NodeSpec;

// Three nodes in a row along x, 400 apart: west, middle (raised by 16) and east.
std::vector<NodeSpec> Row()
{
    // IDs follow this order, from 1 to 3. Each exit pairs a facing with a node ID, where 0 means
    // that nothing lies that way. The order of the exits also gives the facing slots: on the
    // middle node 270 is slot 0 and 90 is slot 1.
    return {
        { "West", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 }, { 90.0f, 0 } } },
        { "Middle", 400.0f, 0.0f, 64.0f, { { 270.0f, 3 }, { 90.0f, 1 } } },
        { "East", 800.0f, 0.0f, 48.0f, { { 90.0f, 2 } } },
    };
}

using ktest::ProbeLevel;

// Some tests build a bare VisualLevel and read its settings; the others go through the VL_ script
// functions or BuildLevel and then tick the level. The guards cover static settings that outlive a
// single level.
class VisualLevelTest : public ktest::FirstPersonTest
{
protected:
    ktest::PrintLevelGuard mPrintLevels;
    ktest::ValueGuard<bool> mOverlay{VisualLevel::xAllowDamageOverlay};
};

TEST_F(VisualLevelTest, BaseSettingsAndReadiness)
{
    VisualLevel tLevel;
    // One object answers to both type codes, so a check for either of them accepts this level.
    EXPECT_TRUE(tLevel.IsOfType(2002));
    EXPECT_TRUE(tLevel.IsOfType(2001));
    EXPECT_STREQ(tLevel.GetName(), "Unnamed VisualLevel");
    EXPECT_FLOAT_EQ(tLevel.GetConsoleY(), 518.0f);
    EXPECT_FLOAT_EQ(tLevel.GetConsoleH(), 250.0f);
    EXPECT_FLOAT_EQ(tLevel.GetConsoleX(), 0.0f);
    EXPECT_FLOAT_EQ(MirefellLevel::xMapZoom, 1.5f);
    EXPECT_TRUE(tLevel.IsReady());
    EXPECT_TRUE(tLevel.IsDeveloperLocked());
    EXPECT_EQ(tLevel.GetCurrentNodeID(), 1u);
    const TwoDimensionReal& rRadar = tLevel.GetLowerRightPane();
    EXPECT_FLOAT_EQ(rRadar.mLft, 1116.0f);
    EXPECT_FLOAT_EQ(rRadar.mTop, 518.0f);

    // A library with all but the hit overlay.
    DataLibrary tOther;
    // The global library is swapped before tMissing is constructed, because a level looks up its
    // images there. The guard is declared after tOther and is therefore destroyed first, while the
    // library it replaced the pointer with still exists.
    ktest::ValueGuard<DataLibrary*> tGuard{Global::Shared()->gDataLibrary, &tOther};
    for (const char* rPath : { "Root/Images/GUI/3DUI/CardBorder", "Root/Images/GUI/3DUI/SelfMenuBtn",
                               "Root/Images/GUI/3DUI/SystemMenuBtn", "Root/Images/GUI/3DUI/WeaponIcon",
                               "Root/Images/GUI/Navigation/Armor", "Root/Images/GUI/3DUI/SkipTurnBtn" }) {
        tOther.AddPath(rPath);
        tOther.RegisterPointer(rPath, new BirchBitmap(), BirchBitmap::DeleteThis);
    }
    VisualLevel tMissing;
    EXPECT_FALSE(tMissing.IsReady()) << "every one of the seven images is needed";
    // A level without its images can still be asked for a text width; it gives a flat 1 even for
    // three letters.
    EXPECT_EQ(tMissing.GetFixedTextWidth("abc"), 1);
}

TEST_F(VisualLevelTest, WalkSpeedFollowsTheOptionWithinItsRange)
{
    OptionsManager tOptions;
    ktest::ValueGuard<OptionsManager*> tGuard{Global::Shared()->gOptionsManager, &tOptions};
    EXPECT_FLOAT_EQ(VisualLevel().GetWalkSpeed(), 7.5f) << "no such option";
    float tFactor = 0.0f;
    // The option is bound to the address of tFactor, so the assignments in the loop below change
    // the option without another call to the manager.
    tOptions.AddOption("WalkSpeedFactor", &tFactor, cxOptionTypeNumber, "Test.lua");
    // The factor multiplies the base speed of 7.5 and is held between 0.5 and 3.5: 5.0 becomes 3.5
    // and gives 26.25, 0.1 becomes 0.5 and gives 3.75, while 2.0 is used as it is. NAN cannot be
    // put in a range, so it counts as no factor at all.
    const struct
    {
        float mFactor;
        float mSpeed;
    } cxCases[] = { { 5.0f, 26.25f }, { 0.1f, 3.75f }, { 2.0f, 15.0f }, { NAN, 7.5f } };
    for (const auto& rCase : cxCases) {
        tFactor = rCase.mFactor;
        EXPECT_FLOAT_EQ(VisualLevel().GetWalkSpeed(), rCase.mSpeed) << rCase.mFactor;
    }
}

TEST_F(VisualLevelTest, WadPathsAreReadInOrder)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    using namespace wadfix;
    const std::string tFirst = mDir.Write("a.wad", Wad(Join(TextureSet(), BinaryRoom("MAP01", Thing(64, 64, 0, 1)))));
    // The second and third files both hold EXTRA1 with different text, so the text found later
    // tells which file won. The last one read must replace the earlier lump.
    const std::string tSecond = mDir.Write("b.wad", Wad({ { "EXTRA1", "one" } }));
    const std::string tThird = mDir.Write("c.wad", Wad({ { "EXTRA1", "three" }, { "EXTRA2", "two" } }));
    // A null mExtra1 means that the case gives no additional files, so neither the lump nor the
    // log of extra paths is checked.
    const struct
    {
        std::string mCall;
        bool mLoaded;
        const char* mExtra1;
    } cxCases[] = {
        { "VL_BeginLevelConstruction()", false, nullptr },
        { "VL_BeginLevelConstruction('" + tFirst + "')", true, nullptr },
        { "VL_BeginLevelConstruction('" + tFirst + "', '" + tSecond + "', '" + tThird + "')", true, "three" },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        // The camera is reset for every case, since it is shared by the levels built in turn. It
        // holds negated coordinates: -64 here must come out as a view X of 64.
        Camera()->SetPosition(-64.0f, -64.0f, -48.0f);
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run(rCase.mCall));
        const std::string tLog = tCapture.Stop();
        VisualLevel* rLevel = VisualLevel::xrConstructionLevel;
        ASSERT_NE(rLevel, nullptr);
        // Beginning the construction makes the new level the active object; the VL_ functions that
        // follow in a script work on that object.
        ASSERT_EQ(mLibrary->GetActiveObject(), rLevel);
        ASSERT_NE(rLevel->GetWorld(), nullptr) << "an empty world without a path";
        EXPECT_EQ(rLevel->GetWorld()->IsFileLoaded(), rCase.mLoaded);
        WAD_Directory_Entry* rExtra = rLevel->GetWorld()->FindLump("EXTRA1");
        if (rCase.mExtra1) {
            ASSERT_NE(rExtra, nullptr);
            // The lump is raw bytes with a separate size, so the string is built from both and
            // does not rely on a terminator.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(rExtra->mData.get()), rExtra->mSize), rCase.mExtra1);
            EXPECT_NE(tLog.find("Handling 2 additional paths."), std::string::npos) << tLog;
            // The numbering covers the additional paths only: Path 0 is the second argument of the
            // call, not the first.
            EXPECT_LT(tLog.find(" Path 0: " + tSecond), tLog.find(" Path 1: " + tThird));
        }
        // The camera is read only when a file was given.
        EXPECT_FLOAT_EQ(rLevel->GetViewX(), rCase.mLoaded ? 64.0f : 0.0f);
        EXPECT_NE(tLog.find("Construction finished normally."), std::string::npos);
        ASSERT_TRUE(Run("VL_FinishConstruction()"));
        EXPECT_EQ(VisualLevel::Fetch(), rLevel);
        EXPECT_EQ(VisualLevel::xrConstructionLevel, nullptr);
        // Finishing makes the level the current one but does not place the view, which has to wait
        // for a tick with a player.
        EXPECT_TRUE(rLevel->IsPlacementPending());
    }
}

TEST_F(VisualLevelTest, ScriptErrorsNameTheirFunction)
{
    // The order of the rows matters. The first seven run without an active level, while the eighth
    // begins one and leaves it active, so that the last two get as far as resolving the property
    // name. Arguments are checked before the object: VL_SetProperty() complains of its list
    // although the object is wrong as well.
    const struct
    {
        const char* mCode;
        const char* mMessage;
    } cxCases[] = {
        { "VL_SetProperty()", "VL_SetProperty: Failed, invalid argument list" },
        { "VL_SetProperty('Load Nodes Now')", "VL_SetProperty: Failed, rActiveObject was wrong type" },
        { "VL_AddSkybox()", "VL_AddSkybox: Failed, invalid argument list" },
        { "VL_AddSkybox('sky')", "VL_AddSkybox: Failed, rActiveObject was wrong type" },
        { "VL_ReplaceTexturesFromFile('x.blf')", "VL_ReplaceTexturesFromFile: Failed, rActiveObject was wrong type" },
        { "VL_FinishConstruction()", "VL_FinishConstruction: Failed, rActiveObject was wrong type" },
        { "VL_CreateTextureRemap('A', 1, 2, 3)", "VL_CreateTextureRemap: Failed, invalid argument list" },
        { "VL_BeginLevelConstruction() VL_SetProperty('Load Nodes Now', 1)", "cannot resolve Load Nodes Now with 2 args" },
        { "VL_SetProperty('Node Data Path')", "cannot resolve Node Data Path with 1 args" },
        { "VL_SetProperty('Shininess', 3)", "cannot resolve Shininess with 2 args" },
    };
    // A failed VL_ call prints its message and lets the script go on, so Run still returns true
    // and only the captured text shows the error. A fresh capture for each row keeps an earlier
    // message from satisfying a later check.
    for (const auto& rCase : cxCases) {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run(rCase.mCode));
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCode;
    }
    // The level under construction is still the active object: finish it.
    ASSERT_TRUE(Run("VL_FinishConstruction()"));
}

TEST_F(VisualLevelTest, PropertiesStoreThePathsAndLoadNodes)
{
    const std::string tNodes = NodeFile(Row());
    // Property names are matched without regard to case. Asking for the geometry before any path
    // is set must do no harm, but the node path has to come before the nodes are loaded, since
    // loading reads the stored path.
    ASSERT_TRUE(Run("VL_BeginLevelConstruction()\n"
                    "VL_SetProperty('load geometry now')\n"
                    "VL_SetProperty('Reload Path', 'Reload.lua')\n"
                    "VL_SetProperty('Geometry Path', 'World.geo')\n"
                    "VL_SetProperty('Node Data Path', '" + tNodes + "')\n"
                    "VL_SetProperty('load nodes now')\n"
                    "VL_CreateTextureRemap('A', 1, 2, 3, 4)\n"
                    "gTruncate = VL_ShouldTruncateSelfMenu()\n"));
    VisualLevel* rLevel = VisualLevel::xrConstructionLevel;
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetReloadPath(), "Reload.lua");
    EXPECT_STREQ(rLevel->GetGeometryPath(), "World.geo");
    EXPECT_STREQ(rLevel->GetNodeEditor()->GetSavePath(), tNodes.c_str());
    EXPECT_EQ(rLevel->GetNodeEditor()->GetNodesTotal(), 3);
    // The function asks the current level, and a level still under construction is not that yet,
    // so the answer is false until VL_FinishConstruction has run.
    EXPECT_EQ(GlobalText("gTruncate"), "false") << "not yet the active level";
    ASSERT_TRUE(Run("VL_FinishConstruction()\ngTruncate = VL_ShouldTruncateSelfMenu()"));
    EXPECT_EQ(GlobalText("gTruncate"), "true");
}

TEST_F(VisualLevelTest, RoomsAreAddedAsTheActiveObject)
{
    const std::string tNodes = NodeFile(Row());
    ktest::StderrCapture tCapture;
    // Each VL_AddRoom puts the room on top of the level as the active object, and the pop brings
    // the level back. The call without a name needs its pop too: a failed call must leave the
    // stack just as deep, or the pop would remove the level and VL_FinishConstruction would find
    // the wrong object.
    ASSERT_TRUE(Run("VL_BeginLevelConstruction()\n"
                    "VL_SetProperty('Node Data Path', '" + tNodes + "')\n"
                    "VL_SetProperty('Load Nodes Now')\n"
                    "VL_AddRoom('Hall')\n"
                    "VR_SetProperty('Position Node', 'middle')\n"
                    "DL_PopActiveEntity()\n"
                    "VL_AddRoom()\n"
                    "DL_PopActiveEntity()\n"
                    "VL_FinishConstruction()\n"));
    EXPECT_NE(tCapture.Stop().find("VL_AddRoom: Failed, invalid argument list"), std::string::npos);
    VisualLevel* rLevel = VisualLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_EQ(rLevel->GetRoomCount(), 1);
    // The room was tied to its node by the name 'middle', which matches "Middle" in spite of the
    // case; that node is second in the row and so has ID 2.
    VisualRoom* rHall = rLevel->GetRoomByNodeID(2);
    ASSERT_NE(rHall, nullptr);
    EXPECT_STREQ(rHall->GetName(), "Hall");
    EXPECT_EQ(rLevel->GetRoomByNodeID(0), nullptr);
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);

    // The push stays when the saved object is not a level.
    ktest::StderrCapture tAgain;
    // No level is active now, so the room cannot be added. The script still pops once, and the
    // active object must end up null as before.
    ASSERT_TRUE(Run("VL_AddRoom('Loose')\nDL_PopActiveEntity()"));
    EXPECT_NE(tAgain.Stop().find("VL_AddRoom: Failed, rActiveObject was wrong type"), std::string::npos);
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
}

TEST_F(VisualLevelTest, PlacementWaitsForAPlayer)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "West Room", "West" }, { "Middle Room", "Middle" } });
    for (int i = 0; i < 3; i++) {
        // The flag is cleared before every frame, so finding it set afterwards shows that this
        // frame handled the menus even without a player.
        MapManager::xHasRenderedMenus = false;
        Tick(rLevel);
        rLevel->Render();
        EXPECT_TRUE(rLevel->IsPlacementPending()) << "no player yet";
        EXPECT_TRUE(MapManager::xHasRenderedMenus) << "the menus are never drawn twice";
    }
    // The player goes into the middle room on purpose: a new level starts at node 1, so arriving
    // at node 2 proves that placement follows the player.
    AddActor("Player", rLevel->GetRoomByNodeID(2), true);
    AddActor("Guard", rLevel->GetRoomByNodeID(2));
    AddActor("Cat", rLevel->GetRoomByNodeID(2));
    Tick(rLevel);
    EXPECT_FALSE(rLevel->IsPlacementPending());
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 2u);
    EXPECT_EQ(rLevel->GetPlayerRoom(), rLevel->GetRoomByNodeID(2));
    EXPECT_FLOAT_EQ(rLevel->GetViewX(), 400.0f);
    EXPECT_FLOAT_EQ(rLevel->GetViewY(), -0.0f);
    // Facings 270 and 90 are equally near yaw 0: the first is taken.
    EXPECT_FLOAT_EQ(Yaw(), 270.0f);
    EXPECT_EQ(rLevel->GetCurrentFacingSlot(), 0);
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    Camera()->Get3DPosition(tX, tY, tZ);
    // The camera holds the negated view position, so a node at X 400 gives -400. Its height comes
    // from the floor and not from the node: the middle node is at 64, yet the eye is at 48.
    EXPECT_FLOAT_EQ(tX, -400.0f);
    EXPECT_FLOAT_EQ(tZ, -48.0f) << "the empty map's floor is 0; the eye stands 48 above it";
    // The player is not counted among the visible entities, which leaves the guard and the cat.
    EXPECT_EQ(rLevel->GetVisibleEntityCount(), 2);
    EXPECT_EQ(rLevel->GetCentreIndex(), 1);
}

TEST_F(VisualLevelTest, ThingsLeavingPauseTheLevelFor15Ticks)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "West Room", "West" }, { "Middle Room", "Middle" } });
    MirefellRoom* rMiddle = rLevel->GetRoomByNodeID(2);
    AddActor("Player", rMiddle, true);
    AddActor("Guard", rMiddle);
    Actor* rCat = AddActor("Cat", rMiddle);
    Tick(rLevel);
    ASSERT_EQ(rLevel->GetCentreIndex(), 1);

    // The cat leaves; the interface's recount leaves the centre past the end.
    MoveActor(rCat, rLevel->GetRoomByNodeID(1));
    // With one entity left the only valid index is 0, but the centre is still 1. Making the counts
    // agree with the room beforehand must not hide from the tick that something left.
    rLevel->SetDisplayCounts(1, 1);
    Tick(rLevel);
    EXPECT_EQ(rLevel->GetCentreIndex(), 0);
    EXPECT_EQ(rLevel->GetVisibilityFadeCounter(), -15);
    // The counter climbs from -15 to 0, one per tick. Left is held throughout, so a pause that
    // ended early would show as a turn of 0.6 degrees.
    for (int i = 0; i < 15; i++) {
        Tick(rLevel, {}, { "Left" });
        EXPECT_FLOAT_EQ(Yaw(), 270.0f) << "tick " << i << " does nothing else";
    }
    EXPECT_EQ(rLevel->GetVisibilityFadeCounter(), 0);
    Tick(rLevel, {}, { "Left" });
    EXPECT_FLOAT_EQ(Yaw(), 270.6f) << "the level runs again";
}

TEST_F(VisualLevelTest, FadingPicturesHoldTheLevel)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "Middle Room", "Middle" } });
    AddActor("Player", rLevel->GetRoomByNodeID(2), true);
    Tick(rLevel);
    // The list keeps this very object rather than a copy, so the slot and image set on it after
    // registration still take effect. Once the fade has run out the pack is off the list and is
    // not touched again.
    ExtraEntityRenderPack* nPack = new ExtraEntityRenderPack();
    nPack->Initialize();
    nPack->mEntityID = 7;
    rLevel->RegisterExtraEntityPack(nPack);
    EXPECT_TRUE(rLevel->IsEntityOnExtraRenderList(7));
    EXPECT_FALSE(rLevel->IsEntityOnExtraRenderList(0));
    // A single picture on the list is enough to stop the level, even one that has neither slot nor
    // image yet.
    Tick(rLevel, {}, { "Left" });
    EXPECT_FLOAT_EQ(Yaw(), 270.0f);

    // Each frame takes a step off the fade; a picture without an image or slot goes at once.
    BirchBitmap tImage;
    nPack->mDisplaySlot = 2;
    nPack->rImage = &tImage;
    ExtraEntityRenderPack* nBare = new ExtraEntityRenderPack();
    nBare->Initialize();
    rLevel->RegisterExtraEntityPack(nBare);
    rLevel->RenderEntitiesPane();
    EXPECT_EQ(rLevel->GetExtraRenderList()->GetListSize(), 1);
    // The call above already took the first step of the fade, so these 14 make up the full 15 and
    // remove the picture.
    for (int i = 0; i < 14; i++) rLevel->RenderEntitiesPane();
    EXPECT_EQ(rLevel->GetExtraRenderList()->GetListSize(), 0);
    Tick(rLevel, {}, { "Left" });
    EXPECT_FLOAT_EQ(Yaw(), 270.6f) << "the level runs again";
}

TEST_F(VisualLevelTest, AnotherTurnFollowsThePlayerIntoItsRoom)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "West Room", "West" }, { "Middle Room", "Middle" } });
    Actor* rPlayer = AddActor("Player", rLevel->GetRoomByNodeID(1), true);
    AddActor("Guard", rLevel->GetRoomByNodeID(2));
    Tick(rLevel);
    ASSERT_EQ(rLevel->GetPlayerRoom(), rLevel->GetRoomByNodeID(1));

    // A move made by a command: the view sets off toward the player's room.
    MoveActor(rPlayer, rLevel->GetRoomByNodeID(2));
    // The command handler only sends the view on its way to node 2. The player's room and the
    // entity count are checked after the new turn, which brings them up to date.
    rLevel->HandlePlayerCommandOverride();
    EXPECT_EQ(rLevel->GetTargetNodeID(), 2u);
    rLevel->HandleNewTurn();
    EXPECT_EQ(rLevel->GetPlayerRoom(), rLevel->GetRoomByNodeID(2));
    EXPECT_EQ(rLevel->GetVisibleEntityCount(), 1);
}

TEST_F(VisualLevelTest, ARequestedRepositionFindsTheNodeUnderTheCamera)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "West Room", "West" } });
    AddActor("Player", rLevel->GetRoomByNodeID(1), true);
    Tick(rLevel);
    // The camera stands near the middle node, looking toward 100 degrees.
    Camera()->SetPosition(-390.0f, 20.0f, -100.0f);
    SetYaw(100.0f);
    // The camera at (-390, 20) stands for node coordinates (390, 20), only 10 and 20 away from the
    // middle node at (400, 0). The move is made only on request, and the handler is called
    // directly so that no other part of a tick can shift the view.
    rLevel->GetNodeEditor()->SetRepositionRequest(true);
    rLevel->HandlePlayerReposition();
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 2u);
    // The yaw snaps to the nearest facing of the node: 100 is 10 degrees from 90 but 170 from 270,
    // so slot 1 is taken.
    EXPECT_FLOAT_EQ(Yaw(), 90.0f);
    EXPECT_EQ(rLevel->GetCurrentFacingSlot(), 1);
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    Camera()->Get3DPosition(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, -400.0f);
    EXPECT_FLOAT_EQ(tY, 0.0f);
    EXPECT_FLOAT_EQ(tZ, -48.0f);

    // With no node at all the camera stays where it was.
    rLevel->GetNodeEditor()->DeleteNodeI(2);
    rLevel->GetNodeEditor()->DeleteNodeI(1);
    rLevel->GetNodeEditor()->DeleteNodeI(0);
    Camera()->SetPosition(-10.0f, 20.0f, -100.0f);
    rLevel->GetNodeEditor()->SetRepositionRequest(true);
    rLevel->HandlePlayerReposition();
    Camera()->Get3DPosition(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, -10.0f);
    EXPECT_FLOAT_EQ(tY, 20.0f);
    EXPECT_FLOAT_EQ(tZ, -100.0f);
}

TEST_F(VisualLevelTest, HitOverlayShowsNearTheMiddleOfAPopUp)
{
    // The curve is not held at zero: it starts below it, peaks between ticks 17 and 18, and is
    // within 0.01 of full strength on both.
    EXPECT_LT(VisualLevel::ComputeHitOverlayAlpha(0), 0.0f);
    EXPECT_NEAR(VisualLevel::ComputeHitOverlayAlpha(17), 1.0f, 0.01f);
    EXPECT_NEAR(VisualLevel::ComputeHitOverlayAlpha(18), 1.0f, 0.01f);
}

TEST_F(VisualLevelTest, DeveloperControlsStayLockedAndReloadGoesThroughTheMapManager)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "West Room", "West" } });
    AddActor("Player", rLevel->GetRoomByNodeID(1), true);
    rLevel->SetReloadPath("Reload.lua");
    Tick(rLevel);
    // The developer controls start out locked, so the key must leave no script behind although a
    // reload path is set.
    Tick(rLevel, { "Reload Level" });
    EXPECT_EQ(mMaps->GetPostTickScript(), nullptr) << "locked";
    rLevel->UnlockDeveloperControls();
    Tick(rLevel, { "Reload Level" });
    // The key does not reload the level on the spot. It hands the path to the map manager as a
    // script for after the tick, so the level is not replaced in the middle of its own update.
    ASSERT_NE(mMaps->GetPostTickScript(), nullptr);
    EXPECT_STREQ(mMaps->GetPostTickScript(), "Reload.lua");
    // The request is withdrawn, because Reload.lua is only a name here and must not be run later.
    mMaps->SetPostTickScript(nullptr);
}

TEST_F(VisualLevelTest, ShaderKeysSelectTheWorldsShader)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile(Row()), { { "West Room", "West" } });
    // Each code differs from the one before it, and 0 comes after 2, so a key that did nothing
    // could not pass by finding a value already in place.
    for (int tCode : { 2, 0, 1 }) {
        const std::string tKey = "Shader" + std::to_string(tCode);
        Tick(rLevel, { tKey.c_str() });
        EXPECT_EQ(rLevel->GetWorld()->GetShaderCode(), tCode);
    }
}

} // namespace
