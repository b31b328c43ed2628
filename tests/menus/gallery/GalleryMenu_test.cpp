// The gallery overlay: clicks in and out of the entry column, the closing last
// entry, the script functions, picture scaling and caption wrapping.
#include "menus/gallery/GalleryEntry.h"
#include "menus/gallery/GalleryMenu.h"
#include "core/base/BirchLinkedList.h"
#include "present/fonts/FontFixtures.h"
#include "support/StderrCapture.h"
#include "../MenuTestFixture.h"

#include <cmath>
#include <memory>
#include <string>

namespace ktest {
namespace {

// Script functions, simulated clicks and direct calls through mGallery all reach the one menu that
// mMaps hands out, so what a script adds can be read back here.
class GalleryTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        mLibrary->AddPath("Root/Images/GUI/3DUI/");
        mLibrary->RegisterPointer("Root/Images/GUI/3DUI/CardBorder", new BirchBitmap(), BirchBitmap::DeleteThis);
        mLibrary->AddPath("Root/Images/Gallery/Pictures/");
        mLibrary->RegisterPointer("Root/Images/Gallery/Pictures/Pic", new BirchBitmap(), BirchBitmap::DeleteThis);
        mLibrary->RegisterFontAlias("Plain", "Gallery Menu Main");
        mGallery = mMaps->GetGalleryMenu();
    }
    void ClickAt(float pX, float pY)
    {
        // The mouse gets a tick of its own, so that the click is met at the new position; the
        // second tick lets the menu act on it.
        MouseTo(pX, pY);
        Tick();
        Click();
        Tick();
    }
    // The middle of entry row i in the column.
    static float RowY(int pRow) { return 23.5f + static_cast<float>(pRow) * 27.0f + 5.0f; }

    GalleryMenu* mGallery = nullptr;
};

// The cases run in order on one gallery and the selection carries over between them, so moving a
// case can change what later ones must expect.
TEST_F(GalleryTest, ClicksSelectDeselectAndTheLastEntryCloses)
{
    ASSERT_TRUE(Run("GM_AddEntry('One', 'First caption', 'Root/Images/Gallery/Pictures/Pic')\n"
                    "GM_AddEntry('Two', 'Second caption', 'Root/Images/Gallery/Pictures/Pic')\n"
                    "GM_AddEntry('Back', '', 'Root/Images/Gallery/Pictures/Pic')\n"
                    "GM_Show()"));
    ASSERT_TRUE(mMaps->IsGalleryShown());
    struct Case
    {
        float mX;
        float mY;
        int mSelected;
        bool mShown;
    };
    // The column takes x 24 and 119.5 but not 120. Row 5 holds no entry and deselects, while y 10,
    // above the first row's start at 23.5, still gives entry 0. The last case clicks the closing
    // entry: the gallery hides, and the selection stays at 0 from the case before.
    const Case cxCases[] = {
        { 30.0f, RowY(0), 0, true },    { 30.0f, RowY(0), 0, true },    { 120.0f, RowY(0), -1, true },
        { 24.0f, RowY(1), 1, true },    { 119.5f, RowY(0), 0, true },   { 60.0f, RowY(5), -1, true },
        { 60.0f, 10.0f, 0, true },      { 60.0f, RowY(2), 0, false },
    };
    for (const Case& rCase : cxCases) {
        mMaps->ShowGallery();
        ClickAt(rCase.mX, rCase.mY);
        EXPECT_EQ(mGallery->GetSelectedEntry(), rCase.mSelected) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(mMaps->IsGalleryShown(), rCase.mShown) << rCase.mX << "," << rCase.mY;
    }
    EXPECT_STREQ(mGallery->GetCaptionLine(0), "First caption");

    // Hiding keeps the entries and the selection; clearing empties them.
    ASSERT_TRUE(Run("GM_Hide()"));
    EXPECT_FALSE(mMaps->IsGalleryShown());
    EXPECT_EQ(mGallery->GetEntryList()->GetListSize(), 3);
    ASSERT_TRUE(Run("GM_Clear()"));
    EXPECT_EQ(mGallery->GetEntryList()->GetListSize(), 0);
    EXPECT_EQ(mGallery->GetSelectedEntry(), -1);
}

