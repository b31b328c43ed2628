// The key hint's plate: a dark box sized to its lines, the lines light on it.
#include "present/ui/KeyHintPlate.h"

#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>

namespace {
// The plate keeps this much clear of the canvas's right edge.
constexpr float cxHintMargin = 12.0f;
} // namespace

namespace key_hint_plate {

float TextHeight(BirchFont* pFont, int pLineCount)
{
    if (!pFont || pLineCount < 1) return 0.0f;
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    // The last line's descenders reach about a third of a line below it.
    return tLine * (static_cast<float>(pLineCount) - 1.0f) + tLine * 1.35f;
}

void Draw(BirchFont* pFont, const std::vector<std::string>& pLines, float pLeft, float pTop, float pBottom, float pAlpha)
{
    if (!pFont || pLines.empty()) return;
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    float tWidest = 0.0f;
    for (const std::string& rLine : pLines) tWidest = std::max(tWidest, static_cast<float>(pFont->GetTextWidth(rLine.c_str())));
    const float tRight = std::min(1366.0f - cxHintMargin, pLeft + tWidest + 2.0f * cxPadding);
    BirchBitmap::DrawRectFill(pLeft, pTop, tRight, pBottom, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.8f * pAlpha));
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    float tY = pTop + cxPadding;
    for (const std::string& rLine : pLines) {
        pFont->DrawText(pLeft + cxPadding, tY, 0, 1.0f, rLine.c_str());
        tY += tLine;
    }
    KestrelColor::ClearMixer();
}

} // namespace key_hint_plate
