// The sample's combat screen as a player reads it: a new game from the main menu, the
// party walked into the meadow golem, and once the first party member's panel is up its
// texts are read off drawn pixels. The acting member's name lies inside its plate, its
// health text clear of the health bar, and each enemy's health number is not covered by
// the bar drawn under its portrait. The same fight is won by plain attacks, fled from with
// time to walk off, and surrendered to a screen that spells DEFEAT, a line that says what
// was lost and then the title; a worn tonic heals from the grid's item cell, and the
// reinforcement line counts turns.
// Command icons name their commands in whole words and in colours that do not read as
// refused; a refused command says why and an empty cell that it holds nothing; the
// inspection screen hides the fight and names its close key; an enemy's status lines
// leave its name readable; Riposte does as told; an enemy's strike waits for the round's
// banner to go.
#include "adventure/combat/SampleCombatTextFixture.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "support/ValueGuard.h"
#include "world/cutscenes/CutsceneManager.h"

#include <memory>

namespace {

using ktest::BoundsOf;
using ktest::BrightPoints;
using ktest::CanvasRect;
using ktest::ShareStillBright;
using ktest::SampleCombatText;
using ktest::SampleWindowSize;
using ktest::cxGlyphLevel;
using ktest::cxWholeCanvas;

TEST_F(SampleCombatText, NamesSitInTheirPlatesAndHealthNumbersClearOfTheirBars)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        AdventureCombatEntity* rUp = nullptr;
        for (int i = 0; i < 3000 && !(rUp = PlayerUp()); i++) Tick();
        ASSERT_NE(rUp, nullptr);
        Tick(60);
    }
    AdventureCombatEntity* rMember = PlayerUp();
    ASSERT_NE(rMember, nullptr);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchFont* rHeader = rLibrary->GetFont("Adventure Combat Header");
    BirchFont* rMain = rLibrary->GetFont("Adventure Combat Main");
    ASSERT_TRUE(rHeader && rMain);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());

    // The member's name: every glyph inside the plate, within its border.
    const ktest::CanvasReadback tName([&] { RenderTextToFit(rHeader, 128.0f, 664.0f, 146.0f, "%s", rMember->GetDisplayName()); });
    const auto tNameGlyphs = BrightPoints(tName, cxWholeCanvas, cxGlyphLevel);
    ASSERT_FALSE(tNameGlyphs.empty());
    CanvasRect tPlate = PlaceOf("Root/Images/AdventureUI/Combat/MainNameBar");
    tPlate = { tPlate.mLeft + 2.0f, tPlate.mTop + 2.0f, tPlate.mRight - 2.0f, tPlate.mBottom - 2.0f };
    const CanvasRect tNameBox = BoundsOf(tNameGlyphs);
    EXPECT_TRUE(tPlate.Holds(tNameBox)) << rMember->GetDisplayName() << " spans y " << tNameBox.mTop << "-" << tNameBox.mBottom
                                        << ", its plate " << tPlate.mTop << "-" << tPlate.mBottom;
    EXPECT_GT(ShareStillBright(tScreen, tNameGlyphs, cxGlyphLevel), 0.95f);

    // The health text: clear of the bar's frame and back, and not painted over.
    const ktest::CanvasReadback tHealth([&] {
        RenderTextToFit(rHeader, 128.0f, 739.0f, 160.0f, "%i / %i", rMember->GetHealth(), rMember->GetHealthMax());
    });
    const auto tHealthGlyphs = BrightPoints(tHealth, cxWholeCanvas, cxGlyphLevel);
    ASSERT_FALSE(tHealthGlyphs.empty());
    const CanvasRect tHealthBox = BoundsOf(tHealthGlyphs);
    for (const char* rBar : { "Root/Images/AdventureUI/Combat/MainHealthBarFrame", "Root/Images/AdventureUI/Combat/MainHealthBarBack" }) {
        const CanvasRect tBar = PlaceOf(rBar);
        EXPECT_FALSE(tBar.IsEmpty()) << rBar;
        EXPECT_FALSE(tBar.Overlaps(tHealthBox)) << rBar << " reaches y " << tBar.mBottom << ", the text starts at "
                                                << tHealthBox.mTop;
    }
    EXPECT_GT(ShareStillBright(tScreen, tHealthGlyphs, cxGlyphLevel), 0.95f);

    // The party list at the upper left: each member's health text inside its own frame,
    // not cut by its border nor covered by the next member's frame.
    BirchFont* rDescription = rLibrary->GetFont("Adventure Combat Description");
    ASSERT_NE(rDescription, nullptr);
    const CanvasRect tAllyFrame = PlaceOf("Root/Images/AdventureUI/Combat/AllyFrame");
    int tMembers = 0;
    for (int i = 0; i < 4; i++) {
        AdventureCombatEntity* rAlly = Combat()->GetMemberInSlot(i);
        if (!rAlly) continue;
        const float tY = 23.0f * static_cast<float>(tMembers);
        const ktest::CanvasReadback tText([&] {
            RenderTextToFit(rDescription, 139.0f, 17.0f + tY, 77.0f, "%i / %i", Combat()->ComputeDisplayHP(rAlly), rAlly->GetHealthMax());
        });
        const auto tGlyphs = BrightPoints(tText, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        const CanvasRect tBox = BoundsOf(tGlyphs);
        const CanvasRect tInside = Shifted({ tAllyFrame.mLeft + 2.0f, tAllyFrame.mTop + 2.0f, tAllyFrame.mRight - 2.0f,
                                             tAllyFrame.mBottom - 2.0f }, 0.0f, tY);
        EXPECT_TRUE(tInside.Holds(tBox)) << rAlly->GetName() << "'s health text spans y " << tBox.mTop << "-" << tBox.mBottom
                                         << ", its frame " << tInside.mTop << "-" << tInside.mBottom;
        EXPECT_GT(ShareStillBright(tScreen, tGlyphs, cxGlyphLevel), 0.95f) << rAlly->GetName();
        tMembers++;
    }
    EXPECT_EQ(tMembers, 2);

    // Each enemy's health number, drawn as the field draws it under the portrait (here
    // centred on the canvas): not covered by its bar.
    ASSERT_TRUE(AdventureCombatUI::xAreIconsValid);
    int tEnemies = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatEntity* rEnemy = static_cast<const AdventureCombatEntity*>(rEntry->rData);
        ASSERT_EQ(rEnemy->GetDisplayHealthTo(), rEnemy->GetHealth());
        const float tX = 683.0f;
        const float tY = 483.84f;
        const ktest::CanvasReadback tOverlay([&] { rEnemy->RenderStatOverlay(tX, tY, rMain, AdventureCombatUI::xIconPack); });
        const float tLeft = tX - static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth()) * 0.5f;
        const ktest::CanvasReadback tNumber([&] {
            rMain->DrawTextArgs(tLeft + 45.0f, tY + 22.0f, 24, 1.0f, "%i/%i", rEnemy->GetHealth(), rEnemy->GetHealthMax());
        });
        const auto tGlyphs = BrightPoints(tNumber, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_GT(ShareStillBright(tOverlay, tGlyphs, cxGlyphLevel), 0.95f) << rEnemy->GetName();
        const CanvasRect tBox = BoundsOf(tGlyphs);
        for (const char* rBar : { "Root/Images/AdventureUI/Combat/EnemyHealthBarUnder", "Root/Images/AdventureUI/Combat/EnemyHealthBarFill" }) {
            EXPECT_FALSE(Shifted(PlaceOf(rBar), tLeft, tY).Overlaps(tBox)) << rEnemy->GetName() << ": " << rBar;
        }
        tEnemies++;
    }
    EXPECT_EQ(tEnemies, 2);
}

// The party list at the upper left, read over the map the fight hides: nothing of the
// map (its stamina bar, a floor's seed line) shows through a row, and each row's
// portrait window is a chip, not a wide strip that reads as a health bar stuck at a
// fifth whatever the health.
TEST_F(SampleCombatText, ThePartyListIsOpaqueAndItsPortraitsAreChips)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    const ktest::CanvasReadback tOverMap([&] { Level()->Render(); });
    const ktest::CanvasReadback tAlone([&] { Combat()->Render(); });
    ASSERT_TRUE(tOverMap.IsRead() && tAlone.IsRead());
    const CanvasRect tFrame = PlaceOf("Root/Images/AdventureUI/Combat/AllyFrame");
    const CanvasRect tMask = PlaceOf("Root/Images/AdventureUI/Combat/AllyPortraitMask");
    ASSERT_FALSE(tFrame.IsEmpty() || tMask.IsEmpty());
    EXPECT_LE(tMask.mRight - tMask.mLeft, (tMask.mBottom - tMask.mTop) * 1.25f) << "the portrait window is a strip";
    for (int tRow = 0; tRow < 2; tRow++) {
        const CanvasRect tInside = Shifted({ tFrame.mLeft + 3.0f, tFrame.mTop + 3.0f, tFrame.mRight - 3.0f, tFrame.mBottom - 3.0f },
                                           0.0f, 23.0f * static_cast<float>(tRow));
        const std::vector<uint8_t> tA = tOverMap.Region(tInside.mLeft, tInside.mTop, tInside.mRight, tInside.mBottom);
        const std::vector<uint8_t> tB = tAlone.Region(tInside.mLeft, tInside.mTop, tInside.mRight, tInside.mBottom);
        ASSERT_EQ(tA.size(), tB.size());
        ASSERT_FALSE(tA.empty());
        size_t tShowing = 0;
        for (size_t i = 0; i < tA.size(); i++) tShowing += std::abs(static_cast<int>(tA[i]) - static_cast<int>(tB[i])) > 3 ? 1 : 0;
        EXPECT_EQ(tShowing, 0u) << "row " << tRow << ": the map shows through at " << tShowing << " channels";
    }
}

// The fight is drawn over the dimmed field, and the party's figures walk that field: with
// the leader standing right under a battle card, the card still shows exactly what it
// shows over a black canvas, nothing of the figure or the floor through it or over it.
TEST_F(SampleCombatText, FieldFiguresNeverShowOnTheBattleCards)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    TilemapActor* rLeader = Leader();
    ASSERT_NE(rLeader, nullptr);
    // A frame places the cards and gives each record its portrait.
    const ktest::CanvasReadback tPlaced([&] { Combat()->Render(); });
    std::vector<CanvasRect> tCards;
    for (BirchLinkedList* rList : { Combat()->GetPartyPortraitList(), Combat()->GetEnemyFieldRecords() }) {
        const bool tEnemy = rList == Combat()->GetEnemyFieldRecords();
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(rEntry->rData);
            if (!rRecord || !rRecord->rImage) continue;
            const float tX = (tEnemy ? rRecord->mCurrentX : rRecord->mStartX) + static_cast<float>(rRecord->rImage->GetXOffset());
            const float tY = (tEnemy ? rRecord->mCurrentY : rRecord->mStartY) + static_cast<float>(rRecord->rImage->GetYOffset());
            tCards.push_back({ tX + 3.0f, tY + 3.0f, tX + static_cast<float>(rRecord->rImage->GetWidth()) - 3.0f,
                               tY + static_cast<float>(rRecord->rImage->GetHeight()) - 3.0f });
        }
    }
    ASSERT_GE(tCards.size(), 2u) << "neither the acting member's card nor the golem's is up";
    const float tScale = Level()->GetCameraScale();
    ASSERT_GT(tScale, 0.0f);
    for (const CanvasRect& rCard : tCards) {
        const float tCentreX = (rCard.mLeft + rCard.mRight) / 2.0f;
        const float tCentreY = (rCard.mTop + rCard.mBottom) / 2.0f;
        rLeader->SetPositionByPixel(Level()->GetCameraLft() + tCentreX / tScale, Level()->GetCameraTop() + tCentreY / tScale);
        const ktest::CanvasReadback tOverMap([&] { Level()->Render(); });
        const ktest::CanvasReadback tAlone([&] { Combat()->Render(); });
        ASSERT_TRUE(tOverMap.IsRead() && tAlone.IsRead());
        const std::vector<uint8_t> tA = tOverMap.Region(rCard.mLeft, rCard.mTop, rCard.mRight, rCard.mBottom);
        const std::vector<uint8_t> tB = tAlone.Region(rCard.mLeft, rCard.mTop, rCard.mRight, rCard.mBottom);
        ASSERT_EQ(tA.size(), tB.size());
        ASSERT_FALSE(tA.empty());
        size_t tShowing = 0;
        for (size_t i = 0; i < tA.size(); i++) tShowing += std::abs(static_cast<int>(tA[i]) - static_cast<int>(tB[i])) > 3 ? 1 : 0;
        EXPECT_EQ(tShowing, 0u) << "the card at (" << rCard.mLeft << ", " << rCard.mTop << ") shows the field at " << tShowing
                                << " channels";
    }
}

