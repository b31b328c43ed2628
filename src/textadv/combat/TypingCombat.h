// The typing duel that the text level runs in place of its input. For now only
// the handler object the level owns; the duel itself comes with typing combat.
#pragma once

class TypingCombat
{
public:
    TypingCombat() = default;
    ~TypingCombat() = default;
    TypingCombat(const TypingCombat&) = delete;
    TypingCombat& operator=(const TypingCombat&) = delete;
};
