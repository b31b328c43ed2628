// The dance minigame's least form: found through the adventure level that hosts it.
#include "minigames/DAvaVurovGame.h"

#include "adventure/field/AdventureLevel.h"

DAvaVurovGame* DAvaVurovGame::Fetch()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    return rLevel ? rLevel->GetDanceMinigame() : nullptr;
}