// Four enemies, as when the golem's friends join: during the party's turn each one's
// portrait, name and status block stand clear of the next one's, every health number
// stays readable, and the name on each portrait can be read; while one is targeted its
// numbers do not blink away with its portrait.
TEST_F(SampleCombatText, FourEnemiesStandApartWithTheirNamesAndNumbers)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    ASSERT_EQ(Combat()->GetEnemyFieldRecords()->GetListSize(), 4);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    ASSERT_TRUE(AdventureCombatUI::xAreIconsValid);
    const float tFrameW = static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth());

    // Enemy k's health number, where the field draws it; its glyphs alone on black.
    auto NumberGlyphs = [&](const CombatDisplayPack* pRecord) {
        const float tLeft = pRecord->mCurrentX + static_cast<float>(pRecord->rImage->GetTrueWidth()) / 2.0f - tFrameW * 0.5f;
        const AdventureCombatEntity* rEnemy = pRecord->rEntity;
        const ktest::CanvasReadback tNumber([&] {
            rMain->DrawTextArgs(tLeft + 45.0f, 483.84f + 22.0f, 24, 1.0f, "%i/%i", rEnemy->GetHealth(), rEnemy->GetHealthMax());
        });
        return BrightPoints(tNumber, cxWholeCanvas, cxGlyphLevel);
    };
    std::vector<CanvasRect> tPlaces;
    std::vector<std::vector<ktest::CanvasPoint>> tNumbers;
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_TRUE(rRecord->rImage && rRecord->rEntity);
        const float tCentre = rRecord->mCurrentX + static_cast<float>(rRecord->rImage->GetTrueWidth()) / 2.0f;
        const float tHalf = std::max(static_cast<float>(rRecord->rImage->GetTrueWidth()), tFrameW) / 2.0f;
        tPlaces.push_back({ tCentre - tHalf, rRecord->mCurrentY, tCentre + tHalf, 483.84f + 40.0f });
        tNumbers.push_back(NumberGlyphs(rRecord));
        ASSERT_FALSE(tNumbers.back().empty());
        EXPECT_GT(ShareStillBright(tScreen, tNumbers.back(), cxGlyphLevel), 0.95f) << rRecord->rEntity->GetName() << "'s number is covered";

        // The portrait's name plate: white letters above the status block that stay
        // white on screen, clear of the block and its stun line.
        const CanvasRect tFoot{ rRecord->mCurrentX, rRecord->mCurrentY,
                                rRecord->mCurrentX + static_cast<float>(rRecord->rImage->GetTrueWidth()), 483.0f };
        const ktest::CanvasReadback tPortrait([&] { rRecord->rImage->Draw(rRecord->mCurrentX, rRecord->mCurrentY); });
        const auto tLetters = BrightPoints(tPortrait, tFoot, 250);
        EXPECT_GT(tLetters.size(), 40u) << rRecord->rEntity->GetName() << " has no name on its portrait";
        EXPECT_GT(ShareStillBright(tScreen, tLetters, 240), 0.95f) << rRecord->rEntity->GetName();
    }
    for (size_t i = 1; i < tPlaces.size(); i++) {
        EXPECT_FALSE(tPlaces[i - 1].Overlaps(tPlaces[i])) << "enemy " << i - 1 << " reaches x " << tPlaces[i - 1].mRight
                                                          << ", enemy " << i << " starts at " << tPlaces[i].mLeft;
    }

    // Attack, then a target: its number reads through a whole blink.
    MoveCursorTo(0);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsTargetting());
    const CombatDisplayPack* rTargetted = nullptr;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        if (Combat()->IsTargettedNow(rRecord->rEntity)) rTargetted = rRecord;
    }
    ASSERT_NE(rTargetted, nullptr);
    Tick(40);
    const auto tGlyphs = NumberGlyphs(rTargetted);
    float tWorst = 1.0f;
    for (int i = 0; i < 20; i++) {
        const ktest::CanvasReadback tFrame([&] { Combat()->Render(); });
        tWorst = std::min(tWorst, ShareStillBright(tFrame, tGlyphs, cxGlyphLevel));
        Tick();
    }
    EXPECT_GT(tWorst, 0.95f) << "the targeted enemy's number dims with its portrait";
}

// Six enemies, as after the cave's reinforcements: during the party's turn the row is
// squeezed into the right half, and still no enemy's portrait or status block reaches
// its neighbour's, every health number reads whole, and the turn-order strip of all
// eight combatants lies inside its back.
TEST_F(SampleCombatText, SixEnemiesKeepTheirNumbersApart)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    const int tEnemies = Combat()->GetEnemyFieldRecords()->GetListSize();
    ASSERT_EQ(tEnemies, 6);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    ASSERT_TRUE(AdventureCombatUI::xAreIconsValid);
    const float tFrameW = static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth());
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    std::vector<CanvasRect> tPlaces;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_TRUE(rRecord->rImage && rRecord->rEntity);
        const float tW = static_cast<float>(rRecord->rImage->GetTrueWidth());
        const float tCentre = rRecord->mCurrentX + tW / 2.0f;
        const float tHalf = std::max(tW, tFrameW) / 2.0f;
        tPlaces.push_back({ tCentre - tHalf, rRecord->mCurrentY, tCentre + tHalf, 483.84f + 40.0f });
        const AdventureCombatEntity* rEnemy = rRecord->rEntity;
        const ktest::CanvasReadback tNumber([&] {
            rMain->DrawTextArgs(tCentre - tFrameW * 0.5f + 45.0f, 483.84f + 22.0f, 24, 1.0f, "%i/%i", rEnemy->GetHealth(),
                                rEnemy->GetHealthMax());
        });
        const auto tGlyphs = BrightPoints(tNumber, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_GT(ShareStillBright(tScreen, tGlyphs, cxGlyphLevel), 0.95f) << rEnemy->GetName() << "'s number is covered";
    }
    for (size_t i = 1; i < tPlaces.size(); i++) {
        EXPECT_FALSE(tPlaces[i - 1].Overlaps(tPlaces[i])) << "enemy " << i - 1 << " reaches x " << tPlaces[i - 1].mRight
                                                          << ", enemy " << i << " starts at " << tPlaces[i].mLeft;
    }
    int tSlots = tEnemies;
    for (int i = 0; i < 4; i++) tSlots += Combat()->GetMemberInSlot(i) ? 1 : 0;
    const CanvasRect tBack = PlaceOf("Root/Images/AdventureUI/Combat/TurnOrderBack");
    EXPECT_LE(tBack.mLeft, 1286.0f - 60.0f * static_cast<float>(tSlots - 1)) << tSlots << " slots spill out of the strip";
}

// Ten enemies, the golem fight joined by four more golem parties: the round's order holds
// twelve combatants, more than the strip's back has slots for. The strip keeps to its
// back, whose left part stays empty of portraits, and a foe's move named at the top
// centre ("Poison Sting" and the like) reads whole over the fight through the whole fight.
TEST_F(SampleCombatText, TenEnemiesLeaveTheMoveNameClearOfTheTurnStrip)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (int i = 0; i < 4; i++) mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        ASSERT_NE(WaitForPlayer(), nullptr);
    }
    ASSERT_EQ(Combat()->GetEnemyFieldRecords()->GetListSize(), 10);
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const CanvasRect tBack = PlaceOf("Root/Images/AdventureUI/Combat/TurnOrderBack");
    ASSERT_FALSE(tBack.IsEmpty());

    // Left of the back, right of the party's frames and hints, the strip draws nothing.
    const CanvasRect tOutside{ 400.0f, 0.0f, tBack.mLeft - 1.0f, tBack.mBottom };
    std::set<std::string> tNamesRead;
    ktest::StderrCapture tQuiet;
    for (int tTurns = 0; tTurns < 40 && InCombat() && !Combat()->IsCombatEnding() && tNamesRead.size() < 2; tTurns++) {
        // The party passes its turns by attacking; the enemies' moves are read as they show.
        for (int i = 0; i < 3000 && InCombat() && !Combat()->IsCombatEnding() && !PlayerUp(); i++) {
            Tick();
            if (!Combat()->IsShowingAttackName() || Combat()->GetAttackNameTimer() < 1) continue;
            const std::string tName = Combat()->GetAttackName();
            if (tName == "Pass Turn" || tNamesRead.count(tName)) continue;
            const ktest::CanvasReadback tStrip([&] { Combat()->RenderTurnOrder(); });
            EXPECT_TRUE(BrightPoints(tStrip, tOutside, 40).empty()) << "the strip of " << Combat()->GetTurnOrder()->GetListSize()
                                                                    << " leaves its back, which starts at " << tBack.mLeft;
            // The name drawn alone where it stands: at the top centre, or under the strip.
            const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
            ASSERT_TRUE(tScreen.IsRead());
            const float w = static_cast<float>(rHeader->GetTextWidth(tName.c_str()));
            float tBest = 0.0f;
            for (float tY : { 16.0f, tBack.mBottom + 16.0f }) {
                const ktest::CanvasReadback tAlone([&] { rHeader->DrawText(683.0f - w / 2.0f, tY, 0, 1.0f, tName.c_str()); });
                const auto tGlyphs = BrightPoints(tAlone, cxWholeCanvas, cxGlyphLevel);
                if (!tGlyphs.empty()) tBest = std::max(tBest, ShareStillBright(tScreen, tGlyphs, cxGlyphLevel));
            }
            EXPECT_GT(tBest, 0.95f) << "\"" << tName << "\" is covered with " << Combat()->GetTurnOrder()->GetListSize()
                                    << " combatants in the order";
            tNamesRead.insert(tName);
        }
        if (!PlayerUp()) break;
        AttackTheFirstTarget();
    }
    EXPECT_FALSE(tNamesRead.empty()) << "no enemy move was named";
}

