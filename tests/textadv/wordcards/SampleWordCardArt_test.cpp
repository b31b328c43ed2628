// The sample's word-card pictures as the player meets them in a card fight: hearts
// shaped as hearts in the fight's row and in the pane's health bar, and each kind
// of card told from every other by the mark on its face.
#include "textadv/screens/SampleTextFixture.h"

#include "present/images/BirchBitmap.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/WordCombat.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string cxCombat = "Root/Images/Thornhouse/Combat/";

class SampleWordCardArt : public ktest::SampleTextScreens
{
protected:
    // The sample's own faces: the fight opens only with its fonts.
    void RegisterLevelFonts() override { RegisterSampleLevelFonts(); }

    // The sample's images side by side at their true size on black, 100 pixels apart.
    ktest::PieceReader DrawOnBlack(const std::vector<BirchBitmap*>& pImages)
    {
        return ktest::PieceReader([pImages]() {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            KestrelColor::ClearMixer();
            for (size_t i = 0; i < pImages.size(); i++) pImages[i]->Draw(10.0f + 100.0f * static_cast<float>(i), 10.0f);
        });
    }
};

// Points of a heart, as fractions of its picture: the notch between the lobes and the
// corners beside the point are background, the lobes and the point are filled.
struct HeartPoint
{
    float mX, mY;
    bool mFilled;
    const char* mName;
};
const HeartPoint cxHeartPoints[] = {
    { 0.50f, 0.10f, false, "notch at the top middle" }, { 0.03f, 0.03f, false, "top left corner" },
    { 0.28f, 0.25f, true, "left lobe" },                 { 0.69f, 0.25f, true, "right lobe" },
    { 0.50f, 0.80f, true, "point" },                     { 0.06f, 0.85f, false, "left of the point" },
    { 0.91f, 0.85f, false, "right of the point" },
};

TEST_F(SampleWordCardArt, HeartsAreHeartShaped)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);

    // The fight's row: the first heart, red where it is filled and showing the fight's
    // shade elsewhere. Hearts stand where the shields' size places them.
    BirchBitmap* rHeart = mLibrary->GetBitmap((cxCombat + "Bar_Heart").c_str());
    BirchBitmap* rShield = mLibrary->GetBitmap((cxCombat + "Bar_Shield").c_str());
    ASSERT_NE(rHeart, nullptr);
    ASSERT_NE(rShield, nullptr);
    const PlayerUIObject* rFirst = static_cast<const PlayerUIObject*>(rCombat->GetHearts()->GetHead());
    ASSERT_NE(rFirst, nullptr);
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        const float tLft = rFirst->mX - static_cast<float>(rShield->GetTrueWidth()) / 2.0f;
        const float tTop = rFirst->mY - static_cast<float>(rShield->GetTrueHeight()) / 2.0f;
        for (const HeartPoint& rPoint : cxHeartPoints) {
            const ktest::RGB p = tReader.At(static_cast<int>(tLft + rPoint.mX * rHeart->GetTrueWidth()),
                                            static_cast<int>(tTop + rPoint.mY * rHeart->GetTrueHeight()));
            EXPECT_EQ(p.r > p.g + 60, rPoint.mFilled) << "fight's row, " << rPoint.mName << ": " << p.r << "," << p.g << "," << p.b;
        }
    }

    // The pane's health bar: full, half and empty hearts, each shaped as a heart.
    std::vector<BirchBitmap*> tBar;
    for (const char* rName : { "Bar_Heart", "Bar_Half", "Bar_Empty" }) {
        tBar.push_back(mLibrary->GetBitmap((cxCombat + rName).c_str()));
        ASSERT_NE(tBar.back(), nullptr) << rName;
    }
    ktest::PieceReader tReader = DrawOnBlack(tBar);
    for (size_t i = 0; i < tBar.size(); i++) {
        for (const HeartPoint& rPoint : cxHeartPoints) {
            const ktest::RGB p = tReader.At(10 + 100 * static_cast<int>(i) + static_cast<int>(rPoint.mX * tBar[i]->GetTrueWidth()),
                                            10 + static_cast<int>(rPoint.mY * tBar[i]->GetTrueHeight()));
            EXPECT_EQ(p.r + p.g + p.b > 30, rPoint.mFilled) << "health bar image " << i << ", " << rPoint.mName;
        }
    }
}

// Every two kinds of card differ in the shape of the light marks on their faces, not
// only in colour: water from wind, defend from death and all the others.
TEST_F(SampleWordCardArt, EachKindOfCardHasItsOwnMark)
{
    srand(5);
    ASSERT_NE(OpenTheCardFight(), nullptr);
    const std::vector<std::string> tKinds = { "Attack", "Defend", "Fire", "Water", "Wind", "Earth", "Life", "Death" };
    std::vector<BirchBitmap*> tCards;
    for (const std::string& rKind : tKinds) {
        tCards.push_back(mLibrary->GetBitmap((cxCombat + "Card_" + rKind).c_str()));
        ASSERT_NE(tCards.back(), nullptr) << rKind;
    }
    ktest::PieceReader tReader = DrawOnBlack(tCards);
    // The light ink inside each card's rim, where the face's own colour is left.
    const int cxW = tCards[0]->GetTrueWidth();
    const int cxH = tCards[0]->GetTrueHeight();
    std::vector<std::vector<bool>> tInk(tCards.size(), std::vector<bool>(static_cast<size_t>(cxW * cxH), false));
    for (size_t k = 0; k < tCards.size(); k++) {
        const int tLft = 10 + 100 * static_cast<int>(k);
        int tCount = 0;
        for (int y = 4; y < cxH - 4; y++) {
            for (int x = 4; x < cxW - 4; x++) {
                const ktest::RGB p = tReader.At(tLft + x, 10 + y);
                tInk[k][static_cast<size_t>(y * cxW + x)] = p.r > 230 && p.g > 230 && p.b > 230;
                tCount += tInk[k][static_cast<size_t>(y * cxW + x)] ? 1 : 0;
            }
        }
        EXPECT_GT(tCount, 100) << tKinds[k] << " has no mark";
    }
    for (size_t a = 0; a < tCards.size(); a++) {
        for (size_t b = a + 1; b < tCards.size(); b++) {
            int tDiffer = 0;
            for (size_t i = 0; i < tInk[a].size(); i++) tDiffer += tInk[a][i] != tInk[b][i] ? 1 : 0;
            EXPECT_GT(tDiffer, 60) << tKinds[a] << " and " << tKinds[b] << " wear the same mark";
        }
    }
}

} // namespace
