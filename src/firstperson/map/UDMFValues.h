// Conversions of the values of text map assignments: the decimal prefix of the text,
// as the C library's conversions read it, but never out of range.
#pragma once

// An integer clamped to the int range; 0 when the text starts with no number.
int UDMFToInt(const char* pText);
// A float; 0 for text that is no finite number, clamped to the float range.
float UDMFToFloat(const char* pText);
// Copies the first eight characters of a name into a nine-character field,
// zero-filling the rest.
void UDMFCopyName(char* pDestination, const char* pSource);
// Key names compared without regard to case; pLower is written in lower case. The
// first letter is tried before the whole name, as most keys differ there.
inline bool UDMFSameKey(const char* pKey, const char* pLower)
{
    const char tFirst = (pKey[0] >= 'A' && pKey[0] <= 'Z') ? static_cast<char>(pKey[0] - 'A' + 'a') : pKey[0];
    if (tFirst != pLower[0]) return false;
    for (int i = 1;; i++) {
        char tChar = pKey[i];
        if (tChar >= 'A' && tChar <= 'Z') tChar = static_cast<char>(tChar - 'A' + 'a');
        if (tChar != pLower[i]) return false;
        if (tChar == '\0') return true;
    }
}
