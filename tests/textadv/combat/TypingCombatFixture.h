// A typing combat made inside the text level fixture's world: the combat's three
// fonts as aliases of the fixture's 10 x 20 test font, its sounds and closing music
// registered on the virtual-time mixer, keys fed to the control manager one per
// tick, and rand() seeded per test.
#pragma once
#include "../level/TextLevelFixture.h"
#include "core/base/BirchLinkedList.h"
#include "support/ValueGuard.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/TypingCombat.h"

#include <SDL.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ktest {

class TypingCombatTest : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        InstallCombatResources();
        for (const char* rName : { "World|ButtonClick", "Combat|MonsterDie", "Combat|Impact_Strike", "Combat|Impact_Pierce" }) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rName) + "\", \"AsSound\", \"AsSample\", \"" +
                            mWorkDir.File("beep.wav") + "\")"));
        }
        for (const char* rName : { "CombatVictory", "DesolateShort" }) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rName) + "\", \"AsMusic\", \"AsSample\", \"" +
                            mWorkDir.File("beep.wav") + "\")"));
        }
        srand(7);
        mCombat = std::make_unique<TypingCombat>();
    }
    void TearDown() override
    {
        mCombat.reset();
        TextLevelTest::TearDown();
    }

    virtual void InstallCombatResources()
    {
        InstallSkinResources();
        for (const char* rAlias : { "Typing Combat Header", "Typing Combat Medium", "Typing Combat Command" }) {
            if (!mLibrary->FontAliasExists(rAlias)) mLibrary->RegisterFontAlias("Test Font", rAlias);
        }
        Image("Root/Images/TxtAdv/UI/CombatWordBorderCard");
        Image("Root/Images/AdventureUI/Dialogue/BorderCard");
        for (const char* rName : { "TextAdventureMapParts", "TextAdventureScrollbar", "PopupBorderCard", "TextInput" }) {
            Image(std::string("Root/Images/AdventureUI/Dialogue/") + rName);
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
    // A letter key held through one tick and released in the next.
    void TypeLetter(char pLetter)
    {
        const int tCode = SDL_SCANCODE_A + (pLetter - 'a');
        mControls->InformOfPress(tCode, -2, -2);
        Step();
        mControls->InformOfRelease(tCode, -2, -2);
        Step();
    }
    void TypeWord(const std::string& pWord)
    {
        for (char tLetter : pWord) TypeLetter(tLetter);
    }

    // A prepared combat at the start of its first typing tick.
    void StartCombat(const std::vector<std::string>& pAttack, const std::vector<std::string>& pDefend,
                     int pDifficulty = 1)
    {
        mCombat->SetDifficulty(pDifficulty);
        mCombat->Initialize();
        for (const std::string& rWord : pAttack) mCombat->RegisterAttackWord(rWord.c_str());
        for (const std::string& rWord : pDefend) mCombat->RegisterDefendWord(rWord.c_str());
    }
    // Without enemies the combat would be won at once, so one sturdy enemy stands in.
    void FinishSetUp(bool pDefaultEnemy = true)
    {
        if (pDefaultEnemy && mCombat->GetEnemies()->GetListSize() == 0) {
            mCombat->RegisterEnemy(100, 1, 0, "Root/Images/Missing");
        }
        mCombat->BeginPlayerAttackTurn();
        Step(TypingCombat::cxIntroTicks + TypingCombat::cxPreTurnTicks);
    }

    std::vector<std::string> Names(BirchLinkedList* pList) const
    {
        std::vector<std::string> tNames;
        for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tNames.push_back(rEntry->rName);
        return tNames;
    }
    CombatEnemyPack* Enemy(int pSlot) const
    {
        return static_cast<CombatEnemyPack*>(mCombat->GetEnemies()->GetElementBySlot(pSlot));
    }
    int SlotOf(const std::string& pWord) const
    {
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = mCombat->GetChoices()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
            if (pWord == rEntry->rName) return tSlot;
        }
        return -1;
    }
    bool MusicIs(const char* pName) const
    {
        return mAudio->GetPlayingMusic() && mAudio->GetPlayingMusic() == mAudio->GetMusicPack(pName);
    }

    ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    std::unique_ptr<TypingCombat> mCombat;
};

} // namespace ktest
