// The sample's golem fight under the mouse, played from the main menu through the real
// tick: a click on a command cell or a target's card highlights it, a second click on the
// same one chooses it, as the campfire's screens take clicks.
#include "adventure/combat/SampleCombatTextFixture.h"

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
};

// Skills, then Attack: one click highlights each; a second on Attack opens the target
// choice. A click on a foe's card that is not highlighted highlights it, and the next
// one strikes it: its health drops.
TEST_F(SampleCombatClicks, AttackAndItsTargetChosenByClicksStrikeTheFoe)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    MakeTheFoesLast();
    AdventureCombatEntity* rUp = WaitForPlayer();
    ASSERT_NE(rUp, nullptr);
    Click(CellX(1), CellY(1));
    EXPECT_EQ(Combat()->GetCommandCursor(), 1) << "a click on Skills does not highlight it";
    Click(CellX(0), CellY(0));
    EXPECT_EQ(Combat()->GetCommandCursor(), 0) << "a click on Attack does not highlight it";
    EXPECT_FALSE(Combat()->IsTargetting()) << "one click chose Attack";
    Click(CellX(0), CellY(0));
    ASSERT_TRUE(Combat()->IsTargetting()) << "a click on the highlighted Attack does not choose it";

    BirchLinkedList* rTargets = Combat()->GetTargetList();
    ASSERT_GE(rTargets->GetListSize(), 1);
    // The foe the cursor does not stand on when there are two or more.
    const int tSlot = rTargets->GetListSize() > 1 ? 1 - Combat()->GetTargetCursor() : 0;
    AdventureCombatEntity* rFoe = static_cast<AdventureCombatEntity*>(rTargets->GetElementBySlot(tSlot));
    ASSERT_NE(rFoe, nullptr);
    const int tHealth = rFoe->GetHealth();
    float x = 0.0f, y = 0.0f;
    // The field as the player sees it while choosing: the cards stand where they are drawn.
    { const ktest::CanvasReadback tChoosing([&] { Combat()->Render(); }); }
    ASSERT_TRUE(CardMiddle(rFoe, x, y));
    if (Combat()->GetTargetCursor() != tSlot) {
        Click(x, y);
        EXPECT_EQ(Combat()->GetTargetCursor(), tSlot) << "a click on the foe's card does not highlight it";
        EXPECT_FALSE(rUp->GetActionFlag()) << "one click on a card that was not highlighted struck it";
    }
    Click(x, y);
    EXPECT_TRUE(rUp->GetActionFlag()) << "a click on the highlighted foe does not strike it";
    for (int i = 0; i < 600 && Combat()->IsAnythingAnimating(); i++) Tick();
    EXPECT_LT(rFoe->GetHealth(), tHealth) << "the attack chosen by clicks did no damage";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// In a sub-list the clicks work on its rows: two clicks on Skills open it, a right click
// goes back to the grid with Skills highlighted.
TEST_F(SampleCombatClicks, TwoClicksOpenTheSkillsAndARightClickClosesThem)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    MakeTheFoesLast();
    ASSERT_NE(WaitForPlayer(), nullptr);
    Click(CellX(1), CellY(1));
    Click(CellX(1), CellY(1));
    ASSERT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 1) << "two clicks on Skills do not open them";
    ControlManager::Fetch()->InformOfPress(-2, 3, -2);
    Tick();
    ControlManager::Fetch()->InformOfRelease(-2, 3, -2);
    Tick();
    EXPECT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 0) << "a right click does not close the skills";
    EXPECT_EQ(Combat()->GetCommandCursor(), 1);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
