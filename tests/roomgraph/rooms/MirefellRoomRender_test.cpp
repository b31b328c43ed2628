// The room-graph screen on a real GL context, read back with glReadPixels: room
// bodies by visibility, marker layouts, special icons, the fog overlay, underlays,
// the knockout flash and silhouette, the entities pane's rows, scroll bar and option
// columns, and the character pane's condition line.
#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/ActorFixture.h"
#include "roomgraph/effects/RootEffect.h"
#include "roomgraph/overlays/DamageAnimPack.h"
#include "roomgraph/screen/ActorIconPack.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using ktest::ActorTest;
using ktest::Pixel;
using ktest::Readback;
using ktest::ValueGuard;

class RoomDrawTest : public ActorTest
{
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        // Symbols 4 x 4 in colours of their own; the glyph is 6 x 6.
        Image("Root/Images/GUI/Navigation/Human", 4, 4, 255, 0, 0);
        Image("Root/Images/GUI/Navigation/Monster", 4, 4, 0, 255, 0);
        Image("Root/Images/GUI/Navigation/Tube", 4, 4, 0, 0, 255);
        Image("Root/Images/GUI/Navigation/Chest", 4, 4, 255, 255, 0);
        Image("Root/Images/GUI/Map/UpArrow", 6, 6, 0, 255, 255);
        mLevel = Build("Hall:N=North Room,U=Attic;North Room:S=Hall,N=Far Room;Far Room:S=North Room;Attic:D=Hall");
        ASSERT_NE(mLevel, nullptr);
        Room("North Room")->SetPosition(0, -1, 0);
        Room("Far Room")->SetPosition(0, -2, 0);
        Room("Attic")->SetPosition(5, 5, 1);
        mPlayer = NewActor("Hero", "Hall", 1, true);
        mPlayer->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
    }
    void TearDown() override
    {
        mMaps->ReceiveLevel(nullptr);
        mImages.clear();
        mGLState.reset();
        ActorTest::TearDown();
        if (mOwnsFreeType) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            BirchFont::xFTLibrary = nullptr;
        }
    }
    void Image(const char* pPath, int pW, int pH, int pR, int pG, int pB)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = static_cast<uint8_t>(pR);
            tPixels[i + 1] = static_cast<uint8_t>(pG);
            tPixels[i + 2] = static_cast<uint8_t>(pB);
            tPixels[i + 3] = 255;
        }
        BirchBitmap* nImage = new BirchBitmap(tPixels.data(), pW, pH);
        mLibrary->AddPath(pPath);
        mLibrary->RegisterPointer(pPath, nImage, BirchBitmap::KeepThis);
        mImages.emplace_back(nImage);
    }
    // The room drawn with its centre on canvas (128, 128).
    Readback DrawRoom(const char* pName)
    {
        ktest::CanvasScope tCanvas;
        MirefellRoom* rRoom = Room(pName);
        glTranslatef(78.0f - 100.0f * rRoom->GetWorldX(), 78.0f - 100.0f * rRoom->GetWorldY(), 0.0f);
        rRoom->Render();
        return Readback();
    }
    // A lit pixel of the colour at any brightness, as anti-aliased text edges are.
    static bool OfHue(const Pixel& pPixel, int pR, int pG, int pB)
    {
        const int tTop = std::max(pR, std::max(pG, pB));
        const int tLit = std::max(pPixel.r, std::max(pPixel.g, pPixel.b));
        if (tTop == 0 || tLit < 60) return false;
        const float tK = static_cast<float>(tLit) / tTop;
        return std::abs(pPixel.r - pR * tK) < 20 && std::abs(pPixel.g - pG * tK) < 20 && std::abs(pPixel.b - pB * tK) < 20;
    }
    static bool Near(const Pixel& pPixel, int pR, int pG, int pB, int pTolerance = 3)
    {
        return abs(pPixel.r - pR) <= pTolerance && abs(pPixel.g - pG) <= pTolerance && abs(pPixel.b - pB) <= pTolerance;
    }

    ktest::GLContext* mGL = nullptr;
    bool mOwnsFreeType = false;
    std::optional<ktest::GLStateScope> mGLState;
    std::vector<std::unique_ptr<BirchBitmap>> mImages;
    MirefellLevel* mLevel = nullptr;
    Actor* mPlayer = nullptr;
    ValueGuard<uint32_t> mTicks{Global::Shared()->gLogicTicks, 0};
    ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, false};
    ValueGuard<bool> mUnderlays{MirefellLevel::xShow2DUnderlays, false};
    ValueGuard<bool> mAnimate{MirefellLevel::xAnimateDamage, true};
    ValueGuard<bool> mFogOff{MirefellLevel::xDisableDynamicFog, false};
};

