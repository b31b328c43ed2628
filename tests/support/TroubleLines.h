// What a sample's run printed that reports something missing or broken: the lines of
// standard error a player's run must not show.
#pragma once
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ktest {

// Lines of standard error that report something missing or broken.
inline std::vector<std::string> TroubleLines(const std::string& pPrinted)
{
    static const std::regex cxTrouble("not found|error|fail|warning|invalid|missing|unable|cannot|could not",
                                      std::regex::icase);
    std::vector<std::string> tLines;
    std::istringstream tIn(pPrinted);
    std::string tLine;
    while (std::getline(tIn, tLine)) {
        if (std::regex_search(tLine, cxTrouble)) tLines.push_back(tLine);
    }
    return tLines;
}

inline std::string Joined(const std::vector<std::string>& pLines)
{
    std::string tText;
    for (const std::string& rLine : pLines) tText += rLine + "\n";
    return tText;
}

} // namespace ktest
