// Lines that name a screen's keys, on a dark plate of their own so that they read over
// any picture behind them. The pause menu's screens and the text entry's keyboard share it.
#pragma once
#include <string>
#include <vector>

class BirchFont;

namespace key_hint_plate {

// The text keeps this much inside the plate on every side.
constexpr float cxPadding = 8.0f;
// How tall pLineCount lines of the font stand: the lines and the last one's descenders.
float TextHeight(BirchFont* pFont, int pLineCount);
// The plate from pTop down to pBottom, its left edge at pLeft, as wide as its widest line
// (never past the canvas's right margin); pAlpha fades plate and text together. The
// colour is cleared afterwards.
void Draw(BirchFont* pFont, const std::vector<std::string>& pLines, float pLeft, float pTop, float pBottom,
          float pAlpha = 1.0f);

} // namespace key_hint_plate
