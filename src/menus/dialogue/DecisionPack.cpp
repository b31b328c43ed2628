// Decision records of the dialogue box.
#include "menus/dialogue/DecisionPack.h"

#include <cstdlib>

// Clears and frees decision records. The strings must be null or heap-allocated, since DeleteThis
// passes each of them to free.
void DecisionPack::Initialize()
{
    mText = nullptr;
    mScript = nullptr;
    mArgument = nullptr;
}

void DecisionPack::DeleteThis(void* pPack)
{
    DecisionPack* rPack = static_cast<DecisionPack*>(pPack);
    if (!rPack) return;
    free(rPack->mText);
    free(rPack->mScript);
    free(rPack->mArgument);
    free(rPack);
}
