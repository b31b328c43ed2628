// Cuts a text into display lines one line at a time, by a character limit or a
// pixel width measured with a font; the bracket form skips markup in [ ].
#pragma once

class BirchFont;

class Subdivide
{
public:
    Subdivide() = default;

    // The next line of pText as a new string the caller frees. rConsumed receives
    // the characters used, including the break or blank that ended the line; a
    // null text, or no limit at all, leaves it unwritten.
    static char* SubdivideString(int& rConsumed, const char* pText, int pMaxChars, float pMaxWidth, BirchFont* pFont,
                                 float pScale);
    // The same with bracketed text skipped when measuring and copying (and counted
    // as used); only a real newline breaks the line.
    static char* SubdivideStringBraces(int& rConsumed, const char* pText, int pMaxChars, float pMaxWidth,
                                       BirchFont* pFont, float pScale);
};
