// Combat abilities: so far the combat-sound queue.
#include "adventure/combat/AdventureCombatAction.h"

#include "present/audio/AudioManager.h"

char* AdventureCombatAction::xQueuedSound = nullptr;
int AdventureCombatAction::xQueuedSoundPriority = -1;

AdventureCombatAction::AdventureCombatAction()
{
    mType = cxTypeCode;
}

bool AdventureCombatAction::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == AdventureCombatActionCategory::cxTypeCode;
}

void AdventureCombatAction::HandleCombatActionSounds()
{
    if (xQueuedSoundPriority == -1) return;
    AudioManager* rAudio = AudioManager::Fetch();
    if (rAudio && xQueuedSound) rAudio->PlaySound(xQueuedSound);
    xQueuedSoundPriority = -1;
}
