// One button of the node editor's overlay: its text, where its text starts, the
// command it runs and the group it belongs to (0 overlay, 1 node panel, 2 dialog).
#pragma once
#include <cstdint>

struct CommandPack
{
    static constexpr int cxNameSize = 32;
    static constexpr float cxLayoutHeight = 60.0f;

    char mName[cxNameSize];
    float mX;
    float mY;
    int mCommand;
    uint8_t mGroup;
    float mHeight;
};
