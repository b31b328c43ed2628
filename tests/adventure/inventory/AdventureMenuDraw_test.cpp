// What the pause menu puts on screen, read back with glReadPixels: fixture art of
// solid colours stands in for every font and image the menu asks for.
#include "adventure/inventory/AdventureMenuFixture.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ktest {
namespace {

// A solid image of one colour; alpha 0 makes it invisible.
BirchBitmap* SolidImage(int pWidth, int pHeight, int pR, int pG, int pB, int pA = 255)
{
    // Four bytes a pixel: red, green, blue, alpha. Widening the first factor makes the whole
    // product a size_t and not an int.
    std::vector<uint8_t> tPixels(static_cast<size_t>(pWidth) * pHeight * 4);
    for (size_t i = 0; i < tPixels.size(); i += 4) {
        tPixels[i] = static_cast<uint8_t>(pR);
        tPixels[i + 1] = static_cast<uint8_t>(pG);
        tPixels[i + 2] = static_cast<uint8_t>(pB);
        tPixels[i + 3] = static_cast<uint8_t>(pA);
    }
    return new BirchBitmap(tPixels.data(), pWidth, pHeight);
}

// The thresholds leave room for blending and rounding at the edges. A mixed colour such as grey
// counts as neither red nor green.
bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool IsBlack(const Pixel& p) { return p.r < 20 && p.g < 20 && p.b < 20; }

// Renders the menu into a small window and reads the pixels back. A test calls LayOutArt, which
// registers the art and then builds a new level with its menu, next BeginCanvas, then a render
// call, and last makes a Readback. Images of a test's own go into mLibrary under their own paths.
class AdventureMenuDrawTest : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        // Clears errors left by earlier GL calls. The bound of 32 ends the loop even if glGetError
        // keeps reporting one.
        for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
        }
        mGLState.emplace();
        // FreeType is started here if nothing else has done so. mOwnsLibrary remembers that, so
        // TearDown shuts down just what this fixture started.
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsLibrary = true;
        }
        mFont = new BirchFont();
        mFont->ConstructWith(cxTestFontPath, 16, cxFontPrecacheNearest);
        // From here on the library holds the font, and the fixture keeps mFont as a plain pointer
        // without deleting it.
        mLibrary->RegisterFont("Menu Test", mFont, "None");
    }
    void TearDown() override
    {
        // Runs before FreeType is shut down, because FT_Done_FreeType also destroys the faces that
        // still belong to it.
        AdventureMenuTest::TearDown();
        if (mOwnsLibrary) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            // Back to null, so the next SetUp starts the library again and does not use a closed
            // one.
            BirchFont::xFTLibrary = nullptr;
        }
        mGLState.reset();
    }

    // Every font and image the menu asks for: the test font, and the given images or
    // else an invisible one; paths listed as missing are left out.
    void LayOutArt(const std::map<std::string, BirchBitmap*>& pImages, const std::vector<std::string>& pMissing = {})
    {
        for (const std::string& rAlias : AdventureMenu::GetRequestedFonts()) {
            mLibrary->RegisterFontAlias("Menu Test", rAlias.c_str());
        }
        // A path that already has an entry keeps it, so a second call in the same test fills in
        // just what the first one left out.
        for (const std::string& rPath : AdventureMenu::GetRequestedImages()) {
            bool tSkip = false;
            for (const std::string& rMissing : pMissing) tSkip = tSkip || rMissing == rPath;
            if (tSkip || mLibrary->GetEntry(rPath.c_str())) continue;
            // The folder part of the path, up to and including the last slash, is made known
            // before the entry below it is registered.
            mLibrary->AddPath(rPath.substr(0, rPath.rfind('/') + 1).c_str());
            auto tFound = pImages.find(rPath);
            BirchBitmap* tImage = tFound != pImages.end() ? tFound->second : SolidImage(1, 1, 0, 0, 0, 0);
            // Passing DeleteThis gives the image to the library.
            mLibrary->RegisterPointer(rPath.c_str(), tImage, BirchBitmap::DeleteThis);
        }
        // Handles given images that the loop above did not register, such as those for paths the
        // menu does not ask for. A path named in pMissing must not be in pImages too, or it would
        // be registered here after all.
        for (const auto& rPair : pImages) {
            // An image for a path that is taken already is the caller's to drop.
            if (void* rHeld = mLibrary->GetEntry(rPair.first.c_str())) {
                if (rHeld != rPair.second) delete rPair.second;
                continue;
            }
            mLibrary->AddPath(rPair.first.substr(0, rPair.first.rfind('/') + 1).c_str());
            mLibrary->RegisterPointer(rPair.first.c_str(), rPair.second, BirchBitmap::DeleteThis);
        }
        // A new level, whose menu finds the art.
        mLevel = new MenuHostLevel();
        mMaps->ReceiveLevel(mLevel);
        // The menu belongs to its level, so the pointer is fetched again whenever a new level is
        // made.
        mMenu = mLevel->GetMenu();
    }

    // A black canvas showing the menu canvas's rectangle from (left, top), scaled
    // down by a whole factor to fit the 256-pixel window.
    void BeginCanvas(float pLeft, float pTop, float pScale = 1.0f)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The larger y is passed as the bottom edge, so y grows downward as on the menu canvas. At
        // scale 3, for example, the 256 pixels show 768 menu units.
        glOrtho(pLeft, pLeft + 256.0 * pScale, pTop + 256.0 * pScale, pTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The stencil is cleared along with the colour so that no mask from an earlier render
        // clips this one.
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
    bool mOwnsLibrary = false;
    BirchFont* mFont = nullptr;
};