TEST_F(RoomDrawTest, BodyColoursBySight)
{
    // Seen: grey 191 outside, white inside. Next to the player also seen; two away dimmed.
    const struct
    {
        const char* mRoom;
        int mOuter;
        int mInner;
    } tCases[] = {
        { "Hall", 191, 255 },
        { "North Room", 191, 255 },
        { "Far Room", 115, 153 },
    };
    for (const auto& rCase : tCases) {
        const Readback tPixels = DrawRoom(rCase.mRoom);
        EXPECT_NEAR(tPixels.At(128 + 22, 128 - 10).r, rCase.mOuter, 2) << rCase.mRoom;
        EXPECT_NEAR(tPixels.At(128 + 15, 128 - 15).g, rCase.mInner, 2) << rCase.mRoom;
        EXPECT_EQ(tPixels.At(128 + 27, 128 + 10).r, 0) << rCase.mRoom << ": nothing past the square";
    }
    // A cloud of darkness over the player's room: grey and white times 0.2 at tick 0.
    RootEffect* nCloud = new RootEffect();
    nCloud->SetDisplayName("[Cloud of Darkness]");
    Room("Hall")->RegisterEffect(nCloud);
    const Readback tPulse = DrawRoom("Hall");
    EXPECT_NEAR(tPulse.At(128 + 22, 128 - 10).r, 38, 2);
    EXPECT_NEAR(tPulse.At(128 + 15, 128 - 15).g, 51, 2);

    // The reduced body is a frame of 2 with nothing inside.
    MirefellLevel::xShow2DUnderlays = true;
    const Readback tReduced = DrawRoom("North Room");
    EXPECT_NEAR(tReduced.At(128 - 24, 128 + 10).r, 191, 2);
    EXPECT_EQ(tReduced.At(128 - 20, 128 + 10).r, 0);
}

TEST_F(RoomDrawTest, BarsArrowsAndMarkerLayouts)
{
    const Readback tHall = DrawRoom("Hall");
    EXPECT_NEAR(tHall.At(128, 128 - 40).r, 191, 2) << "the bar north";
    EXPECT_EQ(tHall.At(128, 128 + 40).r, 0) << "no bar south";
    EXPECT_EQ(tHall.At(128 + 40, 128).r, 0) << "no bar east";
    EXPECT_TRUE(Near(tHall.At(128 - 2, 128 - 2), 0, 255, 255)) << "the up arrow at the centre";

    // Markers: a 4 x 4 human symbol covers (x - 2 .. x + 1, y + 1 .. y + 4) of its spot.
    const std::vector<std::vector<std::pair<int, int>>> cxSpots = {
        { { 0, 8 } },
        { { -8, -8 }, { 8, 8 } },
        { { -8, -8 }, { 8, -8 }, { 0, 8 } },
        { { -8, -8 }, { 8, -8 }, { -8, 8 }, { 8, 8 } },
        { { 0, -8 }, { -8, -8 }, { -8, 8 }, { 8, -8 }, { 8, 8 } },
        { { -8, -8 }, { -8, 0 }, { -8, 8 }, { 8, -8 }, { 8, 0 }, { 8, 8 } },
        { { -8, -8 }, { -8, 0 }, { -8, 8 }, { 8, -8 }, { 8, 0 }, { 8, 8 } },
    };
    for (size_t tCount = 1; tCount <= cxSpots.size(); tCount++) {
        Actor* nActor = NewActor(("Guard" + std::to_string(tCount)).c_str(), "North Room");
        nActor->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
        const Readback tPixels = DrawRoom("North Room");
        int tRed = 0;
        for (int y = 100; y < 156; y++)
            for (int x = 100; x < 156; x++)
                if (Near(tPixels.At(x, y), 255, 0, 0)) tRed++;
        const size_t tShown = tCount > 6 ? 6 : tCount;
        EXPECT_EQ(tRed, static_cast<int>(tShown) * 16) << tCount << " actors";
        for (const auto& rSpot : cxSpots[tCount - 1])
            EXPECT_TRUE(Near(tPixels.At(128 + rSpot.first, 128 + rSpot.second + 2), 255, 0, 0))
                << tCount << " actors, spot " << rSpot.first << "," << rSpot.second;
    }

    // A tube takes no marker but shows its icon at (13.8, 15.8); an obscured actor shows nothing.
    Actor* nTube = NewActor("Golem Tube", "Hall");
    nTube->SetRenderFlag(Actor::cxRenderTube);
    Actor* nHidden = NewActor("Lurker", "Hall");
    nHidden->AddObscurer(mPlayer->GetID());
    const Readback tIcons = DrawRoom("Hall");
    EXPECT_TRUE(Near(tIcons.At(128 + 13, 128 + 18), 0, 0, 255)) << "tube icon";
    int tRed = 0;
    for (int y = 100; y < 156; y++)
        for (int x = 100; x < 156; x++)
            if (Near(tIcons.At(x, y), 255, 0, 0)) tRed++;
    EXPECT_EQ(tRed, 16) << "the player alone, at the one-marker spot";

    // Two rooms away: dimmed, no markers, no icons.
    WorldContainer::SpawnContainerIn("Far Room", nullptr);
    NewActor("Stranger", "Far Room")->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
    const Readback tFar = DrawRoom("Far Room");
    for (int y = 100; y < 156; y++)
        for (int x = 100; x < 156; x++) {
            ASSERT_FALSE(Near(tFar.At(x, y), 255, 0, 0)) << x << "," << y;
            ASSERT_FALSE(Near(tFar.At(x, y), 255, 255, 0)) << x << "," << y;
        }
}