// The command panel: the descriptions of Retreat and Surrender lie inside the panel, its
// command icons carry their names, and the turn-order strip of six combatants lies
// inside its back.
TEST_F(SampleCombatText, PanelDescriptionsAndTheTurnStripStayInTheirFrames)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    const CanvasRect tPanel = PlaceOf("Root/Images/AdventureUI/Combat/MainTopicFrames");
    const CanvasRect tInside{ tPanel.mLeft + 2.0f, tPanel.mTop + 2.0f, tPanel.mRight - 2.0f, tPanel.mBottom - 2.0f };
    const char* const cxLines[] = { "Flee from combat. No experience or items", "Lay down on the ground and give up.",
                                    "Instantly lose the battle.", "A defeat may end the adventure: progress",
                                    "since the last save would be lost.", "Raise the party's attack by 20% for three",
                                    "Radavidovi is at full health." };
    for (const char* rLine : cxLines) {
        const ktest::CanvasReadback tText([&] { rSmall->DrawText(596.0f, 590.0f, 0, 1.0f, rLine); });
        const auto tGlyphs = BrightPoints(tText, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_TRUE(tInside.Holds(BoundsOf(tGlyphs))) << "\"" << rLine << "\" reaches x " << BoundsOf(tGlyphs).mRight
                                                       << ", the panel ends at " << tInside.mRight;
    }

    // The commands on the panel, Attack in the first cell and Retreat and Surrender in
    // their own: each icon carries its name, still white on screen.
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    struct Command
    {
        const char* mPath;
        float mX;
        float mY;
    };
    const Command cxCommands[] = { { "Root/Images/AdventureUI/Abilities/Attack", 259.0f, 563.0f },
                                   { "Root/Images/AdventureUI/Abilities/Retreat", 448.0f, 685.0f },
                                   { "Root/Images/AdventureUI/Abilities/Surrender", 511.0f, 685.0f } };
    for (const Command& rCommand : cxCommands) {
        BirchBitmap* rIcon = DataLibrary::Fetch()->GetBitmap(rCommand.mPath);
        ASSERT_NE(rIcon, nullptr) << rCommand.mPath;
        const ktest::CanvasReadback tAlone([&] { rIcon->Draw(rCommand.mX, rCommand.mY); });
        const CanvasRect tCell{ rCommand.mX, rCommand.mY, rCommand.mX + static_cast<float>(rIcon->GetWidth()),
                                rCommand.mY + static_cast<float>(rIcon->GetHeight()) };
        const auto tLetters = BrightPoints(tAlone, tCell, 250);
        EXPECT_GT(tLetters.size(), 20u) << rCommand.mPath << " carries no name";
        EXPECT_GT(ShareStillBright(tScreen, tLetters, 240), 0.95f) << rCommand.mPath;
    }

    // Every combatant gets a slot in the strip when a round starts, 60 apart leftward
    // from x 1286: the two members and the four enemies.
    int tSlots = Combat()->GetEnemyFieldRecords()->GetListSize();
    for (int i = 0; i < 4; i++) tSlots += Combat()->GetMemberInSlot(i) ? 1 : 0;
    EXPECT_EQ(tSlots, 6);
    const CanvasRect tBack = PlaceOf("Root/Images/AdventureUI/Combat/TurnOrderBack");
    EXPECT_LE(tBack.mLeft, 1286.0f - 60.0f * static_cast<float>(tSlots - 1)) << tSlots << " slots spill out of the strip";
}

// The command icons' names as the sample's window shows them, the canvas 1:1: every
// letter of the name stands apart from its neighbours and is tall enough to read, on each
// command the two members' grids show, and the ones on the panel stay white on screen.
// (A whole nine-letter word across a 56-pixel icon cannot keep its letters apart in a
// window much smaller than the canvas.)
TEST_F(SampleCombatText, CommandIconNamesReadInTheSampleWindow)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    const SampleWindowSize tSampleWindow;
    float tSX = 1.0f;
    float tSY = 1.0f;
    int tW = 0;
    int tH = 0;
    ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
    ASSERT_EQ(tW, 1366);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    struct Command
    {
        const char* mName;
        float mX;
        float mY;
        bool mOnPanel;
    };
    const Command cxCommands[] = { { "Attack", 259.0f, 563.0f, true },     { "Skills", 322.0f, 563.0f, false },
                                   { "Remedies", 322.0f, 563.0f, false },  { "Retreat", 448.0f, 685.0f, true },
                                   { "Surrender", 511.0f, 685.0f, true } };
    for (const Command& rCommand : cxCommands) {
        const std::string tPath = std::string("Root/Images/AdventureUI/Abilities/") + rCommand.mName;
        BirchBitmap* rIcon = DataLibrary::Fetch()->GetBitmap(tPath.c_str());
        ASSERT_NE(rIcon, nullptr) << tPath;
        const ktest::CanvasReadback tAlone([&] { rIcon->Draw(rCommand.mX, rCommand.mY); });
        const CanvasRect tCell{ rCommand.mX, rCommand.mY, rCommand.mX + static_cast<float>(rIcon->GetWidth()),
                                rCommand.mY + static_cast<float>(rIcon->GetHeight()) };
        const auto tLetters = BrightPoints(tAlone, tCell, 250);
        ASSERT_FALSE(tLetters.empty()) << tPath << " carries no name";

        // The letters: groups of lit window pixels that touch, sides or corners.
        std::set<std::pair<int, int>> tLeft;
        for (const ktest::CanvasPoint& rPoint : tLetters) tLeft.insert({ rPoint.mX, rPoint.mY });
        int tGroups = 0;
        int tTallest = 0;
        while (!tLeft.empty()) {
            std::vector<std::pair<int, int>> tTodo{ *tLeft.begin() };
            tLeft.erase(tLeft.begin());
            int tTop = tTodo.front().second;
            int tBottom = tTop;
            while (!tTodo.empty()) {
                const std::pair<int, int> tAt = tTodo.back();
                tTodo.pop_back();
                tTop = std::min(tTop, tAt.second);
                tBottom = std::max(tBottom, tAt.second);
                for (int dy = -1; dy <= 1; dy++) {
                    for (int dx = -1; dx <= 1; dx++) {
                        auto tNext = tLeft.find({ tAt.first + dx, tAt.second + dy });
                        if (tNext == tLeft.end()) continue;
                        tTodo.push_back(*tNext);
                        tLeft.erase(tNext);
                    }
                }
            }
            tGroups++;
            tTallest = std::max(tTallest, tBottom - tTop + 1);
        }
        EXPECT_EQ(tGroups, static_cast<int>(std::strlen(rCommand.mName)))
            << rCommand.mName << ": letters run together or break apart in a " << tW << " x " << tH << " window";
        EXPECT_GE(tTallest, 9) << rCommand.mName << "'s letters are " << tTallest << " pixels tall in a " << tW << " x " << tH
                               << " window";
        if (rCommand.mOnPanel) {
            EXPECT_GT(ShareStillBright(tScreen, tLetters, 240), 0.95f) << rCommand.mName;
        }
    }
}

// The turn banner drops its letters into the top edge's middle, clear of the turn-order
// strip's back at the right: the first round's banner as the fight opens, and the
// banners of later rounds, which have more figures.
TEST_F(SampleCombatText, TheTurnBannerStandsClearOfTheTurnStrip)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
    }
    BirchFont* rDamage = DataLibrary::Fetch()->GetFont("Adventure Combat Damage");
    ASSERT_NE(rDamage, nullptr);
    const CanvasRect tBack = PlaceOf("Root/Images/AdventureUI/Combat/TurnOrderBack");
    ASSERT_FALSE(tBack.IsEmpty());
    // A round's banner with every letter come to rest at y 35, drawn as the screen draws
    // it: a letter at a time from 683 less half the text's width.
    auto BannerGlyphs = [&](int pRound) {
        char tText[32];
        snprintf(tText, sizeof(tText), "TURN %i", pRound);
        const ktest::CanvasReadback tAlone([&] {
            float tX = 683.0f - static_cast<float>(rDamage->GetTextWidth(tText)) * 0.5f;
            for (const char* rAt = tText; *rAt; rAt++) {
                const char tLetter[2] = { *rAt, 0 };
                rDamage->DrawText(tX, 35.0f, 0, 1.0f, tLetter);
                tX += static_cast<float>(rDamage->GetTextWidth(tLetter));
            }
        });
        return BrightPoints(tAlone, cxWholeCanvas, cxGlyphLevel);
    };
    const auto tFirst = BannerGlyphs(1);
    ASSERT_FALSE(tFirst.empty());
    float tBest = 0.0f;
    for (int i = 0; i < 400 && tBest < 0.95f && InCombat(); i++) {
        Tick();
        if (i % 3) continue;
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        tBest = std::max(tBest, ShareStillBright(tScreen, tFirst, cxGlyphLevel));
    }
    EXPECT_GT(tBest, 0.95f) << "the first round's banner never shows whole where it is looked for";
    for (int tRound : { 1, 2, 8, 10, 20 }) {
        const CanvasRect tBanner = BoundsOf(BannerGlyphs(tRound));
        EXPECT_FALSE(tBanner.Overlaps(tBack)) << "TURN " << tRound << " reaches x " << tBanner.mRight
                                              << ", the strip's back starts at " << tBack.mLeft;
    }
}

// The first fight a new party meets is won by choosing Attack and its first target on
// every turn, as a player who knows nothing else does, even when a second golem and wasp
// have joined as they do in the cave; the victory screen then closes.
TEST_F(SampleCombatText, ANewPartyWinsTheGolemFightByAttacking)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
    ASSERT_EQ(Combat()->GetEnemyList()->GetListSize(), 4);
    int tTurns = 0;
    for (; tTurns < 60; tTurns++) {
        if (!WaitForPlayer()) break;
        AttackTheFirstTarget();
    }
    ASSERT_TRUE(Combat()->IsCombatEnding()) << "still fighting after " << tTurns << " turns";
    EXPECT_TRUE(Combat()->IsVictory()) << "lost after " << tTurns << " turns";
    for (int i = 0; i < 3000 && InCombat(); i++) {
        if (i % 20 == 0) Tap(SDL_SCANCODE_Z);
        else Tick();
    }
    EXPECT_FALSE(InCombat());
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The victory screen's experience cards show each member's portrait at half size in a
// small window: the window shows the portrait's colour and none of the name plate, whose
// letters would be too small to read there (the card's header names the member).
TEST_F(SampleCombatText, VictoryCardPortraitsShowNoShrunkenName)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    const CanvasRect tWindow = PlaceOf("Root/Images/AdventureUI/Victory/ExpPortraitMask");
    ASSERT_FALSE(tWindow.IsEmpty());
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    for (int tSlot = 0; tSlot < 4; tSlot++) {
        const AdventureCombatEntity* rMember = Combat()->GetMemberInSlot(tSlot);
        if (!rMember) continue;
        const CanvasRect tCard = Shifted(tWindow, 0.0f, 144.0f * static_cast<float>(tSlot));
        const CanvasRect tInside{ tCard.mLeft + 4.0f, tCard.mTop + 4.0f, tCard.mRight - 4.0f, tCard.mBottom - 4.0f };
        // The portrait's colour fills part of the window; the plate's white letters none.
        EXPECT_GT(BrightPoints(tScreen, tInside, 100).size(), 100u) << rMember->GetName() << "'s card shows no portrait";
        EXPECT_EQ(BrightPoints(tScreen, tInside, 250).size(), 0u) << rMember->GetName() << "'s card shows the shrunken name plate";
    }
}