// Must match the start of the paths the menu asks for, as LayOutArt finds a given image by its
// full path.
const std::string cxUI = "Root/Images/AdventureUI/";

TEST_F(AdventureMenuDrawTest, OneMissingImageDrawsNothing)
{
    // The missing case has to come first. The library keeps its entries between passes, so the
    // second call can add the arrow but nothing here could take it away again.
    for (bool tMissing : { true, false }) {
        const std::string tRarrow = cxUI + "Symbols18/Rarrow";
        LayOutArt({ { cxUI + "BaseMenu/BtnBase", SolidImage(200, 60, 255, 0, 0) } },
                  tMissing ? std::vector<std::string>{ tRarrow } : std::vector<std::string>{});
        EXPECT_EQ(mMenu->AreImagesReady(), !tMissing);
        // Input keeps working: Cancel opens and closes the menu.
        PressKey(cxCancel);
        ASSERT_TRUE(mMenu->IsVisible());
        BeginCanvas(0.0f, 0.0f);
        mMenu->Render();
        Readback tPixels;
        // The point lies inside the red button image, so red there means the menu was drawn.
        EXPECT_EQ(IsRed(tPixels.At(100, 50)), !tMissing);
        if (tMissing) EXPECT_EQ(tPixels.CountLit(), 0);
        PressKey(cxCancel);
        EXPECT_FALSE(mMenu->IsVisible());
    }
}

