// The cards on the sample's combat field, played from the main menu: each card's name
// stands clear inside its plate.
#include "adventure/combat/SampleCombatTextFixture.h"

#include <cstdlib>
#include <string>

namespace {

using ktest::SampleCombatText;

bool IsNear(const std::array<int, 3>& pPixel, int pR, int pG, int pB, int pSlack)
{
    return std::abs(pPixel[0] - pR) <= pSlack && std::abs(pPixel[1] - pG) <= pSlack && std::abs(pPixel[2] - pB) <= pSlack;
}

// Each party member's card (Zev's Golem form's too), drawn 1:1 as the field draws it:
// on each row of its name, the white letters keep at least a letter's width (8 pixels)
// clear of either end of the dark plate they are written on.
TEST_F(SampleCombatText, EveryCardsNameStandsClearOfItsPlatesEnds)
{
    const ktest::SampleWindowSize tWindow;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_NE(BootToNewGame(), nullptr);
    }
    for (const char* rName : { "Zev", "Radavidovi", "ZevGolem" }) {
        const std::string tPath = std::string("Root/Images/Portraits/Combat/") + rName;
        BirchBitmap* rCard = DataLibrary::Fetch()->GetBitmap(tPath.c_str());
        ASSERT_NE(rCard, nullptr) << tPath;
        const float tAt = 20.0f;
        const ktest::CanvasReadback tAlone([&] {
            rCard->Draw(tAt - static_cast<float>(rCard->GetXOffset()), tAt - static_cast<float>(rCard->GetYOffset()));
        });
        ASSERT_EQ(tAlone.GetWidth(), 1366);
        int tLetterRows = 0;
        int tClosest = 1 << 20;
        for (int y = 0; y < 300; y++) {
            int tInkL = -1, tInkR = -1;
            for (int x = 0; x < 300; x++) {
                if (!IsNear(tAlone.WindowPixel(x, y), 255, 255, 255, 5)) continue;
                if (tInkL < 0) tInkL = x;
                tInkR = x;
            }
            if (tInkL < 0) continue;
            // The plate: the dark run either side of the letters.
            int tPlateL = tInkL;
            while (tPlateL > 0 && IsNear(tAlone.WindowPixel(tPlateL - 1, y), 15, 15, 25, 12)) tPlateL--;
            int tPlateR = tInkR;
            while (tPlateR < 299 && IsNear(tAlone.WindowPixel(tPlateR + 1, y), 15, 15, 25, 12)) tPlateR++;
            tLetterRows++;
            tClosest = std::min({ tClosest, tInkL - tPlateL, tPlateR - tInkR });
        }
        EXPECT_GT(tLetterRows, 10) << rName << "'s card shows no name";
        EXPECT_GE(tClosest, 8) << rName << "'s name comes within " << tClosest << " pixels of its plate's end";
    }
}

} // namespace
