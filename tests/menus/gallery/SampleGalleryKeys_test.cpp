// The main menu's gallery as a player with only the keyboard meets it in the whole
// sample game: opened by keys from the main menu, its entries gone through with Up and
// Down (the entry the keys are on marked on the drawn canvas) and chosen with Enter,
// the last one leading back to the menu.
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "menus/flex/FlexButton.h"
#include "menus/gallery/GalleryMenu.h"
#include "support/SampleGameFixture.h"
#include "support/ValueGuard.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace {

class SampleGalleryKeys : public ktest::SampleGameTest
{
protected:
    // Pixels of an entry's card row (its name's height, the column's width) that differ
    // between two drawings.
    static int ChangedInEntry(ktest::PieceReader& pA, ktest::PieceReader& pB, int pEntry)
    {
        const int tTop = static_cast<int>(GalleryMenu::cxColumnLeft + 27.0f * static_cast<float>(pEntry));
        int tChanged = 0;
        for (int y = tTop; y < tTop + 27; y++) {
            for (int x = 20; x < 120; x++) {
                const ktest::RGB tA = pA.At(x, y);
                const ktest::RGB tB = pB.At(x, y);
                if (abs(tA.r - tB.r) + abs(tA.g - tB.g) + abs(tA.b - tB.b) > 30) tChanged++;
            }
        }
        return tChanged;
    }
};

TEST_F(SampleGalleryKeys, UpDownAndEnterGoThroughTheEntriesAndTheLastLeadsBack)
{
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    FlexMenu* rMain = MainMenu();
    ASSERT_NE(rMain, nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    // "Gallery" is the main menu's third entry.
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMain->GetKeyboardCursor(), 2);
    mCapture.emplace();
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);
    ASSERT_TRUE(mMaps->IsGalleryShown());
    GalleryMenu* rGallery = mMaps->GetGalleryMenu();
    ASSERT_EQ(rGallery->GetEntryList()->GetListSize(), 3);
    EXPECT_EQ(rGallery->GetSelectedEntry(), -1);
    ktest::PieceReader tUnmarked([&] { rGallery->Render(); });
    // Pieces are drawn when first read: the column's is read now, before the keys move.
    tUnmarked.At(30, 30);

    // Down marks the first entry's card, and only it; Up there stays on it.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(rGallery->GetKeyCursor(), 0);
    ktest::PieceReader tMarked([&] { rGallery->Render(); });
    EXPECT_GT(ChangedInEntry(tUnmarked, tMarked, 0), 200) << "the entry the keys are on is not marked";
    EXPECT_EQ(ChangedInEntry(tUnmarked, tMarked, 1), 0);

    // Enter shows the entry's picture and caption, as a click on it would.
    const struct {
        int mTapsDown;
        int mSelected;
    } cxSteps[] = { { 0, 0 }, { 1, 1 } };
    for (const auto& rStep : cxSteps) {
        for (int i = 0; i < rStep.mTapsDown; i++) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        EXPECT_EQ(rGallery->GetSelectedEntry(), rStep.mSelected);
        EXPECT_NE(rGallery->GetCaptionLine(0)[0], '\0') << "no caption for entry " << rStep.mSelected;
        EXPECT_TRUE(mMaps->IsGalleryShown());
    }

    // The last entry, "Back", leads to the main menu, whose keys work again.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(rGallery->GetKeyCursor(), 2);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(mMaps->IsGalleryShown());
    ASSERT_EQ(MainMenu(), rMain);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(rMain->GetButtonI(rMain->GetKeyboardCursor())->IsHighlighted());
    EXPECT_EQ(mCapture->Stop(), "");
    mCapture.reset();
}

