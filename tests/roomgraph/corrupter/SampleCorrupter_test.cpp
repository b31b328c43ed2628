// The sample room graph's corrupter menu, as the main menu's button builds it: its
// fonts, pictures, spells, perks, transformation, monsters and starting MP; then the
// menu opened through the level's button, a perk bought, a spell cast, a monster
// summoned and a minion's orders changed, each through the sample's own scripts;
// and what the traveller sees of its true form, its own marker and its summons.
#include "roomgraph/SampleRoomGraphFixture.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "menus/MenuFixtures.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/corrupter/CorrupterFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/corrupter/MonsterPack.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/DeletionQueueGuard.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

namespace {

class SampleCorrupter : public ktest::SampleRoomGraphTest
{
protected:
    std::string NewestLine() const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        const int tCount = rLevel ? rLevel->GetConsoleLineCount() : 0;
        return tCount > 0 ? rLevel->GetConsoleLine(tCount - 1) : "";
    }
    // One tick of the level with a press of a mouse button (1 left, 3 right) at the
    // point, then a tick with its release; 0 presses nothing.
    void ClickAt(MirefellLevel* pLevel, float pX, float pY, int pButton = 1)
    {
        mControls.SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        if (pButton) mControls.InformOfPress(-2, pButton, -2);
        mControls.Update(true, true);
        pLevel->Update();
        if (pButton) mControls.InformOfRelease(-2, pButton, -2);
        mControls.Update(true, true);
        pLevel->Update();
    }
    void ClickIn(MirefellLevel* pLevel, const TwoDimensionReal& pRect, int pButton = 1)
    {
        ClickAt(pLevel, pRect.mLft + 3.0f, pRect.mTop + 3.0f, pButton);
    }
    // Builds the manor, plays the fog's opening presses and opens the corrupter menu by the
    // level's button; null, with the failure recorded, when the menu does not open.
    CorrupterMenu* OpenMenuInManor(MirefellLevel*& rLevel)
    {
        rLevel = BuildManor();
        CorrupterMenu* rMenu = rLevel ? rLevel->GetCorrupterMenu() : nullptr;
        if (!rMenu || !rMenu->IsReady()) {
            ADD_FAILURE() << "the manor has no corrupter menu ready";
            return nullptr;
        }
        for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
        ClickIn(rLevel, rLevel->GetCorrupterButton());
        if (!rMenu->IsVisible()) {
            ADD_FAILURE() << "the level's button opens no corrupter menu";
            return nullptr;
        }
        return rMenu;
    }
    // Plays the turns, and the pop-ups that hold them, until the traveller may act.
    bool UntilTravellersTurn(MirefellLevel* pLevel)
    {
        for (int i = 0; i < 400 && (!Actor::xAreControlsEnabled || pLevel->IsBlockingTurnChange()); i++) {
            if (pLevel->IsBlockingTurnChange()) pLevel->Update();
            else mEntities->UpdateTurns();
        }
        return Actor::xAreControlsEnabled && !pLevel->IsBlockingTurnChange();
    }
    bool MoveTraveller(MirefellLevel* pLevel, int pInstruction)
    {
        if (!UntilTravellersTurn(pLevel)) return false;
        Actor::xInstruction = pInstruction;
        mEntities->UpdateTurns();
        return UntilTravellersTurn(pLevel);
    }
    // Pixels of a 256 x 256 readback within 40 of the colour in every channel.
    static int CountNear(const ktest::Readback& pPixels, int pR, int pG, int pB, int pLft = 0, int pTop = 0,
                         int pRgt = 256, int pBot = 256)
    {
        int tCount = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::Pixel tPixel = pPixels.At(x, y);
                if (abs(tPixel.r - pR) < 40 && abs(tPixel.g - pG) < 40 && abs(tPixel.b - pB) < 40) tCount++;
            }
        }
        return tCount;
    }

    // Whether the menu, drawn as it stands, shows the text at the point as the menu's face
    // writes it alone: ink is there, and no pixel around the text differs much.
    static bool Reads(CorrupterMenu* pMenu, float pLeft, float pTop, const std::string& pText)
    {
        BirchFont* rFont = DataLibrary::Fetch()->GetFont("Corrupter Menu Main");
        if (!rFont) return false;
        ktest::PieceReader tMenu([pMenu]() { pMenu->Render(); });
        ktest::PieceReader tAlone([rFont, pLeft, pTop, &pText]() { rFont->DrawText(pLeft, pTop, 0, 1.0f, pText.c_str()); });
        const int tLft = static_cast<int>(pLeft), tTop = static_cast<int>(pTop);
        int tWorst = 0, tInk = 0;
        for (int y = tTop; y < tTop + rFont->GetTextHeight(); y++)
            for (int x = tLft - 2; x < tLft + rFont->GetTextWidth(pText.c_str()) + 2; x++) {
                const ktest::RGB tA = tMenu.At(x, y), tB = tAlone.At(x, y);
                tInk += tA.r + tA.g + tA.b > 300 ? 1 : 0;
                tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
            }
        return tInk > 20 && tWorst <= 24;
    }

    ktest::DeletionQueueGuard mQueue;
    ktest::ValueGuard<bool> mVerdict{MagicPack::xCanTargetThis, false};
    ktest::ValueGuard<KestrelColor> mTextColor{VisualLevel::xTextColor};
    ktest::ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, false};
    ktest::ValueGuard<int> mMP{CorrupterMenu::xPlayerMP, 0};
};

