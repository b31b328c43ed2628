// Lump and texture names as hash keys: eight characters at most, ASCII letters
// without regard to case, ending at the first zero. Two names have equal keys exactly
// when CompareEight finds them equal.
#pragma once
#include <cstdint>

inline uint64_t WADNameKey(const char* pName)
{
    uint64_t tKey = 0;
    for (int i = 0; i < 8 && pName[i]; i++) {
        char tChar = pName[i];
        if (tChar >= 'a' && tChar <= 'z') tChar = static_cast<char>(tChar - 'a' + 'A');
        tKey |= static_cast<uint64_t>(static_cast<uint8_t>(tChar)) << (8 * i);
    }
    return tKey;
}
