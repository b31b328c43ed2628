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