TEST_F(SampleCorrupter, TheManorsCorrupterMenuBuysCastsSummonsAndOrders)
{
    {
        ktest::StderrCapture tCapture;
        BuildManor();
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    }
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    ASSERT_TRUE(rMenu->IsReady());
    EXPECT_NE(rLevel->GetMagicScript(), nullptr);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 30);
    ASSERT_EQ(MagicPack::xMagicList->GetListSize(), 3);
    ASSERT_EQ(PerkPack::xPerkList->GetListSize(), 2);
    ASSERT_EQ(TransformPack::xTransformationList->GetListSize(), 2);
    for (int i = 0; i < 2; i++) EXPECT_NE(TransformPack::GetTransformationBySlot(i)->GetDisplayImage(), nullptr) << i;
    ASSERT_EQ(CorrupterMenu::xSummonPackList->GetListSize(), 2);
    for (int i = 0; i < 2; i++) {
        const SummonPack* rPack = static_cast<SummonPack*>(CorrupterMenu::xSummonPackList->GetElementBySlot(i));
        EXPECT_NE(rPack->rIcon, nullptr) << i;
        EXPECT_NE(rPack->rPortrait, nullptr) << i;
    }

    // The opening key waits pass, then the level's button opens the menu on the status tab.
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    ASSERT_FALSE(rLevel->IsWaitingOnKeypress());
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ASSERT_TRUE(rMenu->IsVisible());
    ASSERT_TRUE(rMenu->IsStatusMode());

    // A right click buys "Army of Monsters" at once.
    ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, 86.0f, 3);
    EXPECT_EQ(PerkPack::GetPerkByName("Army of Monsters")->GetUnlockCount(), 1);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 20);
    EXPECT_EQ(NewestLine(), "Your summons will come stronger now.");

    // The magic tab quick-casts "Dark Mending" on the wounded traveller; its script pays for it.
    Actor::FetchLastPlayer()->SetHealthBypass(12);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    ClickAt(rLevel, 30.0f, 80.0f, 3);
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 15);
    EXPECT_EQ(NewestLine(), "Dark energy knits your wounds together. (+5 health, -5 MP, 15 MP left)");

    // An imp is summoned after the confirmation.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickAt(rLevel, 100.0f, 112.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    ClickIn(rLevel, rMenu->GetConfirmButton());
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 7);
    EXPECT_EQ(NewestLine(), "An imp claws its way out of the shadows. (-8 MP, 7 MP left)");
    // It stands where the traveller stands, the gatehouse, not in a room of its own.
    if (Actor* rArrived = static_cast<Actor*>(mEntities->GetEntity("Imp 1"))) {
        ASSERT_NE(rArrived->GetCurrentRoom(), nullptr);
        EXPECT_STREQ(rArrived->GetCurrentRoom()->GetName(), "Gatehouse");
    }

    // Its orders change on the minions tab. The actor functions spawn the imp; where
    // they are not registered, the test stands one in as the summon script would.
    Actor* rImp = static_cast<Actor*>(mEntities->GetEntity("Imp 1"));
    if (!rImp) {
        rImp = new Actor();
        rImp->SetName("Imp 1");
        rImp->GetDataList()->DefineEntryS("sMonsterCommand", "Standing Orders");
        rImp->GetDataList()->DefineEntryS("sIconPath", "Root/Images/Corrupter/Monsters/CMImpIcon");
        mEntities->RegisterPointer("Imp 1", rImp, RootObject::DeleteThis);
    }
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    BirchLinkedList* rListing = rMenu->GetMinionListing();
    const int tRow = rListing->GetSlotOfElementByName("Imp 1");
    ASSERT_GE(tRow, 0);
    EXPECT_NE(static_cast<MonsterPack*>(rListing->GetElementBySlot(tRow))->rIcon, nullptr);
    ClickAt(rLevel, 600.0f, 108.0f + 32.0f * static_cast<float>(tRow) + 4.0f);
    EXPECT_STREQ(rImp->GetDataList()->FetchDataEntryS("sMonsterCommand"), "Follow");
}