TEST_F(RoomDrawTest, FogOverlayIsClearAtThePlayerAndDarkAway)
{
    mLevel->RebuildFogInfo();
    for (int i = 0; i < 20; i++) mLevel->Update();
    ktest::CanvasScope tCanvas;
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(256, 0);
    glVertex2f(256, 256);
    glVertex2f(0, 256);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    // The player's room centre (map 50, 50) on canvas (128, 128).
    glTranslatef(78.0f, 78.0f, 0.0f);
    mLevel->RenderFogOverlay();
    const Readback tPixels;
    EXPECT_GT(tPixels.At(134, 134).r, 200) << "clear over the player's room";
    EXPECT_LT(tPixels.At(134, 234).r, 80) << "dark far below (only the north is a neighbour)";
    EXPECT_GT(tPixels.At(134, 34).r, tPixels.At(134, 234).r) << "the north neighbour is lighter";
}

TEST_F(RoomDrawTest, UnderlayAtFortyFivePercentAboutItsCentre)
{
    Image("Root/Images/Test/Plans/Ground", 100, 100, 0, 200, 0);
    mLevel->AllocateUnderlays(2);
    mLevel->SetUnderlay(0, 0, 20.0f, 20.0f, "Root/Images/Test/Plans/Ground");
    mLevel->SetUnderlay(1, 1, 20.0f, 20.0f, "Root/Images/Test/Plans/Ground");
    ktest::CanvasScope tCanvas;
    mLevel->RenderUnderlay(0);
    const Readback tPixels;
    // 100 x 100 at 0.45 about (70, 70): 47.5 to 92.5.
    EXPECT_NEAR(tPixels.At(50, 50).g, 200, 3);
    EXPECT_NEAR(tPixels.At(90, 90).g, 200, 3);
    EXPECT_EQ(tPixels.At(45, 70).g, 0);
    EXPECT_EQ(tPixels.At(95, 70).g, 0);
}

TEST_F(RoomDrawTest, KnockoutFlashesWhiteThenLeavesAFadingSilhouette)
{
    Image("Root/Images/Test/Faces/Rat", 16, 16, 255, 0, 0);
    Actor* tRat = NewActor("Rat", "Hall");
    tRat->SetActiveImageDL("Root/Images/Test/Faces/Rat");
    CombatStats tStats{};
    tStats.mHealth = 0;
    tStats.mWillpower = 4;
    tRat->SetCombatStatistics(tStats);
    mLevel->BeginDamageAnimation(tRat, 9, 0);
    auto DrawAt = [&](int pTimer, bool pWhiteBackground) {
        while (static_cast<DamageAnimPack*>(mLevel->GetDamageQueue()->GetHead())->mTimer < pTimer) mLevel->Update();
        ktest::CanvasScope tCanvas;
        if (pWhiteBackground) {
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_QUADS);
            glVertex2f(0, 0);
            glVertex2f(256, 0);
            glVertex2f(256, 256);
            glVertex2f(0, 256);
            glEnd();
            glEnable(GL_TEXTURE_2D);
        }
        mLevel->SubRenderDamageAnimation(100.0f, 100.0f);
        return Readback();
    };
    EXPECT_TRUE(Near(DrawAt(10, false).At(108, 108), 255, 0, 0)) << "the picture before the fall";
    // Tick 40: white over red at QuadraticOut(5 / 15) = 0.556.
    const Pixel tFlash = DrawAt(40, false).At(108, 108);
    EXPECT_EQ(tFlash.r, 255);
    EXPECT_NEAR(tFlash.g, 142, 4);
    EXPECT_EQ(DrawAt(40, false).At(90, 90).r, 0) << "nothing outside the picture";
    // Tick 60: the picture is not seen; black at 1 - QuadraticInOut(10 / 30) = 0.778 over white.
    const Readback tShadow = DrawAt(60, true);
    EXPECT_TRUE(Near(tShadow.At(108, 108), 57, 57, 57, 5)) << tShadow.At(108, 108).r;
    EXPECT_EQ(tShadow.At(90, 90).r, 255);
    EXPECT_EQ(DrawAt(80, true).At(108, 108).r, 255) << "gone from tick 80";
}

