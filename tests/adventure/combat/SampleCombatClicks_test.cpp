// The sample's golem fight under the mouse, played from the main menu through the real
// tick: one click on a command cell, a skill or a target's card chooses it, as the main
// menu takes clicks; the pointer resting on one outlines it.
#include "adventure/combat/SampleCombatTextFixture.h"

#include "adventure/combat/ACInfoBox.h"
#include "support/CanvasClick.h"

namespace {

using ktest::SampleCombatText;

class SampleCombatClicks : public SampleCombatText
{
protected:
    void Click(float pX, float pY)
    {
        ktest::ClickOnCanvas(ControlManager::Fetch(), static_cast<int>(pX), static_cast<int>(pY), [this] { Tick(); });
    }
    // The golem's fight opened, its foes made to outlast the test, up to the first party
    // member's turn: that member.
    AdventureCombatEntity* UpAgainstLastingFoes()
    {
        bool tStarted = StartTheGolemFight();
        EXPECT_TRUE(tStarted) << "the golem's fight did not open";
        if (!tStarted) return nullptr;
        MakeTheFoesLast();
        AdventureCombatEntity* rUp = WaitForPlayer();
        EXPECT_NE(rUp, nullptr) << "no party member's turn came";
        return rUp;
    }
    // The middle of a command cell as the panel draws it.
    static float CellX(int pCell) { return 259.0f + 63.0f * static_cast<float>(pCell % 5) + 30.0f; }
    static float CellY(int pCell) { return 563.0f + 61.0f * static_cast<float>(pCell / 5) + 30.0f; }
    // The middle of the portrait of the foe's card on the field.
    bool CardMiddle(const AdventureCombatEntity* pFoe, float& sX, float& sY)
    {
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatDisplayPack* rCard = static_cast<const CombatDisplayPack*>(rEntry->rData);
            if (rCard->rEntity != pFoe || !rCard->rImage) continue;
            sX = rCard->mCurrentX + static_cast<float>(rCard->rImage->GetTrueWidth()) / 2.0f;
            sY = rCard->mCurrentY + static_cast<float>(rCard->rImage->GetTrueHeight()) / 2.0f;
            return true;
        }
        return false;
    }
    // The bright pixels of the description pane right of the command grid.
    static std::vector<std::pair<int, int>> PaneInk(const ktest::CanvasReadback& pShot)
    {
        std::vector<std::pair<int, int>> tOut;
        for (const ktest::CanvasPoint& rPoint : ktest::BrightPoints(pShot, { 590.0f, 545.0f, 995.0f, 700.0f }, ktest::cxGlyphLevel))
            tOut.push_back({ rPoint.mX, rPoint.mY });
        return tOut;
    }
    // The window pixels of a drawing within a tolerance of one colour.
    static std::vector<ktest::CanvasPoint> InkOfColour(const ktest::CanvasReadback& pShot, const std::array<int, 3>& pColour, int pTolerance)
    {
        std::vector<ktest::CanvasPoint> tOut;
        float tSX = 1.0f, tSY = 1.0f;
        int tW = 0, tH = 0;
        if (!ktest::WindowScale(tSX, tSY, tW, tH)) return tOut;
        for (int y = 0; y < tH; y++) {
            for (int x = 0; x < tW; x++) {
                const std::array<int, 3> c = pShot.WindowPixel(x, y);
                if (std::abs(c[0] - pColour[0]) <= pTolerance && std::abs(c[1] - pColour[1]) <= pTolerance &&
                    std::abs(c[2] - pColour[2]) <= pTolerance)
                    tOut.push_back({ x, y });
            }
        }
        return tOut;
    }
    // The window pixels of a drawing in the pointer's outline colour.
    static std::vector<ktest::CanvasPoint> OutlineInk(const ktest::CanvasReadback& pShot) { return InkOfColour(pShot, { 255, 217, 77 }, 10); }
    // The window pixels of a drawing in the keys' cursor colour.
    static std::vector<ktest::CanvasPoint> KeyInk(const ktest::CanvasReadback& pShot) { return InkOfColour(pShot, { 51, 242, 255 }, 12); }
};