// Each spell does what its line says, read where the traveller reads it: Dark Mending
// mends the traveller's health and says so, and at full health spends nothing and says
// why; Dread Gaze, chosen on the rat's context menu, drains its willpower and says so,
// says the rat is gone when its courage breaks, and once none is left spends nothing.
TEST_F(SampleCorrupter, TheManorsSpellsDoWhatTheirLinesSay)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    srand(5);

    struct MendCase {
        int mHealthBefore, mHealthAfter, mMPAfter;
        const char* mLine;
    };
    const MendCase cxMends[] = {
        { 12, 17, 25, "Dark energy knits your wounds together. (+5 health, -5 MP, 25 MP left)" },
        { 18, 20, 20, "Dark energy knits your wounds together. (+2 health, -5 MP, 20 MP left)" },
        { 20, 20, 20, "Your wounds are already closed; the dark has nothing to mend." },
    };
    for (const MendCase& rCase : cxMends) {
        rTraveller->SetHealthBypass(rCase.mHealthBefore);
        ClickIn(rLevel, rLevel->GetCorrupterButton());
        ASSERT_TRUE(rMenu->IsVisible());
        ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMagic));
        ClickAt(rLevel, 30.0f, 80.0f, 3);
        EXPECT_FALSE(rMenu->IsVisible());
        EXPECT_EQ(rTraveller->GetCombatStatistics().mHealth, rCase.mHealthAfter) << rCase.mHealthBefore;
        EXPECT_EQ(CorrupterMenu::xPlayerMP, rCase.mMPAfter) << rCase.mHealthBefore;
        EXPECT_EQ(NewestLine(), rCase.mLine);
    }

    // The rat comes to the traveller, who waits for it.
    Actor* rRat = static_cast<Actor*>(mEntities->GetEntity("Cellar Rat"));
    ASSERT_NE(rRat, nullptr);
    for (int i = 0; i < 12 && rRat->GetCurrentRoom() != rTraveller->GetCurrentRoom(); i++) ASSERT_TRUE(MoveTraveller(rLevel, 0));
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());
    const auto GazeAtTheRat = [&]() {
        rLevel->ShowContextMenuAroundActor(rRat);
        ContextOption* rGaze = nullptr;
        for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (rOption->mText && !strcmp(rOption->mText, "Dread Gaze (3)")) rGaze = rOption;
        }
        if (rGaze) ContextMenu::ExecuteContextOption(rGaze);
        rLevel->HideContextMenu();
        return rGaze != nullptr;
    };
    struct GazeCase {
        int mWillpowerAfter, mMPAfter;
        const char* mLine;
    };
    const GazeCase cxGazes[] = {
        { 1, 17, "Your gaze falls on Cellar Rat, and its courage drains away. (-2 willpower, -3 MP, 17 MP left)" },
        { 0, 14, "Its courage broken, Cellar Rat flees the manor and is gone." },
        { 0, 14, "Cellar Rat has no courage left to drain." },
    };
    ASSERT_EQ(rRat->GetCombatStatistics().mWillpower, 3);
    for (const GazeCase& rCase : cxGazes) {
        ASSERT_TRUE(GazeAtTheRat());
        EXPECT_EQ(rRat->GetCombatStatistics().mWillpower, rCase.mWillpowerAfter);
        EXPECT_EQ(CorrupterMenu::xPlayerMP, rCase.mMPAfter);
        EXPECT_EQ(NewestLine(), rCase.mLine);
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Every tab of the menu, and the summon confirmation over its tab, looks the same over
// the manor's screen as over nothing: no map line, pane text or button of the level
// shows through the text.
TEST_F(SampleCorrupter, TheMenuAndItsConfirmationHideTheScreenUnderThem)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);

    // The largest difference between two drawings inside a rectangle, every other pixel.
    const auto Worst = [](ktest::PieceReader& pA, ktest::PieceReader& pB, int pLft, int pTop, int pRgt, int pBot) {
        int tWorst = 0;
        for (int y = pTop; y < pBot; y += 2)
            for (int x = pLft; x < pRgt; x += 2) {
                const ktest::RGB tA = pA.At(x, y), tB = pB.At(x, y);
                tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
            }
        return tWorst;
    };
    const int cxTabs[] = { CorrupterMenu::cxModeStatus, CorrupterMenu::cxModeMinions, CorrupterMenu::cxModeSummon,
                           CorrupterMenu::cxModeMagic, CorrupterMenu::cxModeTransform };
    for (const int tTab : cxTabs) {
        ClickIn(rLevel, rMenu->GetTabRect(tTab));
        ktest::PieceReader tOverScreen([rLevel]() { rLevel->Render(); });
        ktest::PieceReader tAlone([rMenu]() { rMenu->Render(); });
        EXPECT_LE(Worst(tOverScreen, tAlone, 0, 0, 1366, 768), 6) << "the screen shows through tab " << tTab;
    }

    // The summon confirmation over the imp's description.
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickAt(rLevel, 100.0f, 112.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    const TwoDimensionReal& rWindow = rMenu->GetConfirmWindow();
    ktest::PieceReader tOverTab([rLevel]() { rLevel->Render(); });
    ktest::PieceReader tAlone([rMenu]() { rMenu->RenderSummonConfirmation(); });
    EXPECT_LE(Worst(tOverTab, tAlone, static_cast<int>(rWindow.mLft) + 3, static_cast<int>(rWindow.mTop) + 3,
                    static_cast<int>(rWindow.mRgt) - 3, static_cast<int>(rWindow.mBot) - 3),
              6)
        << "the summon tab shows through the confirmation";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A click on a spell of the magic tab that casts nothing says why where the "Cast"
// button would stand, in the warning pink: Dread Gaze and Corrode, right-clicked, are
// cast on a target; Dark Mending, which the menu casts, shows its button instead.
TEST_F(SampleCorrupter, ASpellTheMagicTabCannotCastSaysWhyWhereItsButtonWouldStand)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMagic));

    const struct
    {
        const char* mSpell;
        int mRow, mButton;
        bool mCasts;
    } cxCases[] = { { "Dread Gaze", 1, 3, false }, { "Corrode", 2, 3, false }, { "Dark Mending", 0, 1, true } };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSpell);
        ClickAt(rLevel, 30.0f, 80.0f + 20.0f * static_cast<float>(rCase.mRow), rCase.mButton);
        ASSERT_TRUE(rMenu->IsVisible());
        int tLines = 0;
        while (tLines < 12 && rMenu->GetDescriptionLine(tLines)[0] != '\0') tLines++;
        ASSERT_GT(tLines, 0);
        // The button's row: 50 below the heading, past the description, and 10 more.
        const int tTop = 56 + 50 + 20 * tLines + 10;
        ktest::PieceReader tDrawn([rLevel]() { rLevel->Render(); });
        int tPink = 0;
        for (int y = tTop; y < tTop + 36; y++)
            for (int x = 284; x < 1000; x++)
                if (tDrawn.Near(x, y, { 255, 128, 128 }, 40)) tPink++;
        EXPECT_EQ(rMenu->GetCastButton().mLft == 284.0f, rCase.mCasts);
        if (rCase.mCasts) EXPECT_EQ(tPink, 0);
        else EXPECT_GT(tPink, 100) << "no reason is given where the button would stand";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The perk confirmation, opened by a left click on a perk of the status tab, lies on
// solid black: inside its edge it is drawn the same over the tab, over white and
// alone; its title reads in white, and with too little MP in the warning pink.
TEST_F(SampleCorrupter, ThePerkConfirmationHidesTheTabAndReadsOnBlack)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeStatus));
    ASSERT_TRUE(rMenu->IsStatusMode());
    const TwoDimensionReal& rWindow = rMenu->GetConfirmWindow();
    const int tLft = static_cast<int>(rWindow.mLft) + 3, tTop = static_cast<int>(rWindow.mTop) + 3;
    const int tRgt = static_cast<int>(rWindow.mRgt) - 3, tBot = static_cast<int>(rWindow.mBot) - 3;
    const auto Worst = [&](ktest::PieceReader& pA, ktest::PieceReader& pB) {
        int tWorst = 0;
        for (int y = tTop; y < tBot; y += 2)
            for (int x = tLft; x < tRgt; x += 2) {
                const ktest::RGB tA = pA.At(x, y), tB = pB.At(x, y);
                tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
            }
        return tWorst;
    };
    const auto TitleInk = [&](ktest::PieceReader& pPixels, ktest::RGB pColour) {
        int tCount = 0;
        for (int y = static_cast<int>(rWindow.mTop) + 8; y < static_cast<int>(rWindow.mTop) + 36; y++)
            for (int x = static_cast<int>(rWindow.mLft) + 8; x < static_cast<int>(rWindow.mLft) + 300; x++)
                if (pPixels.Near(x, y, pColour, 30)) tCount++;
        return tCount;
    };
    // Whatever lies under the window: white, written without depth.
    const auto OverWhite = [rMenu]() {
        glDepthMask(GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1366.0f, 0.0f);
        glVertex2f(1366.0f, 768.0f);
        glVertex2f(0.0f, 768.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glDepthMask(GL_TRUE);
        rMenu->RenderPerkConfirmation();
    };

    const struct
    {
        const char* mCase;
        int mMP;
        ktest::RGB mTitle;
    } cxCases[] = { { "enough MP", 30, { 255, 255, 255 } }, { "too little MP", 0, { 255, 128, 128 } } };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCase);
        CorrupterMenu::xPlayerMP = rCase.mMP;
        ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, 86.0f);
        ASSERT_TRUE(rMenu->IsConfirmingPerk());
        ktest::PieceReader tOverTab([rLevel]() { rLevel->Render(); });
        ktest::PieceReader tAlone([rMenu]() { rMenu->RenderPerkConfirmation(); });
        ktest::PieceReader tOverWhite(OverWhite);
        EXPECT_LE(Worst(tOverTab, tAlone), 6) << "the status tab shows through the confirmation";
        EXPECT_LE(Worst(tOverWhite, tAlone), 6) << "white shows through the confirmation";
        EXPECT_GT(TitleInk(tOverTab, rCase.mTitle), 40) << "the perk's name and cost";
        ClickIn(rLevel, rMenu->GetCancelButton());
        ASSERT_FALSE(rMenu->IsConfirmingPerk());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A perk the traveller cannot buy says why where "Confirm" would stand, in the warning
