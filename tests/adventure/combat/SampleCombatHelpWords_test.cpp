// The words of the sample's combat help, played from the main menu: the panel writes the
// target of an item as it writes the target of a skill, a heal that would heal nothing is
// refused with its reason, and Surrender says what losing costs.
#include "adventure/combat/SampleCombatTextFixture.h"

namespace {

using ktest::SampleCombatText;

// How much of pText stands bright on the screen when written on one of the help panel's
// first pLines lines: the best share over those lines.
float PanelLineShare(const ktest::CanvasReadback& pScreen, BirchFont* pFont, const char* pText, int pLines)
{
    float tBest = 0.0f;
    for (int tLine = 0; tLine < pLines; tLine++) {
        const float tY = 590.0f + static_cast<float>(pFont->GetTextHeight()) * static_cast<float>(tLine);
        const ktest::CanvasReadback tAlone([&] { pFont->DrawText(596.0f, tY, 0, 1.0f, pText); });
        tBest = std::max(tBest, ktest::ShareStillBright(pScreen, ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel),
                                                        ktest::cxGlyphLevel));
    }
    return tBest;
}

// Each of pTexts stands on one of the help panel's first eight lines as the combat screen
// draws it now.
void ExpectOnThePanel(const std::vector<std::string>& pTexts)
{
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    const ktest::CanvasReadback tScreen([&] { AdventureCombatUI::Fetch()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    for (const std::string& rText : pTexts) {
        EXPECT_GT(PanelLineShare(tScreen, rSmall, rText.c_str(), 8), 0.95f) << "\"" << rText << "\" is not on the panel";
    }
}

// The first line under the title names whom the command reaches, in brackets for a skill
// and for a worn item alike.
TEST_F(SampleCombatText, ItemsAndSkillsNameTheirTargetInOneForm)
{
    struct Case
    {
        int mCell;
        const char* mLine;
    };
    const Case cxCases[] = {
        { 0, "(One Enemy)" },
        { AdventureCombatUI::cxCellItemB, "(One Friendly)" },
    };
    AdventureCombatEntity* rZev = GolemFightUpTo("Zev");
    ASSERT_NE(rZev, nullptr);
    ASSERT_NE(rZev->GetItemB(), nullptr);
    ASSERT_STREQ(rZev->GetItemB()->GetName(), "Healing Tonic");
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        MoveCursorTo(rCase.mCell);
        ASSERT_EQ(Combat()->GetCommandCursor(), rCase.mCell);
        Tick(30);
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        const ktest::CanvasReadback tAlone([&] { rSmall->DrawText(596.0f, 590.0f, 0, 1.0f, rCase.mLine); });
        const auto tGlyphs = ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_GT(ktest::ShareStillBright(tScreen, tGlyphs, ktest::cxGlyphLevel), 0.95f)
            << "\"" << rCase.mLine << "\" is not the panel's first line";
    }
}

// A worn tonic aimed at a member at full health is refused, not poured for nothing: the
// panel says who is at full health and the dose stays; aimed at the hurt member it heals.
TEST_F(SampleCombatText, ATonicAimedAtFullHealthIsRefusedAndSaysWhy)
{
    AdventureCombatEntity* rUp = GolemFightUpTo();
    ASSERT_NE(rUp, nullptr);
    AdventureItem* rTonic = nullptr;
    int tCell = -1;
    for (int i = 0; i < 2 && !rTonic; i++) {
        AdventureItem* rItem = i == 0 ? rUp->GetItemA() : rUp->GetItemB();
        if (rItem && !strcmp(rItem->GetName(), "Healing Tonic")) {
            rTonic = rItem;
            tCell = AdventureCombatUI::cxCellItemA + i;
        }
    }
    ASSERT_NE(rTonic, nullptr) << rUp->GetName() << " wears no tonic";
    AdventureCombatEntity* rOther = nullptr;
    for (int i = 0; i < 4 && !rOther; i++) {
        AdventureCombatEntity* rMember = Combat()->GetPartyMember(i);
        if (rMember && rMember != rUp) rOther = rMember;
    }
    ASSERT_NE(rOther, nullptr);
    rOther->SetHealth(rOther->GetHealthMax() - 40);
    const int32_t tHurt = rOther->GetHealth();
    ASSERT_EQ(rUp->GetHealth(), rUp->GetHealthMax());

    MoveCursorTo(tCell);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsTargetting());
    ASSERT_GE(Combat()->GetTargetList()->GetSlotOfElementByPtr(rOther), 0);
    ASSERT_NO_FATAL_FAILURE(AimAt(rUp));
    Tick(30);

    ASSERT_NO_FATAL_FAILURE(ExpectOnThePanel({ std::string(rUp->GetDisplayName()) + " is at full health." }));

    Tap(SDL_SCANCODE_Z);
    Tick(5);
    EXPECT_EQ(rTonic->GetCharges(), 1) << "the dose was poured on a member at full health";
    ASSERT_TRUE(Combat()->IsTargetting()) << "the refused choice left the targeting";

    ASSERT_NO_FATAL_FAILURE(AimAt(rOther));
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) Tick();
    EXPECT_EQ(rTonic->GetCharges(), 0);
    EXPECT_EQ(rOther->GetHealth(), tHurt + 30);
}

