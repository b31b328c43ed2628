// The adventure pause menu's least form: shown and hidden, no screens yet.
#include "adventure/inventory/AdventureMenu.h"

#include "adventure/field/AdventureLevel.h"

char* AdventureMenu::xRestResolveScript = nullptr;

void AdventureMenu::Hide()
{
    if (mIsVisible) mStartedHidingThisTick = true;
    mIsVisible = false;
}

void AdventureMenu::Update()
{
    mStartedHidingThisTick = false;
}

void AdventureMenu::ExecuteRest()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return;
    rLevel->WipeDestroyedEnemies();
    rLevel->SpawnEnemies();
    rLevel->PulseIgnore(AdventureLevel::xLastIgnorePulse);
}
