// Radavidovi's Rally in the sample's golem fight, played from the main menu: each member
// acts with the raised attack for as many turns as the ability's help gives it.
#include "adventure/combat/SampleCombatTextFixture.h"

#include "adventure/combat/ACInfoBox.h"
#include "adventure/combat/AdventureCombatAction.h"

#include <cstdlib>
#include <map>
#include <set>

namespace {

using ktest::SampleCombatText;

// Her help counts the turns: her allies' next three, her own next two.
TEST_F(SampleCombatText, RallyRaisesEachMembersAttackForTheTurnsItsHelpNames)
{
    struct Case
    {
        const char* mMember;
        const char* mWords; // how the help counts this member's turns
        int mTurns;
    };
    const Case cxCases[] = { { "Zev", "their next three turns", 3 }, { "Radavidovi", "her next two", 2 } };
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    AdventureCombatEntity* rRada = nullptr;
    for (int i = 0; i < 2 && !rRada; i++) {
        if (AdventureCombatEntity* rMember = Combat()->GetPartyMember(i)) {
            if (std::strcmp(rMember->GetName(), "Radavidovi") == 0) rRada = rMember;
        }
    }
    ASSERT_NE(rRada, nullptr);
    AdventureCombatActionCategory* rRemedies = ActionNamed(rRada, "Remedies");
    ASSERT_NE(rRemedies, nullptr);
    AdventureCombatActionCategory* rRally =
        static_cast<AdventureCombatActionCategory*>(rRemedies->GetSublist()->GetElementByName("Rally"));
    ASSERT_NE(rRally, nullptr);
    ASSERT_NE(rRally->GetExtendedDescription(), nullptr);
    const std::string tHelp = rRally->GetExtendedDescription();
    for (const Case& rCase : cxCases) EXPECT_NE(tHelp.find(rCase.mWords), std::string::npos) << tHelp;

    // The golem stands through the whole count.
    MakeTheFoesLast();

    // Rally on Radavidovi's first turn, plain attacks on every other; each member's turns
    // with the raise on are counted until one comes without it.
    bool tRallied = false;
    std::map<std::string, int> tRaised;
    std::map<std::string, bool> tOver;
    for (int tTurn = 0; tTurn < 24 && !(tOver["Zev"] && tOver["Radavidovi"]); tTurn++) {
        AdventureCombatEntity* rUp = WaitForPlayer();
        ASSERT_NE(rUp, nullptr) << "the fight ended at turn " << tTurn;
        const std::string tName = rUp->GetName();
        if (tRallied && !tOver[tName]) {
            if (rUp->IsEffectPresent("Rally")) tRaised[tName]++;
            else tOver[tName] = true;
        }
        if (rUp == rRada && !tRallied) {
            UseRally();
            ASSERT_TRUE(rRada->IsEffectPresent("Rally")) << "Rally was not used";
            tRallied = true;
            continue;
        }
        // Every other turn attacks; Radavidovi's first is the Rally.
        AttackTheFirstTarget();
    }
    for (const Case& rCase : cxCases) EXPECT_EQ(tRaised[rCase.mMember], rCase.mTurns) << rCase.mMember;
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// F1's heading over Rally counts the turns still to come: read over each member at every
// party turn after the rally, it names as many turns as the member then still plays with
// the raise on (the turn under way counted when it is the member's own), and once none is
// left it says the raise ends rather than counting one more.
TEST_F(SampleCombatText, TheInspectionCountsRallysTurnsStillToCome)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    MakeTheFoesLast();
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const SDL_Scancode tCancel = SDL_GetScancodeFromName(ControlManager::KeyLabel("Cancel"));
    const char* const cxMembers[] = { "Zev", "Radavidovi" };
    // The count the heading gives: the turns named, 0 for "ends next turn", -1 for no heading.
    const auto ShownCount = [&](const ktest::CanvasReadback& pScreen) {
        for (int g = 0; g < 4; g++) {
            const float tY = 55.0f + 105.0f * static_cast<float>(g);
            for (int n = 0; n <= 4; n++) {
                char tHeading[64];
                if (n == 0) snprintf(tHeading, sizeof(tHeading), " Rally (ends next turn)");
                else snprintf(tHeading, sizeof(tHeading), " Rally (%i turn%s)", n, n == 1 ? "" : "s");
                const ktest::CanvasReadback tAlone([&] { rHeader->DrawText(1162.0f, tY, cxFontCenterX, 1.0f, tHeading); });
                const auto tGlyphs = ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
                if (ktest::ShareStillBright(pScreen, tGlyphs, ktest::cxGlyphLevel) > 0.95f) return n;
            }
        }
        return -1;
    };
    struct Reading
    {
        std::string mMember;
        size_t mTurn; // index into the turns played after the rally
        int mShown;
    };
    std::vector<std::pair<std::string, bool>> tTurns; // who played, and with the raise on
    std::vector<Reading> tReadings;
    std::map<std::string, bool> tOver;
    bool tRallied = false;
    for (int tTurn = 0; tTurn < 24 && !(tOver["Zev"] && tOver["Radavidovi"]); tTurn++) {
        AdventureCombatEntity* rUp = WaitForPlayer();
        ASSERT_NE(rUp, nullptr) << "the fight ended at turn " << tTurn;
        if (tRallied) {
            const bool tRaised = rUp->IsEffectPresent("Rally");
            tTurns.emplace_back(rUp->GetName(), tRaised);
            if (!tRaised) tOver[rUp->GetName()] = true;
            Tap(SDL_SCANCODE_F1);
            Tick(2);
            ASSERT_TRUE(Combat()->IsInspecting());
            for (int k = 0; k < Combat()->GetInspectionEntryCount(); k++) {
                if (k > 0) Tap(SDL_SCANCODE_DOWN);
                const AdventureCombatEntity* rEntry = Combat()->GetInspectionEntry(k);
                if (!rEntry || !Combat()->IsEntityInParty(rEntry)) continue;
                const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
                tReadings.push_back({ rEntry->GetName(), tTurns.size() - 1, ShownCount(tScreen) });
            }
            Tap(tCancel);
            Tick(2);
            ASSERT_FALSE(Combat()->IsInspecting());
        }
        if (rUp->GetName() == std::string("Radavidovi") && !tRallied) {
            UseRally();
            ASSERT_TRUE(rUp->IsEffectPresent("Rally")) << "Rally was not used";
            tRallied = true;
            continue;
        }
        AttackTheFirstTarget();
    }
    ASSERT_TRUE(tOver["Zev"] && tOver["Radavidovi"]);
    for (const char* rMember : cxMembers) {
        int tReadingsOfMember = 0;
        for (const Reading& rReading : tReadings) {
            if (rReading.mMember != rMember) continue;
            tReadingsOfMember++;
            int tToCome = 0;
            for (size_t j = rReading.mTurn; j < tTurns.size(); j++) {
                if (tTurns[j].first == rMember && tTurns[j].second) tToCome++;
            }
            EXPECT_EQ(std::max(rReading.mShown, 0), tToCome)
                << rMember << "'s heading at party turn " << rReading.mTurn << " after the rally";
        }
        EXPECT_GT(tReadingsOfMember, 2) << rMember;
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The tooltip over each member counts the turns of its raise as the panel's help does:
// three over an ally (their next three), three over Radavidovi herself (the turn she
// rallies on and her next two, which the test above sees her act with).
TEST_F(SampleCombatText, RallysTooltipOverEachMemberCountsTheTurnsItsHelpNames)
{
    struct Case
    {
        const char* mMember;
        const char* mTooltip;
        const char* mWords; // how the panel's help counts this member's turns
    };
    const Case cxCases[] = {
        { "Zev", "+20% Attack / 3 Turns", "allies' next three" },
        { "Radavidovi", "+20% Attack / 3 Turns", "hers\nthis one and her next two" },
    };
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    std::map<std::string, AdventureCombatEntity*> tParty;
    for (int i = 0; i < 2; i++) {
        if (AdventureCombatEntity* rMember = Combat()->GetPartyMember(i)) tParty[rMember->GetName()] = rMember;
    }
    AdventureCombatEntity* rRada = tParty["Radavidovi"];
    ASSERT_NE(rRada, nullptr);
    AdventureCombatActionCategory* rRemedies = ActionNamed(rRada, "Remedies");
    ASSERT_NE(rRemedies, nullptr);
    AdventureCombatAction* rRally = static_cast<AdventureCombatAction*>(rRemedies->GetSublist()->GetElementByName("Rally"));
    ASSERT_NE(rRally, nullptr);
    ASSERT_NE(rRally->GetDescription(), nullptr);
    const std::string tHelp = rRally->GetDescription();
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Damage");
    ASSERT_NE(rFont, nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mMember);
        ASSERT_NE(tParty[rCase.mMember], nullptr);
        EXPECT_NE(tHelp.find("three\nturns"), std::string::npos) << tHelp;
        EXPECT_NE(tHelp.find(rCase.mWords), std::string::npos) << tHelp;
        ACInfoBox* rBox = rRally->ConstructInfoBox(683.0f, 400.0f, rRada, tParty[rCase.mMember], 2, rFont);
        ASSERT_NE(rBox, nullptr);
        std::vector<std::string> tLines;
        for (int i = 0; i < rBox->mLineCount; i++) tLines.push_back(rBox->mLines[i]);
        free(rBox);
        EXPECT_NE(std::find(tLines.begin(), tLines.end(), rCase.mTooltip), tLines.end()) << ktest::Joined(tLines);
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// F1's inspection screen after Rally names the raise in the player's words, a share of
// the attack: "Attack" with "+20%", not the code's key "AtkPct" with a bare 20.
TEST_F(SampleCombatText, TheInspectionNamesRallysRaiseAsAShareOfTheAttack)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        bool tRallied = false;
        for (int tTurn = 0; tTurn < 6 && !tRallied; tTurn++) {
            AdventureCombatEntity* rUp = WaitForPlayer();
            ASSERT_NE(rUp, nullptr);
            if (std::strcmp(rUp->GetName(), "Radavidovi") != 0) {
                AttackTheFirstTarget();
                continue;
            }
            UseRally();
            tRallied = rUp->IsEffectPresent("Rally");
        }
        ASSERT_TRUE(tRallied) << "Rally was not used";
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
        Tap(SDL_SCANCODE_F1);
        Tick(10);
    }
    ASSERT_TRUE(Combat()->IsInspecting());
    AdventureCombatEntity* rFirst = Combat()->GetPartyMember(0);
    ASSERT_NE(rFirst, nullptr);
    ASSERT_TRUE(rFirst->IsEffectPresent("Rally"));
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    // The first group's first line stands under its heading, a line or the heading's
    // height below it, whichever is more.
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const float tLineY = 55.0f + static_cast<float>(std::max(rMain->GetTextHeight(), rHeader->GetTextHeight()));
    auto Shown = [&](float pX, int pFlags, const char* pText) {
        const ktest::CanvasReadback tAlone([&] { rMain->DrawText(pX, tLineY, pFlags, 1.0f, pText); });
        return ktest::ShareStillBright(tScreen, ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel),
                                       ktest::cxGlyphLevel);
    };
    struct Case
    {
        float mX;
        int mFlags;
        const char* mText;
        bool mShown;
    };
    const Case cxCases[] = {
        { 990.0f, 0, "Attack", true },
        { 1330.0f, 32, "+20%", true },
        { 990.0f, 0, "AtkPct", false },
    };
    for (const Case& rCase : cxCases) {
        const float tShare = Shown(rCase.mX, rCase.mFlags, rCase.mText);
        if (rCase.mShown) EXPECT_GT(tShare, 0.95f) << "\"" << rCase.mText << "\" is not on the inspection screen";
        else EXPECT_LT(tShare, 0.6f) << "\"" << rCase.mText << "\" is on the inspection screen";
    }
}

// Rally's help in the panel gives its figure, and the text that rises as it lands writes
// the raise as the tooltip does: a share of the attack, never the code's key "AtkPct".
TEST_F(SampleCombatText, RallysHelpAndItsLandingTextGiveTheRaiseAsAShareOfTheAttack)
{
    const char* const cxHelpLine = "Raise the party's attack by 20% for three";
    AdventureCombatEntity* rRada = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (int tTurn = 0; tTurn < 6 && !rRada; tTurn++) {
            AdventureCombatEntity* rUp = WaitForPlayer();
            ASSERT_NE(rUp, nullptr);
            if (std::strcmp(rUp->GetName(), "Radavidovi") == 0) rRada = rUp;
            else AttackTheFirstTarget();
        }
    }
    ASSERT_NE(rRada, nullptr);
    MoveCursorTo(1);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    MoveCursorTo(1);
    Tick(30);
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    const ktest::CanvasReadback tPanel([&] { Combat()->Render(); });
    ASSERT_TRUE(tPanel.IsRead());
    float tBest = 0.0f;
    for (int tLine = 0; tLine < 4; tLine++) {
        const float tY = 590.0f + static_cast<float>(rSmall->GetTextHeight()) * static_cast<float>(tLine);
        const ktest::CanvasReadback tAlone([&] { rSmall->DrawText(596.0f, tY, 0, 1.0f, cxHelpLine); });
        tBest = std::max(tBest, ktest::ShareStillBright(tPanel, ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel),
                                                        ktest::cxGlyphLevel));
    }
    EXPECT_GT(tBest, 0.95f) << "\"" << cxHelpLine << "\" is not on the panel";

    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rRada->IsEffectPresent("Rally")) << "Rally was not used";
    std::set<std::string> tTexts;
    for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) {
        for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rText = static_cast<const AdventureCombatAnimation*>(rEntry->rData);
            if (rText && rText->GetText()) tTexts.insert(rText->GetText());
        }
        Tick();
    }
    const std::vector<std::string> tShown(tTexts.begin(), tTexts.end());
    EXPECT_EQ(tTexts.count("+20% Attack"), 1u) << ktest::Joined(tShown);
    for (const std::string& rText : tShown) EXPECT_EQ(rText.find("AtkPct"), std::string::npos) << rText;
}

