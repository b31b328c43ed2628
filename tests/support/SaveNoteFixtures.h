// Save notes for the sample's browsers: notes of every length, typed a key a letter as a
// player types them, and a save's bytes with its note replaced as an earlier build,
// which set no limit on a note's length, wrote it.
#pragma once
#include "adventure/SampleScreenText.h"
#include "support/CanvasReadback.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace ktest {

// Small letters and blanks, as long as asked: words of a sentence said again and again.
inline std::string NoteOfLength(size_t pLength)
{
    static const std::string cxWords = "golem zev wearing the travelling coat chest opened options changed by the meadow fire ";
    std::string tNote;
    while (tNote.size() < pLength) tNote += cxWords;
    tNote.resize(pLength);
    if (!tNote.empty() && tNote.back() == ' ') tNote.back() = 'x';
    return tNote;
}

// The key that types a small letter or a blank.
inline SDL_Scancode KeyForLetter(char pLetter)
{
    if (pLetter >= 'a' && pLetter <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (pLetter - 'a'));
    return SDL_SCANCODE_SPACE;
}

// An adventure save's bytes with another note: the note stands after the 17 bytes of the
// head with its 16-bit length; everything after the old note is kept.
inline std::string SaveWithNote(const std::string& pSave, const std::string& pNote)
{
    if (pSave.size() < 19) return pSave;
    const size_t tOld = static_cast<unsigned char>(pSave[17]) | static_cast<unsigned char>(pSave[18]) << 8;
    std::string tBytes = pSave.substr(0, 17);
    tBytes += static_cast<char>(pNote.size() & 0xFF);
    tBytes += static_cast<char>(pNote.size() >> 8);
    return tBytes + pNote + pSave.substr(std::min(pSave.size(), 19 + tOld));
}

// The window points inside a canvas rectangle where two drawings differ: what one thing
// drawn in the one and left out of the other puts on the screen.
inline std::vector<CanvasPoint> ChangedPoints(const CanvasReadback& pOne, const CanvasReadback& pTwo, const CanvasRect& pArea)
{
    std::vector<CanvasPoint> tOut;
    const float tSX = static_cast<float>(pOne.GetWidth()) / 1366.0f;
    const float tSY = static_cast<float>(pOne.GetHeight()) / 768.0f;
    for (int y = static_cast<int>(pArea.mTop * tSY); y < static_cast<int>(pArea.mBottom * tSY); y++) {
        for (int x = static_cast<int>(pArea.mLeft * tSX); x < static_cast<int>(pArea.mRight * tSX); x++) {
            const std::array<int, 3> a = pOne.WindowPixel(x, y), b = pTwo.WindowPixel(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) tOut.push_back({ x, y });
        }
    }
    return tOut;
}

// How many bands of rows the points lie in, each apart from the next by at least pGap
// rows without any of them: the lines of a text that stand apart.
inline int RowBands(const std::vector<CanvasPoint>& pPoints, int pGap)
{
    std::set<int> tRows;
    for (const CanvasPoint& rPoint : pPoints) tRows.insert(rPoint.mY);
    int tBands = 0;
    int tLast = 0;
    for (int tRow : tRows) {
        if (tBands == 0 || tRow > tLast + pGap) tBands++;
        tLast = tRow;
    }
    return tBands;
}

} // namespace ktest