TEST_F(GalleryTest, AnEmptyGalleryClosesOnTheFirstRowOrOutsideTheColumn)
{
    struct Case
    {
        float mX;
        float mY;
        bool mShown;
    };
    // With no entries a click outside the column closes the gallery, where the test above saw it
    // deselect. Row 0 closes too, but row 3, further down the empty column, does not.
    const Case cxCases[] = { { 300.0f, RowY(0), false }, { 60.0f, RowY(0), false }, { 60.0f, RowY(3), true } };
    for (const Case& rCase : cxCases) {
        mMaps->ShowGallery();
        ClickAt(rCase.mX, rCase.mY);
        EXPECT_EQ(mMaps->IsGalleryShown(), rCase.mShown) << rCase.mX << "," << rCase.mY;
    }
}

TEST_F(GalleryTest, AddEntryNeedsThreeArgumentsAndAMissingImageIsNone)
{
    StderrCapture tErr;
    // The script itself still succeeds: a short argument list is reported on stderr, which tErr
    // must already be catching, and adds no entry.
    ASSERT_TRUE(Run("GM_AddEntry('One', 'Caption')"));
    EXPECT_NE(tErr.Text().find("GM_AddEntry: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(mGallery->GetEntryList()->GetListSize(), 0);
    // A fourth argument does no harm, and an image path that finds nothing still makes an entry,
    // with a null rImage.
    ASSERT_TRUE(Run("GM_AddEntry('One', 'Caption', 'Root/Images/Gallery/Nothing', 'extra')"));
    ASSERT_EQ(mGallery->GetEntryList()->GetListSize(), 1);
    EXPECT_EQ(static_cast<GalleryEntry*>(mGallery->GetEntryList()->GetElementBySlot(0))->rImage, nullptr);
    mGallery->AddEntry(nullptr, "x", "y");
    EXPECT_EQ(mGallery->GetEntryList()->GetListSize(), 1);
    EXPECT_EQ(GalleryMenu::Fetch(), mGallery);
}

TEST(GalleryScale, TheFirstSixAreNaturalLaterOnesFitTheFrame)
{
    struct Case
    {
        int mIndex;
        float mW;
        float mH;
        float mScale;
    };
    // From index 6 on, the expected scale is the smaller of 887.9 / width and 614.4 / height,
    // 614.4 being 0.8 of 768. For 400 by 300 that is min(2.22, 2.048), so small pictures are
    // enlarged too. Indices 0 and 5 stay at 1, even at 5000 by 5000.
    const Case cxCases[] = {
        { 6, 400.0f, 300.0f, 2.048f },          { 5, 400.0f, 300.0f, 1.0f },
        { 7, 1000.0f, 300.0f, 0.8879f },        { 7, 400.0f, 768.0f, 0.8f },
        { 7, 1775.8f, 768.0f, 0.5f },           { 0, 5000.0f, 5000.0f, 1.0f },
    };
    for (const Case& rCase : cxCases) {
        EXPECT_NEAR(GalleryMenu::ComputePictureScale(rCase.mIndex, rCase.mW, rCase.mH), rCase.mScale, 1.0e-4f)
            << rCase.mIndex << " " << rCase.mW << "x" << rCase.mH;
    }
}

// Wrapping measures with a real font: widths at 18 pixels against 887.9.
class GalleryWrap : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        mLibrary = std::make_unique<DataLibrary>();
        Global::Shared()->gDataLibrary = mLibrary.get();
        mFont = new BirchFont();
        mFont->ConstructWith(cxTestFontPath, 18, 0);
        mLibrary->RegisterFont("Wrap", mFont, "None");
        mLibrary->RegisterFontAlias("Wrap", "Gallery Menu Main");
    }
    void TearDown() override
    {
        // Cleared first, so that the global does not point at a destroyed library.
        Global::Shared()->gDataLibrary = nullptr;
        // The font must go before the fixture closes the FreeType library.
        mLibrary.reset();
        FontTest::TearDown();
    }
    // Selects entry 0 of a gallery holding the caption and a closing entry.
    void Select(const std::string& pCaption)
    {
        // Clearing also drops the selection to -1. Without that a second Select would reselect
        // entry 0, which wraps nothing again, and the old caption's lines would stay.
        mGallery.ClearEntries();
        mGallery.AddEntry("Pic", pCaption.c_str(), "Root/Nothing");
        // The last entry closes the gallery, so entry 0 needs another one behind it.
        mGallery.AddEntry("Back", "", "Root/Nothing");
        mGallery.SetSelectedEntry(0);
    }
    float Measure(const char* pText) const
    {
        // Scales the font's own width to a text height of 18: a width of 1000 at height 24 counts
        // as 1000 * 18 / 24 = 750.
        return static_cast<float>(mFont->GetTextWidth(pText)) * 18.0f / static_cast<float>(mFont->GetTextHeight());
    }

    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    std::unique_ptr<DataLibrary> mLibrary;
    BirchFont* mFont = nullptr;
    GalleryMenu mGallery;
};