// The inspection's heading over Rally counts its turns left, one turn in the singular.
TEST_F(SampleCombatText, TheInspectionCountsRallysLastTurnInTheSingular)
{
    AdventureCombatEntity* rLast = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        MakeTheFoesLast();
        bool tRallied = false;
        for (int tTurn = 0; tTurn < 24 && !rLast; tTurn++) {
            AdventureCombatEntity* rUp = WaitForPlayer();
            ASSERT_NE(rUp, nullptr);
            for (BirchLinkedListEntry* rEntry = rUp->GetEffectList()->GetHeadEntry(); rEntry && tRallied; rEntry = rEntry->rNext) {
                const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
                if (!std::strcmp(rEffect->mSourceName, "Rally") && rEffect->mDuration == 1) rLast = rUp;
            }
            if (rLast) break;
            if (!tRallied && std::strcmp(rUp->GetName(), "Radavidovi") == 0) {
                UseRally();
                tRallied = rUp->IsEffectPresent("Rally");
                ASSERT_TRUE(tRallied) << "Rally was not used";
                continue;
            }
            AttackTheFirstTarget();
        }
    }
    ASSERT_NE(rLast, nullptr) << "no member came up with one turn of Rally left";
    Tick(60);
    Tap(SDL_SCANCODE_F1);
    Tick(10);
    ASSERT_TRUE(Combat()->IsInspecting());
    for (int i = 0; i < 4 && Combat()->GetPartyMember(Combat()->GetInspectionCursor()) != rLast; i++) {
        Tap(SDL_SCANCODE_DOWN);
        Tick(2);
    }
    ASSERT_EQ(Combat()->GetPartyMember(Combat()->GetInspectionCursor()), rLast);
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    struct Case
    {
        const char* mHeading;
        bool mShown;
    };
    const Case cxCases[] = { { " Rally (1 turn)", true }, { " Rally (1 turns)", false } };
    for (const Case& rCase : cxCases) {
        const ktest::CanvasReadback tAlone([&] { rHeader->DrawText(1162.0f, 55.0f, 8, 1.0f, rCase.mHeading); });
        const float tShare =
            ktest::ShareStillBright(tScreen, ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel), ktest::cxGlyphLevel);
        if (rCase.mShown) EXPECT_GT(tShare, 0.95f) << "\"" << rCase.mHeading << "\" is not the heading";
        else EXPECT_LT(tShare, 0.8f) << "\"" << rCase.mHeading << "\" is the heading";
    }
}