TEST_F(RoomDrawTest, EntitiesPaneListsEightRowsAndScrollsToTwelve)
{
    for (int i = 0; i < 5; i++) NewActor(("Rat " + std::to_string(i)).c_str(), "Hall");
    NewActor("Ghost", "Hall")->AddObscurer(mPlayer->GetID());
    for (const char* rName : { "Apple", "Bread", "Cheese", "Apple" }) Room("Hall")->RegisterItem(Item(rName));
    WorldContainer::SpawnContainerIn("Hall", nullptr);
    WorldContainer::SpawnContainerIn("Hall", nullptr);
    for (const char* rName : { "[Mist]", "[Rain]" }) {
        RootEffect* nEffect = new RootEffect();
        nEffect->SetDisplayName(rName);
        Room("Hall")->RegisterEffect(nEffect);
    }
    auto Draw = [&]() {
        ktest::CanvasScope tCanvas;
        glTranslatef(-966.0f, -600.0f, 0.0f);
        mLevel->RenderEntitiesPane();
        return Readback();
    };
    Draw();
    // Five actors (not the player, not the hidden one), three stacks, two chests, two effects.
    EXPECT_EQ(mLevel->GetEntitiesTotalRows(), 12);
    EXPECT_EQ(mLevel->GetEntitiesLastDrawnRow(), 7);

    // The scroll-down arrow stops at 12 - 8.
    for (int i = 0; i < 6; i++) mLevel->HandleEntitiesPaneInput(966 + 390, 600 + 160, true, true);
    EXPECT_EQ(mLevel->GetEntitiesScroll(), 4);
    mLevel->SetEntitiesScroll(40);
    mLevel->HandleEntitiesPaneInput(0, 0, false, false);
    EXPECT_EQ(mLevel->GetEntitiesScroll(), 4) << "clamped";
    Draw();
    EXPECT_EQ(mLevel->GetEntitiesLastDrawnRow(), 7) << "entries 4 to 11";

    // Dragging the thumb moves by whole lines, held inside the range.
    mLevel->SetEntitiesScroll(0);
    const int tLine = static_cast<int>(mLevel->GetLineHeight());
    mLevel->HandleEntitiesPaneInput(966 + 390, 600 + 80, true, true);
    ASSERT_TRUE(mLevel->IsDraggingScroll());
    mLevel->HandleEntitiesPaneInput(966 + 390, 600 + 80 + 2 * tLine, false, true);
    EXPECT_EQ(mLevel->GetEntitiesScroll(), 2);
    mLevel->HandleEntitiesPaneInput(966 + 390, 600 + 80 + 20 * tLine, false, true);
    EXPECT_EQ(mLevel->GetEntitiesScroll(), 4);
    mLevel->HandleEntitiesPaneInput(966 + 390, 600 + 80 + 20 * tLine, false, false);
    EXPECT_FALSE(mLevel->IsDraggingScroll());

    // A click on the name line opens nothing; a click on a row opens the menu for that entry.
    mLevel->SetEntitiesScroll(0);
    mLevel->HandleEntitiesPaneInput(1000, 600 + 3, true, true);
    EXPECT_FALSE(mLevel->IsContextMenuVisible());
    const float tRowY = 600.0f + 9.0f + mLevel->GetLineHeight() + 1.0f;
    mLevel->HandleEntitiesPaneInput(1000, static_cast<int>(tRowY), true, true);
    EXPECT_EQ(mLevel->GetEntitiesHoverRow(), 0);
    EXPECT_TRUE(mLevel->IsContextMenuVisible());
}