TEST_F(AdventureMenuDrawTest, PortraitIsClippedByTheMaskAndTheCountermask)
{
    BirchBitmap* tMask = SolidImage(60, 60, 255, 255, 255);
    tMask->SetOffset(620, 600);
    mLibrary->AddPath("Root/Images/Test/Art/");
    mLibrary->RegisterPointer("Root/Images/Test/Art/Portrait", SolidImage(80, 80, 0, 255, 0), BirchBitmap::DeleteThis);
    mLibrary->RegisterPointer("Root/Images/Test/Art/Counter", SolidImage(20, 20, 255, 255, 255), BirchBitmap::DeleteThis);
    LayOutArt({ { cxUI + "BaseMenu/PortraitMask", tMask } });
    AdventureCombatEntity* rMei = AddMember("Mei", 1);
    rMei->SetFieldPortrait("Root/Images/Test/Art/Portrait");
    rMei->SetCountermask("Root/Images/Test/Art/Counter");
    // On the canvas both x values land 576 further left: the portrait's 616 at 40 and the mask's
    // offset 620 at 44.
    rMei->SetRenderPoint(5, 616.0f, 640.0f);

    mMenu->Show();
    BeginCanvas(0.0f, 550.0f);
    mMenu->Render();
    Readback tPixels;
    // Portrait (40..120, 595..675), mask (44..104, 600..660), countermask (40..60, 595..615).
    struct Case { int mX; int mY; bool mGreen; };
    // The first two points are in portrait and mask. The third is in both but also under the
    // countermask, the fourth is right of the mask and the last below it.
    const Case cxCases[] = {
        { 80, 630, true }, { 100, 655, true }, { 50, 605, false }, { 110, 630, false }, { 80, 665, false },
    };
    for (const Case& rCase : cxCases) {
        // The canvas starts at menu row 550, so that is taken off to get the pixel row.
        EXPECT_EQ(IsGreen(tPixels.At(rCase.mX, rCase.mY - 550)), rCase.mGreen) << rCase.mX << "," << rCase.mY;
    }
}

// The span of lit pixels in a band of rows.
std::pair<int, int> LitSpan(const Readback& pPixels, int pTop, int pBottom)
{
    // Start values no pixel can have. A band with nothing lit returns 256 and -1, a left edge
    // beyond the right one, which fails the checks made on it.
    int tLeft = 256;
    int tRight = -1;
    for (int y = pTop; y < pBottom; y++) {
        for (int x = 0; x < 256; x++) {
            if (IsBlack(pPixels.At(x, y))) continue;
            tLeft = std::min(tLeft, x);
            tRight = std::max(tRight, x);
        }
    }
    return { tLeft, tRight };
}

TEST_F(AdventureMenuDrawTest, WideLabelIsSqueezedIntoTheButton)
{
    // Invisible, so the lit pixels come from the label alone. It never goes into the library, and
    // the test deletes it at the end.
    BirchBitmap* tButton = SolidImage(1, 1, 0, 0, 0, 0);
    struct Case { const char* mText; bool mSelected; int mMinLeft; int mMaxRight; };
    // A selected button moves its label 31 pixels to the right: 1 to 140 becomes 32 to 171.
    const Case cxCases[] = {
        { "Map", false, 100, 139 },
        { "Equipment Equipment Equipment", false, 1, 140 },
        { "Equipment Equipment Equipment", true, 32, 171 },
    };
    for (const Case& rCase : cxCases) {
        // Checks the cases against the font: "Map" must fit into 137 pixels and the long labels
        // must not, or they would not test squeezing.
        ASSERT_EQ(rCase.mText[0] == 'M', mFont->GetTextWidth(rCase.mText) <= 137);
        BeginCanvas(0.0f, 0.0f);
        RenderMainMenuButton(tButton, mFont, 0, rCase.mSelected, false, rCase.mText);
        Readback tPixels;
        const auto tSpan = LitSpan(tPixels, 20, 70);
        EXPECT_GE(tSpan.first, rCase.mMinLeft) << rCase.mText;
        EXPECT_LE(tSpan.second, rCase.mMaxRight) << rCase.mText;
        // The label has to end within six pixels of its right limit, so squeezing it far too much
        // fails as well.
        EXPECT_GE(tSpan.second, rCase.mMaxRight - 6) << rCase.mText;
    }
    delete tButton;
}