// Once the victory screen has counted up, its loot list shows every drop the fight won, a
// picture and a readable name a row, for each thing the sample's foes can drop: here the
// golem is sure to drop them all.
TEST_F(SampleCombatText, TheVictoryLootShowsEachDropWithItsPicture)
{
    const char* const cxDrops[] = { "Wasp Stinger", "Healing Tincture", "Adamantite Flakes", "Mossy Charm" };
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        AdventureCombatEntity* rGolem = nullptr;
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rEnemy && strcmp(rEnemy->GetDisplayName(), "Moss Golem") == 0) rGolem = rEnemy;
        }
        ASSERT_NE(rGolem, nullptr);
        rGolem->GetDropList()->ClearList();
        for (const char* rDrop : cxDrops) rGolem->RegisterDrop(0, 99, rDrop);
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    std::vector<std::string> tRows;
    for (BirchLinkedListEntry* rEntry = Combat()->GetDropNames()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tRows.push_back(static_cast<const char*>(rEntry->rData));
    }
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    for (const char* rDrop : cxDrops) {
        const auto tRow = std::find(tRows.begin(), tRows.end(), std::string(rDrop));
        ASSERT_NE(tRow, tRows.end()) << rDrop << " was not dropped";
        const float y = 45.0f * static_cast<float>(tRow - tRows.begin());
        // The picture fills its 40-pixel square at the row's left, lighter than the panel.
        const CanvasRect tPicture{ 335.0f, 382.0f + y, 371.0f, 418.0f + y };
        float tSX = 1.0f;
        float tSY = 1.0f;
        int tW = 0;
        int tH = 0;
        ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
        const float tArea = (tPicture.mRight - tPicture.mLeft) * tSX * (tPicture.mBottom - tPicture.mTop) * tSY;
        EXPECT_GT(static_cast<float>(BrightPoints(tScreen, tPicture, 60).size()), 0.8f * tArea) << rDrop << " shows no picture";
        const ktest::CanvasReadback tAlone([&] { rFont->DrawText(378.0f, 392.0f + y, 0, 1.0f, rDrop); });
        const auto tGlyphs = BrightPoints(tAlone, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_GT(ShareStillBright(tScreen, tGlyphs, cxGlyphLevel), 0.95f) << rDrop << "'s name is not on the list";
    }
    // With drops on the list it does not say there are none.
    const ktest::CanvasReadback tNone([&] { rFont->DrawText(451.0f, 392.0f, 8, 1.0f, "None"); });
    EXPECT_LT(ShareStillBright(tScreen, BrightPoints(tNone, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel), 0.5f);
}

// A command on cooldown refuses to open; its help in the info panel says so and for how
// many turns: Zev's Skills after he used Riposte from them, at his next turn.
TEST_F(SampleCombatText, ACommandOnCooldownSaysWhenItCanBeUsedAgain)
{
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rZev = ZevWithHisSkillsCooling();
        ASSERT_NE(rZev, nullptr);
        MoveCursorTo(1);
        Tick(30);
    }
    AdventureCombatActionCategory* rSkills = ActionNamed(rZev, "Skills");
    ASSERT_NE(rSkills, nullptr);
    const int tTurnsLeft = rSkills->GetCooldownRemaining();
    ASSERT_GT(tTurnsLeft, 0);

    // Activating it opens nothing.
    Tap(SDL_SCANCODE_Z);
    Tick(30);
    EXPECT_EQ(Combat()->GetCommandCursor(), 1);
    EXPECT_FALSE(Combat()->IsTargetting());

    // The help line, on one of the panel's lines under the description.
    char tText[96];
    snprintf(tText, sizeof(tText), "Cooling down: usable again in %i turn%s.", tTurnsLeft, tTurnsLeft == 1 ? "" : "s");
    EXPECT_GT(ShareOnThePanelLines(tText), 0.95f) << "\"" << tText << "\" is not on the panel";
}

// A greyed skill refuses the choice and its help says why, as a cooling one does: Zev's
// Lunge once he is winded (the state his Lunge leaves him in).
TEST_F(SampleCombatText, AGreyedSkillSaysWhyItCannotBeUsed)
{
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rZev = ZevUp();
        ASSERT_NE(rZev, nullptr);
        rZev->ModifyInternalState("Winded");
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        MoveCursorTo(1);
        Tick(30);
    }
    AdventureCombatActionCategory* rSkills = ActionNamed(rZev, "Skills");
    ASSERT_NE(rSkills, nullptr);
    ASSERT_EQ(Combat()->GetListOnShow(rZev), rSkills->GetSublist());

    Tap(SDL_SCANCODE_Z);
    Tick(30);
    EXPECT_FALSE(Combat()->IsTargetting());

    const char* cxText = "Cannot be used while winded.";
    EXPECT_GT(ShareOnThePanelLines(cxText), 0.95f) << "\"" << cxText << "\" is not on the panel";
}

// The enemies' health bars from the first frame of a fight: the golem and its wasp show
// their full health as their plates come in, not a bar held at the start value for
// three quarters of a second and then sliding up (the flash of "1/70" and "1/30" a player
// sees each time a field enemy catches the party).
TEST_F(SampleCombatText, FreshFoesShowTheirFullHealthAsTheFightOpens)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    for (int i = 0; i < 300 && Level()->IsPulsing(); i++) Tick();
    ASSERT_FALSE(Level()->IsPulsing());
    Tick();
    int tEnemies = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatEntity* rEnemy = static_cast<const CombatDisplayPack*>(rEntry->rData)->rEntity;
        ASSERT_NE(rEnemy, nullptr);
        EXPECT_EQ(rEnemy->GetHealth(), rEnemy->GetHealthMax());
        // The bar shows the health it slides from until its timer is through.
        const bool tShowsFull = rEnemy->GetHealthDisplayTimer() >= 30 || rEnemy->GetDisplayHealthFrom() == rEnemy->GetHealthMax();
        EXPECT_TRUE(tShowsFull) << rEnemy->GetName() << " shows " << rEnemy->GetDisplayHealthFrom() << "/" << rEnemy->GetHealthMax();
        tEnemies++;
    }
    EXPECT_EQ(tEnemies, 2);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The tonics the new party wears in its item slots: on a member's turn the grid's item
// cell shows the tonic, and choosing it with the activate key, then a hurt ally, pours
// the dose: the ally is healed, the cell greys for the rest of the battle, and the dose
// is there again once the battle is over.
TEST_F(SampleCombatText, AWornTonicHealsAnAllyFromTheCommandGrid)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    AdventureCombatEntity* rUp = WaitForPlayer();
    ASSERT_NE(rUp, nullptr);
    Tick(60);
    AdventureItem* rTonic = nullptr;
    int tCell = -1;
    for (int i = 0; i < 2 && !rTonic; i++) {
        AdventureItem* rItem = i == 0 ? rUp->GetItemA() : rUp->GetItemB();
        if (rItem && !strcmp(rItem->GetName(), "Healing Tonic")) {
            rTonic = rItem;
            tCell = 10 + i;
        }
    }
    ASSERT_NE(rTonic, nullptr) << rUp->GetName() << " wears no tonic in an item slot";
    ASSERT_TRUE(rTonic->CanBeUsedInCombatRightNow());

    // The item's cell carries the tonic's labelled icon, white on screen.
    const float tCellX = tCell == 10 ? 259.0f : 322.0f;
    BirchBitmap* rIcon = DataLibrary::Fetch()->GetBitmap("Root/Images/AdventureUI/Abilities/Tonic");
    ASSERT_NE(rIcon, nullptr);
    const CanvasRect tArea{ tCellX, 685.0f, tCellX + static_cast<float>(rIcon->GetWidth()), 685.0f + static_cast<float>(rIcon->GetHeight()) };
    const ktest::CanvasReadback tAlone([&] { rIcon->Draw(tCellX, 685.0f); });
    const auto tLetters = BrightPoints(tAlone, tArea, 250);
    ASSERT_GT(tLetters.size(), 20u) << "the tonic's icon carries no name";
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    EXPECT_GT(ShareStillBright(tScreen, tLetters, 240), 0.95f) << "no tonic in cell " << tCell;

    // The acting member is hurt; the tonic heals it.
    rUp->SetHealth(rUp->GetHealthMax() / 2);
    const int32_t tHurt = rUp->GetHealth();
    MoveCursorTo(tCell);
    ASSERT_EQ(Combat()->GetCommandCursor(), tCell);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsTargetting());
    const int tSlot = Combat()->GetTargetList()->GetSlotOfElementByPtr(rUp);
    ASSERT_GE(tSlot, 0);
    for (int i = 0; i < 4 && Combat()->GetTargetCursor() < tSlot; i++) Tap(SDL_SCANCODE_LEFT);
    for (int i = 0; i < 4 && Combat()->GetTargetCursor() > tSlot; i++) Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) Tick();
    Tick(30);
    EXPECT_EQ(rUp->GetHealth(), std::min(rUp->GetHealthMax(), tHurt + 30));
    EXPECT_EQ(rTonic->GetCharges(), 0);
    EXPECT_FALSE(rTonic->CanBeUsedInCombatRightNow());

    // A tonic is a free action: the same member still acts, and flees.
    ASSERT_EQ(WaitForPlayer(), rUp);
    MoveCursorTo(13);
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 300 && InCombat(); i++) Tick();
    ASSERT_FALSE(InCombat());
    EXPECT_EQ(rTonic->GetCharges(), 1) << "the dose is poured again after the battle";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// After Zev pours his tonic, his Smoke Bomb greys for the rest of the turn; its help says
// why, and says it truly: the bomb still holds its charges and is not cooling down.
TEST_F(SampleCombatText, AnItemGreyedAfterATonicSaysWhy)
{
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rZev = ZevUp();
        ASSERT_NE(rZev, nullptr);
        Tick(60);
        ASSERT_NE(rZev->GetItemB(), nullptr);
        ASSERT_STREQ(rZev->GetItemB()->GetName(), "Healing Tonic");
        // Hurt, so that the tonic he aims at himself has something to heal.
        rZev->SetHealth(rZev->GetHealthMax() - 40);
        MoveCursorTo(AdventureCombatUI::cxCellItemB);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(Combat()->IsTargetting());
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) Tick();
        ASSERT_EQ(WaitForPlayer(), rZev);
        MoveCursorTo(AdventureCombatUI::cxCellItemA);
        Tick(30);
    }
    const AdventureItem* rBomb = rZev->GetItemA();
    ASSERT_NE(rBomb, nullptr);
    ASSERT_STREQ(rBomb->GetName(), "Smoke Bomb");
    EXPECT_TRUE(rBomb->CanBeUsedInCombatRightNow()) << "the bomb itself is ready";
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    EXPECT_FALSE(Combat()->IsTargetting()) << "the greyed bomb was chosen";

    const char* cxText = "Only one item or free action a turn.";
    EXPECT_GT(ShareOnThePanelLines(cxText, 8), 0.95f) << "\"" << cxText << "\" is not on the panel";
}

// The member up shows in the command panel's card as the field shows them: the hair of
// the member's field figure is on the card, in a patch of some size.
TEST_F(SampleCombatText, ThePanelCardWearsTheFieldFiguresHair)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    SampleWindowSize tWindow;
    std::set<std::string> tSeen;
    for (int tTurns = 0; tTurns < 6 && tSeen.size() < 2; tTurns++) {
        AdventureCombatEntity* rUp = WaitForPlayer();
        ASSERT_NE(rUp, nullptr);
        Tick(60);
        const std::string tName = rUp->GetName();
        if (tSeen.insert(tName).second) {
            // The hair: the figure's topmost row, drawn alone.
            const std::string tFrame = "Root/Images/Sprites/" + tName + "/South|0";
            BirchBitmap* rFigure = DataLibrary::Fetch()->GetBitmap(tFrame.c_str());
            ASSERT_NE(rFigure, nullptr) << tFrame;
            const ktest::CanvasReadback tAlone([&] {
                glScalef(8.0f, 8.0f, 1.0f);
                rFigure->Draw(10.0f, 10.0f);
                glScalef(0.125f, 0.125f, 1.0f);
            });
            const auto tFigure = BrightPoints(tAlone, cxWholeCanvas, 20);
            ASSERT_FALSE(tFigure.empty()) << tName << "'s figure drew nothing";
            const float tScaleX = static_cast<float>(tAlone.GetWidth()) / 1366.0f;
            const float tScaleY = static_cast<float>(tAlone.GetHeight()) / 768.0f;
            // The first lit point is the hair's top left corner; the hair is two frame rows.
            const std::array<int, 3> tHair = tAlone.WindowPixel(tFigure.front().mX + 2, tFigure.front().mY + 1);
            // The panel's card.
            const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
            int tMatching = 0;
            for (int y = static_cast<int>(550 * tScaleY); y < static_cast<int>(646 * tScaleY); y++) {
                for (int x = static_cast<int>(40 * tScaleX); x < static_cast<int>(216 * tScaleX); x++) {
                    const std::array<int, 3> tAt = tScreen.WindowPixel(x, y);
                    bool tSame = true;
                    for (int c = 0; c < 3; c++) tSame = tSame && std::abs(tAt[c] - tHair[c]) <= 12;
                    tMatching += tSame ? 1 : 0;
                }
            }
            EXPECT_GT(static_cast<float>(tMatching), 300.0f * tScaleX * tScaleY)
                << tName << "'s card shows no hair of colour " << tHair[0] << "," << tHair[1] << "," << tHair[2];
        }
        AttackTheFirstTarget();
    }
    EXPECT_EQ(tSeen.size(), 2u);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// Over a fight nothing of the field's sight cones and alert marks shows: the frame is the