TEST_F(GalleryWrap, WordsBreakAtTheLastSpaceAndLongWordsRepeatTheirBreakingLetter)
{
    ASSERT_TRUE(mFont->IsReady());
    std::string tWords;
    for (int i = 0; i < 40; i++) tWords += "word" + std::to_string(i) + " ";
    Select(tWords);
    const std::string tFirst = mGallery.GetCaptionLine(0);
    ASSERT_FALSE(tFirst.empty());
    EXPECT_LE(Measure(tFirst.c_str()), 887.9f);
    EXPECT_NE(tFirst.back(), ' ');
    // The next line starts with the word after the break.
    const std::string tSecond = mGallery.GetCaptionLine(1);
    // The space at the break belongs to neither line. A first line ending with word9 would hold 59
    // characters, with the space at 59 and the next line starting at 60.
    EXPECT_EQ(tWords.substr(tFirst.size() + 1, tSecond.size()), tSecond);

    const std::string tSolid(400, 'm');
    Select(tSolid);
    const std::string tLine0 = mGallery.GetCaptionLine(0);
    const std::string tLine1 = mGallery.GetCaptionLine(1);
    EXPECT_GT(Measure(tLine0.c_str()), 887.9f);
    EXPECT_LE(Measure(tLine0.substr(0, tLine0.size() - 1).c_str()), 887.9f);
    // The letter that did not fit ends one line and starts the next.
    size_t tTotal = 0;
    for (int i = 0; i < GalleryMenu::cxCaptionLines; i++) tTotal += strlen(mGallery.GetCaptionLine(i));
    size_t tLines = 0;
    for (int i = 0; i < GalleryMenu::cxCaptionLines; i++) tLines += mGallery.GetCaptionLine(i)[0] ? 1 : 0;
    // Each break repeats one letter, so 400 letters on three lines would add up to 402. The sum
    // holds only while the whole word fits in the lines there are.
    EXPECT_EQ(tTotal, tSolid.size() + tLines - 1);
    EXPECT_FALSE(tLine1.empty());
}

TEST_F(GalleryWrap, CaptionsStopAtTenLines)
{
    std::string tLong;
    for (int i = 0; i < 400; i++) tLong += "text ";
    Select(tLong);
    // An empty line here would mean that wrapping stopped before the 2000 characters had filled
    // the caption.
    for (int i = 0; i < GalleryMenu::cxCaptionLines; i++) EXPECT_NE(mGallery.GetCaptionLine(i)[0], '\0') << i;
    // Reselecting the same entry wraps nothing again.
    mGallery.SetSelectedEntry(0);
    EXPECT_EQ(mGallery.GetSelectedEntry(), 0);
}

} // namespace
} // namespace ktest
