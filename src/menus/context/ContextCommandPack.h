// What a scripted context command of the player needs once chosen: who calls it, on
// whom, and which command. Kept as ids, found again when the option runs, so a
// command chosen after any of them was deleted does nothing. Allocated with the
// tracked allocator: the option that owns it frees it.
#pragma once

struct ContextCommandPack
{
    int mCallerID;
    int mTargetID;
    int mOptionID;

    void Initialize()
    {
        mCallerID = 0;
        mTargetID = 0;
        mOptionID = 0;
    }
};