// One click on Attack opens the target choice; one click on the card of the foe the
// cursor does not stand on strikes that foe: its health drops, the other's does not.
TEST_F(SampleCombatClicks, OneClickOnAttackAndOneOnAFoeStrikeThatFoe)
{
    ktest::StderrCapture tPrinted;
    AdventureCombatEntity* rUp = UpAgainstLastingFoes();
    ASSERT_NE(rUp, nullptr);
    MoveCursorTo(1);
    Click(CellX(0), CellY(0));
    ASSERT_TRUE(Combat()->IsTargetting()) << "one click on Attack does not choose it";
    EXPECT_EQ(Combat()->GetCommandCursor(), 0);

    BirchLinkedList* rTargets = Combat()->GetTargetList();
    ASSERT_GE(rTargets->GetListSize(), 2);
    const int tSlot = 1 - Combat()->GetTargetCursor();
    AdventureCombatEntity* rFoe = static_cast<AdventureCombatEntity*>(rTargets->GetElementBySlot(tSlot));
    AdventureCombatEntity* rOther = static_cast<AdventureCombatEntity*>(rTargets->GetElementBySlot(1 - tSlot));
    ASSERT_NE(rFoe, nullptr);
    const int tHealth = rFoe->GetHealth();
    const int tOtherHealth = rOther->GetHealth();
    float x = 0.0f, y = 0.0f;
    // The field as the player sees it while choosing: the cards stand where they are drawn.
    { const ktest::CanvasReadback tChoosing([&] { Combat()->Render(); }); }
    ASSERT_TRUE(CardMiddle(rFoe, x, y));
    Click(x, y);
    EXPECT_TRUE(rUp->GetActionFlag()) << "one click on a foe's card does not strike it";
    for (int i = 0; i < 600 && Combat()->IsAnythingAnimating(); i++) Tick();
    EXPECT_LT(rFoe->GetHealth(), tHealth) << "the attack chosen by clicks did no damage";
    EXPECT_EQ(rOther->GetHealth(), tOtherHealth) << "the click struck the foe it did not fall on";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// In a sub-list the clicks work on its rows: one click on Skills opens it, a right click
// goes back to the grid with Skills highlighted, and once reopened one click on a skill
// chooses it: its targets are offered.
TEST_F(SampleCombatClicks, OneClickOpensTheSkillsAndOneChoosesASkill)
{
    ktest::StderrCapture tPrinted;
    AdventureCombatEntity* rUp = UpAgainstLastingFoes();
    ASSERT_NE(rUp, nullptr);
    Click(CellX(1), CellY(1));
    ASSERT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 1) << "one click on Skills does not open them";
    ControlManager::Fetch()->InformOfPress(-2, 3, -2);
    Tick();
    ControlManager::Fetch()->InformOfRelease(-2, 3, -2);
    Tick();
    EXPECT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 0) << "a right click does not close the skills";
    EXPECT_EQ(Combat()->GetCommandCursor(), 1);

    Click(CellX(1), CellY(1));
    ASSERT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 1);
    BirchLinkedList* rSkills = static_cast<BirchLinkedList*>(Combat()->GetSubmenuStack()->GetTail());
    ASSERT_NE(rSkills, nullptr);
    // The skill the cursor does not stand on: the list's last one shown on the grid.
    int tCell = -1;
    for (BirchLinkedListEntry* rEntry = rSkills->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatActionCategory* rSkill = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        if (rSkill && !rSkill->IsHiddenInState(rUp->GetInternalState()) && rSkill->GetGridCell() >= 0 && rSkill->GetGridCell() < 15)
            tCell = static_cast<int>(rSkill->GetGridCell());
    }
    ASSERT_GE(tCell, 0);
    Click(CellX(tCell), CellY(tCell));
    EXPECT_TRUE(Combat()->IsTargetting()) << "one click on a skill does not choose it";
    EXPECT_EQ(Combat()->GetCommandCursor(), tCell);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The pointer resting on a command cell, then on a foe's card while Attack's target is
