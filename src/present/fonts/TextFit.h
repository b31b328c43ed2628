// Fitting one line of text into a width in a font: a long line shortened with "..." at
// its end, or only the end of it shown, as an entry box shows the text being typed.
#pragma once
#include <cstddef>
#include <string>

class BirchFont;

class TextFit
{
public:
    TextFit() = default;

    // The whole text when it is no wider than pWidth; otherwise its longest beginning
    // that fits with "..." after it, blanks before the dots left out. Empty when not even
    // the dots fit. A null font leaves the text as it is.
    static std::string Shortened(const BirchFont* pFont, const char* pText, float pWidth);
    // Where the longest end of the text no wider than pWidth begins: 0 when the whole fits,
    // the text's length when not even its last character does.
    static size_t TailStart(const BirchFont* pFont, const char* pText, float pWidth);
};
