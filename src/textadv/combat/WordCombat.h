// The word-card combat that the text level runs in place of its input. For now
// only the handler object the level owns; the combat comes with word-card combat.
#pragma once

class WordCombat
{
public:
    WordCombat() = default;
    ~WordCombat() = default;
    WordCombat(const WordCombat&) = delete;
    WordCombat& operator=(const WordCombat&) = delete;
};