// While Rally's target is chosen, each party card has its own preview box standing over
// it: every box covers more of one card than of any other, no box stands over no card,
// and no two boxes take the same card.
TEST_F(SampleCombatText, RallysPreviewsStandOverTheirOwnCards)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(MemberUp("Radavidovi"), nullptr);
        Tick(30);
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(30);
    }
    ASSERT_TRUE(Combat()->IsTargetting());
    // The previews and the cards are laid out as the field is drawn.
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    std::vector<std::pair<float, float>> tCards;
    for (BirchLinkedListEntry* rEntry = Combat()->GetPartyPortraitList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rCard = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_NE(rCard->rImage, nullptr);
        tCards.push_back({ rCard->mStartX, rCard->mStartX + static_cast<float>(rCard->rImage->GetTrueWidth()) });
    }
    ASSERT_EQ(tCards.size(), 2u);
    std::set<int> tTaken;
    int tBoxes = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
        tBoxes++;
        int tOver = -1;
        float tMost = 0.0f;
        for (int k = 0; k < static_cast<int>(tCards.size()); k++) {
            const float tShared = std::min(rBox->mBox.mRgt, tCards[k].second) - std::max(rBox->mBox.mLft, tCards[k].first);
            if (tShared > tMost) {
                tMost = tShared;
                tOver = k;
            }
        }
        EXPECT_GE(tOver, 0) << "a box from x " << rBox->mBox.mLft << " to " << rBox->mBox.mRgt << " stands over no card";
        if (tOver >= 0) EXPECT_TRUE(tTaken.insert(tOver).second) << "two boxes stand over card " << tOver;
    }
    EXPECT_EQ(tBoxes, 2);
}

} // namespace