// chosen, outlines the one under it and nothing else: the outline frames the point, it is
// gone once the pointer leaves, and the cursors stay, nothing chosen. While it rests there
// the description pane tells of the pointed cell, as it does with the key cursor on it,
// and the damage preview stands over the pointed card; both go back once it leaves.
TEST_F(SampleCombatClicks, ThePointerRestingOnACellOrACardOutlinesIt)
{
    ktest::StderrCapture tPrinted;
    AdventureCombatEntity* rUp = UpAgainstLastingFoes();
    ASSERT_NE(rUp, nullptr);
    Tick(30);
    { const ktest::CanvasReadback tSettled([&] { Combat()->Render(); }); }
    struct Case
    {
        const char* mWhat;
        bool mTargetting;
    };
    const Case cxCases[] = { { "the Skills cell", false }, { "a foe's card", true } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        if (rCase.mTargetting) {
            MoveCursorTo(0);
            Tap(SDL_SCANCODE_Z);
            Tick(5);
            ASSERT_TRUE(Combat()->IsTargetting());
            // The field places the cards as it draws them.
            { const ktest::CanvasReadback tChoosing([&] { Combat()->Render(); }); }
        }
        float x = CellX(1), y = CellY(1);
        if (rCase.mTargetting) {
            BirchLinkedList* rTargets = Combat()->GetTargetList();
            const int tSlot = rTargets->GetListSize() > 1 ? 1 - Combat()->GetTargetCursor() : 0;
            ASSERT_TRUE(CardMiddle(static_cast<AdventureCombatEntity*>(rTargets->GetElementBySlot(tSlot)), x, y));
        }
        const int tCommand = Combat()->GetCommandCursor();
        const int tTarget = Combat()->GetTargetCursor();
        // Over the card and clear of its outline, where its damage preview stands.
        const ktest::CanvasRect tOverCard{ x - 80.0f, 100.0f, x + 80.0f, y - 130.0f };
        ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(x), static_cast<int>(y), 0);
        Tick();
        const ktest::CanvasReadback tHovered([&] { Combat()->Render(); });
        const auto tInk = OutlineInk(tHovered);
        ASSERT_GT(tInk.size(), 100u) << "nothing outlines " << rCase.mWhat;
        const ktest::CanvasRect tBox = ktest::BoundsOf(tInk);
        EXPECT_TRUE(tBox.mLeft < x && x < tBox.mRight && tBox.mTop < y && y < tBox.mBottom)
            << "the outline at " << tBox.mLeft << "," << tBox.mTop << "-" << tBox.mRight << "," << tBox.mBottom << " does not frame the pointer";
        EXPECT_LT(tBox.mRight - tBox.mLeft, rCase.mTargetting ? 200.0f : 70.0f) << "the outline frames more than " << rCase.mWhat;
        EXPECT_EQ(Combat()->GetCommandCursor(), tCommand);
        EXPECT_EQ(Combat()->GetTargetCursor(), tTarget);
        EXPECT_EQ(Combat()->IsTargetting(), rCase.mTargetting);
        EXPECT_FALSE(rUp->GetActionFlag());

        ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
        Tick();
        const ktest::CanvasReadback tAway([&] { Combat()->Render(); });
        EXPECT_LT(OutlineInk(tAway).size(), 10u) << "the outline stays once the pointer has left";
        if (rCase.mTargetting) {
            const size_t tPreviewHovered = ktest::BrightPoints(tHovered, tOverCard, ktest::cxGlyphLevel).size();
            const size_t tPreviewAway = ktest::BrightPoints(tAway, tOverCard, ktest::cxGlyphLevel).size();
            EXPECT_GT(tPreviewHovered, tPreviewAway + 100u) << "no damage preview over the pointed card";
            continue;
        }
        EXPECT_TRUE(PaneInk(tHovered) != PaneInk(tAway)) << "the pane still tells of the key cursor's cell";
        MoveCursorTo(1);
        Tick(20);
        const ktest::CanvasReadback tKeyed([&] { Combat()->Render(); });
        EXPECT_TRUE(PaneInk(tHovered) == PaneInk(tKeyed)) << "the pane does not tell of the pointed cell";
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The keys' cursor stands out from the cell it is on: a thick frame in its own colour
// around that cell alone, none of it over the cell's face, and none of it in the
// pointer's yellow. The pointer resting on the same cell adds its yellow outline while
// the keys' frame still shows, so the two read apart.
TEST_F(SampleCombatClicks, TheKeysCursorIsFramedPlainlyAndApartFromThePointer)
{
    ktest::StderrCapture tPrinted;
    AdventureCombatEntity* rUp = UpAgainstLastingFoes();
    ASSERT_NE(rUp, nullptr);
    ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
    Tick(30);
    float tSX = 1.0f, tSY = 1.0f;
    int tW = 0, tH = 0;
    ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
    for (const int tCell : { 0, 1 }) {
        SCOPED_TRACE(tCell);
        MoveCursorTo(tCell);
        Tick(20);
        const ktest::CanvasReadback tKeyed([&] { Combat()->Render(); });
        const auto tInk = KeyInk(tKeyed);
        ASSERT_GT(tInk.size(), 200u) << "no frame stands out around the keys' cell";
        const ktest::CanvasRect tBox = ktest::BoundsOf(tInk);
        const float x = CellX(tCell), y = CellY(tCell);
        EXPECT_TRUE(tBox.mLeft < x && x < tBox.mRight && tBox.mTop < y && y < tBox.mBottom)
            << "the frame at " << tBox.mLeft << "," << tBox.mTop << "-" << tBox.mRight << "," << tBox.mBottom << " is not around the cell";
        EXPECT_LT(tBox.mRight - tBox.mLeft, 70.0f) << "the frame spans more than the cell";
        // The cell's face, inside the frame: the art, not the frame's colour.
        size_t tOnFace = 0;
        for (const ktest::CanvasPoint& rPoint : tInk) {
            if (std::abs(static_cast<float>(rPoint.mX) - x * tSX) < 20.0f * tSX && std::abs(static_cast<float>(rPoint.mY) - y * tSY) < 20.0f * tSY) tOnFace++;
        }
        EXPECT_EQ(tOnFace, 0u) << "the frame's colour covers the cell's face";
        EXPECT_LT(OutlineInk(tKeyed).size(), 10u) << "the keys' frame is drawn in the pointer's yellow";

        ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(CellX(tCell)), static_cast<int>(CellY(tCell)), 0);
        Tick();
        const ktest::CanvasReadback tBoth([&] { Combat()->Render(); });
        EXPECT_GT(OutlineInk(tBoth).size(), 100u) << "the pointer's outline is gone";
        EXPECT_GT(KeyInk(tBoth).size(), 100u) << "the pointer's outline hides the keys' frame";
        ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
        Tick();
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The pointer resting on a cell or a card while the keys move the cursors: what the keys
// chose is what the screen shows. Left from Skills with the pointer on Skills describes
// Attack and outlines nothing; Attack's target moved off the pointed foe's card onto the
// other foe takes the outline away from the pointed card, the preview stands over the
// other foe, and Z strikes that one, not the pointed one.
TEST_F(SampleCombatClicks, TheKeysChoiceIsShownWhileThePointerRestsElsewhere)
{
    ktest::StderrCapture tPrinted;
    AdventureCombatEntity* rUp = UpAgainstLastingFoes();
    ASSERT_NE(rUp, nullptr);
    ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
    Tick(30);
    MoveCursorTo(0);
    Tick(20);
    const auto tAttackPane = PaneInk(ktest::CanvasReadback([&] { Combat()->Render(); }));

    MoveCursorTo(1);
    ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(CellX(1)), static_cast<int>(CellY(1)), 0);
    Tick();
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(Combat()->GetCommandCursor(), 0);
    Tick(20);
    {
        const ktest::CanvasReadback tKeyed([&] { Combat()->Render(); });
        EXPECT_LT(OutlineInk(tKeyed).size(), 10u) << "the resting pointer still outlines Skills";
        EXPECT_TRUE(PaneInk(tKeyed) == tAttackPane) << "the pane does not tell of Attack, where the keys stand";
    }

    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(Combat()->IsTargetting());
    BirchLinkedList* rTargets = Combat()->GetTargetList();
    ASSERT_GE(rTargets->GetListSize(), 2);
    { const ktest::CanvasReadback tChoosing([&] { Combat()->Render(); }); }
    const int tPointedSlot = Combat()->GetTargetCursor();
    ASSERT_EQ(tPointedSlot, 0);
    AdventureCombatEntity* rPointed = static_cast<AdventureCombatEntity*>(rTargets->GetElementBySlot(tPointedSlot));
    AdventureCombatEntity* rKeyed = static_cast<AdventureCombatEntity*>(rTargets->GetElementBySlot(1 - tPointedSlot));
    float x = 0.0f, y = 0.0f, tKeyedX = 0.0f, tKeyedY = 0.0f;
    ASSERT_TRUE(CardMiddle(rPointed, x, y));
    ASSERT_TRUE(CardMiddle(rKeyed, tKeyedX, tKeyedY));
    ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(x), static_cast<int>(y), 0);
    Tick();
    // The foes are listed right to left: Right steps to the next one.
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(Combat()->GetTargetCursor(), 1 - tPointedSlot);
    Tick(2);
    const ktest::CanvasReadback tAimed([&] { Combat()->Render(); });
    EXPECT_LT(OutlineInk(tAimed).size(), 10u) << "the outline stays on the pointed card the keys left";
    int tBoxes = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tBoxes++) {
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
        const float tMid = (rBox->mBox.mLft + rBox->mBox.mRgt) * 0.5f;
        EXPECT_LT(std::fabs(tMid - tKeyedX), std::fabs(tMid - x)) << "the preview stands over the pointed card, not the keys' target";
    }
    EXPECT_EQ(tBoxes, 1);

    const int tPointedHealth = rPointed->GetHealth();
    Tap(SDL_SCANCODE_Z);
    EXPECT_TRUE(rUp->GetActionFlag());
    for (int i = 0; i < 600 && Combat()->IsAnythingAnimating(); i++) Tick();
    EXPECT_EQ(rPointed->GetHealth(), tPointedHealth) << "Z struck the pointed card, not the one shown";
    ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The pointer resting on an empty cell the keys then leave: Up onto Attack and Z to aim
