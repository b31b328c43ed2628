// The main menu's gallery as a player with only the keyboard meets it in the whole
// sample game: opened by keys from the main menu, its entries gone through with Up and
// Down (the entry the keys are on marked on the drawn canvas) and chosen with Enter,
// the last one leading back to the menu.
#include "core/base/BirchLinkedList.h"
#include "menus/flex/FlexButton.h"
#include "menus/gallery/GalleryMenu.h"
#include "support/SampleGameFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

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

} // namespace