// same with the cones switched off, and with the golem marked chasing ("!") or not.
TEST_F(SampleCombatText, TheFieldsConesAndMarksDoNotShowOverAFight)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    ktest::ValueGuard<bool> tCones{ TilemapActor::xRenderViewcone, true };
    const auto Changed = [](const ktest::CanvasReadback& pA, const ktest::CanvasReadback& pB) {
        int tChanged = 0;
        for (int y = 0; y < pA.GetHeight(); y++) {
            for (int x = 0; x < pA.GetWidth(); x++) tChanged += pA.WindowPixel(x, y) != pB.WindowPixel(x, y) ? 1 : 0;
        }
        return tChanged;
    };
    rGolem->ActivateTeamChase();
    ASSERT_EQ(rGolem->GetEnemyState(), TilemapActor::cxStateChasing);
    const ktest::CanvasReadback tChasing([&] { Level()->Render(); });
    ASSERT_TRUE(tChasing.IsRead());
    {
        ktest::ValueGuard<bool> tNoCones{ TilemapActor::xRenderViewcone, false };
        const ktest::CanvasReadback tWithout([&] { Level()->Render(); });
        EXPECT_EQ(Changed(tChasing, tWithout), 0) << "a sight cone shows over the fight";
    }
    // Walking back, with its meter empty, the golem carries no "!". Holding off also steps
    // it off the party; it is put back where it stood so only the mark could differ.
    const float tStoodX = rGolem->GetWorldX();
    const float tStoodY = rGolem->GetWorldY();
    rGolem->HoldOffAfterRetreat();
    rGolem->SetPositionByPixel(tStoodX, tStoodY);
    ktest::ValueGuard<bool> tNoCones{ TilemapActor::xRenderViewcone, false };
    const ktest::CanvasReadback tCalm([&] { Level()->Render(); });
    EXPECT_EQ(Changed(tChasing, tCalm), 0) << "the golem's alert mark shows over the fight";
}

// The meter above each enemy's health bar says what it measures: "Stun" and the stun
// gathered out of the amount that stuns, as the overlay draws it over the bar.
TEST_F(SampleCombatText, TheEnemysStunMeterIsLabelled)
{
    ASSERT_NE(GolemFightUpTo(nullptr, 60), nullptr);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    ASSERT_TRUE(AdventureCombatUI::xAreIconsValid);
    int tEnemies = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
        const float tX = 683.0f;
        const float tY = 483.84f;
        const ktest::CanvasReadback tOverlay([&] { rEnemy->RenderStatOverlay(tX, tY, rMain, AdventureCombatUI::xIconPack); });
        const float tLeft = tX - static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth()) * 0.5f;
        const float tTop = tY - static_cast<float>(rMain->GetTextHeight()) - 2.0f;
        char tText[64];
        snprintf(tText, sizeof(tText), "Stun %i/%i", rEnemy->GetStunAccumulated(), rEnemy->ComputeStunResist());
        // Squeezed, as the overlay squeezes it, into the room the card leaves after the icon.
        const float tRoom = static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth()) - 21.0f;
        const ktest::CanvasReadback tAlone([&] { RenderTextLeftToFit(rMain, tLeft + 18.0f, tTop, tRoom, tText); });
        const auto tGlyphs = BrightPoints(tAlone, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_GT(ShareStillBright(tOverlay, tGlyphs, cxGlyphLevel), 0.95f) << rEnemy->GetName() << " shows no \"" << tText << "\"";
        tEnemies++;
    }
    EXPECT_EQ(tEnemies, 2);
}

// The count of turns before an enemy joins, as the line under the party list reads it:
// plural while two or more turns remain, singular for the last one.
TEST_F(SampleCombatText, TheReinforcementLineReadsOneTurnInTheSingular)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_TRUE(mLua->LoadLuaString("AC_SetProperty('Next Enemy Reinforces', 2) "
                                        "AC_CreateEnemy('Sting Wasp') "
                                        "LM_ExecuteScript('Data/Scripts/Combat/Enemies/Sting Wasp.lua') "
                                        "DL_PopActiveObject()") &&
                    mLua->ExecuteLoadedFile());
    }
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    struct Round
    {
        int mRound;
        const char* mLine;
    };
    const Round cxRounds[] = { { 1, "Enemy reinforcements: 2 turns!" }, { 2, "Enemy reinforcements: 1 turn!" } };
    for (const Round& rRound : cxRounds) {
        SCOPED_TRACE(rRound.mLine);
        ktest::StderrCapture tQuiet;
        AdventureCombatEntity* rUp = WaitForPlayer();
        for (int i = 0; i < 20 && rUp && Combat()->GetRoundNumber() < rRound.mRound; i++) {
            AttackTheFirstTarget();
            rUp = WaitForPlayer();
        }
        ASSERT_NE(rUp, nullptr);
        ASSERT_EQ(Combat()->GetRoundNumber(), rRound.mRound);
        Tick(30);
        float tTop = 34.0f;
        for (int i = 0; i < 4; i++) tTop += Combat()->GetMemberInSlot(i) ? 23.0f : 0.0f;
        const ktest::CanvasReadback tText([&] { rMain->DrawText(10.0f, tTop, 16, 1.0f, rRound.mLine); });
        const auto tGlyphs = BrightPoints(tText, cxWholeCanvas, cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        const CanvasRect tBox = BoundsOf(tGlyphs);
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        // The line on screen is the expected one, and no wider.
        EXPECT_GT(ShareStillBright(tScreen, tGlyphs, cxGlyphLevel), 0.95f);
        const CanvasRect tRow{ 0.0f, tBox.mTop, 600.0f, tBox.mBottom };
        const CanvasRect tDrawn = BoundsOf(BrightPoints(tScreen, tRow, cxGlyphLevel));
        EXPECT_NEAR(tDrawn.mRight, tBox.mRight, 1.5f) << "the line on screen ends at x " << tDrawn.mRight;
    }
}

// A retreat leaves the golem that caught the party holding off long enough for the party
// to walk off: standing still for two and a half seconds starts no new fight.
TEST_F(SampleCombatText, ARetreatGivesThePartyTimeToWalkAway)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    ASSERT_NE(WaitForPlayer(), nullptr);
    MoveCursorTo(13);
    ASSERT_EQ(Combat()->GetCommandCursor(), 13);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsCombatEnding());
    ASSERT_TRUE(Combat()->IsRetreat());
    for (int i = 0; i < 300 && InCombat(); i++) Tick();
    ASSERT_FALSE(InCombat());
    ASSERT_NE(Actor("Meadow Golem"), nullptr);
    int tCalm = 0;
    for (; tCalm < 150 && !InCombat(); tCalm++) Tick();
    EXPECT_EQ(tCalm, 150) << "a new fight began " << tCalm << " ticks after the retreat";
    const std::string tText = tPrinted.Stop();
    EXPECT_NE(tText.find("The party fled the combat."), std::string::npos);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tText)), "");
}