TEST_F(AdventureMenuDrawTest, DoctorBagGaugeShowsTheChargeFraction)
{
    BirchBitmap* tFill = SolidImage(200, 10, 255, 0, 0);
    tFill->SetOffset(20, 300);
    LayOutArt({ { cxUI + "DoctorBag/BarFill", tFill } });
    mMenu->Show();
    mMenu->SetToHealMode();
    struct Case { int mCharges; int mMax; int mLastRedX; };
    // The fill covers 20 to 219. With 50 of 200 charges a quarter of its 200 pixels shows, 20 to
    // 69. No charges, or a maximum of 0, show no red at all and leave -1.
    const Case cxCases[] = { { 50, 200, 69 }, { 200, 200, 219 }, { 0, 200, -1 }, { 0, 0, -1 } };
    for (const Case& rCase : cxCases) {
        mInventory->SetDoctorBagMaxCharges(rCase.mMax);
        mInventory->SetDoctorBagCharges(rCase.mCharges);
        BeginCanvas(0.0f, 200.0f);
        mMenu->Render();
        Readback tPixels;
        int tLastRed = -1;
        // Pixel row 105 is menu row 305, halfway down the fill, which starts at 300 and is 10
        // high.
        for (int x = 0; x < 256; x++) {
            if (IsRed(tPixels.At(x, 105))) tLastRed = x;
        }
        EXPECT_NEAR(tLastRed, rCase.mLastRedX, 1) << rCase.mCharges << "/" << rCase.mMax;
    }
}

TEST_F(AdventureMenuDrawTest, PropertyLinesThreeToARow)
{
    mLibrary->AddPath("Root/Images/Test/Art/");
    mLibrary->RegisterPointer("Root/Images/Test/Art/Icon", SolidImage(12, 12, 255, 0, 0), BirchBitmap::DeleteThis);
    LayOutArt({});
    AdventureMenu::AllocateTextImageRemaps(6);
    // These are the names found in the item's "[IMG|...]" property lines. All six point to one red
    // icon.
    const char* const cxTags[6] = { "HP18", "Atk18", "Prt18", "Ini18", "Evd18", "Acc18" };
    for (int i = 0; i < 6; i++) AdventureMenu::SetTextImageRemap(i, cxTags[i], "Root/Images/Test/Art/Icon");

    AdventureItem* tItem = MakeItem("Blade", AdventureItem::cxKindWeapon);
    tItem->SetHealthBoost(1);
    tItem->SetDamageBoost(2);
    tItem->SetProtectionBoost(3);
    tItem->SetInitiativeBoost(4);
    tItem->SetEvasionBoost(5);
    tItem->SetAccuracyBoost(6);
    // A bonus line has no image tag, so this seventh line is plain text.
    tItem->SetEquipmentBonus(4, 7);
    mInventory->RegisterItem(tItem);

    // A third of the canvas: columns 22, 247 and 472 all fit.
    const float h = static_cast<float>(mFont->GetTextHeight());
    const float tFirstRow = 613.0f + 0.75f * h;
    BeginCanvas(0.0f, tFirstRow - 10.0f, 3.0f);
    mMenu->RenderItemDescription(tItem);
    Readback tPixels;
    // Takes a position in menu units and looks for red around it. The 12-unit icon is about 4
    // pixels wide at this scale, and the extra rows allow for where it sits in the height of the
    // text.
    const auto RedNear = [&](float pX, float pY) {
        for (int dy = -1; dy <= 8; dy++) {
            for (int dx = 0; dx <= 4; dx++) {
                const int x = static_cast<int>(pX / 3.0f) + dx;
                const int y = static_cast<int>((pY - tFirstRow + 10.0f) / 3.0f) + dy;
                if (x >= 0 && y >= 0 && x < 256 && y < 256 && IsRed(tPixels.At(x, y))) return true;
            }
        }
        return false;
    };
    // Rows are one text height plus 2 units apart.
    const float tRow = h + 2.0f;
    EXPECT_TRUE(RedNear(22.0f, tFirstRow));
    EXPECT_TRUE(RedNear(247.0f, tFirstRow));
    EXPECT_TRUE(RedNear(472.0f, tFirstRow));
    EXPECT_TRUE(RedNear(22.0f, tFirstRow + tRow));
    EXPECT_TRUE(RedNear(472.0f, tFirstRow + tRow));
    // The seventh line has no image and stands alone in the third row.
    EXPECT_FALSE(RedNear(22.0f, tFirstRow + 2.0f * tRow));
    EXPECT_FALSE(RedNear(247.0f, tFirstRow + 2.0f * tRow));
    // Columns are 225 units apart, so 697 is where a fourth one would be.
    EXPECT_FALSE(RedNear(697.0f, tFirstRow));
}