// it, and the pane tells of Attack as it does with the pointer away, not of the empty cell.
TEST_F(SampleCombatClicks, ThePaneFollowsTheKeysOffAnEmptyCellThePointerRestsOn)
{
    ktest::StderrCapture tPrinted;
    AdventureCombatEntity* rUp = UpAgainstLastingFoes();
    ASSERT_NE(rUp, nullptr);
    ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
    Tick(30);
    MoveCursorTo(0);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(Combat()->IsTargetting());
    const auto tAimingPane = PaneInk(ktest::CanvasReadback([&] { Combat()->Render(); }));
    Tap(SDL_SCANCODE_X);
    Tick(5);
    ASSERT_FALSE(Combat()->IsTargetting());

    // The first cell under Attack that holds no command.
    std::set<int64_t> tHeld;
    for (BirchLinkedListEntry* rEntry = rUp->GetActionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (const AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData)) tHeld.insert(rAction->GetGridCell());
    }
    ASSERT_EQ(tHeld.count(5), 0u) << "the cell under Attack holds a command";
    MoveCursorTo(5);
    ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(CellX(5)), static_cast<int>(CellY(5)), 0);
    Tick();
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(Combat()->IsTargetting());
    EXPECT_TRUE(PaneInk(ktest::CanvasReadback([&] { Combat()->Render(); })) == tAimingPane)
        << "the pane still tells of the empty cell the pointer rests on";
    ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// In either of Zev's forms, each of the fifteen cells is either drawn with a command's
