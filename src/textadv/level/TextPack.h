// One line of the text level's log and the tick count that reveals it.
#pragma once

struct TextPack
{
    // Owned.
    char* mText;
    // Counts up every tick; the line shows from 0 on.
    int mRevealTimer;

    void Initialize();
    static void DeleteThis(void* pPack);
};
