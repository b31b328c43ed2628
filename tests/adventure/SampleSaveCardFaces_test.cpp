// The faces the sample shows for its party outside the field, as a player meets them: the
// save cards of the title's Load Game browser and the campfire pickers' card faces show
// each member with the hair the field figure has (Zev blond, Radavidovi black-haired), and
// a save card's faces stand clear below its title line.
#include "adventure/field/AdventureLevel.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/flex/FlexMenu.h"
#include "present/images/BirchBitmap.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Colour = std::array<int, 3>;

// Every lit pixel of a picture drawn alone at (100, 100), rows top first.
std::vector<std::pair<int, Colour>> DrawnAlone(BirchBitmap* pImage)
{
    std::vector<std::pair<int, Colour>> tLit;
    const ktest::CanvasReadback tShot([&] { pImage->Draw(100.0f, 100.0f); });
    for (int y = 0; y < tShot.GetHeight(); y++) {
        for (int x = 0; x < tShot.GetWidth(); x++) {
            const Colour tPixel = tShot.WindowPixel(x, y);
            if (tPixel[0] + tPixel[1] + tPixel[2] > 30) tLit.push_back({ y, tPixel });
        }
    }
    return tLit;
}

bool Near(const Colour& a, const Colour& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12;
}

using SampleSaveCardFaces = ktest::SampleGameTest;

TEST_F(SampleSaveCardFaces, SaveCardsAndPickerCardsShowTheFieldFiguresHair)
{
    mCapture.emplace();
    ASSERT_NE(BootToNewGame(), nullptr);
    const char* const cxMembers[] = { "Zev", "Radavidovi" };
    // The hair of the field figure facing south: the colour of its topmost row.
    Colour tHair[2];
    for (int i = 0; i < 2; i++) {
        BirchBitmap* rFrame = DataLibrary::Fetch()->GetBitmap((std::string("Root/Images/Sprites/") + cxMembers[i] + "/South|0").c_str());
        ASSERT_NE(rFrame, nullptr) << cxMembers[i];
        const std::vector<std::pair<int, Colour>> tLit = DrawnAlone(rFrame);
        ASSERT_FALSE(tLit.empty());
        tHair[i] = tLit.front().second;
    }
    ASSERT_FALSE(Near(tHair[0], tHair[1]));
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());

    // The title's Load Game browser, on a shipped save of the two.
    FlexMenu* rMain = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheTitlesBrowser(rMain));
    const LoadingPack* rCard = nullptr;
    for (int i = 0; i < rMain->GetLoadingList()->GetListSize() && !rCard; i++) {
        const LoadingPack* rPreview = rMain->GetPreviewInRow(i);
        if (rPreview && !strcmp(rPreview->mPartyNames[0], "Zev_Human") && !strcmp(rPreview->mPartyNames[1], "Radavidovi_Human")) {
            rCard = rPreview;
        }
    }
    ASSERT_NE(rCard, nullptr) << "no save of Zev and Radavidovi in their human forms";

    // On the card, the faces stand below the card's title line: over the columns the faces
    // take, every letter of the title ends above the faces' top.
    {
        LoadingPack* rShown = const_cast<LoadingPack*>(rCard);
        BirchBitmap* const tFaces[2] = { rShown->rPortraits[0], rShown->rPortraits[1] };
        const ktest::CanvasReadback tWith([&] { rMain->Render(); });
        rShown->rPortraits[0] = rShown->rPortraits[1] = nullptr;
        const ktest::CanvasReadback tWithout([&] { rMain->Render(); });
        rShown->rPortraits[0] = tFaces[0];
        rShown->rPortraits[1] = tFaces[1];
        int tTop = tWith.GetHeight();
        int tLeft = tWith.GetWidth();
        int tRight = -1;
        for (int y = 0; y < tWith.GetHeight(); y++) {
            for (int x = 0; x < tWith.GetWidth(); x++) {
                if (Near(tWith.WindowPixel(x, y), tWithout.WindowPixel(x, y))) continue;
                tTop = std::min(tTop, y);
                tLeft = std::min(tLeft, x);
                tRight = std::max(tRight, x);
            }
        }
        ASSERT_GE(tRight, 0) << "the card draws no faces";
        int tTitleBottom = -1;
        for (int y = std::max(0, tTop - 30); y < tTop + 10; y++) {
            for (int x = tLeft; x <= tRight; x++) {
                const Colour b = tWithout.WindowPixel(x, y);
                if (b[0] + b[1] + b[2] > 450) tTitleBottom = std::max(tTitleBottom, y);
            }
        }
        ASSERT_GE(tTitleBottom, 0) << "no title over the faces";
        EXPECT_GT(tTop, tTitleBottom) << "a face reaches up into the card's title line";
    }

    struct Face { const char* mWhere; BirchBitmap* rImage; int mMember; };
    const Face cxFaces[] = {
        { "save card", rCard->rPortraits[0], 0 },
        { "save card", rCard->rPortraits[1], 1 },
        { "picker card", DataLibrary::Fetch()->GetBitmap("Root/Images/GUI/CardFaces/Zev_Human"), 0 },
        { "picker card", DataLibrary::Fetch()->GetBitmap("Root/Images/GUI/CardFaces/Radavidovi_Human"), 1 },
    };
    for (const Face& rFace : cxFaces) {
        SCOPED_TRACE(std::string(rFace.mWhere) + " of " + cxMembers[rFace.mMember]);
        ASSERT_NE(rFace.rImage, nullptr);
        const std::vector<std::pair<int, Colour>> tLit = DrawnAlone(rFace.rImage);
        ASSERT_FALSE(tLit.empty());
        // The top of the head is the field figure's hair, over at least a row of the face.
        const int tTop = tLit.front().first;
        int tOwnHair = 0;
        int tOtherTop = 0;
        for (const auto& rPixel : tLit) {
            if (rPixel.first != tTop) continue;
            if (Near(rPixel.second, tHair[rFace.mMember])) tOwnHair++;
            else tOtherTop++;
        }
        EXPECT_GE(tOwnHair, 8) << "the head's top is not the field figure's hair";
        EXPECT_EQ(tOtherTop, 0) << "the head's top has another colour than the field figure's hair";
    }
    rMain->DeactivateLoadingMode();
    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

} // namespace
