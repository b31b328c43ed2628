// Visual-novel dialogue engine.
#include "novel/VeilwoodDialogue.h"

#include "core/Common.h"

#include <cstring>

VeilwoodDialogue* VeilwoodDialogue::Fetch()
{
    static VeilwoodDialogue* xEngine = new VeilwoodDialogue();
    return xEngine;
}

void VeilwoodDialogue::SetPlayerName(const char* pName)
{
    if (!pName) return;
    CopyBounded(mPlayerName, sizeof(mPlayerName), pName);
}

char* VeilwoodDialogue::ComposeCharacterList() const
{
    // No character slot can be occupied before the dialogue shows characters.
    return InitializeString("Nobody");
}

void VeilwoodDialogue::ShowCharacterBySet(const char*)
{
}