TEST_F(AdventureMenuDrawTest, ItemsScrollThumbFollowsTheOffset)
{
    LayOutArt({ { cxUI + "Inventory/ScrollbarFront", SolidImage(10, 30, 0, 255, 0) } });
    // 32 separate items, twice the 16 rows the window shows. The greatest offset is therefore 32 -
    // 16 = 16.
    for (int i = 0; i < 32; i++) mInventory->RegisterItem(MakeItem("Rope", 0));
    mMenu->Show();
    mMenu->SetToItemsMenu();
    // Thumb from 138 + 366 s / 32 to 138 + 366 (s + 16) / 32: 138..321 at s = 0, 321..504 at s = 16.
    struct Case { bool mAtEnd; int mTop; int mBottom; };
    const Case cxCases[] = { { false, 138, 321 }, { true, 321, 504 } };
    for (const Case& rCase : cxCases) {
        if (rCase.mAtEnd) {
            // Right jumps ten rows a press; the window follows.
            for (int i = 0; i < 4; i++) PressKey(cxRight);
            ASSERT_EQ(mMenu->GetItemsScrollOffset(), 16);
        }
        BeginCanvas(1200.0f, 100.0f, 2.0f);
        mMenu->Render();
        Readback tPixels;
        // The thumb's column in pixels: menu x 1328, less the canvas's left edge, at two units a
        // pixel, gives 64.
        const int x = (1328 - 1200) / 2;
        // Samples lie 3 or 4 units inside the thumb's ends and 6 outside. At two units a pixel,
        // that keeps rounding from moving one across an edge.
        EXPECT_TRUE(IsGreen(tPixels.At(x, (rCase.mTop + 3 - 100) / 2)));
        EXPECT_TRUE(IsGreen(tPixels.At(x, (rCase.mBottom - 4 - 100) / 2)));
        EXPECT_FALSE(IsGreen(tPixels.At(x, (rCase.mTop - 6 - 100) / 2)));
        EXPECT_FALSE(IsGreen(tPixels.At(x, (rCase.mBottom + 6 - 100) / 2)));
    }
}

} // namespace
} // namespace ktest

namespace ktest {
namespace {

TEST_F(AdventureMenuDrawTest, TheLevelDrawsItsMenuOverTheField)
{
    // The flag is static, so without the guard a change made while rendering could reach later
    // tests.
    ValueGuard<bool> tRendered{MapManager::xHasRenderedMenus};
    LayOutArt({ { cxUI + "BaseMenu/BtnBase", SolidImage(200, 60, 255, 0, 0) } });
    // Shown comes first, as the second pass relies on the closing press made at the end of the
    // first.
    for (bool tShown : { true, false }) {
        if (tShown) PressKey(cxCancel);
        ASSERT_EQ(mMenu->IsVisible(), tShown);
        BeginCanvas(0.0f, 0.0f);
        mLevel->Render();
        Readback tPixels;
        EXPECT_EQ(IsRed(tPixels.At(100, 50)), tShown);
        if (tShown) {
            PressKey(cxCancel);
            // Closing starts a fade. Its full length is run through here so that the next pass
            // draws the level with the menu entirely gone.
            for (int i = 0; i < AdventureMenu::cxPauseFadeTicks; i++) Tick();
        }
    }
}

} // namespace
} // namespace ktest
