// Rows of the text level's popup menus.
#include "textadv/level/PopupCommand.h"

#include "core/base/Common.h"

#include <cstdlib>

// Gives a menu row two owned strings, both nulled before ResetString sees them, and frees them
// ahead of the malloc-style record that holds them.
void PopupCommand::Initialize()
{
    mText = nullptr;
    mCommand = nullptr;
    ResetString(mText, "Unnamed");
    ResetString(mCommand, "Unnamed");
}

void PopupCommand::DeleteThis(void* pCommand)
{
    if (!pCommand) return;
    PopupCommand* rCommand = static_cast<PopupCommand*>(pCommand);
    free(rCommand->mText);
    free(rCommand->mCommand);
    free(rCommand);
}