// Radavidovi's Poultice aimed at a member at full health is refused like the tonic: the
// panel says who is at full health and her turn stays hers. A member at full health who
// carries the wasp's poison still takes it, for it draws the poison out.
TEST_F(SampleCombatText, APoulticeAimedAtFullHealthIsRefusedUnlessItDrawsOutPoison)
{
    AdventureCombatEntity* rUp = GolemFightUpTo("Radavidovi");
    ASSERT_NE(rUp, nullptr);
    rUp->SetHealth(rUp->GetHealthMax());
    ChooseSkill(0);
    ASSERT_TRUE(Combat()->IsTargetting());
    ASSERT_NO_FATAL_FAILURE(AimAt(rUp));
    Tick(30);

    ASSERT_NO_FATAL_FAILURE(ExpectOnThePanel({ std::string(rUp->GetDisplayName()) + " is at full health." }));

    Tap(SDL_SCANCODE_Z);
    Tick(5);
    EXPECT_FALSE(rUp->GetActionFlag()) << "the turn was spent on a member at full health";
    ASSERT_TRUE(Combat()->IsTargetting()) << "the refused choice left the targeting";

    rUp->ApplyEffect("Poison Sting", AdventureCombatEntity::cxCodePoison, 3, 3);
    ASSERT_TRUE(rUp->IsEffectPresent("Poison Sting"));
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) Tick();
    EXPECT_TRUE(rUp->GetActionFlag() || !Combat()->IsTargetting()) << "the poultice was refused on a poisoned member";
    EXPECT_FALSE(rUp->IsEffectPresent("Poison Sting"));
    EXPECT_EQ(rUp->GetHealth(), rUp->GetHealthMax());
}

// Radavidovi at full health, carrying the wasp's poison, aims her worn tonic and her
// Poultice at herself: the panel says she is at full health for both alike; the tonic is
// refused, and the Poultice, let through as it draws the poison out, says so.
TEST_F(SampleCombatText, ATonicAndAPoulticeAimedAtFullHealthBothSaySo)
{
    struct Case
    {
        const char* mCommand;
        bool mSkill;
        const char* mCure;
    };
    const Case cxCases[] = { { "Healing Tonic", false, nullptr }, { "Poultice", true, "It only draws out Poison Sting." } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCommand);
        AdventureCombatEntity* rUp = GolemFightUpTo("Radavidovi");
        ASSERT_NE(rUp, nullptr);
        rUp->SetHealth(rUp->GetHealthMax());
        rUp->ApplyEffect("Poison Sting", AdventureCombatEntity::cxCodePoison, 3, 3);
        if (rCase.mSkill) {
            ChooseSkill(0);
        } else {
            ASSERT_NE(rUp->GetItemA(), nullptr);
            ASSERT_STREQ(rUp->GetItemA()->GetName(), rCase.mCommand);
            MoveCursorTo(AdventureCombatUI::cxCellItemA);
            Tap(SDL_SCANCODE_Z);
        }
        ASSERT_TRUE(Combat()->IsTargetting());
        ASSERT_NO_FATAL_FAILURE(AimAt(rUp));
        Tick(30);

        std::vector<std::string> tSaid = { std::string(rUp->GetDisplayName()) + " is at full health." };
        if (rCase.mCure) tSaid.push_back(rCase.mCure);
        ASSERT_NO_FATAL_FAILURE(ExpectOnThePanel(tSaid));
        // Back out of the choice, so that the next case's fight starts with none under way.
        Tap(SDL_SCANCODE_X);
        ASSERT_FALSE(Combat()->IsTargetting());
    }
}

