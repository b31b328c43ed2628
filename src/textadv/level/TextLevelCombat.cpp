// The text level's combat hookup: the player's statistics between combats, starting
// and finalizing a combat of the chosen style, its tick and drawing in place of the
// level's input, the victory or defeat script, and reading the outcome back.
#include "textadv/level/TextLevel.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/wordcards/WordCombat.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int cxTypingCombat = 1;
constexpr int cxWordCombat = 2;
constexpr int cxVictory = 2;
// The fifth player value typing combat keeps; it plays no part in the rules.
constexpr int cxTypingFifthValue = 7;

} // namespace

void TextLevel::SetPlayerStats(int pHP, int pHPMax, int pAttack, int pDefense, const char* pPortraitPath)
{
    mPlayerHPMax = pHPMax < 1 ? 1 : pHPMax;
    mPlayerHP = pHP > mPlayerHPMax ? mPlayerHPMax : pHP;
    if (mPlayerHP < 0) mPlayerHP = 0;
    mPlayerAttack = pAttack;
    mPlayerDefense = pDefense;
    ResetString(mPlayerPortraitPath, pPortraitPath);
}

void TextLevel::SetCombatScripts(const char* pVictoryPath, const char* pDefeatPath)
{
    ResetString(mVictoryScript, pVictoryPath);
    ResetString(mDefeatScript, pDefeatPath);
}

void TextLevel::ActivateCombat()
{
    mCombatState = mCombatType;
    if (mCombatType == cxTypingCombat) {
        if (!mTypingCombat) mTypingCombat = new TypingCombat();
        mTypingCombat->Initialize();
        mTypingCombat->SetPlayerStats(mPlayerHP, mPlayerHPMax, mPlayerAttack, mPlayerDefense, cxTypingFifthValue,
                                      mPlayerPortraitPath);
    } else if (mCombatType == cxWordCombat) {
        DuckAmbientTracks();
        if (!mWordCombat) mWordCombat = new WordCombat();
        mWordCombat->Initialize();
        if (mCombatActiveMode) mWordCombat->SetActiveCombat();
        else mWordCombat->SetTurnCombat();
    } else {
        DebugManager::ForcePrint("Warning: Unable to activate combat. Use TL_SetProperty(\"Set Combat Type\", iType) to "
                                 "specify one on boot.\n");
        mCombatState = 0;
    }
}

void TextLevel::FinalizeCombat()
{
    if (mCombatState == cxTypingCombat && mTypingCombat) mTypingCombat->BeginPlayerAttackTurn();
    else if (mCombatState == cxWordCombat && mWordCombat) mWordCombat->Finalize();
}

void TextLevel::UpdateCombat(bool& rGone)
{
    rGone = false;
    int tResolution = 0;
    if (mCombatState == cxTypingCombat && mTypingCombat) {
        mTypingCombat->Update();
        tResolution = mTypingCombat->GetCombatResolution();
    } else if (mCombatState == cxWordCombat && mWordCombat) {
        mWordCombat->Update();
        tResolution = mWordCombat->GetCombatResolution();
    }
    if (tResolution == 0 || tResolution == 1) return;

    mCombatState = 0;
    // The script may replace its own path or hand over another level, so it runs
    // from a copy and nothing of the level is touched afterwards.
    const char* rPath = tResolution == cxVictory ? mVictoryScript : mDefeatScript;
    if (!rPath) return;
    char* tScript = InitializeString("%s", rPath);
    rGone = !RunScriptFromTick(this, tScript);
    free(tScript);
}

void TextLevel::RenderCombat()
{
    if (mCombatState == cxTypingCombat && mTypingCombat) mTypingCombat->Render();
    else if (mCombatState == cxWordCombat && mWordCombat) mWordCombat->Render();
}

void TextLevel::ReresolveStatsAfterCombat()
{
    // By the stored type, not the state: scripts call this after the combat has closed.
    if (mCombatType == cxTypingCombat && mTypingCombat) {
        mPlayerHP = mTypingCombat->GetPlayerHP();
    } else if (mCombatType == cxWordCombat && mWordCombat) {
        mPlayerHP = mWordCombat->GetPlayerHP();
        mPlayerPotions = mWordCombat->GetPotions();
    }
}
