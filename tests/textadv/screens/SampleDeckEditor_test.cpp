// The sample's deck editor as a player reads it, in the sample's own faces: every kind
// of card shows its word.
#include "textadv/screens/SampleTextFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class SampleDeckEditor : public ktest::SampleTextScreens
{
protected:
    void RegisterLevelFonts() override
    {
        SampleTextScreens::RegisterLevelFonts();
        RegisterSampleLevelFonts();
        ASSERT_TRUE(Run("Font_SetProperty('Add Alias', 'Sans 24', 'Deck Editor Main')\n"
                        "Font_SetProperty('Add Alias', 'Sans 16', 'Deck Editor Small')"));
    }

    // The editor's backing is as wide as the canvas: uploaded whole.
    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
};

// The "and" and "of" cards, whose picture is a plain face, carry their word on it as the
// fight writes it: white letters on the front card of each row, inside its rim.
TEST_F(SampleDeckEditor, TheAndAndOfCardsShowTheirWord)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    for (const int tHand : { 8, 9 }) {
        const DeckEditor::Hand& rHand = rEditor->GetHand(tHand);
        SCOPED_TRACE(rHand.mName);
        ASSERT_GT(rHand.mCount, 0);
        // The front card: the last one lit, 56 x 85, drawn 14 pixels below the row's top.
        const int tLft = static_cast<int>(rHand.mRect.mLft) + 13 + 22 * (rHand.mCount - 1);
        const int tTop = static_cast<int>(rHand.mRect.mTop) + 14;
        int tInk = 0;
        for (int y = tTop + 4; y < tTop + 81; y++) {
            for (int x = tLft + 4; x < tLft + 52; x++) {
                const ktest::RGB tPixel = tReader.At(x, y);
                tInk += std::min({ tPixel.r, tPixel.g, tPixel.b }) >= 200 ? 1 : 0;
            }
        }
        EXPECT_GE(tInk, 15) << "no word on the card";
    }
}

} // namespace
