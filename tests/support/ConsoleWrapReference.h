// The consoles' wrapping rule written plainly, for the tests of the room-graph and the
// first-person consoles, whose fixtures' test font these widths are.
#pragma once
#include <string>
#include <vector>

namespace ktest {

// The wrapping rule written plainly, measuring the whole rest for every piece and every
// prefix of a piece anew, with the test font's widths (bytes of 128 and above take no
// room).
inline std::vector<std::string> ReferenceConsoleWrap(const std::string& pText, int pLimit)
{
    const auto tWidth = [](const std::string& pPiece) {
        int tTotal = 0;
        for (const char c : pPiece)
            tTotal += static_cast<unsigned char>(c) >= 128 ? 0 : c == '|' ? 11 : c == '#' ? 30 : c == '.' ? 1 : 10;
        return tTotal;
    };
    std::vector<std::string> tLines;
    std::string tRest = pText;
    while (true) {
        size_t tTaken = tRest.size();
        if (tWidth(tRest) > pLimit) {
            size_t tCopied = 0;
            while (tCopied < tRest.size() && tCopied < 255) {
                tCopied++;
                if (tWidth(tRest.substr(0, tCopied)) > pLimit) break;
            }
            tTaken = tCopied;
            const size_t tBlank = tRest.rfind(' ', tCopied - 1);
            if (tBlank != std::string::npos) tTaken = tBlank + 1;
        }
        tLines.push_back(tRest.substr(0, tTaken));
        tRest.erase(0, tTaken);
        if (tRest.empty()) return tLines;
    }
}

} // namespace ktest