// A party that fled and stands still where the fight was, for longer than the enemy's
// hold, is not caught again: the golem goes on holding off, drawn, until the party walks
// out of its reach, and only then takes up its rounds again.
TEST_F(SampleCombatText, AFledPartyThatLingersIsNotCaughtWhenTheHoldRunsOut)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    ASSERT_NE(WaitForPlayer(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Retreat());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    int tCalm = 0;
    const int tLinger = TilemapActor::cxRetreatHoldOffTicks * 2;
    for (; tCalm < tLinger && !InCombat(); tCalm++) Tick();
    EXPECT_EQ(tCalm, tLinger) << "a new fight began " << tCalm << " ticks after the retreat";
    EXPECT_TRUE(rGolem->IsHoldingOffAfterRetreat()) << "the hold ran out with the party in reach";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// Once the line that the party got away is read, the party walks off at the first press
// and is not caught while it walks on; while the golem holds off it has lost the party and
// draws no sight cone, whether its blinking figure shows or not.
TEST_F(SampleCombatText, AFledPartyWalksOffAtOnceAndTheHeldGolemDrawsNoCone)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    ASSERT_NE(WaitForPlayer(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Retreat());
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_TRUE(rDialogue->IsVisible());

    // The line reads as words: the spaces of "The party got away! The foes hang back for a
    // moment. Walk off while you can." are gaps of at least 7 blank columns in its row of
    // the box, the one after the "!" too; only "for a" and "off while" are closer, where
    // the "r" and the "f" reach over the space.
    Tick(400);
    {
        const SampleWindowSize tSampleWindow;
        const ktest::CanvasReadback tBox([&] { rDialogue->Render(); });
        ASSERT_TRUE(tBox.IsRead());
        const float tScale = static_cast<float>(tBox.GetWidth()) / 1366.0f;
        int tBlank = 0;
        int tGaps = 0;
        bool tStarted = false;
        std::string tRuns;
        for (int x = static_cast<int>(40.0f * tScale); x < static_cast<int>(1340.0f * tScale); x++) {
            bool tInk = false;
            for (int y = static_cast<int>(598.0f * tScale); y < static_cast<int>(636.0f * tScale) && !tInk; y++) {
                const std::array<int, 3> tPixel = tBox.WindowPixel(x, y);
                tInk = tPixel[0] + tPixel[1] + tPixel[2] > 450;
            }
            if (!tInk) {
                tBlank++;
                continue;
            }
            if (tStarted && tBlank >= static_cast<int>(7.0f * tScale)) tGaps++;
            if (tStarted && tBlank >= 3) tRuns += std::to_string(x) + ":" + std::to_string(tBlank) + " ";
            tStarted = true;
            tBlank = 0;
        }
        EXPECT_EQ(tGaps, 13) << "the words of the line run together; blank runs at x: " << tRuns;
    }
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    ASSERT_GT(rGolem->GetAlertBlinkTimer(), 12);

    // Pixels that change when the cones are switched off: the cone the player sees.
    const auto ConePixels = [&]() {
        const ktest::CanvasReadback tWith([&] { Level()->Render(); });
        ktest::ValueGuard<bool> tNoCones{ TilemapActor::xRenderViewcone, false };
        const ktest::CanvasReadback tWithout([&] { Level()->Render(); });
        int tChanged = 0;
        for (int y = 0; y < tWith.GetHeight(); y += 2) {
            for (int x = 0; x < tWith.GetWidth(); x += 2) {
                if (tWith.WindowPixel(x, y) != tWithout.WindowPixel(x, y)) tChanged++;
            }
        }
        return tChanged;
    };
    int tShownTicks = 0;
    int tHiddenTicks = 0;
    for (int i = 0; i < 12; i++) {
        const bool tFigure = rGolem->GetAlertBlinkTimer() % 6 >= 3;
        const int tCone = ConePixels();
        if (tFigure) {
            tShownTicks++;
            EXPECT_EQ(tCone, 0) << "tick " << i << ": a cone on a golem that has lost the party";
        } else {
            tHiddenTicks++;
            EXPECT_EQ(tCone, 0) << "tick " << i << ": a cone with no golem";
        }
        Tick();
    }
    EXPECT_GT(tShownTicks, 0);
    EXPECT_GT(tHiddenTicks, 0);

    // The first press moves the party west, away from the golem, and it is not caught.
    TilemapActor* rLeader = Leader();
    ASSERT_NE(rLeader, nullptr);
    const float tX = rLeader->GetWorldX();
    SetKeys({ SDL_SCANCODE_LEFT });
    for (int i = 0; i < 10; i++) Tick();
    EXPECT_LT(rLeader->GetWorldX(), tX - 4.0f) << "the party stood still on the first press";
    int tCalm = 0;
    for (; tCalm < 120 && !InCombat(); tCalm++) Tick();
    SetKeys({});
    EXPECT_EQ(tCalm, 120) << "a new fight began " << tCalm << " ticks into the walk";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// A look at the line at the sample's own window size between the retreat and the first
// press leaves the play as it was: the party steps west at once on the press.
TEST_F(SampleCombatText, AFledPartyStepsOffAtOnceAfterTheWindowWasResized)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    ASSERT_NE(WaitForPlayer(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Retreat());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    TilemapActor* rLeader = Leader();
    ASSERT_NE(rLeader, nullptr);
    // Three looks at the field, each at the sample's window size.
    for (int i = 0; i < 3; i++) {
        const SampleWindowSize tSampleWindow;
        const ktest::CanvasReadback tField([&] { Level()->Render(); });
        ASSERT_TRUE(tField.IsRead());
    }

    const float tX = rLeader->GetWorldX();
    SetKeys({ SDL_SCANCODE_LEFT });
    Tick(2);
    EXPECT_LT(rLeader->GetWorldX(), tX) << "the party stood still on the press";
    Tick(8);
    EXPECT_LT(rLeader->GetWorldX(), tX - 6.0f) << "the party walked " << tX - rLeader->GetWorldX() << " pixels in ten ticks";
    SetKeys({});
    Tick();
    EXPECT_FALSE(InCombat());
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// A second golem on its way to join when the party flees stands back as well: it gives up
// its chase, and no new fight begins while the party stands still for two and a half
// seconds.
TEST_F(SampleCombatText, ARetreatAlsoHoldsOffAGolemThatWasOnItsWayToJoin)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight("AL_SetProperty('Add Enemy Spawn', 'Second Golem', 192, 24, 'Moss Golem', 'MossGolem', "
                                   "'Defeat', 0, '', '') AL_SetProperty('Run Enemy Spawner')"));
    TilemapActor* rSecond = Actor("Second Golem");
    TilemapActor* rFirst = Actor("Meadow Golem");
    ASSERT_NE(rSecond, nullptr);
    ASSERT_NE(rFirst, nullptr);
    const int tPending = std::max(rFirst->GetReinforcementTurns(), rSecond->GetReinforcementTurns());
    ASSERT_GE(tPending, 1) << "one golem fights, the other is on its way";
    ASSERT_NE(WaitForPlayer(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Retreat());
    for (TilemapActor* rGolem : { rFirst, rSecond }) {
        EXPECT_TRUE(rGolem->IsHoldingOffAfterRetreat()) << rGolem->GetName();
        EXPECT_NE(rGolem->GetEnemyState(), 2) << rGolem->GetName() << " still chases";
    }
    // A line says the party got away, told with no speaker (no part of it taken for a
    // name on the plate); once it is read, the field runs again.
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    EXPECT_TRUE(rDialogue->IsVisible());
    const char* rPlate = rDialogue->GetDisplayName();
    EXPECT_TRUE(!rPlate || !*rPlate) << "the line's start went onto the name plate: " << rPlate;
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    int tCalm = 0;
    for (; tCalm < 150 && !InCombat(); tCalm++) Tick();
    EXPECT_EQ(tCalm, 150) << "a new fight began " << tCalm << " ticks after the retreat";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// A golem that stands right beside the party where a fight ends, without having taken part
// in it, hangs back as well once the party flees: while the party stands still for two and
// a half seconds no new fight begins.
TEST_F(SampleCombatText, ARetreatAlsoHoldsOffAGroupThatTookNoPartInTheFight)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    TilemapActor* rLeader = Leader();
    ASSERT_NE(rLeader, nullptr);
    // Set down while the fight runs, a step from the leader, the golem takes no part in it.
    char tSpawn[256] = {};
    snprintf(tSpawn, sizeof(tSpawn),
             "AL_SetProperty('Add Enemy Spawn', 'Resting Golem', %i, %i, 'Moss Golem', 'MossGolem', 'Defeat', 0, '', '') "
             "AL_SetProperty('Run Enemy Spawner')",
             static_cast<int>(rLeader->GetWorldX()) - 5, static_cast<int>(rLeader->GetWorldY()) - 15);
    ASSERT_TRUE(mLua->LoadLuaString(tSpawn) && mLua->ExecuteLoadedFile());
    TilemapActor* rResting = Actor("Resting Golem");
    ASSERT_NE(rResting, nullptr);
    ASSERT_NE(WaitForPlayer(), nullptr);
    ASSERT_EQ(Combat()->GetEnemyList()->GetListSize(), 2) << "the resting golem's group joined the fight";
    ASSERT_NO_FATAL_FAILURE(Retreat());
    EXPECT_TRUE(rResting->IsHoldingOffAfterRetreat());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    int tCalm = 0;
    for (; tCalm < 150 && !InCombat(); tCalm++) Tick();
    EXPECT_EQ(tCalm, 150) << "a new fight began " << tCalm << " ticks after the line closed";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// Surrender: the screen goes black and spells DEFEAT, six letters, each a letter and not
// a block (the two Es alike, the F with less ink than an E); then a line tells the player
// what was lost and that Load Game goes back to a save, and once it is read the adventure
// ends on the title menu instead of dropping the party back into the same fight.
TEST_F(SampleCombatText, ASurrenderSpellsDefeatAndEndsOnTheTitle)
{
    // The game's cutscene queue, as start-up makes it: the defeat scene's way back to the
    // title waits in it for the player to read the line.
    const auto tCutscenes = std::make_unique<CutsceneManager>();
    const ktest::ValueGuard<CutsceneManager*> tCutscenesGuard{ rGlobal->gCutsceneManager, tCutscenes.get() };
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    ASSERT_NE(WaitForPlayer(), nullptr);
    MoveCursorTo(14);
    ASSERT_EQ(Combat()->GetCommandCursor(), 14);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsCombatEnding());
    ASSERT_FALSE(Combat()->IsVictory() || Combat()->IsRetreat());
    for (int i = 0; i < 600 && Combat()->GetEndingStage() < 3; i++) Tick();
    ASSERT_EQ(Combat()->GetEndingStage(), 3);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    size_t tInk[6] = {};
    for (int i = 0; i < 6; i++) {
        const float tX = 383.0f + 100.0f * static_cast<float>(i);
        const CanvasRect tCell{ tX, 334.0f, tX + 90.0f, 434.0f };
        const size_t tAll = BrightPoints(tScreen, tCell, 0).size();
        tInk[i] = BrightPoints(tScreen, tCell, 120).size();
        ASSERT_GT(tAll, 0u);
        const float tShare = static_cast<float>(tInk[i]) / static_cast<float>(tAll);
        EXPECT_GT(tShare, 0.15f) << "letter " << i << " is missing";
        EXPECT_LT(tShare, 0.8f) << "letter " << i << " is a block, not a letter";
    }
    // The window may scale the canvas: alike within a tenth.
    EXPECT_NEAR(static_cast<double>(tInk[1]), static_cast<double>(tInk[3]), 0.1 * static_cast<double>(tInk[1])) << "the two Es";
    EXPECT_GT(tInk[1], tInk[2] + tInk[2] / 10) << "E and F";
    // The letters read against the black behind them: the colour at the heart of the D's
    // upright stroke (canvas cells of 18 pixels from x 401, y 339) against the corner of
    // its cell, at least 4.5 to 1 in relative luminance.
    const auto Luminance = [](const std::vector<uint8_t>& pPixels) {
        double tSum = 0.0;
        size_t tCount = 0;
        for (size_t i = 0; i + 2 < pPixels.size(); i += 3, tCount++) {
            double tL = 0.0;
            const double cxWeights[3] = { 0.2126, 0.7152, 0.0722 };
            for (int c = 0; c < 3; c++) {
                const double tV = pPixels[i + c] / 255.0;
                tL += cxWeights[c] * (tV <= 0.04045 ? tV / 12.92 : std::pow((tV + 0.055) / 1.055, 2.4));
            }
            tSum += tL;
        }
        return tCount ? tSum / static_cast<double>(tCount) : 0.0;
    };
    const double tLetter = Luminance(tScreen.Region(404.0f, 345.0f, 414.0f, 425.0f));
    const double tGround = Luminance(tScreen.Region(383.0f, 334.0f, 393.0f, 338.0f));
    EXPECT_GE((tLetter + 0.05) / (tGround + 0.05), 4.5) << "DEFEAT's red on its ground";

    // Once DEFEAT has gone, a line in the dialogue box says what the defeat cost and how
    // to go back to a save, on top of the screen; the game waits until it is read.
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    for (int i = 0; i < 2000 && Level() && (!rDialogue->IsVisible() || rDialogue->HasTextFlowing()); i++) Tick();
    ASSERT_NE(Level(), nullptr) << "the game left the map with no word of the defeat, at " << Where();
    ASSERT_TRUE(rDialogue->IsVisible());
    std::string tLine;
    BirchLinkedList* rLines = rDialogue->ResolveActiveDialogueList();
    for (int l = 0; l < rLines->GetListSize(); l++) {
        BirchLinkedList* rRow = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
        for (int c = 0; c < rRow->GetListSize(); c++) tLine += static_cast<DialogueLetterPack*>(rRow->GetElementBySlot(c))->mLetter;
        tLine += ' ';
    }
    for (const char* rWords : { "The party has fallen.", "since the last save is lost.", "Load Game" }) {
        EXPECT_NE(tLine.find(rWords), std::string::npos) << "the line \"" << tLine << "\" does not say \"" << rWords << "\"";
    }
    const ktest::CanvasReadback tBoxAlone([&] { rDialogue->Render(); });
    const ktest::CanvasReadback tField([&] { Level()->Render(); });
    const auto tBoxInk = BrightPoints(tBoxAlone, cxWholeCanvas, cxGlyphLevel);
    EXPECT_GT(tBoxInk.size(), 200u);
    EXPECT_GT(ShareStillBright(tField, tBoxInk, cxGlyphLevel), 0.95f) << "the line is covered";
    Tick(120);
    EXPECT_NE(Level(), nullptr) << "the line did not wait to be read";
    EXPECT_TRUE(rDialogue->IsVisible());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    for (int i = 0; i < 2000 && Level(); i++) Tick();
    EXPECT_EQ(Level(), nullptr) << "still on the map at " << Where();
    EXPECT_NE(MainMenu(), nullptr);
    const std::string tText = tPrinted.Stop();
    EXPECT_NE(tText.find("The party was defeated."), std::string::npos);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tText)), "");
}

} // namespace


// Every command icon names its command in whole words: the letters read off the icon
// drawn alone stand on one line per word, each line a whole word, never a word broken
// over two lines ("SKIL" over "LS", "SMO" over "KE"). Lines are runs of lit rows with
// dark rows between them; a line's letters are runs of lit columns in its rows.
TEST_F(SampleCombatText, CommandIconsNameTheirCommandInWholeWords)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
    }
    const char* const cxCommands[] = { "Attack", "Skills",  "Riposte", "Lunge",   "Remedies", "Poultice",
                                       "Rally",  "Tonic",   "Smoke",   "Retreat", "Surrender" };
    const SampleWindowSize tSampleWindow;
    int tW = 0;
    int tH = 0;
    float tSX = 1.0f;
    float tSY = 1.0f;
    ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
    ASSERT_EQ(tW, 1366);
    for (const char* rName : cxCommands) {
        const std::string tPath = std::string("Root/Images/AdventureUI/Abilities/") + rName;
        BirchBitmap* rIcon = DataLibrary::Fetch()->GetBitmap(tPath.c_str());
        ASSERT_NE(rIcon, nullptr) << tPath;
        const ktest::CanvasReadback tAlone([&] { rIcon->Draw(511.0f, 685.0f); });
        const CanvasRect tCell{ 511.0f, 685.0f, 511.0f + static_cast<float>(rIcon->GetWidth()),
                                685.0f + static_cast<float>(rIcon->GetHeight()) };
        const auto tLit = BrightPoints(tAlone, tCell, 250);
        ASSERT_FALSE(tLit.empty()) << rName << " carries no name";
        std::set<int> tRows;
        for (const ktest::CanvasPoint& rPoint : tLit) tRows.insert(rPoint.mY);
        std::vector<std::vector<int>> tLines;
        int tLastRow = -10;
        for (int tRow : tRows) {
            if (tRow != tLastRow + 1) tLines.emplace_back();
            tLines.back().push_back(tRow);
            tLastRow = tRow;
        }
        std::vector<int> tLetters;
        std::string tSeen;
        for (const std::vector<int>& rLine : tLines) {
            std::set<int> tColumns;
            for (const ktest::CanvasPoint& rPoint : tLit) {
                if (rPoint.mY >= rLine.front() && rPoint.mY <= rLine.back()) tColumns.insert(rPoint.mX);
            }
            int tRuns = 0;
            int tLastColumn = -10;
            for (int tColumn : tColumns) {
                if (tColumn != tLastColumn + 1) tRuns++;
                tLastColumn = tColumn;
            }
            tLetters.push_back(tRuns);
            tSeen += " " + std::to_string(tRuns);
        }
        EXPECT_EQ(tLetters, std::vector<int>{ static_cast<int>(std::strlen(rName)) })
            << rName << " is written as lines of" << tSeen << " letters";
        // The name keeps two clear pixels between itself and the icon's one-pixel rim.
        const ktest::CanvasRect tInk = BoundsOf(tLit);
        EXPECT_GE(tInk.mLeft, tCell.mLeft + 3.0f) << rName << " touches the icon's left edge";
        EXPECT_LE(tInk.mRight, tCell.mRight - 3.0f) << rName << " touches the icon's right edge";
    }
}

