// Zev's skills in the sample's golem fight, played from the main menu: the panel's help
// names what each does, and the preview over its target shows what it gives.
#include "adventure/combat/SampleCombatTextFixture.h"

#include "adventure/combat/ACInfoBox.h"

namespace {

using ktest::SampleCombatText;

TEST_F(SampleCombatText, ZevsSkillsHelpAndPreviewNameWhatTheyDo)
{
    struct Case
    {
        int mSubCell;
        const char* mHelpLine; // one line of the panel's help, with the skill's figures
        const char* mPreview;  // a line of the preview over the target, or its start
    };
    const Case cxCases[] = {
        { 1, "Thrust: 140% of attack, piercing;", "Dmg: " },
        { 0, "On guard: +15 evade for 2 turns.", "+Evd: 15 / 2 Turns" },
    };
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(ZevUp(), nullptr);
    }
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    const SDL_Scancode tCancel = SDL_GetScancodeFromName(ControlManager::KeyLabel("Cancel"));
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mHelpLine);
        ktest::StderrCapture tPrinted;
        // Back out to the top of the grid, then Skills and the skill.
        for (int i = 0; i < 3 && (Combat()->IsTargetting() || Combat()->GetSubmenuStack()->GetListSize() > 0); i++) {
            Tap(tCancel);
            Tick(5);
        }
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        MoveCursorTo(rCase.mSubCell);
        Tick(30);
        const ktest::CanvasReadback tPanel([&] { Combat()->Render(); });
        ASSERT_TRUE(tPanel.IsRead());
        float tBest = 0.0f;
        for (int tLine = 0; tLine < 6; tLine++) {
            const float tY = 590.0f + static_cast<float>(rSmall->GetTextHeight()) * static_cast<float>(tLine);
            const ktest::CanvasReadback tAlone([&] { rSmall->DrawText(596.0f, tY, 0, 1.0f, rCase.mHelpLine); });
            tBest = std::max(tBest, ktest::ShareStillBright(tPanel, ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel),
                                                            ktest::cxGlyphLevel));
        }
        EXPECT_GT(tBest, 0.95f) << "\"" << rCase.mHelpLine << "\" is not on the panel";

        Tap(SDL_SCANCODE_Z);
        Tick(30);
        ASSERT_TRUE(Combat()->IsTargetting());
        // The previews are made as the field is drawn.
        const ktest::CanvasReadback tTargets([&] { Combat()->Render(); });
        std::vector<std::string> tLines;
        for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
            for (int i = 0; i < rBox->mLineCount; i++) tLines.push_back(rBox->mLines[i]);
        }
        const std::string tWanted = rCase.mPreview;
        EXPECT_TRUE(std::any_of(tLines.begin(), tLines.end(),
                                [&](const std::string& rLine) { return rLine.compare(0, tWanted.size(), tWanted) == 0; }))
            << "no \"" << tWanted << "\" in the preview: " << ktest::Joined(tLines);
        EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
    }
}

} // namespace