// pink, as wide as the reason drawn alone: too little MP with the MP there is, or
// unlocked as often as it can be (Thick Hide once bought by a right click). A perk
// that can be bought shows no reason there.
TEST_F(SampleCorrupter, APerkThatCannotBeBoughtSaysWhyWhereConfirmWouldStand)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeStatus));
    ASSERT_TRUE(rMenu->IsStatusMode());
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Corrupter Menu Main");
    ASSERT_NE(rFont, nullptr);
    const float cxThickHideY = 76.0f + 36.0f + 18.0f;

    const struct
    {
        const char* mCase;
        int mMP;
        bool mBuyFirst;
        const char* mReason;
    } cxCases[] = { { "too little MP", 5, false, "Not enough MP! (Your MP: 5)" },
                    { "enough MP", 30, false, nullptr },
                    { "unlocked already", 30, true, "Unlocked as often as it can be." } };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCase);
        CorrupterMenu::xPlayerMP = rCase.mMP;
        if (rCase.mBuyFirst) ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, cxThickHideY, 3);
        ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, cxThickHideY);
        ASSERT_TRUE(rMenu->IsConfirmingPerk());
        const TwoDimensionReal& rConfirm = rMenu->GetConfirmButton();
        ktest::PieceReader tDrawn([rLevel]() { rLevel->Render(); });
        int tFirst = 1366, tLast = -1;
        for (int y = static_cast<int>(rConfirm.mTop); y < static_cast<int>(rConfirm.mBot); y++)
            for (int x = static_cast<int>(rConfirm.mLft); x < 1000; x++)
                if (tDrawn.Near(x, y, { 255, 128, 128 }, 40)) {
                    tFirst = std::min(tFirst, x);
                    tLast = std::max(tLast, x);
                }
        if (!rCase.mReason) {
            EXPECT_LT(tLast, 0) << "a reason stands where Confirm is offered";
        } else {
            ASSERT_GE(tLast, 0) << "no reason is given where Confirm would stand";
            // The ink of the first and last letters lies a little inside their advances.
            EXPECT_NEAR(tLast - tFirst + 1, rFont->GetTextWidth(rCase.mReason), 6) << rCase.mReason;
        }
        ClickIn(rLevel, rMenu->GetCancelButton());
        ASSERT_FALSE(rMenu->IsConfirmingPerk());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The map's markers take the colours the scripts give: the traveller's stands out on