// The status lines stacked above an enemy's health bar leave its name readable: with
// the stun meter alone, with one to three effects, and with the stun resistance line
// too, every white letter of the name on the portrait stays white on the screen.
TEST_F(SampleCombatText, StatusLinesLeaveTheEnemyNamesReadable)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    struct Case
    {
        int mBlinds;
        int mPoisons;
        bool mRecovering;
    };
    const Case cxCases[] = { { 0, 0, false }, { 1, 0, false }, { 1, 1, false }, { 2, 1, false }, { 2, 1, true } };
    for (const Case& rCase : cxCases) {
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            rEnemy->ClearEffectsOfType(AdventureCombatEntity::cxCodeBlind);
            rEnemy->ClearEffectsOfType(AdventureCombatEntity::cxCodePoison);
            for (int i = 0; i < rCase.mBlinds; i++) rEnemy->ApplyEffect("Smoke", AdventureCombatEntity::cxCodeBlind, 30, 2);
            for (int i = 0; i < rCase.mPoisons; i++) rEnemy->ApplyEffect("Venom", AdventureCombatEntity::cxCodePoison, 4, 3);
            rEnemy->SetStunLevel(rCase.mRecovering ? 1 : 0);
        }
        const int tLines = rCase.mBlinds + rCase.mPoisons + (rCase.mRecovering ? 2 : 1);
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
            ASSERT_TRUE(rRecord->rImage && rRecord->rEntity);
            const CanvasRect tPortrait{ rRecord->mCurrentX, rRecord->mCurrentY,
                                        rRecord->mCurrentX + static_cast<float>(rRecord->rImage->GetTrueWidth()),
                                        rRecord->mCurrentY + static_cast<float>(rRecord->rImage->GetTrueHeight()) };
            const ktest::CanvasReadback tAlone([&] { rRecord->rImage->Draw(rRecord->mCurrentX, rRecord->mCurrentY); });
            const auto tName = BrightPoints(tAlone, tPortrait, 250);
            ASSERT_GT(tName.size(), 40u) << rRecord->rEntity->GetName() << " has no name on its portrait";
            EXPECT_GT(ShareStillBright(tScreen, tName, 240), 0.95f)
                << rRecord->rEntity->GetName() << "'s name is covered with " << tLines << " status lines";
        }
    }
}

// On the first turn every command the member can choose is drawn in its own colour, not
// in a grey that reads as "not now": the band of each icon above its name, as the panel
// shows it, has channels that differ. Surrender stood in a light grey and looked refused.
TEST_F(SampleCombatText, CommandsThatCanActDoNotLookGreyedOut)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    struct Command
    {
        const char* mName;
        float mX;
        float mY;
    };
    const Command cxCommands[] = { { "Attack", 259.0f, 563.0f }, { "Retreat", 448.0f, 685.0f }, { "Surrender", 511.0f, 685.0f } };
    for (const Command& rCommand : cxCommands) {
        const std::vector<uint8_t> tBand = tScreen.Region(rCommand.mX + 4.0f, rCommand.mY + 4.0f, rCommand.mX + 52.0f, rCommand.mY + 14.0f);
        ASSERT_FALSE(tBand.empty()) << rCommand.mName;
        double tSum[3] = {};
        for (size_t i = 0; i + 2 < tBand.size(); i += 3) {
            for (int c = 0; c < 3; c++) tSum[c] += tBand[i + static_cast<size_t>(c)];
        }
        const double tCount = static_cast<double>(tBand.size() / 3);
        const double tHigh = std::max({ tSum[0], tSum[1], tSum[2] }) / tCount;
        const double tLow = std::min({ tSum[0], tSum[1], tSum[2] }) / tCount;
        EXPECT_GT(tHigh - tLow, 40.0) << rCommand.mName << " is drawn in a grey of (" << tSum[0] / tCount << ", " << tSum[1] / tCount
                                      << ", " << tSum[2] / tCount << ")";
    }
}

// A command the player cannot use says why: Surrender in a fight that cannot be lost,
// Retreat in one that cannot be lost or fled. Highlighted, its help carries the reason;
// chosen, it is refused and the fight goes on. Where the command can act, no reason shows.
TEST_F(SampleCombatText, ARefusedRetreatOrSurrenderSaysWhy)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
    }
    auto PanelShows = [&](const char* pText) { return ShareOnThePanelLines(pText) > 0.95f; };
    struct Case
    {
        const char* mFlag;
        int mCell;
        const char* mReason;
    };
    const char* const cxNoFleeing = "There is no fleeing from this battle.";
    const char* const cxNoLosing = "This battle cannot be lost: no giving up.";
    const Case cxCases[] = { { "Unlosable", 14, cxNoLosing },
                             { "Unlosable", 13, cxNoFleeing },
                             { "Unretreatable", 13, cxNoFleeing },
                             { "Unretreatable", 14, nullptr } };
    for (const Case& rCase : cxCases) {
        const std::string tSet = std::string("AC_SetProperty(\"") + rCase.mFlag + "\", true)";
        ASSERT_TRUE(mLua->LoadLuaString(tSet.c_str()) && mLua->ExecuteLoadedFile()) << tSet;
        MoveCursorTo(rCase.mCell);
        ASSERT_EQ(Combat()->GetCommandCursor(), rCase.mCell);
        Tick(30);
        if (rCase.mReason) {
            EXPECT_TRUE(PanelShows(rCase.mReason)) << rCase.mFlag << ", cell " << rCase.mCell << ": \"" << rCase.mReason
                                                   << "\" is not on the panel";
            Tap(SDL_SCANCODE_Z);
            Tick(5);
            EXPECT_FALSE(Combat()->IsCombatEnding()) << rCase.mFlag << ", cell " << rCase.mCell;
        } else {
            EXPECT_FALSE(PanelShows(cxNoLosing) || PanelShows(cxNoFleeing)) << rCase.mFlag << ", cell " << rCase.mCell;
        }
        const std::string tClear = std::string("AC_SetProperty(\"") + rCase.mFlag + "\", false)";
        ASSERT_TRUE(mLua->LoadLuaString(tClear.c_str()) && mLua->ExecuteLoadedFile()) << tClear;
    }
    // With neither flag, neither command gives a reason.
    for (int tCell : { 13, 14 }) {
        MoveCursorTo(tCell);
        Tick(30);
        EXPECT_FALSE(PanelShows(cxNoLosing) || PanelShows(cxNoFleeing)) << "cell " << tCell;
    }
}

// The cursor can rest on a grid cell that holds no command, where Activate does
// nothing: the panel says the cell is empty instead of going blank, and Z there leaves
// the turn as it was. A cell with a command shows no such line.
TEST_F(SampleCombatText, AnEmptyCommandCellSaysItHoldsNothing)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
    }
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
    ASSERT_NE(rSmall, nullptr);
    const char* const cxEmpty = "Empty: no command here.";
    const ktest::CanvasReadback tInk([&] { rSmall->DrawText(596.0f, 590.0f, 0, 1.0f, cxEmpty); });
    const auto tEmptyLine = BrightPoints(tInk, cxWholeCanvas, cxGlyphLevel);
    ASSERT_FALSE(tEmptyLine.empty());
    struct Case
    {
        int mCell;
        bool mEmpty;
    };
    // Both sample members keep the grid's middle row and cell 12 free.
    const Case cxCases[] = { { 6, true }, { 0, false }, { 12, true }, { 5, true }, { 13, false }, { 9, true }, { 14, false } };
    for (const Case& rCase : cxCases) {
        MoveCursorTo(rCase.mCell);
        ASSERT_EQ(Combat()->GetCommandCursor(), rCase.mCell);
        Tick(30);
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        const float tShare = ShareStillBright(tScreen, tEmptyLine, cxGlyphLevel);
        if (rCase.mEmpty) {
            EXPECT_GT(tShare, 0.95f) << "cell " << rCase.mCell << " does not say it is empty";
            Tap(SDL_SCANCODE_Z);
            Tick(5);
            EXPECT_EQ(PlayerUp() != nullptr, true) << "cell " << rCase.mCell;
            EXPECT_EQ(Combat()->GetCommandCursor(), rCase.mCell);
            EXPECT_FALSE(Combat()->IsCombatEnding());
        } else {
            EXPECT_LT(tShare, 0.95f) << "cell " << rCase.mCell << " holds a command but reads as empty";
        }
    }
}