// The picture and caption follow the entry the keys move to, Up as much as Down, as a
// click on that entry shows them; Escape leaves the gallery as its last entry does.
TEST_F(SampleGalleryKeys, ThePictureFollowsTheKeysAndEscapeLeaves)
{
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    FlexMenu* rMain = MainMenu();
    ASSERT_NE(rMain, nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMain->GetKeyboardCursor(), 2);
    mCapture.emplace();
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);
    ASSERT_TRUE(mMaps->IsGalleryShown());
    GalleryMenu* rGallery = mMaps->GetGalleryMenu();

    // The middle of the picture area and the caption's first line, as drawn.
    const auto Drawn = [&] {
        ktest::PieceReader tFrame([&] { rGallery->Render(); });
        std::string tPixels;
        for (int y = 300; y < 380; y += 8) {
            for (int x = 850; x < 930; x += 8) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tPixels += std::to_string(tAt.r) + "," + std::to_string(tAt.g) + "," + std::to_string(tAt.b) + ";";
            }
        }
        return tPixels + "|" + rGallery->GetCaptionLine(0);
    };
    const std::string tNone = Drawn();
    Tap(SDL_SCANCODE_DOWN);
    const std::string tFirst = Drawn();
    Tap(SDL_SCANCODE_DOWN);
    const std::string tSecond = Drawn();
    Tap(SDL_SCANCODE_UP);
    const std::string tBackUp = Drawn();
    EXPECT_NE(tFirst, tNone) << "Down onto the first entry shows no picture";
    EXPECT_NE(tSecond, tFirst) << "Down onto the second entry leaves the first picture";
    EXPECT_EQ(tBackUp, tFirst) << "Up onto the first entry leaves the second picture";
    EXPECT_EQ(rGallery->GetSelectedEntry(), 0);
    EXPECT_TRUE(mMaps->IsGalleryShown());

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(mMaps->IsGalleryShown());
    ASSERT_EQ(MainMenu(), rMain);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(rMain->GetButtonI(rMain->GetKeyboardCursor())->IsHighlighted());
    EXPECT_EQ(mCapture->Stop(), "");
    mCapture.reset();
}

