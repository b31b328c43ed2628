// A word-card combat made inside the text level fixture's world: its three fonts
// as aliases of the fixture's 10 x 20 test font, its 39 images as empty 16 x 16
// bitmaps (so its resources are ready), its sounds and music registered on the
// virtual-time mixer, mouse presses fed to the control manager one per tick, and
// rand() seeded per test.
#pragma once
#include "../level/TextLevelFixture.h"
#include "core/base/BirchLinkedList.h"
#include "support/ValueGuard.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/SentencePack.h"
#include "textadv/wordcards/WordCard.h"
#include "textadv/wordcards/WordCombat.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ktest {

inline const std::vector<std::string>& WordCombatImageNames()
{
    static const std::vector<std::string> cxNames = {
        "AttackBarFrame", "AttackBarFill", "Bar_Heart", "Bar_Shield", "Bar_ShieldOrbit", "Btn_Ace", "Btn_Act",
        "Btn_Draw", "Btn_Shuffle", "Btn_Shuffle_Highlight", "Btn_Surrender", "Btn_Potion", "Card_And", "Card_Of",
        "Card_AndOfHighlight", "Card_Attack", "Card_Death", "Card_Defend", "Card_Earth", "Card_Fire", "Card_Joker",
        "Card_Highlight", "Card_Life", "Card_Water", "Card_Wind", "ExpandableFrameL", "ExpandableFrameM",
        "ExpandableFrameR", "HealthBarFrame", "HealthBarFill", "Icon_Attack", "Icon_Death", "Icon_Defend",
        "Icon_Earth", "Icon_Fire", "Icon_Life", "Icon_Water", "Icon_Wind", "Static_WordDivider",
    };
    return cxNames;
}

class WordCombatTest : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        InstallCombatResources();
        for (const char* rName : { "Combat|MonsterDie", "Combat|Impact_Pierce", "Combat|Impact_Pierce_Crit",
                                   "Combat|Impact_Buff", "Combat|Impact_Debuff", "Combat|Impact_Slash",
                                   "Combat|Impact_Strike_Crit", "Combat|AttackMiss", "Combat|Heal", "Menu|Failed",
                                   "World|TakeItem", "World|FlipSwitch" }) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rName) + "\", \"AsSound\", \"AsSample\", \"" +
                            mWorkDir.File("beep.wav") + "\")"));
        }
        for (const char* rName : { "Doll|BattleTheme", "Doll|BattleThemeOutro" }) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rName) + "\", \"AsMusic\", \"AsSample\", \"" +
                            mWorkDir.File("beep.wav") + "\")"));
        }
        srand(11);
        mCombat = std::make_unique<WordCombat>();
        mCombat->Initialize();
    }
    void TearDown() override
    {
        mCombat.reset();
        TextLevelTest::TearDown();
    }

    virtual void InstallCombatResources()
    {
        InstallSkinResources();
        for (const char* rAlias : { "Word Combat Medium", "Word Combat Header", "Word Combat Cards" }) {
            if (!mLibrary->FontAliasExists(rAlias)) mLibrary->RegisterFontAlias("Test Font", rAlias);
        }
        // Images a test installed before keep their own sizes.
        for (const std::string& rName : WordCombatImageNames()) {
            BirchBitmap* rImage = Image("Root/Images/Thornhouse/Combat/" + rName);
            if (rImage->GetTrueWidth() == 0) rImage->SetTrueSizes(16, 16);
        }
    }

    // One tick of the combat alone, with the input of this tick.
    void Step(int pTicks = 1)
    {
        for (int i = 0; i < pTicks; i++) {
            mControls->Update(false, false);
            mCombat->Update();
            mControls->PostUpdate();
        }
    }
    // The left button pressed at a canvas point through one tick and released in the next.
    void ClickAt(float pX, float pY)
    {
        MoveMouse(static_cast<int>(pX), static_cast<int>(pY));
        mControls->InformOfPress(-2, 1, -2);
        Step();
        mControls->InformOfRelease(-2, 1, -2);
        Step();
    }
    void ClickRect(const TwoDimensionReal& pRect) { ClickAt(pRect.mXCenter, pRect.mYCenter); }
    // Clicks a card where it stands once its slide is over.
    void ClickCard(const WordCard* pCard)
    {
        const TwoDimensionReal tBox = pCard->GetDimensions();
        ClickAt(tBox.mXCenter, tBox.mYCenter);
    }

    // A deck card with these values, returned for placing.
    WordCard* Card(int pType, int pEffect, int pSeverity, const char* pWord, uint8_t pElements)
    {
        mCombat->RegisterNewCard(pType, pEffect, pSeverity, pWord, pElements, false);
        return static_cast<WordCard*>(mCombat->GetDeck()->GetTail());
    }
    WordCard* Word(int pSeverity, uint8_t pElements, const char* pWord = "word")
    {
        return Card(WordCard::cxKindWord, 0, pSeverity, pWord, pElements);
    }
    WordCard* And() { return Card(WordCard::cxKindAnd, 0, 1, "and", 0); }
    WordCard* Of() { return Card(WordCard::cxKindOf, 0, 1, "of", 0); }
    WordCard* Attack(int pSeverity = 1) { return Card(WordCard::cxKindAction, WordCard::cxEffectAttack, pSeverity, "strike", 0); }
    WordCard* Defend(int pSeverity = 1) { return Card(WordCard::cxKindAction, WordCard::cxEffectDefend, pSeverity, "guard", 0); }
    // Places each card in turn where the combat puts it; all must find a place.
    void Place(const std::vector<WordCard*>& pCards)
    {
        for (WordCard* rCard : pCards) ASSERT_TRUE(mCombat->AutoplaceCard(rCard)) << rCard->GetDisplayString();
    }

    CombatEnemyPack* Enemy(int pSlot) const
    {
        return static_cast<CombatEnemyPack*>(mCombat->GetEnemies()->GetElementBySlot(pSlot));
    }
    std::vector<std::string> BreakdownLines() const
    {
        std::vector<std::string> tLines;
        for (BirchLinkedListEntry* rEntry = mCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tLines.push_back(static_cast<SentencePack*>(rEntry->rData)->mText);
        }
        return tLines;
    }
    bool HasLine(const std::string& pLine) const
    {
        for (const std::string& rLine : BreakdownLines()) {
            if (rLine == pLine) return true;
        }
        return false;
    }
    bool MusicIs(const char* pName) const
    {
        return mAudio->GetPlayingMusic() && mAudio->GetPlayingMusic() == mAudio->GetMusicPack(pName);
    }

    ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    std::unique_ptr<WordCombat> mCombat;
};

} // namespace ktest
