// The timers of the turn banner, the turn-order strip and the player panel, which
// the round flow steps and waits on.
#include "adventure/combat/AdventureCombatUI.h"

#include <cstdio>
#include <cstring>

void AdventureCombatUI::BeginNextTurnAnimation(int pRound)
{
    mRoundNumber = pRound < 1 ? 1 : pRound;
    mTurnBannerActive = true;
    mTurnBannerTimer = 0;
    char tText[32];
    snprintf(tText, sizeof(tText), "TURN %i", mRoundNumber);
    mTurnBannerLength = static_cast<int>(strlen(tText));
}

void AdventureCombatUI::UpdateNextTurn()
{
    if (!mTurnBannerActive) return;
    mTurnBannerTimer++;
    if (mTurnBannerTimer >= 8 * mTurnBannerLength + 90) mTurnBannerActive = false;
}

void AdventureCombatUI::UpdateTurnOrder()
{
    int& rTimer = mTurnStripMode == 1 ? mTurnStripSlideTimer : mTurnStripAdvanceTimer;
    if (mTurnStripMode != 1 && mTurnStripMode != 2) return;
    rTimer++;
    if (rTimer >= 30) {
        rTimer = 0;
        mTurnStripMode = 0;
    }
}

void AdventureCombatUI::UpdatePlayerPanel()
{
    if (mPlayerPanelMode >= 0 && mPlayerPanelMode <= 2 && mPlayerPanelTimer < 60) mPlayerPanelTimer++;
}
