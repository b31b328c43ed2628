// A breakdown line starts without icon or text.
#include "textadv/wordcards/SentencePack.h"

void SentencePack::Init()
{
    rIcon = nullptr;
    mText[0] = '\0';
}
