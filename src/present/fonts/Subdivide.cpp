// Text wrapping: the next display line of a text.
#include "present/fonts/Subdivide.h"

#include "core/base/Common.h"
#include "present/fonts/BirchFont.h"

#include <cstring>
#include <string>

namespace {

// Takes one display line off the front of a text and returns it as a newly allocated string, with
// the characters used in rConsumed, by which the caller steps forward before the next call. Both
// forms collect characters until a break, the end of the text or a limit, and a limit moves the
// end back to the last blank. NewString makes the results, and gives null when the allocation
// fails.
char* NewString(const std::string& pText)
{
    KEST_MEMORY_HERE();
    char* tCopy = static_cast<char*>(kestmemoryalloc(pText.size() + 1));
    if (tCopy) memcpy(tCopy, pText.c_str(), pText.size() + 1);
    return tCopy;
}

bool UsesPixelLimit(float pMaxWidth, const BirchFont* pFont, float pScale)
{
    return pFont && pMaxWidth >= 1.0f && pScale > 0.0f;
}

bool HasNoLimit(int pMaxChars, float pMaxWidth, const BirchFont* pFont, float pScale)
{
    return pMaxChars < 1 && (!pFont || pMaxWidth < 1.0f || pScale == 0.0f);
}

// The font is used unchecked, so callers test UsesPixelLimit first. The limit counts as reached at
// equality: a text 50 wide at scale 2 ends a line of 100.
bool ReachesWidth(const std::string& pLine, float pMaxWidth, const BirchFont* pFont, float pScale)
{
    return pFont->GetTextWidth(pLine.c_str()) * pScale >= pMaxWidth;
}

} // namespace

// With "hello world" and 8 characters, "hello wo" is collected, the blank is found at 5, the line
// becomes "hello" and rConsumed 6, so the next call starts at "world".
char* Subdivide::SubdivideString(int& rConsumed, const char* pText, int pMaxChars, float pMaxWidth, BirchFont* pFont,
                                 float pScale)
{
    if (!pText) return NewString(" ");
    if (HasNoLimit(pMaxChars, pMaxWidth, pFont, pScale)) return NewString(pText);
    const bool tPixelLimit = UsesPixelLimit(pMaxWidth, pFont, pScale);

    // An empty text has nothing to use: the caller must not step past its end.
    rConsumed = 0;
    const int tLength = static_cast<int>(strlen(pText));
    if (tLength == 0) return NewString("");

    std::string tLine;
    bool tSoftEnd = false;
    while (true) {
        const char tChar = pText[rConsumed];
        if (tChar == '\n') {
            rConsumed += 1;
            break;
        }
        // Looking one character ahead stays inside the string, since at the last character it
        // reads the terminator.
        if (tChar == '\\' && pText[rConsumed + 1] == 'n') {
            rConsumed += 2;
            break;
        }
        tLine.push_back(tChar);
        rConsumed += 1;
        // Tested before the limits, so a text that ends just at its limit is kept whole and not
        // cut at a blank.
        if (rConsumed >= tLength) break;
        if (pMaxChars > 0 && rConsumed >= pMaxChars) {
            tSoftEnd = true;
            break;
        }
        if (tPixelLimit && ReachesWidth(tLine, pMaxWidth, pFont, pScale)) {
            tSoftEnd = true;
            break;
        }
    }

    // Only a break at the very start leaves the line empty here; rConsumed already covers that
    // break, so the caller still moves on.
    if (tLine.empty()) return NewString(" ");
    if (tSoftEnd) {
        const size_t tBlank = tLine.rfind(' ');
        if (tBlank == std::string::npos) {
            rConsumed = static_cast<int>(tLine.size());
        } else {
            // The words after the blank are read again by the next call.
            rConsumed = static_cast<int>(tBlank) + 1;
            tLine.resize(tBlank);
        }
    }
    return NewString(tLine);
}

// With "[b]one two" and 8 characters, 3 are skipped and "one t" is collected. The blank at 3 makes
// rConsumed 3 + 1 + 3 = 7, the place of "two", and the line "one".
char* Subdivide::SubdivideStringBraces(int& rConsumed, const char* pText, int pMaxChars, float pMaxWidth,
                                       BirchFont* pFont, float pScale)
{
    if (!pText) return NewString(" ");
    if (HasNoLimit(pMaxChars, pMaxWidth, pFont, pScale)) return NewString(pText);
    const bool tPixelLimit = UsesPixelLimit(pMaxWidth, pFont, pScale);

    rConsumed = 0;
    const int tLength = static_cast<int>(strlen(pText));
    if (tLength == 0) return NewString("");

    std::string tLine;
    // The last blank collected, and how many characters were skipped before it.
    std::string::size_type tBlank = std::string::npos;
    int tSkippedBeforeBlank = 0;
    int tSkipped = 0;
    int tDepth = 0;
    bool tSoftEnd = false;
    while (rConsumed < tLength) {
        const char tChar = pText[rConsumed];
        if (tChar == '\n') {
            rConsumed += 1;
            break;
        }
        if (tChar == '[') {
            tDepth++;
            tSkipped++;
        } else if (tChar == ']') {
            // A stray closing bracket is skipped too, but the depth stays at 0 so that the text
            // after it is still collected.
            if (tDepth > 0) tDepth--;
            tSkipped++;
        } else if (tDepth > 0) {
            tSkipped++;
        } else {
            if (tChar == ' ') {
                tBlank = tLine.size();
                tSkippedBeforeBlank = tSkipped;
            }
            tLine.push_back(tChar);
        }
        rConsumed += 1;
        // The limits are tested before the end of the text: a line that reaches
        // its limit on the last character still ends at its last blank.
        if (pMaxChars > 0 && rConsumed >= pMaxChars) {
            // The limit counts rConsumed, so skipped markup uses it up as well.
            tSoftEnd = true;
            break;
        }
        if (tPixelLimit && ReachesWidth(tLine, pMaxWidth, pFont, pScale)) {
            tSoftEnd = true;
            break;
        }
    }

    // A limit reached inside leading markup gives an empty string, with rConsumed left past the
    // characters read.
    if (!tSoftEnd || tLine.empty()) return NewString(tLine);
    if (tBlank == std::string::npos) {
        rConsumed = static_cast<int>(tLine.size()) + tSkipped;
    } else {
        rConsumed = static_cast<int>(tBlank) + 1 + tSkippedBeforeBlank;
        tLine.resize(tBlank);
    }
    return NewString(tLine);
}