// the unlit upper floor and a summoned ghoul's on the ground floor's plan; the status
// tab shows the traveller's true form.
TEST_F(SampleCorrupter, TheTravellerSeesItsTrueFormItsMarkerAndItsGhoulInColour)
{
    {
        ktest::StderrCapture tCapture;
        BuildManor();
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    }
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    ASSERT_TRUE(rMenu->IsReady());
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    srand(11);

    // The status tab: the true form is the traveller's own portrait, the one the side
    // pane shows, standing at (12, 60): its blue coat reads there.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ASSERT_TRUE(rMenu->IsStatusMode());
    {
        ktest::CanvasScope tCanvas;
        rMenu->Render();
        const ktest::Readback tPixels;
        EXPECT_GT(CountNear(tPixels, 60, 90, 150, 12, 60, 132, 220), 2000) << "the true form";
    }
    ClickIn(rLevel, rMenu->GetCloseRect());
    ASSERT_FALSE(rMenu->IsVisible());

    // East and south to the great hall, where the ghoul is summoned.
    ASSERT_TRUE(MoveTraveller(rLevel, 2));
    ASSERT_TRUE(MoveTraveller(rLevel, 3));
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Great Hall");
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ASSERT_TRUE(rMenu->IsVisible());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ASSERT_TRUE(rMenu->IsSummonMode());
    ClickAt(rLevel, 100.0f, 108.0f + 32.0f + 4.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    ClickIn(rLevel, rMenu->GetConfirmButton());
    ASSERT_NE(mEntities->GetEntity("Ghoul 1"), nullptr);

    // The map around the traveller, its room in the middle of the test window; the fog
    // settles over the ticks before it is drawn.
    const auto DrawMap = [&]() {
        for (int i = 0; i < 25; i++) rLevel->Update();
        ktest::CanvasScope tCanvas;
        glTranslatef(128.0f - 358.575f, 128.0f - 144.0f, 0.0f);
        rLevel->RenderWorld();
        return ktest::Readback();
    };
    {
        const ktest::Readback tPixels = DrawMap();
        EXPECT_GT(CountNear(tPixels, 140, 217, 115), 10) << "the ghoul's marker";
        EXPECT_GT(CountNear(tPixels, 89, 191, 255), 10) << "the traveller's marker on the ground floor";
    }
    ASSERT_TRUE(MoveTraveller(rLevel, 5));
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Gallery");
    {
        const ktest::Readback tPixels = DrawMap();
        EXPECT_GT(CountNear(tPixels, 89, 191, 255), 10) << "the traveller's marker upstairs";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The status tab counts what the traveller wears: the sword taken up in the great hall
// raises the attack it shows, and the vest from the bedchamber's chest the defence, until
// Corrode rots the vest and says so in the same words; each line reads as the same text
// drawn alone in the menu's face.
TEST_F(SampleCorrupter, TheStatusTabCountsWhatTheTravellerWears)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    ASSERT_TRUE(rMenu->IsReady());
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Corrupter Menu Main");
    ASSERT_NE(rFont, nullptr);
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    // The rat lies stunned in the cellar, out of the way.
    Actor* rRat = static_cast<Actor*>(mEntities->GetEntity("Cellar Rat"));
    ASSERT_NE(rRat, nullptr);
    rRat->SetTurnsToRecover(99);
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);

    // Chooses an option of an item's context menu, then lets the turns run back to the traveller.
    const auto Choose = [&](InventoryItem* pItem, const char* pText) {
        if (!pItem) return false;
        rLevel->ShowContextMenuAroundItem(pItem);
        ContextOption* rChosen = nullptr;
        for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (rOption->mText && !strcmp(rOption->mText, pText)) rChosen = rOption;
        }
        if (rChosen) ContextMenu::ExecuteContextOption(rChosen);
        rLevel->HideContextMenu();
        mEntities->UpdateTurns();
        return rChosen != nullptr && UntilTravellersTurn(rLevel);
    };
    // Equips an item lying in the traveller's room from its context menu.
    const auto EquipFromTheFloor = [&](const char* pName) { return Choose(rTraveller->GetCurrentRoom()->GetItem(pName), "Equip"); };
    // The three fighting lines of the status tab against the same texts drawn alone.
    const auto CheckStatistics = [&](const char* pStage, int pAttack, int pAccuracy, int pDefence) {
        SCOPED_TRACE(pStage);
        ClickIn(rLevel, rLevel->GetCorrupterButton());
        ASSERT_TRUE(rMenu->IsStatusMode());
        const float tLeft = rMenu->GetTabRect(CorrupterMenu::cxModeSummon).mRgt;
        const std::string cxLines[] = { "Attack: " + std::to_string(pAttack), "Accuracy: " + std::to_string(pAccuracy),
                                        "Defense: " + std::to_string(pDefence) };
        ktest::PieceReader tTab([rMenu]() { rMenu->Render(); });
        for (int i = 0; i < 3; i++) {
            const float tTop = 116.0f + 20.0f * static_cast<float>(i);
            const std::string tLine = cxLines[i];
            ktest::PieceReader tAlone([rFont, tLeft, tTop, tLine]() { rFont->DrawText(tLeft, tTop, 0, 1.0f, tLine.c_str()); });
            int tWorst = 0;
            for (int y = static_cast<int>(tTop); y < static_cast<int>(tTop) + 18; y++)
                for (int x = static_cast<int>(tLeft); x < static_cast<int>(tLeft) + 150; x++) {
                    const ktest::RGB tA = tTab.At(x, y), tB = tAlone.At(x, y);
                    tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
                }
            EXPECT_LE(tWorst, 24) << "the tab does not read \"" << tLine << "\"";
        }
        ClickIn(rLevel, rMenu->GetCloseRect());
        ASSERT_FALSE(rMenu->IsVisible());
    };

    CheckStatistics("unarmed", 0, 3, 4);
    ASSERT_TRUE(MoveTraveller(rLevel, 2));
    ASSERT_TRUE(MoveTraveller(rLevel, 3));
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Great Hall");
    ASSERT_TRUE(EquipFromTheFloor("Short Sword"));
    ASSERT_NE(rTraveller->GetWeapon(), nullptr);
    CheckStatistics("with the sword", 2, 3, 4);

    ASSERT_TRUE(MoveTraveller(rLevel, 5));
    ASSERT_TRUE(MoveTraveller(rLevel, 3));
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Bedchamber");
    WorldContainer* rChest = static_cast<WorldContainer*>(rTraveller->GetCurrentRoom()->GetContainerList()->GetElementBySlot(0));
    ASSERT_NE(rChest, nullptr);
    ContextMenu::OpenContainer(rChest);
    mEntities->UpdateTurns();
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    ASSERT_TRUE(EquipFromTheFloor("Leather Vest"));
    ASSERT_NE(rTraveller->GetArmor(), nullptr);
    CheckStatistics("with the sword and the vest", 2, 3, 5);

    // Corrode takes the vest's bonus and says so in the words the status tab uses.
    CorrupterMenu::xPlayerMP = 2;
    const int tLinesBefore = rLevel->GetConsoleLineCount();
    ASSERT_TRUE(Choose(rTraveller->GetArmor(), "Corrode (2)"));
    bool tSaid = false;
    for (int i = tLinesBefore; i < rLevel->GetConsoleLineCount(); i++)
        tSaid |= std::string(rLevel->GetConsoleLine(i)) == "Rust and rot spread over the Leather Vest. (Defense +0, -2 MP, 0 MP left)";
    EXPECT_TRUE(tSaid) << NewestLine();
    CheckStatistics("with the sword and the rotted vest", 2, 3, 4);

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Corrode on the sword rots it once for its price and a turn; cast again on the rotted
// sword it says why it does nothing, and spends neither MP nor the turn.
TEST_F(SampleCorrupter, CorrodeRefusesASwordItHasAlreadyRotted)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    Actor* rRat = static_cast<Actor*>(mEntities->GetEntity("Cellar Rat"));
    ASSERT_NE(rRat, nullptr);
    rRat->SetTurnsToRecover(99);
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_TRUE(MoveTraveller(rLevel, 2));
    ASSERT_TRUE(MoveTraveller(rLevel, 3));
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Great Hall");
    InventoryItem* rSword = rTraveller->GetCurrentRoom()->GetItem("Short Sword");
    ASSERT_NE(rSword, nullptr);

    struct Case {
        int mMPAfter;
        bool mTurnPassed;
        const char* mLine;
    };
    const Case cxCasts[] = {
        { 28, true, "Rust and rot spread over the Short Sword. (Damage +0, -2 MP, 28 MP left)" },
        { 28, false, "The Short Sword is already rotted through; Corrode would do nothing. (No MP spent, 28 MP left)" },
    };
    CorrupterMenu::xPlayerMP = 30;
    for (const Case& rCase : cxCasts) {
        SCOPED_TRACE(rCase.mLine);
        ASSERT_TRUE(UntilTravellersTurn(rLevel));
        const unsigned int tTurns = mEntities->GetTurnCount();
        const int tLinesBefore = rLevel->GetConsoleLineCount();
        rLevel->ShowContextMenuAroundItem(rSword);
        ContextOption* rCorrode = nullptr;
        for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (rOption->mText && !strcmp(rOption->mText, "Corrode (2)")) rCorrode = rOption;
        }
        ASSERT_NE(rCorrode, nullptr);
        ContextMenu::ExecuteContextOption(rCorrode);
        rLevel->HideContextMenu();
        mEntities->UpdateTurns();
        ASSERT_TRUE(UntilTravellersTurn(rLevel));
        bool tSaid = false;
        for (int i = tLinesBefore; i < rLevel->GetConsoleLineCount(); i++) tSaid |= rCase.mLine == std::string(rLevel->GetConsoleLine(i));
        EXPECT_TRUE(tSaid) << NewestLine();
        EXPECT_EQ(CorrupterMenu::xPlayerMP, rCase.mMPAfter);
        EXPECT_EQ(mEntities->GetTurnCount() > tTurns, rCase.mTurnPassed) << "turns " << tTurns << " to " << mEntities->GetTurnCount();
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The minions tab writes a minion's name and its room in the face of the rest of the
// row, and the summon confirmation leaves the chosen monster's picture in sight and
// shows its price: each reads as the same text or picture drawn alone.
TEST_F(SampleCorrupter, TheMinionRowsAndTheSummonConfirmationReadWhole)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    ASSERT_TRUE(rMenu->IsReady());
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Corrupter Menu Main");
    ASSERT_NE(rFont, nullptr);
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    // The largest difference between two drawings inside a rectangle.
    const auto Worst = [](ktest::PieceReader& pA, ktest::PieceReader& pB, int pLft, int pTop, int pRgt, int pBot) {
        int tWorst = 0;
        for (int y = pTop; y < pBot; y++)
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB tA = pA.At(x, y), tB = pB.At(x, y);
                tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
            }
        return tWorst;
    };

    // The summon confirmation over the imp's row.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickAt(rLevel, 100.0f, 112.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    const SummonPack* rImpPack = static_cast<SummonPack*>(CorrupterMenu::GetSummonPackList()->GetElementBySlot(0));
    ASSERT_NE(rImpPack, nullptr);
    BirchBitmap* rPortrait = rImpPack->rPortrait;
    ASSERT_NE(rPortrait, nullptr);
    const float tPictureLft = 819.6f - static_cast<float>(rPortrait->GetTrueWidth()) / 2.0f;
    const float tPictureBot = 36.0f + static_cast<float>(rPortrait->GetTrueHeight());
    {
        ktest::PieceReader tConfirming([rMenu]() { rMenu->Render(); });
        ktest::PieceReader tPicture([rPortrait, tPictureLft]() { rPortrait->Draw(tPictureLft, 36.0f); });
        const TwoDimensionReal& rWindow = rMenu->GetConfirmWindow();
        const float tCostLft = rWindow.mLft + 12.0f, tCostTop = rWindow.mTop + 52.0f;
        ktest::PieceReader tCost([rFont, tCostLft, tCostTop]() { rFont->DrawText(tCostLft, tCostTop, 0, 1.0f, "Cost: 8"); });
        EXPECT_LE(Worst(tConfirming, tPicture, static_cast<int>(tPictureLft) + 1, 37,
                        static_cast<int>(tPictureLft) + rPortrait->GetTrueWidth() - 1, static_cast<int>(tPictureBot) - 1),
                  6)
            << "the confirmation covers the imp's picture";
        EXPECT_LE(Worst(tConfirming, tCost, static_cast<int>(tCostLft), static_cast<int>(tCostTop), static_cast<int>(tCostLft) + 180,
                        static_cast<int>(tCostTop) + 18),
                  24)
            << "the confirmation does not show the imp's cost";
    }
    ClickIn(rLevel, rMenu->GetConfirmButton());
    Actor* rImp = static_cast<Actor*>(mEntities->GetEntity("Imp 1"));
    ASSERT_NE(rImp, nullptr);

    // The minions tab: the imp's row, each column against its text drawn alone.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    ASSERT_EQ(rMenu->GetMinionListing()->GetSlotOfElementByName("Imp 1"), 0);
    const struct
    {
        float mLeft;
        const char* mText;
    } cxColumns[] = { { 44.0f, "Imp 1" }, { 204.0f, "12/12" }, { 460.0f, "Gatehouse" }, { 716.0f, "Standing Orders" } };
    ktest::PieceReader tTab([rMenu]() { rMenu->Render(); });
    for (const auto& rColumn : cxColumns) {
        ktest::PieceReader tAlone([rFont, &rColumn]() { rFont->DrawText(rColumn.mLeft, 108.0f, 0, 1.0f, rColumn.mText); });
        const int tLft = static_cast<int>(rColumn.mLeft);
        EXPECT_LE(Worst(tTab, tAlone, tLft, 104, tLft + rFont->GetTextWidth(rColumn.mText) + 4, 130), 24)
            << "\"" << rColumn.mText << "\" is not written in the row's face";
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The minions tab explains itself: with no minion it says there are none and where they
// come from; the line over the standing orders' bar says what the orders in question do,
// for each order the bar cycles through and for a minion's own under the mouse; and a
// line beside the bar says how orders change.
TEST_F(SampleCorrupter, TheMinionsTabSaysWhatEachOrderDoesAndWhereMinionsComeFrom)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Corrupter Menu Main");
    ASSERT_NE(rFont, nullptr);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    ASSERT_TRUE(rMenu->IsMinionsMode());
    ASSERT_EQ(rMenu->GetMinionListing()->GetListSize(), 0);
    const TwoDimensionReal tBar = rMenu->GetOrdersButton();

    // Whether the tab shows the text at the point as the menu's face writes it alone.
    const auto Shows = [&](float pLeft, float pTop, const std::string& pText) {
        ktest::PieceReader tTab([rMenu]() { rMenu->Render(); });
        ktest::PieceReader tAlone([rFont, pLeft, pTop, &pText]() { rFont->DrawText(pLeft, pTop, 0, 1.0f, pText.c_str()); });
        const int tLft = static_cast<int>(pLeft), tTop = static_cast<int>(pTop);
        int tWorst = 0, tInk = 0;
        for (int y = tTop - 2; y < tTop + rFont->GetTextHeight() + 2; y++)
            for (int x = tLft - 2; x < tLft + rFont->GetTextWidth(pText.c_str()) + 2; x++) {
                const ktest::RGB tA = tTab.At(x, y), tB = tAlone.At(x, y);
                tInk += tA.r + tA.g + tA.b > 300 ? 1 : 0;
                tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
            }
        return tInk > 20 && tWorst <= 24;
    };

    // Nobody serves yet: the empty list says so and where minions come from.
    ClickAt(rLevel, 700.0f, 400.0f, 0);
    EXPECT_TRUE(Shows(44.0f, 108.0f, "You have no minions. Monsters you summon on the Summon tab serve you here."));
    EXPECT_TRUE(Shows(tBar.mRgt + 16.0f, tBar.mTop + 8.0f,
                      "Click the standing orders to change them, or a minion's row to change its own."));

    // Each standing order, as the bar brings it up, says what it does.
    const struct
    {
        const char* mOrders;
        const char* mLine;
    } cxOrders[] = {
        { "Follow", "Follow: the minion walks after you, one room a turn, and stays once beside you." },
        { "Guard", "Guard: the minion stays in the room it stands in and keeps watch." },
        { "Hunt", "Hunt: the minion stays where it stands and lies in wait for prey." },
        { "Destroy", "Destroy: the minion stays where it stands, ready to fight anything that comes." },
    };
    for (const auto& rCase : cxOrders) {
        SCOPED_TRACE(rCase.mOrders);
        ASSERT_STREQ(CorrupterMenu::GetStandingOrders(), rCase.mOrders);
        ClickAt(rLevel, 700.0f, 400.0f, 0);
        EXPECT_TRUE(Shows(12.0f, 692.0f, rCase.mLine));
        ClickIn(rLevel, tBar);
    }
    ASSERT_STREQ(CorrupterMenu::GetStandingOrders(), "Follow");

    // A summoned imp's own orders, under the mouse, say what they do.
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickAt(rLevel, 100.0f, 112.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    ClickIn(rLevel, rMenu->GetConfirmButton());
    ASSERT_NE(mEntities->GetEntity("Imp 1"), nullptr);
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    ASSERT_EQ(rMenu->GetMinionListing()->GetListSize(), 1);
    ClickAt(rLevel, 100.0f, 112.0f, 0);
    EXPECT_TRUE(Shows(12.0f, 692.0f, "Standing Orders: the minion does whatever the standing orders say."));
    EXPECT_FALSE(Shows(44.0f, 108.0f, "You have no minions. Monsters you summon on the Summon tab serve you here."));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The standing orders under the mouse stand on a light bar; their words read on it at
// a contrast of 4.5 or more (as for web text) between the bar and the ink at the heart
// of a stroke.
TEST_F(SampleCorrupter, TheStandingOrdersReadOnTheirLightBar)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    ASSERT_TRUE(rMenu->IsMinionsMode());
    const TwoDimensionReal tBar = rMenu->GetOrdersButton();
    ClickAt(rLevel, tBar.mRgt - 3.0f, tBar.mBot - 3.0f, 0);

    const auto Luminance = [](const ktest::RGB& pColour) {
        const auto Linear = [](int pChannel) {
            const double tValue = pChannel / 255.0;
            return tValue <= 0.04045 ? tValue / 12.92 : std::pow((tValue + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * Linear(pColour.r) + 0.7152 * Linear(pColour.g) + 0.0722 * Linear(pColour.b);
    };
    ktest::PieceReader tTab([rMenu]() { rMenu->Render(); });
    std::map<std::array<int, 3>, int> tCounts;
    for (int y = static_cast<int>(tBar.mTop) + 1; y < static_cast<int>(tBar.mBot) - 1; y++)
        for (int x = static_cast<int>(tBar.mLft) + 1; x < static_cast<int>(tBar.mRgt) - 1; x++) {
            const ktest::RGB tAt = tTab.At(x, y);
            tCounts[{ tAt.r, tAt.g, tAt.b }]++;
        }
    const auto tCommonest = std::max_element(tCounts.begin(), tCounts.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_NE(tCommonest, tCounts.end());
    const ktest::RGB tGround{ tCommonest->first[0], tCommonest->first[1], tCommonest->first[2] };
    const double tGroundLight = Luminance(tGround);
    ASSERT_GT(tGroundLight, 0.4) << "no light bar under the mouse";
    double tInkLight = tGroundLight;
    for (const auto& rEntry : tCounts) {
        const double tLight = Luminance(ktest::RGB{ rEntry.first[0], rEntry.first[1], rEntry.first[2] });
        if (std::fabs(tLight - tGroundLight) > std::fabs(tInkLight - tGroundLight)) tInkLight = tLight;
    }
    const double tContrast = (std::max(tInkLight, tGroundLight) + 0.05) / (std::min(tInkLight, tGroundLight) + 0.05);
    EXPECT_GE(tContrast, 4.5) << "the standing orders fade into their bar";
    EXPECT_EQ(tCapture.Stop().find("rror"), std::string::npos);
}

} // namespace

// Thick Hide says what it gives and gives it: its confirmation names the defence it adds,
// and bought with a right click it raises the defence the status tab shows by one while
// the traveller's wounds stay as they were.
TEST_F(SampleCorrupter, ThickHideRaisesTheDefenceTheStatusTabShows)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    ASSERT_TRUE(rMenu->IsStatusMode());
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    rTraveller->SetHealthBypass(10);
    const float tStatsX = rMenu->GetTabRect(CorrupterMenu::cxModeSummon).mRgt;
    // Thick Hide is the second perk: rows of 36 from 76.
    const float tRowY = 76.0f + 36.0f + 10.0f;

    ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, tRowY);
    ASSERT_TRUE(rMenu->IsConfirmingPerk());
    std::string tDescription;
    for (int i = 0; i < 12; i++) tDescription += std::string(rMenu->GetDescriptionLine(i)) + " ";
    EXPECT_NE(tDescription.find("+1 Defense"), std::string::npos) << tDescription;
    ClickIn(rLevel, rMenu->GetCancelButton());
    ASSERT_FALSE(rMenu->IsConfirmingPerk());
    EXPECT_TRUE(Reads(rMenu, tStatsX, 156.0f, "Defense: 4"));

    ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, tRowY, 3);
    EXPECT_EQ(PerkPack::GetPerkByName("Thick Hide")->GetUnlockCount(), 1);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 24);
    EXPECT_EQ(NewestLine(), "Your skin hardens. (+1 Defense)");
    EXPECT_TRUE(Reads(rMenu, tStatsX, 156.0f, "Defense: 5")) << "the status tab shows no more defence";
    EXPECT_TRUE(Reads(rMenu, tStatsX, 76.0f, "HP: 10/20")) << "the perk healed the traveller";
    EXPECT_TRUE(Reads(rMenu, tStatsX, 96.0f, "WP: 6/6"));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The summon confirmation holds what it asks about: under the imp's cost it shows the
// imp's health and willpower and its description, each line as the menu's face writes
// it alone, and nothing of the imp is written below the window.
TEST_F(SampleCorrupter, TheSummonConfirmationHoldsTheMonstersDetails)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickAt(rLevel, 100.0f, 112.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    const TwoDimensionReal tWindow = rMenu->GetConfirmWindow();

    // The window's text column, 12 inside its edge, one line every 20 from 12 below its top.
    const struct
    {
        int mLine;
        const char* mText;
    } cxLines[] = { { 2, "Cost: 8" },
                    { 3, "HP: 12  WP: 6" },
                    { 4, "A small, spiteful thing of horn and ember." },
                    { 5, "Quick to follow, quicker to flee." } };
    for (const auto& rLine : cxLines)
        EXPECT_TRUE(Reads(rMenu, tWindow.mLft + 12.0f, tWindow.mTop + 12.0f + 20.0f * static_cast<float>(rLine.mLine), rLine.mText))
            << "the confirmation does not show \"" << rLine.mText << "\"";

    ktest::PieceReader tMenu([rMenu]() { rMenu->Render(); });
    int tBelow = 0;
    for (int y = static_cast<int>(tWindow.mBot) + 4; y < 760; y++)
        for (int x = static_cast<int>(tWindow.mLft); x < static_cast<int>(tWindow.mRgt); x++) {
            const ktest::RGB tAt = tMenu.At(x, y);
            if (tAt.r + tAt.g + tAt.b > 300) tBelow++;
        }
    EXPECT_EQ(tBelow, 0) << "the imp's details are written below the confirmation";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The status tab shows the form the traveller wears: the true form at first, the shadow
// once Shadow Form is taken on the transform tab, and the true form again after the way
// back; each picture as it is drawn alone, made smaller where it would run up to the
// statistics so that a margin of 8 or more stays before them, with a caption under it
// that fits every form.
TEST_F(SampleCorrupter, TheStatusTabShowsTheFormTheTravellerWears)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    CorrupterMenu* rMenu = OpenMenuInManor(rLevel);
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Corrupter Menu Main");
    ASSERT_NE(rFont, nullptr);

    // The transform tab's rows: Shadow Form, then True Form; -1 takes no form.
    const struct
    {
        const char* mStage;
        int mRow;
        const char* mPicture;
    } cxCases[] = { { "at first", -1, "Root/Images/RoomGraph/Portraits/Traveller" },
                    { "in Shadow Form", 0, "Root/Images/Corrupter/Forms/CMShadowForm" },
                    { "back in the True Form", 1, "Root/Images/RoomGraph/Portraits/Traveller" } };
    // The transform tab pictures the True Form as the same flesh the side pane shows.
    ASSERT_EQ(TransformPack::xTransformationList->GetListSize(), 2);
    EXPECT_EQ(TransformPack::GetTransformationBySlot(1)->GetDisplayImage(),
              DataLibrary::Fetch()->GetBitmap("Root/Images/RoomGraph/Portraits/Traveller"));
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mStage);
        if (rCase.mRow >= 0) {
            ASSERT_TRUE(UntilTravellersTurn(rLevel));
            if (!rMenu->IsVisible()) ClickIn(rLevel, rLevel->GetCorrupterButton());
            ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeTransform));
            ClickAt(rLevel, 30.0f, 80.0f + 20.0f * static_cast<float>(rCase.mRow), 3);
            ASSERT_FALSE(rMenu->IsVisible());
            ClickIn(rLevel, rLevel->GetCorrupterButton());
        }
        ASSERT_TRUE(rMenu->IsVisible());
        ASSERT_TRUE(rMenu->IsStatusMode());
        BirchBitmap* rPicture = DataLibrary::Fetch()->GetBitmap(rCase.mPicture);
        ASSERT_NE(rPicture, nullptr);
        // The statistics stand at the Summon tab's right edge; the picture fits left of
        // them with the tab's margin of 12 on each side.
        const float tStatsX = rMenu->GetTabRect(CorrupterMenu::cxModeSummon).mRgt;
        const float tScale = std::min(1.0f, (tStatsX - 24.0f) / static_cast<float>(rPicture->GetTrueWidth()));
        const int tW = static_cast<int>(static_cast<float>(rPicture->GetTrueWidth()) * tScale);
        const int tH = static_cast<int>(static_cast<float>(rPicture->GetTrueHeight()) * tScale);
        ktest::PieceReader tTab([rMenu]() { rMenu->Render(); });
        ktest::PieceReader tAlone([rPicture, tScale]() { rPicture->DrawScaled(12.0f, 60.0f, tScale, tScale); });
        int tWorst = 0;
        for (int y = 61; y < 60 + tH - 1; y++)
            for (int x = 13; x < 12 + tW - 1; x++) {
                const ktest::RGB tA = tTab.At(x, y), tB = tAlone.At(x, y);
                tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
            }
        EXPECT_LE(tWorst, 6) << "the tab does not show " << rCase.mPicture;
        // Nothing of the picture in the last 8 columns before the statistics.
        int tRightmost = -1;
        for (int y = 60; y < 60 + tH; y++)
            for (int x = 0; x < static_cast<int>(tStatsX); x++) {
                const ktest::RGB tAt = tTab.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 12) tRightmost = std::max(tRightmost, x);
            }
        EXPECT_GT(tRightmost, 12 + tW / 2) << "no picture of the form";
        EXPECT_LE(tRightmost, static_cast<int>(tStatsX) - 8) << "the picture runs up to the statistics";
        const float tShownW = static_cast<float>(rPicture->GetTrueWidth()) * tScale;
        const float tShownH = static_cast<float>(rPicture->GetTrueHeight()) * tScale;
        const float tCaptionLft = 12.0f + tShownW / 2.0f - static_cast<float>(rFont->GetTextWidth("Your form")) / 2.0f;
        EXPECT_TRUE(Reads(rMenu, tCaptionLft, 60.0f + tShownH, "Your form"));
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The imp's picture shows the whole imp: its horns end in points below the picture's
// top edge, not cut flat by it.
TEST_F(SampleCorrupter, TheImpsPictureHoldsItsWholeHorns)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    BirchBitmap* rImp = DataLibrary::Fetch()->GetBitmap("Root/Images/Corrupter/Monsters/CMImpPortrait");
    ASSERT_NE(rImp, nullptr);
    ktest::PieceReader tPicture([rImp]() { rImp->Draw(100.0f, 100.0f); });
    // Red of the imp along its picture's top rows, and further down where the horns stand.
    const auto RedIn = [&](int pTop, int pBot) {
        int tRed = 0;
        for (int y = 100 + pTop; y < 100 + pBot; y++)
            for (int x = 100; x < 100 + rImp->GetWidth(); x++) {
                const ktest::RGB tAt = tPicture.At(x, y);
                if (tAt.r > 100 && tAt.g < 60) tRed++;
            }
        return tRed;
    };
    EXPECT_GT(RedIn(10, 40), 100) << "the imp has no horns";
    EXPECT_EQ(RedIn(0, 3), 0) << "the horns run into the picture's top edge";
}
