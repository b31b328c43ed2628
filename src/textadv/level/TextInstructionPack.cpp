// Queued instructions of the text level and how their payloads are freed.
#include "textadv/level/TextInstructionPack.h"

#include "textadv/level/TextImagePack.h"
#include "textadv/level/TextScriptExecPack.h"

#include <cstdlib>

void TextInstructionPack::Initialize()
{
    mType = 0;
    mData = nullptr;
}

void TextInstructionPack::DeleteThis(void* pPack)
{
    if (!pPack) return;
    TextInstructionPack* rPack = static_cast<TextInstructionPack*>(pPack);
    // Every payload is a plain block: copied text, an image record or a script call.
    free(rPack->mData);
    free(rPack);
}