// The fixture's font draws every character as a plain 8 x 16 box at a 10-pixel
// advance, in the colour of the text: a column shows whether its text was drawn.
TEST_F(RoomDrawTest, EntitiesPaneColumnsFollowTheirOptions)
{
    OptionsManager tOptions;
    const ValueGuard<OptionsManager*> tOptionsGuard{Global::Shared()->gOptionsManager, &tOptions};
    bool tShowHP = false, tShowWP = false, tShowWeapon = false, tShowIcons = false;
    tOptions.AddOption("Show Entity HP", &tShowHP, cxOptionTypeBool, "Config_Classic.lua");
    tOptions.AddOption("Show Entity WP", &tShowWP, cxOptionTypeBool, "Config_Classic.lua");
    tOptions.AddOption("Show Entity Weapon", &tShowWeapon, cxOptionTypeBool, "Config_Classic.lua");
    tOptions.AddOption("Show Entity Icons", &tShowIcons, cxOptionTypeBool, "Config_Classic.lua");
    Actor* tRat = NewActor("Rat", "Hall");
    tRat->SetRenderFlag(Actor::cxRenderHuman);
    tRat->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
    CombatStats tStats{};
    tStats.mHealth = 7;
    tStats.mHealthMax = 9;
    tStats.mWillpower = 5;
    tStats.mWillpowerMax = 6;
    tRat->SetCombatStatistics(tStats);
    tRat->EquipWeapon(Item("Club", InventoryItem::cxTypeWeapon));
    ASSERT_NE(tRat->GetWeapon(), nullptr);

    // The rat's row: the room's name above it, one line step lower.
    const float tStep = mLevel->GetLineHeight() + 2.0f;
    const float tRowTop = 6.0f + tStep;
    // Whether a pixel near the colour lies in pane columns x0 to x1 of the rat's row; the
    // pane is drawn at half size.
    auto Shows = [&](const Readback& pPixels, float pX0, float pX1, int pR, int pG, int pB) {
        for (int y = static_cast<int>(tRowTop / 2.0f); y < static_cast<int>((tRowTop + 2.0f * tStep) / 2.0f); y++)
            for (int x = static_cast<int>(pX0 / 2.0f); x <= static_cast<int>(pX1 / 2.0f); x++)
                if (Near(pPixels.At(x, y), pR, pG, pB, 40)) return true;
        return false;
    };
    const struct
    {
        const char* mLabel;
        bool mHP, mWP, mWeapon, mIcons;
    } tCases[] = {
        { "nothing", false, false, false, false },      { "health", true, false, false, false },
        { "willpower", false, true, false, false },     { "weapon", false, false, true, false },
        { "icons", false, false, false, true },         { "everything", true, true, true, true },
    };
    for (const auto& rCase : tCases) {
        tShowHP = rCase.mHP;
        tShowWP = rCase.mWP;
        tShowWeapon = rCase.mWeapon;
        tShowIcons = rCase.mIcons;
        ktest::CanvasScope tCanvas;
        glScalef(0.5f, 0.5f, 1.0f);
        glTranslatef(-966.0f, -600.0f, 0.0f);
        mLevel->RenderEntitiesPane();
        const Readback tPixels;
        // The icon takes four indents, moving the name and every column right by 12.
        const float tName = rCase.mIcons ? 25.5f : 13.5f;
        EXPECT_TRUE(Shows(tPixels, tName + 2.0f, tName + 26.0f, 255, 255, 255)) << rCase.mLabel << ": the name";
        EXPECT_EQ(Shows(tPixels, 2.0f, 13.0f, 255, 255, 255), false) << rCase.mLabel << ": nothing before the name";
        EXPECT_EQ(Shows(tPixels, 4.0f, 17.0f, 255, 0, 0), rCase.mIcons) << rCase.mLabel << ": the icon";
        // "HP 7/9" at 36 indents past the name, "WP 5/6" at 56 or a space past the health
        // when that is shown, "(Club)" at 72 or a space past the willpower.
        EXPECT_EQ(Shows(tPixels, tName + 110.0f, tName + 134.0f, 255, 255, 255), rCase.mHP) << rCase.mLabel << ": health";
        EXPECT_EQ(Shows(tPixels, tName + 170.0f, tName + 194.0f, 255, 255, 255), rCase.mWP) << rCase.mLabel << ": willpower";
        EXPECT_EQ(Shows(tPixels, tName + 236.0f, tName + 272.0f, 255, 255, 255), rCase.mWeapon) << rCase.mLabel << ": weapon";
        // Six characters each, labels included: the values' ends reach past three.
        EXPECT_EQ(Shows(tPixels, tName + 142.0f, tName + 160.0f, 255, 255, 255), rCase.mHP) << rCase.mLabel << ": health's end";
        EXPECT_EQ(Shows(tPixels, tName + 200.0f, tName + 212.0f, 255, 255, 255), rCase.mWP) << rCase.mLabel << ": willpower's end";
        // A blank gap where the health ends, before what follows it.
        if (rCase.mHP)
            EXPECT_FALSE(Shows(tPixels, tName + 168.0f, tName + 174.0f, 255, 255, 255)) << rCase.mLabel << ": health and willpower run together";
    }
}