// Radavidovi's Poultice heals the ally it is aimed at and draws the wasp's poison out of
// her, never out of the ally, and its help says so. Aimed at Zev at full health, it is let
// through only when there is poison in her to draw, and the panel names whose it is. The
// cases follow one another in one fight, each on her next turn.
TEST_F(SampleCombatText, APoulticeDrawsThePoisonOutOfRadavidoviAsItsHelpSays)
{
    struct Case
    {
        const char* mName;
        bool mZevHurt;
        bool mZevPoisoned;
        bool mHerPoisoned;
        bool mRefused;
        const char* mCure;
    };
    const Case cxCases[] = {
        { "Zev full and poisoned", false, true, false, true, nullptr },
        { "Zev full, she poisoned", false, false, true, false, "It only draws Poison Sting out of Radavidovi." },
        { "both hurt and poisoned", true, true, true, false, nullptr },
    };
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
    }
    MakeTheFoesLast();
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        AdventureCombatEntity* rUp = MemberUp("Radavidovi");
        ASSERT_NE(rUp, nullptr);
        ChooseSkill(0);
        ASSERT_TRUE(Combat()->IsTargetting());
        AdventureCombatEntity* rZev = nullptr;
        for (BirchLinkedListEntry* rEntry = Combat()->GetTargetList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEntity = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rEntity && std::strcmp(rEntity->GetName(), "Zev") == 0) rZev = rEntity;
        }
        ASSERT_NE(rZev, nullptr);
        ASSERT_NO_FATAL_FAILURE(AimAt(rZev));
        rUp->SetHealth(rUp->GetHealthMax() - 20);
        rZev->SetHealth(rZev->GetHealthMax() - (rCase.mZevHurt ? 30 : 0));
        rUp->ClearEffectsByName("Poison Sting");
        rZev->ClearEffectsByName("Poison Sting");
        if (rCase.mZevPoisoned) rZev->ApplyEffect("Poison Sting", AdventureCombatEntity::cxCodePoison, 3, 3);
        if (rCase.mHerPoisoned) rUp->ApplyEffect("Poison Sting", AdventureCombatEntity::cxCodePoison, 3, 3);
        const int tZevBefore = rZev->GetHealth();
        Tick(30);

        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        EXPECT_GT(PanelLineShare(tScreen, rSmall, "poison out of Radavidovi.", 8), 0.95f) << "the help does not say whose poison it draws";
        const std::string tWhy = std::string(rZev->GetDisplayName()) + " is at full health.";
        EXPECT_EQ(PanelLineShare(tScreen, rSmall, tWhy.c_str(), 8) > 0.95f, !rCase.mZevHurt) << tWhy;
        if (rCase.mCure) {
            EXPECT_GT(PanelLineShare(tScreen, rSmall, rCase.mCure, 8), 0.95f) << "\"" << rCase.mCure << "\" is not on the panel";
        }
        EXPECT_LT(PanelLineShare(tScreen, rSmall, "It only draws out Poison Sting.", 8), 0.95f) << "the panel says the ally's poison goes";

        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(rUp->GetActionFlag(), !rCase.mRefused);
        EXPECT_EQ(rZev->GetHealth(), rCase.mZevHurt ? std::min(tZevBefore + 25, rZev->GetHealthMax()) : tZevBefore);
        EXPECT_EQ(rZev->IsEffectPresent("Poison Sting"), rCase.mZevPoisoned) << "the ally's poison changed";
        EXPECT_EQ(rUp->IsEffectPresent("Poison Sting"), rCase.mHerPoisoned && rCase.mRefused) << "her own poison";
        EXPECT_EQ(rUp->GetHealth(), rUp->GetHealthMax() - 20) << "the poultice changed her health";
        if (rCase.mRefused) {
            // Back to the grid with the sublist closed: her turn goes on to the next case.
            ASSERT_TRUE(Combat()->IsTargetting());
            Tap(SDL_SCANCODE_X);
            Tap(SDL_SCANCODE_X);
            ASSERT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 0);
        }
    }
}

// Surrender's help says what losing costs in the sample, where the defeat scene ends the
// adventure on the title: what was not saved is lost.
TEST_F(SampleCombatText, TheSurrenderHelpSaysWhatLosingCosts)
{
    const char* const cxLines[] = { "A defeat may end the adventure: progress", "since the last save would be lost." };
    ASSERT_NE(GolemFightUpTo(), nullptr);
    MoveCursorTo(AdventureCombatUI::cxCellSurrender);
    ASSERT_EQ(Combat()->GetCommandCursor(), AdventureCombatUI::cxCellSurrender);
    Tick(30);
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    for (const char* rLine : cxLines) {
        EXPECT_GT(PanelLineShare(tScreen, rSmall, rLine, 6), 0.95f) << "\"" << rLine << "\" is not on the panel";
    }
}

} // namespace