// F1's inspection screen hides the fight under it: the screen with it open is the
// inspection alone on black, nothing of the field, the party panel or the enemies
// showing through. It names the key that closes it, and that key closes it.
TEST_F(SampleCombatText, TheInspectionScreenIsOpaqueAndNamesItsCloseKey)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheInspection());
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    const ktest::CanvasReadback tAlone([&] { Combat()->RenderInspection(); });
    ASSERT_TRUE(tScreen.IsRead() && tAlone.IsRead());
    int tShowingThrough = 0;
    for (int y = 0; y < tScreen.GetHeight(); y++) {
        for (int x = 0; x < tScreen.GetWidth(); x++) {
            const auto tOn = tScreen.WindowPixel(x, y);
            const auto tOff = tAlone.WindowPixel(x, y);
            for (int c = 0; c < 3; c++) {
                if (std::abs(tOn[c] - tOff[c]) > 2) {
                    tShowingThrough++;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(tShowingThrough, 0) << "window pixels where the fight shows through the inspection";

    const char* rKey = ControlManager::KeyLabel("Cancel");
    ASSERT_NE(SDL_GetScancodeFromName(rKey), SDL_SCANCODE_UNKNOWN) << rKey << " names no key";
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    const std::string tHint = std::string(rKey) + ": back to the battle";
    float tBest = 0.0f;
    for (int y = 600; y < 768 - rMain->GetTextHeight(); y++) {
        const ktest::CanvasReadback tLine([&] { rMain->DrawText(468.0f, static_cast<float>(y), 8, 1.0f, tHint.c_str()); });
        tBest = std::max(tBest, ShareStillBright(tScreen, BrightPoints(tLine, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel));
        if (tBest > 0.95f) break;
    }
    EXPECT_GT(tBest, 0.95f) << "\"" << tHint << "\" is not on the inspection screen";

    Tap(SDL_GetScancodeFromName(rKey));
    Tick(2);
    EXPECT_FALSE(Combat()->IsInspecting()) << rKey << " does not close the inspection";
}

// Riposte does what its help says: Zev guards, his evade rises by 15 for two turns, the
// field shows "+Evade (15)" over him, and the help promises that and no counter-attack.
TEST_F(SampleCombatText, RiposteGuardsZevAsItsHelpSays)
{
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rZev = ZevUp();
        ASSERT_NE(rZev, nullptr);
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        MoveCursorTo(0);
        Tick(30);
    }
    const char* const cxHelp = "On guard: +15 evade for 2 turns.";
    EXPECT_GT(ShareOnThePanelLines(cxHelp), 0.95f) << "\"" << cxHelp << "\" is not on the panel";

    const int tEvadeBefore = rZev->ComputeTotalModifier(AdventureCombatEntity::cxCodeEvade);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_Z);
    bool tShown = false;
    for (int i = 0; i < 300 && !tShown; i++) {
        Tick();
        for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rAnimation = static_cast<const AdventureCombatAnimation*>(rEntry->rData);
            if (rAnimation && rAnimation->GetText() && std::strcmp(rAnimation->GetText(), "+Evade (15)") == 0) tShown = true;
        }
    }
    EXPECT_TRUE(tShown) << "no +Evade (15) over Zev";
    EXPECT_EQ(rZev->ComputeTotalModifier(AdventureCombatEntity::cxCodeEvade), tEvadeBefore + 15);
}

// A golem quick enough to strike first in a round waits until the round's banner has
// gone: while its move's name, its damage numbers and the struck card's falling health
// play out, none of the banner's letters is drawn over the field. (The party walks into
// the golem unseen and opens the fight, so the golem's first chance is the second round.)
TEST_F(SampleCombatText, AnEnemysFirstStrikeWaitsUntilTheTurnBannerHasGone)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AdventureCombatEntity*>(rEntry->rData)->SetBaseIni(1000);
    }
    for (int tTurns = 0; tTurns < 4 && Combat()->GetRoundNumber() < 2; tTurns++) {
        ASSERT_NE(WaitForPlayer(), nullptr);
        AttackTheFirstTarget();
        for (int i = 0; i < 600 && Combat()->GetRoundNumber() < 2 && !PlayerUp(); i++) Tick();
    }
    ASSERT_EQ(Combat()->GetRoundNumber(), 2);
    BirchFont* rDamage = DataLibrary::Fetch()->GetFont("Adventure Combat Damage");
    ASSERT_NE(rDamage, nullptr);
    // Every letter of the banner on its way down and at rest.
    std::vector<ktest::CanvasPoint> tBanner;
    const char* const cText = "TURN 2";
    for (float tY : { -20.0f, 0.0f, 20.0f, 35.0f }) {
        const ktest::CanvasReadback tAlone([&] {
            rDamage->DrawText(683.0f - static_cast<float>(rDamage->GetTextWidth(cText)) * 0.5f, tY, 0, 1.0f, cText);
        });
        const auto tPoints = BrightPoints(tAlone, cxWholeCanvas, cxGlyphLevel);
        tBanner.insert(tBanner.end(), tPoints.begin(), tPoints.end());
    }
    ASSERT_FALSE(tBanner.empty());
    // From the golem's first move on until the first member's panel is up; the ticks that
    // show the move's name box, which lies where the banner's letters fall, are skipped.
    bool tActed = false;
    int tLooked = 0;
    float tWorst = 0.0f;
    for (int i = 0; i < 600 && InCombat() && !PlayerUp(); i++) {
        Tick();
        tActed = tActed || Combat()->GetTurnPhase() == 3;
        if (!tActed || Combat()->IsShowingAttackName()) continue;
        tLooked++;
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        tWorst = std::max(tWorst, ShareStillBright(tScreen, tBanner, cxGlyphLevel));
    }
    ASSERT_TRUE(tActed) << "no golem acted before the party";
    ASSERT_GT(tLooked, 0);
    EXPECT_LT(tWorst, 0.02f) << "the banner's letters show while the golem's strike plays out";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// As the victory band is revealed from the left, the word it carries keeps inside the
// part already shown: no letter stands on the bare backdrop past the band's edge.
TEST_F(SampleCombatText, TheVictoryWordStaysOnTheRevealedBand)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (int tTurns = 0; tTurns < 60 && WaitForPlayer(); tTurns++) AttackTheFirstTarget();
        ASSERT_TRUE(Combat()->IsCombatEnding() && Combat()->IsVictory());
        for (int i = 0; i < 3000 && InCombat() && Combat()->GetEndingStage() < 2; i++) Tick();
        ASSERT_EQ(Combat()->GetEndingStage(), 2);
    }
    const CanvasRect tBand = PlaceOf("Root/Images/AdventureUI/Victory/BannerBig");
    ASSERT_FALSE(tBand.IsEmpty());
    int tWithWord = 0;
    for (int i = 0; i < 60 && Combat()->GetEndingStage() == 2; i++) {
        const float tShown = std::min(1.0f, static_cast<float>(Combat()->GetEndingTimer()) / 35.0f);
        CanvasRect tRevealed = tBand;
        tRevealed.mRight = tBand.mLeft + (tBand.mRight - tBand.mLeft) * tShown;
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        const auto tBright = BrightPoints(tScreen, cxWholeCanvas, cxGlyphLevel);
        const CanvasRect tWord = BoundsOf(tBright);
        if (!tWord.IsEmpty()) {
            tWithWord++;
            // A pixel of slack for the window's rounding.
            const CanvasRect tSlack{ tRevealed.mLeft - 1.0f, tRevealed.mTop - 1.0f, tRevealed.mRight + 1.0f, tRevealed.mBottom + 1.0f };
            EXPECT_TRUE(tSlack.Holds(tWord)) << "at " << Combat()->GetEndingTimer() << " the word reaches x " << tWord.mRight
                                             << ", the band is shown to x " << tRevealed.mRight;
        }
        Tick();
    }
    EXPECT_GT(tWithWord, 5) << "the word is hardly seen while its band is revealed";
}

// The inspection screen says what its figures are: the resistance column is labelled as
// the damage taken in percent of normal, and a poisoned golem's poison card gives its
// strength as the damage each turn takes.
TEST_F(SampleCombatText, TheInspectionLabelsResistancesAndDamageOverTime)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
    }
    AdventureCombatEntity* rGolem = static_cast<AdventureCombatEntity*>(Combat()->GetEnemyList()->GetHeadEntry()->rData);
    ASSERT_NE(rGolem, nullptr);
    rGolem->ApplyEffect("Poison", AdventureCombatEntity::cxCodePoison, 1, 3);
    Tick(60);
    Tap(SDL_SCANCODE_F1);
    Tick(5);
    ASSERT_TRUE(Combat()->IsInspecting());
    // The golem follows the party's two members in the list.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tick(2);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    struct Case
    {
        const char* mText;
        float mX;
        int mFlags;
        int mFromY;
        int mToY;
    };
    const Case cCases[] = {
        { "Damage taken, % of normal (100 = normal)", 350.0f, 0, 300, 720 },
        { "1 dmg/turn", 1330.0f, 32, 40, 200 },
    };
    // The poison card's heading, which the value must not run into.
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const ktest::CanvasReadback tHeading([&] { rHeader->DrawText(1162.0f, 55.0f, 8, 1.0f, " Poison (3 turns)"); });
    const CanvasRect tHeadingBox = BoundsOf(BrightPoints(tHeading, cxWholeCanvas, cxGlyphLevel));
    ASSERT_GT(ShareStillBright(tScreen, BrightPoints(tHeading, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel), 0.95f);
    for (const Case& rCase : cCases) {
        float tBest = 0.0f;
        CanvasRect tFound;
        for (int y = rCase.mFromY; y < rCase.mToY && tBest < 0.95f; y++) {
            const ktest::CanvasReadback tLine([&] { rMain->DrawText(rCase.mX, static_cast<float>(y), rCase.mFlags, 1.0f, rCase.mText); });
            const auto tGlyphs = BrightPoints(tLine, cxWholeCanvas, cxGlyphLevel);
            tBest = std::max(tBest, ShareStillBright(tScreen, tGlyphs, cxGlyphLevel));
            tFound = BoundsOf(tGlyphs);
        }
        EXPECT_GT(tBest, 0.95f) << "\"" << rCase.mText << "\" is not on the inspection screen";
        EXPECT_FALSE(tFound.Overlaps(tHeadingBox)) << "\"" << rCase.mText << "\" runs into the card's heading";
    }
}

// A member's own states show as the enemies' do: Zev, poisoned and then winded by his
// Lunge, has both named beside his frame in the top left, and the inspection names the
// winded state under his figures.
TEST_F(SampleCombatText, APartyMembersStatesShowBesideItsFrameAndInTheInspection)
{
    AdventureCombatEntity* rZev = ZevUpAgainstLastingFoes();
    ASSERT_NE(rZev, nullptr);
    {
        ktest::StderrCapture tQuiet;
        rZev->ApplyEffect("Poison", AdventureCombatEntity::cxCodePoison, 1, 3);
        // Lunge, the second of his Skills, at the first foe.
        UseTheSecondSkill();
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_STRCASEEQ(rZev->GetInternalState(), "Winded");
    ASSERT_TRUE(rZev->IsEffectPresent("Poison"));
    const std::string tWords = AdventureCombatUI::ComputeStateWords(rZev);
    EXPECT_NE(tWords.find("Poison"), std::string::npos) << tWords;
    EXPECT_NE(tWords.find("Winded"), std::string::npos) << tWords;
    BirchFont* rDescription = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_TRUE(rDescription && rMain);
    // Somewhere right of the frames in the top left, on a frame's line.
    const ktest::CanvasReadback tField([&] { Combat()->Render(); });
    float tBest = 0.0f;
    const float tHalf = static_cast<float>(rDescription->GetTextHeight()) / 2.0f;
    for (int x = 150; x < 300 && tBest < 0.95f; x++) {
        for (int tRow = 0; tRow < 2 && tBest < 0.95f; tRow++) {
            const ktest::CanvasReadback tLine([&] {
                rDescription->DrawText(static_cast<float>(x), 17.0f + 23.0f * tRow - tHalf, 0, 1.0f, tWords.c_str());
            });
            tBest = std::max(tBest, ShareStillBright(tField, BrightPoints(tLine, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel));
        }
    }
    EXPECT_GT(tBest, 0.95f) << "\"" << tWords << "\" is not beside Zev's frame";

    Tap(SDL_SCANCODE_F1);
    Tick(5);
    ASSERT_TRUE(Combat()->IsInspecting());
    for (int i = 0; i < 4 && Combat()->GetInspectionEntry(Combat()->GetInspectionCursor()) != rZev; i++) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Combat()->GetInspectionEntry(Combat()->GetInspectionCursor()), rZev);
    Tick(2);
    const ktest::CanvasReadback tInspection([&] { Combat()->Render(); });
    tBest = 0.0f;
    for (int y = 100; y < 330 && tBest < 0.95f; y++) {
        const ktest::CanvasReadback tLine([&] { rMain->DrawText(350.0f, static_cast<float>(y), 0, 1.0f, "State: Winded"); });
        tBest = std::max(tBest, ShareStillBright(tInspection, BrightPoints(tLine, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel));
    }
    EXPECT_GT(tBest, 0.95f) << "the inspection does not name Zev's winded state";
    // Under it, the move of his own that ends it, inside the figures' panel (whose
    // resistance column ends at x 598).
    const float h = static_cast<float>(rMain->GetTextHeight());
    tBest = 0.0f;
    float tAt = 0.0f;
    for (int y = 100; y < 330 && tBest < 0.95f; y++) {
        const ktest::CanvasReadback tLine([&] { rMain->DrawText(350.0f, static_cast<float>(y) + h, 0, 1.0f, "Ends with Riposte."); });
        tBest = std::max(tBest, ShareStillBright(tInspection, BrightPoints(tLine, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel));
        tAt = static_cast<float>(y) + h;
    }
    EXPECT_GT(tBest, 0.95f) << "the inspection does not say what ends Zev's winded state";
    EXPECT_LE(350.0f + static_cast<float>(rMain->GetTextWidth("Ends with Riposte.")), 598.0f);
    EXPECT_LT(tAt + h, 304.0f) << "the line runs into the resistances' title";
}
