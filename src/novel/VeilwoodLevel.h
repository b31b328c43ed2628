// The visual-novel level. Only its checkpoint-replay switch exists so far.
#pragma once

class VeilwoodLevel
{
public:
    // Set while a loaded save replays its script up to the save's checkpoint.
    static bool xIsRunningToCheckpoint;
};
