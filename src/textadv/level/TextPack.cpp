// Lines of the text log.
#include "textadv/level/TextPack.h"

#include <cstdlib>

// Sets up and frees log lines; the text is freed before the record that points to it.
void TextPack::Initialize()
{
    mText = nullptr;
    mRevealTimer = 0;
}

void TextPack::DeleteThis(void* pPack)
{
    if (!pPack) return;
    TextPack* rPack = static_cast<TextPack*>(pPack);
    free(rPack->mText);
    free(rPack);
}
