// Lines that name a screen's keys, on a dark plate of their own so that they read over
// any picture behind them. The pause menu's screens and the text entry's keyboard share it.
#pragma once
#include <string>
#include <vector>

class BirchFont;

namespace key_hint_plate {

// The plate's height for pLineCount lines of the font: the lines, the last one's
// descenders and the padding above and below.
float Height(BirchFont* pFont, int pLineCount);
// The plate with its top left corner at pLeft, pTop, as wide as its widest line (never
// past the canvas's right margin); pAlpha fades plate and text together. The colour is
// cleared afterwards.
void Draw(BirchFont* pFont, const std::vector<std::string>& pLines, float pLeft, float pTop, float pAlpha = 1.0f);

} // namespace key_hint_plate