// The row under the mouse takes the highlight colour, which reads on the pane's black
// as well as plain text does: a contrast of at least 4.5 to 1, and still not white.
TEST_F(RoomDrawTest, TheHoveredEntityRowReadsOnBlack)
{
    Actor* tRat = NewActor("Rat", "Hall");
    tRat->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
    const float tRowY = 600.0f + 9.0f + mLevel->GetLineHeight() + 1.0f;
    mLevel->HandleEntitiesPaneInput(1000, static_cast<int>(tRowY), false, false);
    ASSERT_EQ(mLevel->GetEntitiesHoverRow(), 0);

    ktest::CanvasScope tCanvas;
    glScalef(0.5f, 0.5f, 1.0f);
    glTranslatef(-966.0f, -600.0f, 0.0f);
    mLevel->RenderEntitiesPane();
    const Readback tPixels;
    // The brightest pixel of the rat's name, which starts 13.5 pane pixels in.
    const float tStep = mLevel->GetLineHeight() + 2.0f;
    const float tRowTop = 6.0f + tStep;
    Pixel tName;
    for (int y = static_cast<int>(tRowTop / 2.0f); y < static_cast<int>((tRowTop + tStep) / 2.0f); y++)
        for (int x = static_cast<int>(15.5f / 2.0f); x <= static_cast<int>(39.5f / 2.0f); x++) {
            const Pixel tAt = tPixels.At(x, y);
            if (tAt.r + tAt.g + tAt.b > tName.r + tName.g + tName.b) tName = tAt;
        }
    const auto Linear = [](int pValue) {
        const float c = pValue / 255.0f;
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const float tLuminance = 0.2126f * Linear(tName.r) + 0.7152f * Linear(tName.g) + 0.0722f * Linear(tName.b);
    EXPECT_GE((tLuminance + 0.05f) / 0.05f, 4.5f) << tName.r << "," << tName.g << "," << tName.b;
    EXPECT_FALSE(Near(tName, 255, 255, 255, 20)) << "the hovered row stands out from the others";
}

// The fifth line of the character pane names the player's condition: stunned before
// confounded, and nothing for a player in good order.
TEST_F(RoomDrawTest, CharacterPaneNamesTheCondition)
{
    const struct
    {
        const char* mLabel;
        int mTurnsToRecover;
        int mWillpower;
        int mCharacters;
    } tCases[] = {
        { "in good order", 0, 5, 0 },
        { "stunned", 2, 5, 14 },               // "  Stunned! (2)"
        { "confounded", 0, 0, 13 },            // "  Confounded!"
        { "stunned and confounded", 3, 0, 14 }, // "  Stunned! (3)"
    };
    for (const auto& rCase : tCases) {
        CombatStats tStats{};
        tStats.mHealth = 10;
        tStats.mHealthMax = 10;
        tStats.mWillpower = rCase.mWillpower;
        tStats.mWillpowerMax = 5;
        mPlayer->SetCombatStatistics(tStats);
        mPlayer->SetTurnsToRecover(rCase.mTurnsToRecover);
        ktest::CanvasScope tCanvas;
        glTranslatef(-966.0f, 0.0f, 0.0f);
        mLevel->RenderCharacterPane();
        const Readback tPixels;
        // Line 4 (from 0) stands four line heights below the indent of 3.
        const int tTop = static_cast<int>(3.0f + 4.0f * mLevel->GetLineHeight());
        int tRight = -1;
        for (int y = tTop + 2; y < tTop + 14; y++)
            for (int x = 0; x < 256; x++)
                if (Near(tPixels.At(x, y), 255, 255, 255, 40)) tRight = std::max(tRight, x);
        // Boxes of 8 at an advance of 10 from x 3: the last ends at 3 + 10 (n - 1) + 8.
        const int tExpected = rCase.mCharacters ? 3 + 10 * (rCase.mCharacters - 1) + 8 - 1 : -1;
        EXPECT_NEAR(tRight, tExpected, 1) << rCase.mLabel;
    }
    mPlayer->SetTurnsToRecover(0);
}

// A level whose pad images and fades a test chooses.
class PadLevel : public MirefellLevel
{
public:
    void UseImages(BirchBitmap* pBase, BirchBitmap* pFace)
    {
        rImages[0] = pBase;
        for (ButtonStruct& rButton : mButtons) rButton.rImage = pFace;
    }
    void SetFade(int pSlot, int pFade) { mButtons[pSlot].mFade = pFade; }
};

TEST_F(RoomDrawTest, PadButtonsTintByFadeAndIconsSitOnTheirGlide)
{
    // Lit buttons draw at full brightness, dimmed ones at a quarter.
    Image("Root/Images/Test/Pad/Face", 32, 32, 200, 200, 200);
    Image("Root/Images/Test/Pad/Base", 1, 1, 0, 0, 0);
    MirefellLevel::xActorIconsMove = true;
    PadLevel* tLevel = new PadLevel();
    mMaps->ReceiveLevel(tLevel);
    mLevel = nullptr;
    tLevel->UseImages(mLibrary->GetBitmap("Root/Images/Test/Pad/Base"), mLibrary->GetBitmap("Root/Images/Test/Pad/Face"));
    tLevel->SetFade(6, 16);
    tLevel->SetFade(2, 0);
    tLevel->SetFade(3, 8);
    {
        ktest::CanvasScope tCanvas;
        glScalef(0.5f, 0.5f, 1.0f);
        tLevel->RenderNavigation();
        const Readback tPad;
        EXPECT_NEAR(tPad.At(56, 142).r, 200, 2) << "skip, lit";
        EXPECT_NEAR(tPad.At(56, 122).r, 50, 2) << "north, dimmed";
        EXPECT_NEAR(tPad.At(76, 142).r, 125, 2) << "east, half way";
    }

    // An icon: 4 x 4 red, centred on its place once its glide is over.
    Actor* tRat = NewActor("Rat", nullptr);
    tRat->SetLocalColor(KestrelColor::MapRGBAF(1, 1, 1, 1));
    tLevel->AddActorToList(tRat, 60.0f, 70.0f);
    ActorIconPack* rPack = tRat->GetIconPack();
    ASSERT_NE(rPack, nullptr);
    rPack->mTimer = MirefellLevel::xActorMoveTicks;
    rPack->mColor.a = 1.0f;
    ktest::CanvasScope tCanvas;
    tLevel->RenderActorIcons();
    const Readback tPixels;
    EXPECT_TRUE(Near(tPixels.At(59, 69), 255, 0, 0));
    EXPECT_TRUE(Near(tPixels.At(61, 71), 255, 0, 0));
    EXPECT_EQ(tPixels.At(63, 70).r, 0);
    EXPECT_EQ(tPixels.At(57, 70).r, 0);
}

TEST_F(RoomDrawTest, DamageNumbersRiseCentredInTheirColours)
{
    // The fixture closes the library after the data library and its fonts are gone.
    if (!BirchFont::xFTLibrary) {
        ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
        mOwnsFreeType = true;
    }
    {
        BirchFont* nFont = new BirchFont();
        nFont->ConstructWith(ktest::cxTestFontPath, 16, 0);
        mLibrary->RegisterFont("Damage Face", nFont, "None");
        mLibrary->RegisterFontAlias("Damage Face", "Classic Level Damage");
        Image("Root/Images/Test/Faces/Hero", 16, 16, 0, 0, 80);
        mPlayer->SetActiveImageDL("Root/Images/Test/Faces/Hero");
        CombatStats tStats{};
        tStats.mHealth = 10;
        tStats.mWillpower = 10;
        mPlayer->SetCombatStatistics(tStats);
        // Colour of the text by case: grey "Miss!", pink "Resist!", red health, purple willpower.
        const struct
        {
            const char* mLabel;
            int mHealth;
            int mWill;
            int mR, mG, mB;
            float mCentre;
        } tCases[] = {
            { "miss", 0, -1, 128, 128, 128, 100.0f },
            { "resist", -1, 0, 255, 102, 229, 100.0f },
            { "health", 5, 0, 255, 0, 0, 100.0f },
            { "willpower", 0, 7, 204, 25, 255, 100.0f },
            // Both: each moved aside by the rise (130 at the start), half that here.
            { "both, the health", 5, 7, 255, 0, 0, 35.0f },
            { "both, the willpower", 5, 7, 204, 25, 255, 165.0f },
        };
        for (const auto& rCase : tCases) {
            mLevel->BeginDamageAnimation(mPlayer, rCase.mHealth, rCase.mWill);
            ktest::CanvasScope tCanvas;
            glScalef(0.5f, 0.5f, 1.0f);
            mLevel->RenderDamageAnimation();
            const Readback tPixels;
            // At timer 0 the text stands 130 above the pane's middle (300): y 170, so 85 here.
            int tTop = 256, tBottom = -1, tLeft = 256, tRight = -1;
            for (int y = 0; y < 256; y++)
                for (int x = 0; x < 256; x++)
                    if (OfHue(tPixels.At(x, y), rCase.mR, rCase.mG, rCase.mB)) {
                        tTop = std::min(tTop, y);
                        tBottom = std::max(tBottom, y);
                        tLeft = std::min(tLeft, x);
                        tRight = std::max(tRight, x);
                    }
            ASSERT_GE(tBottom, 0) << rCase.mLabel;
            EXPECT_NEAR(tTop, 85, 6) << rCase.mLabel;
            // Centred by advance widths, so the ink may sit a little to one side.
            EXPECT_NEAR((tLeft + tRight) / 2.0f, rCase.mCentre, 8.0f) << rCase.mLabel << ": centred on the pane";
            while (mLevel->IsDamageAnimating()) mLevel->Update();
        }
    }
}

TEST_F(RoomDrawTest, CharacterPanePortraitAndHoverBar)
{
    Image("Root/Images/Test/Faces/Hero", 197, 247, 0, 0, 160);
    mLevel->SetActivePortrait(mLibrary->GetBitmap("Root/Images/Test/Faces/Hero"));
    mPlayer->ReceiveItem(Item("Herb"));
    mPlayer->EquipArmor(Item("Vest", InventoryItem::cxTypeArmour));
    mLevel->ReconstituteInventory();
    // Row 1 (the armour), hovered over its empty middle. The rows rise a line for the
    // herb's line and one for the armour worn.
    const float tLine = mLevel->GetLineHeight();
    const float tRowOne = 600.0f - 2 * tLine - 85.0f + 2.5f * tLine + tLine + 2.0f;
    mLevel->HandleCharacterPaneInput(966 + 250, static_cast<int>(tRowOne), false);
    ASSERT_EQ(mLevel->GetCharacterHoverRow(), 1);

    ktest::CanvasScope tCanvas;
    glScalef(0.4f, 0.4f, 1.0f);
    glTranslatef(-966.0f, 0.0f, 0.0f);
    mLevel->RenderCharacterPane();
    const Readback tPixels;
    // The portrait fills the height between six statistics lines and the rows' base, in
    // the middle of the pane.
    const float tBase = 600.0f - 2 * tLine - 85.0f + 15.0f;
    const float tTop = 3.0f + 6.0f * tLine;
    EXPECT_TRUE(Near(tPixels.At(80, 110), 0, 0, 160)) << "portrait centre";
    EXPECT_TRUE(Near(tPixels.At(80, static_cast<int>(tTop * 0.4f) + 2), 0, 0, 160)) << "portrait near its top";
    EXPECT_FALSE(Near(tPixels.At(80, static_cast<int>(tTop * 0.4f) - 2), 0, 0, 160)) << "above the portrait";
    EXPECT_TRUE(Near(tPixels.At(80, static_cast<int>(tBase * 0.4f) - 2), 0, 0, 160)) << "portrait near its foot";
    EXPECT_FALSE(Near(tPixels.At(80, static_cast<int>(tBase * 0.4f) + 2), 0, 0, 160)) << "the rows below it";
    // The hover bar: from base + 1.5 lines + one line, one line high, grey 0.25.
    const int tBarY = static_cast<int>((tBase + 2.5f * tLine + tLine / 2.0f) * 0.4f);
    EXPECT_TRUE(Near(tPixels.At(100, tBarY), 64, 64, 64)) << tBarY;
    EXPECT_FALSE(Near(tPixels.At(100, static_cast<int>((tBase + 1.0f * tLine) * 0.4f)), 64, 64, 64)) << "row 0 not lit";
}

TEST_F(RoomDrawTest, CircleLoopsByItsStepAndNothingForNoStep)
{
    const struct
    {
        float mStep;
        bool mDrawn;
    } tCases[] = { { 0.0f, false }, { -5.0f, false }, { 90.0f, true }, { 10.0f, true } };
    for (const auto& rCase : tCases) {
        ktest::CanvasScope tCanvas;
        glDisable(GL_TEXTURE_2D);
        MirefellRoom::RenderCircle(128.0f, 128.0f, 40.0f, rCase.mStep);
        glEnable(GL_TEXTURE_2D);
        const Readback tPixels;
        EXPECT_EQ(tPixels.CountLit() > 0, rCase.mDrawn) << rCase.mStep;
        if (!rCase.mDrawn) continue;
        // Every loop passes through its first vertex at angle 0, (168, 128).
        EXPECT_GT(tPixels.At(167, 128).r + tPixels.At(167, 127).r + tPixels.At(168, 128).r, 0) << rCase.mStep;
        EXPECT_EQ(tPixels.At(128, 128).r, 0) << "only the line is drawn";
    }
    // A step too small to move the angle ends after one vertex instead of hanging.
    ktest::CanvasScope tCanvas;
    MirefellRoom::RenderCircle(128.0f, 128.0f, 40.0f, 1.0e-30f);
}

} // namespace