// art, and the pointer resting on it outlines it, or it is empty panel, and the pointer on
// it outlines nothing: no blank square stands in the grid as if it held a command.
class SampleCombatGridCells : public SampleCombatClicks, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SampleCombatGridCells, OnlyCellsDrawnWithACommandTakeThePointersOutline)
{
    const bool tGolem = GetParam();
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight(tGolem ? "LM_ExecuteScript('Data/Adventure/Campfire/Forms/Zev_Golem.lua', 'Loaded')" : nullptr));
    MakeTheFoesLast();
    AdventureCombatEntity* rZev = ZevUp();
    ASSERT_NE(rZev, nullptr);
    if (tGolem) {
        ASSERT_STREQ(rZev->GetForm(), "Golem");
    }
    Tick(30);
    int tDrawn = 0;
    for (int tCell = 0; tCell < 15; tCell++) {
        SCOPED_TRACE(tCell);
        ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
        Tick();
        const ktest::CanvasReadback tPlain([&] { Combat()->Render(); });
        const float tLft = CellX(tCell) - 30.0f, tTop = CellY(tCell) - 30.0f;
        const std::vector<uint8_t> tInside = tPlain.Region(tLft + 6.0f, tTop + 6.0f, tLft + 50.0f, tTop + 50.0f);
        size_t tArt = 0;
        for (size_t i = 0; i + 2 < tInside.size(); i += 3) {
            if (std::abs(tInside[i] - 17) + std::abs(tInside[i + 1] - 17) + std::abs(tInside[i + 2] - 35) > 30) tArt++;
        }
        const bool tHasArt = tArt * 3 > tInside.size() / 4;
        if (tHasArt) tDrawn++;
        ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(CellX(tCell)), static_cast<int>(CellY(tCell)), 0);
        Tick();
        const ktest::CanvasReadback tHovered([&] { Combat()->Render(); });
        const size_t tInk = OutlineInk(tHovered).size();
        if (tHasArt) EXPECT_GT(tInk, 100u) << "the pointer on a drawn command outlines nothing";
        else EXPECT_LT(tInk, 10u) << "the pointer on an empty cell outlines it as if it held a command";
    }
    EXPECT_GE(tDrawn, 5) << "the grid shows too few commands";
    ControlManager::Fetch()->SetMouseCoordsByCanvas(1300, 120, 0);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

INSTANTIATE_TEST_SUITE_P(ZevsForms, SampleCombatGridCells, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Golem" : "Human"; });

} // namespace
