// One row of a popup menu: the text shown and the command it sends.
#pragma once

struct PopupCommand
{
    char* mText;
    char* mCommand;

    void Initialize();
    static void DeleteThis(void* pCommand);
};