// Until a picture is picked, the big pane says how to pick one, in either look; the
// entry the keys are on stands apart from the modern look's near-black page, its name
// readable on it.
TEST_F(SampleGalleryKeys, TheEmptyPaneSaysHowToPickAndTheMarkedEntryStandsOut)
{
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    ASSERT_NE(MainMenu(), nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);
    ASSERT_TRUE(mMaps->IsGalleryShown());
    GalleryMenu* rGallery = mMaps->GetGalleryMenu();
    ASSERT_EQ(rGallery->GetSelectedEntry(), -1);

    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic look" : "modern look");
        ktest::ValueGuard<bool> tLook(FlexMenu::xUseClassicUI, tClassic);
        ktest::PieceReader tFrame([&] { rGallery->Render(); });
        const ktest::RGB tPage = tFrame.At(683, 200);
        int tInk = 0;
        for (int y = 320; y < 356; y++) {
            for (int x = 233; x < 1133; x += 2) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tInk += abs(tAt.r - tPage.r) + abs(tAt.g - tPage.g) + abs(tAt.b - tPage.b) > 150 ? 1 : 0;
            }
        }
        EXPECT_GT(tInk, 100) << "the pane says nothing before a picture is picked";
    }

    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rGallery->GetKeyCursor(), 0);
    ktest::ValueGuard<bool> tModern(FlexMenu::xUseClassicUI, false);
    ktest::PieceReader tFrame([&] { rGallery->Render(); });
    // Relative luminance, and the contrast of two colours as a ratio from 1 to 21.
    const auto tLuminance = [](const ktest::RGB& pColor) {
        const auto tChannel = [](int pValue) {
            const double tC = pValue / 255.0;
            return tC <= 0.03928 ? tC / 12.92 : std::pow((tC + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * tChannel(pColor.r) + 0.7152 * tChannel(pColor.g) + 0.0722 * tChannel(pColor.b);
    };
    const auto tContrast = [&](const ktest::RGB& pA, const ktest::RGB& pB) {
        const double tA = tLuminance(pA);
        const double tB = tLuminance(pB);
        return (std::max(tA, tB) + 0.05) / (std::min(tA, tB) + 0.05);
    };
    // Inside the box, round the name (drawn from x 28, y 28 down, about 40 wide): its
    // fill is the commonest colour there, its name the colour farthest from it.
    std::map<std::tuple<int, int, int>, int> tCounts;
    for (int y = 27; y < 46; y++) {
        for (int x = 27; x < 68; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            tCounts[std::make_tuple(tAt.r, tAt.g, tAt.b)]++;
        }
    }
    const auto tCommonest = std::max_element(tCounts.begin(), tCounts.end(),
                                             [](const auto& pA, const auto& pB) { return pA.second < pB.second; });
    const ktest::RGB tFill{ std::get<0>(tCommonest->first), std::get<1>(tCommonest->first), std::get<2>(tCommonest->first) };
    double tNameContrast = 1.0;
    for (const auto& rColor : tCounts) {
        const ktest::RGB tAt{ std::get<0>(rColor.first), std::get<1>(rColor.first), std::get<2>(rColor.first) };
        tNameContrast = std::max(tNameContrast, tContrast(tAt, tFill));
    }
    EXPECT_GE(tContrast(tFill, tFrame.At(683, 200)), 3.0) << "the marked entry hardly shows on the page";
    EXPECT_GE(tNameContrast, 4.5) << "the marked entry's name does not read on its fill";
}

// In either look an entry's name keeps clear of its box's right frame, and a picked
// picture's caption reads at the names' size, centred under the picture.
TEST_F(SampleGalleryKeys, NamesKeepClearOfTheirFramesAndTheCaptionIsCentredUnderThePicture)
{
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    ASSERT_NE(MainMenu(), nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);
    ASSERT_TRUE(mMaps->IsGalleryShown());
    GalleryMenu* rGallery = mMaps->GetGalleryMenu();
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Gallery Menu Main");
    ASSERT_NE(rFont, nullptr);
    const int tTextH = rFont->GetTextHeight();

    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic look" : "modern look");
        ktest::ValueGuard<bool> tLook(FlexMenu::xUseClassicUI, tClassic);
        ktest::PieceReader tFrame([&] { rGallery->Render(); });
        const ktest::RGB tPage = tFrame.At(1300, 60);
        const auto tDrawn = [&](int pX, int pY) {
            const ktest::RGB tAt = tFrame.At(pX, pY);
            return abs(tAt.r - tPage.r) + abs(tAt.g - tPage.g) + abs(tAt.b - tPage.b) > 90;
        };
        for (int tEntry = 0; tEntry < 3; tEntry++) {
            SCOPED_TRACE(tEntry);
            const int tTop = static_cast<int>(GalleryMenu::cxColumnLeft + 27.0f * static_cast<float>(tEntry));
            // A frame's column is drawn down the box's whole height, a name's is not.
            const auto tWhole = [&](int pX) {
                for (int y = tTop + 4; y < tTop + 23; y++) {
                    if (!tDrawn(pX, y)) return false;
                }
                return true;
            };
            int tFrameIn = 300;
            while (tFrameIn > 40 && !tWhole(tFrameIn)) tFrameIn--;
            ASSERT_GT(tFrameIn, 40) << "no right frame";
            while (tWhole(tFrameIn - 1)) tFrameIn--;
            int tNameEnd = tFrameIn - 1;
            const auto tAny = [&](int pX) {
                for (int y = tTop + 5; y < tTop + 22; y++) {
                    if (tDrawn(pX, y)) return true;
                }
                return false;
            };
            while (tNameEnd > 30 && !tAny(tNameEnd)) tNameEnd--;
            EXPECT_GE(tFrameIn - tNameEnd - 1, 4) << "the name touches its frame";
        }
    }

    // The first picture and its caption.
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rGallery->GetSelectedEntry(), 0);
    const std::string tLine = rGallery->GetCaptionLine(0);
    ASSERT_FALSE(tLine.empty());
    ktest::PieceReader tFrame([&] { rGallery->Render(); });
    const ktest::RGB tPage = tFrame.At(1300, 60);
    int tLeft = 100000, tRight = -1;
    for (int y = 650; y < 654 + tTextH; y++) {
        for (int x = 40; x < 1330; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            if (abs(tAt.r - tPage.r) + abs(tAt.g - tPage.g) + abs(tAt.b - tPage.b) <= 150) continue;
            tLeft = std::min(tLeft, x);
            tRight = std::max(tRight, x);
        }
    }
    ASSERT_GE(tRight, tLeft) << "no caption drawn";
    EXPECT_NEAR(tRight - tLeft + 1, rFont->GetTextWidth(tLine.c_str()), 6) << "the caption is not at the names' size";
    EXPECT_NEAR((tLeft + tRight) / 2.0f, GalleryMenu::cxPictureCentreX, 4.0f) << "the caption is not under the picture";
    EXPECT_EQ(mCapture ? mCapture->Stop() : std::string(), "");
    mCapture.reset();
}

} // namespace
