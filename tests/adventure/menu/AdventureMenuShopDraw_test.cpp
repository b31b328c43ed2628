// What the vendor page, the gem cutter and the map screen put on screen, read back
// with glReadPixels over fixture art of solid colours.
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenuDrawFixture.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "world/entities/EntityManager.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace ktest {
namespace {

// The brightest pixel of a rectangle of the test window.
Pixel Brightest(const Readback& pPixels, int pLeft, int pTop, int pRight, int pBottom)
{
    Pixel tBest;
    for (int y = pTop; y < pBottom; y++) {
        for (int x = pLeft; x < pRight; x++) {
            const Pixel p = pPixels.At(x, y);
            if (p.r + p.g + p.b > tBest.r + tBest.g + tBest.b) tBest = p;
        }
    }
    return tBest;
}

bool Near(const Pixel& p, int pR, int pG, int pB, int pTolerance = 8)
{
    return std::abs(p.r - pR) <= pTolerance && std::abs(p.g - pG) <= pTolerance && std::abs(p.b - pB) <= pTolerance;
}

// The vendor's item-list script and stock from the shop fixture, drawn through the
// menu fixture's art.
class ShopDrawTest : public AdventureMenuDrawTest
{
protected:
    void SetUp() override
    {
        AdventureMenuDrawTest::SetUp();
        AudioPackage* tPackage = new AudioPackage();
        tPackage->LoadSample(mDir.File("cue.wav").c_str());
        mAudio->RegisterSound("Menu|BuyOrSell", tPackage);
    }
    // Puts items straight into the stock of a shop that opened on a selling script.
    void OpenShopWith(std::initializer_list<AdventureItem*> pItems)
    {
        const std::string tStock = Script("Stock.lua", "AM_SetShopProperty(\"Set Sell Flag\", true)");
        mMenu->Show();
        mMenu->InitializeShopMode("Merchant", tStock.c_str(), "Null");
        for (AdventureItem* rItem : pItems) mMenu->GetShopStock()->AddElementAsTail("LIMITED", rItem, RootObject::DeleteThis);
    }
    void FinishOpening()
    {
        for (int i = 0; i < 16 + 31 + 16; i++) Tick();
        ASSERT_EQ(mMenu->GetShopStage(), 0);
    }
    static AdventureItem* Priced(const char* pName, int pValue, int pKind = AdventureItem::cxKindNone)
    {
        AdventureItem* tItem = MakeItem(pName, pKind);
        tItem->SetValue(pValue);
        return tItem;
    }
    // The menu drawn over a red field, a part of the canvas shown.
    Readback Draw(float pLeft, float pTop, float pScale = 1.0f)
    {
        BeginCanvas(pLeft, pTop, pScale);
        mMenu->Render();
        return Readback();
    }
};

TEST_F(ShopDrawTest, FadesThroughBlackByStage)
{
    LayOutArt({});
    OpenShopWith({ Priced("Rope", 10) });
    // Ticks since opening (or since Cancel), then red left of the field and blue of the page at (1000, 600).
    struct Case { int mTicks; int mRed; int mBlue; };
    const Case cxOpening[] = {
        { 5, 170, 0 },   // black rising: alpha 5 / 15
        { 20, 0, 0 },    // black
        { 52, 0, 30 },   // the page under black going away: alpha 10 / 15
        { 63, 0, 89 },   // the page
    };
    int tDone = 0;
    const auto DrawOverRed = [&]() {
        BeginCanvas(900.0f, 500.0f);
        BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f));
        mMenu->Render();
        return Readback().At(100, 100);
    };
    for (const Case& rCase : cxOpening) {
        for (; tDone < rCase.mTicks; tDone++) Tick();
        const Pixel p = DrawOverRed();
        EXPECT_TRUE(Near(p, rCase.mRed, 0, rCase.mBlue)) << rCase.mTicks << ": " << p.r << "," << p.g << "," << p.b;
    }
    Key(cxCancel);
    Tick();
    const Case cxClosing[] = {
        { 5, 0, 59 },    // the page under black rising: alpha 5 / 15
        { 30, 0, 0 },    // black
        { 52, 85, 0 },   // black going away over the field: alpha 10 / 15
    };
    tDone = 0;
    for (const Case& rCase : cxClosing) {
        for (; tDone < rCase.mTicks; tDone++) Tick();
        const Pixel p = DrawOverRed();
        EXPECT_TRUE(Near(p, rCase.mRed, 0, rCase.mBlue)) << rCase.mTicks << ": " << p.r << "," << p.g << "," << p.b;
    }
}

TEST_F(ShopDrawTest, RowsTooDearAreGreyButTheCursorsRowIsRed)
{
    LayOutArt({});
    mInventory->SetPlatina(20);
    OpenShopWith({ Priced("MMMM", 10), Priced("WWWW", 50), Priced("HHHH", 5) });
    FinishOpening();
    PressKey(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 1);
    // Row i's name spans x 84.. at y 168 + 23 i; the window shows canvas (0, 150).
    const auto RowName = [&](int pRow) {
        const Readback tPixels = Draw(0.0f, 150.0f);
        const int tTop = 168 + 23 * pRow - 150;
        return Brightest(tPixels, 84, tTop, 140, tTop + 20);
    };
    struct Case { int mCursor; int mRow; int mR; int mG; int mB; };
    const Case cxCases[] = {
        { 0, 0, 255, 0, 0 }, { 0, 1, 128, 128, 128 }, { 0, 2, 255, 255, 255 },
        { 1, 1, 255, 0, 0 }, { 1, 0, 255, 255, 255 },
    };
    for (const Case& rCase : cxCases) {
        while (mMenu->GetShopCursor() < rCase.mCursor) PressKey(cxDown);
        const Pixel p = RowName(rCase.mRow);
        EXPECT_TRUE(Near(p, rCase.mR, rCase.mG, rCase.mB, 12)) << rCase.mCursor << "/" << rCase.mRow << ": " << p.r << ","
                                                               << p.g << "," << p.b;
    }
    // On the tab bar the list is a half-bright preview without a highlight.
    PressKey(cxCancel);
    const Pixel p = RowName(0);
    EXPECT_TRUE(Near(p, 128, 128, 128, 12)) << p.r << "," << p.g << "," << p.b;
}

TEST_F(ShopDrawTest, ScrollBarAppearsAtEighteenRows)
{
    // The vendor's thumb takes its width from the inventory's.
    LayOutArt({ { cxMenuUI + "Vendor/ScrollbarFront", SolidImage(4, 30, 0, 255, 0) },
                { cxMenuUI + "Inventory/ScrollbarFront", SolidImage(10, 30, 0, 0, 0, 0) } });
    for (int tRows : { 17, 18 }) {
        OpenShopWith({});
        for (int i = 0; i < tRows; i++) mMenu->GetShopStock()->AddElementAsTail("LIMITED", Priced("Rope", 1), RootObject::DeleteThis);
        FinishOpening();
        // The thumb spans 158 .. 158 + 366 x 17 / 18 = 503 at x 699 .. 709; the window
        // shows canvas (600, 150) at half size.
        const Readback tPixels = Draw(600.0f, 150.0f, 2.0f);
        EXPECT_EQ(IsGreen(tPixels.At(52, 10)), tRows == 18) << tRows;
        EXPECT_EQ(IsGreen(tPixels.At(52, 170)), tRows == 18) << tRows;
        EXPECT_FALSE(IsGreen(tPixels.At(52, 182))) << tRows;
    }
}

TEST_F(ShopDrawTest, AWideQuestionIsSplitInTwoLines)
{
    LayOutArt({});
    mInventory->SetPlatina(100);
    for (const char* rName : { "Rope", "Magnificent Enchanted Rope of the Northern Wastes and Beyond" }) {
        OpenShopWith({ Priced(rName, 10) });
        FinishOpening();
        PressKey(cxActivate);
        PressKey(cxActivate);
        ASSERT_TRUE(mMenu->IsShopConfirming());
        const bool tWide = mFont->GetTextWidth((std::string("Purchase ") + rName + " for 10 platina?").c_str()) >= 500;
        ASSERT_EQ(tWide, rName[0] == 'M');
        // The window shows canvas (555, 190): the first line at y 20, the second at y 55.
        const Readback tPixels = Draw(555.0f, 190.0f);
        EXPECT_GT(Brightest(tPixels, 0, 18, 256, 40).g, 150) << rName;
        EXPECT_EQ(Brightest(tPixels, 0, 53, 256, 75).g > 150, tWide) << rName;
        PressKey(cxCancel);
        PressKey(cxCancel);
    }
}

TEST_F(ShopDrawTest, ComparisonColoursAgainstTheWornWeapon)
{
    LayOutArt({});
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    AdventureItem* tWorn = MakeItem("Old Blade", AdventureItem::cxKindWeapon);
    tWorn->SetHealthBoost(4);
    tWorn->SetDamageBoost(3);
    rMei->EquipWeapon(tWorn);
    AdventureItem* tNew = Priced("New Blade", 1, AdventureItem::cxKindWeapon);
    tNew->SetHealthBoost(1);
    tNew->SetDamageBoost(5);
    OpenShopWith({ tNew });
    FinishOpening();
    PressKey(cxActivate);
    // Rows at y 180 + 20 k: health (k 0) is smaller, red; attack (k 1) greater, green.
    // The new item's column is centred at x 1047, the worn one's at 1167.
    const Readback tPixels = Draw(1000.0f, 170.0f);
    const Pixel tHealth = Brightest(tPixels, 35, 10, 60, 28);
    const Pixel tAttack = Brightest(tPixels, 35, 30, 60, 48);
    const Pixel tWornAttack = Brightest(tPixels, 155, 30, 180, 48);
    EXPECT_TRUE(tHealth.r > 200 && tHealth.g < 60) << tHealth.r << "," << tHealth.g;
    EXPECT_TRUE(tAttack.g > 200 && tAttack.r < 60) << tAttack.r << "," << tAttack.g;
    EXPECT_TRUE(Near(tWornAttack, 255, 255, 255, 12));
}

// The first and last lit column of a rectangle of the test window.
std::pair<int, int> LitColumnsIn(const Readback& pPixels, int pLeft, int pTop, int pRight, int pBottom)
{
    int tFirst = 256;
    int tLast = -1;
    for (int y = pTop; y < pBottom; y++) {
        for (int x = pLeft; x < pRight; x++) {
            const Pixel p = pPixels.At(x, y);
            if (p.r + p.g + p.b < 90) continue;
            tFirst = std::min(tFirst, x);
            tLast = std::max(tLast, x);
        }
    }
    return { tFirst, tLast };
}

// The panel's own words are in "Adventure Menu Equipment Main"; only the items'
// name lines are in "Adventure Menu Status Small". With the small font made half
// the size and the header font half as large again, each word spans what the main
// font draws at its place.
TEST_F(ShopDrawTest, ComparisonWordsAreInTheMainFont)
{
    for (const auto& rSize : { std::make_pair(8, "Adventure Menu Status Small"), std::make_pair(24, "Adventure Menu Equipment Header") }) {
        BirchFont* tOther = new BirchFont();
        tOther->ConstructWith(cxTestFontPath, rSize.first, cxFontPrecacheNearest);
        mLibrary->RegisterFont(rSize.second, tOther, "None");
        mLibrary->RegisterFontAlias(rSize.second, rSize.second);
    }
    LayOutArt({});
    AddMember("Mei", 0);
    struct Case
    {
        int mKind;
        const char* mWord;
        float mX;
        float mY;
        int mFlags;
    };
    const Case cxCases[] = {
        { AdventureItem::cxKindWeapon, "Comparison", 1147.0f, 123.0f, cxFontCenterX },
        { AdventureItem::cxKindWeapon, "(Unequipped)", 1167.0f, 160.0f, cxFontCenterX },
        { AdventureItem::cxKindAccessory, "(None)", 1167.0f, 160.0f, 0 },
        { AdventureItem::cxKindAccessory, "(None)", 1287.0f, 160.0f, 0 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mWord) + " at " + std::to_string(static_cast<int>(rCase.mX)));
        OpenShopWith({ Priced("Trinket", 1, rCase.mKind) });
        FinishOpening();
        PressKey(cxActivate);
        // Rows from the word's top to the first value row at y 180; columns of its own slot.
        const int tTop = static_cast<int>(rCase.mY) - 110;
        const int tBottom = rCase.mY < 150.0f ? tTop + 18 : 70;
        const int tLeft = std::max(0, static_cast<int>(rCase.mX) - 1100 - (rCase.mFlags ? 70 : 0));
        const int tRight = std::min(256, tLeft + (rCase.mFlags ? 140 : 110));
        const auto tShown = LitColumnsIn(Draw(1100.0f, 110.0f), tLeft, tTop, tRight, tBottom);
        BeginCanvas(1100.0f, 110.0f);
        mFont->DrawText(rCase.mX, rCase.mY, rCase.mFlags, 1.0f, rCase.mWord);
        const auto tExpected = LitColumnsIn(Readback(), tLeft, tTop, tRight, tBottom);
        ASSERT_LT(tExpected.first, tExpected.second);
        EXPECT_NEAR(tShown.first, tExpected.first, 1);
        EXPECT_NEAR(tShown.second, tExpected.second, 1);
        PressKey(cxCancel);
    }
}

// An option's stat number past the int range reads as the limit, not as what a
// wrapped conversion makes of it (4294967296 would read 0).
TEST_F(ShopDrawTest, GemCutterOptionNumbersPastTheIntRangeShowTheLimit)
{
    OwnedStringGuard tGuard(AdventureMenu::xGemcutterResolveScript);
    struct AdjectivesCleared
    {
        ~AdjectivesCleared() { AdventureMenu::ClearGemAdjectiveList(); }
    } tAdjectives;
    ResetString(AdventureMenu::xGemcutterResolveScript,
                Script("Gems.lua", "AM_SetGemcutterProperty(\"Register Adjective\", \"Vast\", \"1\", 1, \"ATP 4294967296\")").c_str());
    LayOutArt({});
    mInventory->RegisterItem(MakeGem("Ruby", 0));
    mInventory->SetCraftingMaterial(0, 1);
    const std::string tStock = Script("Stock.lua", "AM_SetShopProperty(\"Set Sell Flag\", true) AM_SetShopProperty(\"Allow Gemcutting\")");
    mMenu->Show();
    mMenu->InitializeShopMode("Merchant", tStock.c_str(), "Null");
    FinishOpening();
    for (int i = 0; i < 3; i++) PressKey(cxRight);
    PressKey(cxActivate);
    PressKey(cxActivate);
    ASSERT_EQ(mMenu->GetChosenGem(), 0);

    const int h = mFont->GetTextHeight();
    const Readback tShown = Draw(910.0f, 340.0f);
    BeginCanvas(910.0f, 340.0f);
    mFont->DrawText(923.0f, 355.0f, 0, 1.0f, "2147483647");
    const Readback tExpected;
    int tDiffering = 0;
    int tInked = 0;
    for (int y = 15; y < 15 + h; y++) {
        for (int x = 0; x < 256; x++) {
            const bool tShownInk = tShown.At(x, y).r > 60;
            tInked += tShownInk ? 1 : 0;
            if (tShownInk != (tExpected.At(x, y).r > 60)) tDiffering++;
        }
    }
    EXPECT_GT(tInked, 0);
    EXPECT_EQ(tDiffering, 0);
}

TEST_F(ShopDrawTest, GemCutterRowsCostsAndOptions)
{
    OwnedStringGuard tGuard(AdventureMenu::xGemcutterResolveScript);
    // The cutter's script fills the shared adjective list; empty it whatever the outcome.
    struct AdjectivesCleared
    {
        ~AdjectivesCleared() { AdventureMenu::ClearGemAdjectiveList(); }
    } tAdjectives;
    ResetString(AdventureMenu::xGemcutterResolveScript,
                Script("Gems.lua", "AM_SetGemcutterProperty(\"Register Adjective\", \"Sharp\", \"1\", 5, "
                                   "\"ATP 2\", \"ATP 3\", \"atp 4\", \"ATP 5\", \"AT\")").c_str());
    LayOutArt({ { cxMenuUI + "Symbols18/Attack", SolidImage(10, 10, 0, 255, 0) } });
    AdventureItem* tGem = MakeGem("MMMM", 0);
    mInventory->RegisterItem(tGem);
    const std::string tStock = Script("Stock.lua", "AM_SetShopProperty(\"Set Sell Flag\", true) AM_SetShopProperty(\"Allow Gemcutting\")");
    mMenu->Show();
    mMenu->InitializeShopMode("Merchant", tStock.c_str(), "Null");
    FinishOpening();
    for (int i = 0; i < 3; i++) PressKey(cxRight);
    PressKey(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 4);

    // The highlighted gem is dark red while the party cannot pay, red when it can;
    // the cost column shows "-1" in cyan at (1000, 160).
    for (int tPowder : { 0, 1 }) {
        mInventory->SetCraftingMaterial(0, tPowder);
        const Readback tRow = Draw(0.0f, 150.0f);
        const Pixel tName = Brightest(tRow, 86, 18, 140, 38);
        EXPECT_TRUE(Near(tName, tPowder ? 255 : 128, 0, 0, 12)) << tPowder << ": " << tName.r << "," << tName.g;
        const Readback tCost = Draw(990.0f, 150.0f);
        EXPECT_TRUE(Near(Brightest(tCost, 10, 10, 40, 30), 0, 255, 255, 12)) << tPowder;
    }
    // Chosen: the option's four stat icons at x 900, 945, 990, 1035, y 353; the short
    // fifth line draws neither icon nor number.
    PressKey(cxActivate);
    ASSERT_EQ(mMenu->GetChosenGem(), 0);
    const Readback tOptions = Draw(880.0f, 340.0f);
    for (int j = 0; j < 5; j++) {
        EXPECT_EQ(IsGreen(tOptions.At(20 + 45 * j + 4, 17)), j < 4) << j;
    }

    // A gem with every upgrade has no next one: the cost column stays empty.
    PressKey(cxCancel);
    ASSERT_EQ(mMenu->GetChosenGem(), -1);
    for (int i = 0; i < AdventureItem::cxUpgradeCodes; i++) tGem->ApplyUpgrade(AdventureMenu::xGemAdjectiveList, 0);
    ASSERT_EQ(tGem->GetUpgradesTotal(), 12);
    const Pixel tCost = Brightest(Draw(990.0f, 150.0f), 10, 10, 40, 30);
    EXPECT_FALSE(tCost.g > 100 && tCost.b > 100) << tCost.g << "," << tCost.b;
}

// A map screen over a leader standing on the field.
class MapDrawTest : public AdventureMenuDrawTest
{
protected:
    void SetUp() override
    {
        AdventureMenuDrawTest::SetUp();
        mEntities = new EntityManager();
        Global::Shared()->gEntityManager = mEntities;
    }
    void TearDown() override
    {
        AdventureMenuDrawTest::TearDown();
        Global::Shared()->gEntityManager = nullptr;
        delete mEntities;
    }
    // A solid picture drawn at a size larger than its texels.
    BirchBitmap* StretchedImage(int pWidth, int pHeight, int pR, int pG, int pB)
    {
        BirchBitmap* tImage = SolidImage(8, 8, pR, pG, pB);
        tImage->SetSizes(pWidth, pHeight);
        tImage->SetTrueSizes(pWidth, pHeight);
        return tImage;
    }
    Readback Draw(float pLeft, float pTop)
    {
        BeginCanvas(pLeft, pTop);
        mMenu->Render();
        return Readback();
    }
    EntityManager* mEntities = nullptr;
    ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager};
};

TEST_F(MapDrawTest, LayersShowByTheFlickerAndTheLeaderIsARingedMark)
{
    // A map the size of the screen at zoom 0.5: map pixel (x, y) lands at canvas (x / 2, y / 2).
    LayOutArt({ { "Root/Images/Test/Map/Base", StretchedImage(2732, 1536, 0, 0, 255) },
                { "Root/Images/Test/Map/Red", StretchedImage(400, 400, 255, 0, 0) } });
    mMenu->AddAdvancedLayer("Root/Images/Test/Map/Base", 0, 1000);
    mMenu->AddAdvancedLayer("Root/Images/Test/Map/Red", 0, 99);
    TilemapActor* tLeader = new TilemapActor();
    tLeader->SetName("Mei");
    mEntities->RegisterPointer("Mei", tLeader, RootObject::DeleteThis);
    tLeader->SetPositionByPixel(1000.0f, 600.0f);
    mLevel->SetPlayerActorID(tLeader->GetID());

    srand(7);
    mMenu->Show();
    mMenu->InitializeMapMode();
    for (int i = 0; i < 36; i++) Tick();
    ASSERT_EQ(mMenu->GetMapTimer(), -1);
    ASSERT_EQ(mMenu->GetMapViewX(), 1366);

    int tSeenRed = 0;
    int tSeenBlue = 0;
    for (int i = 0; i < 150; i++) {
        Tick();
        const Readback tCorner = Draw(0.0f, 0.0f);
        const bool tRedShown = mMenu->GetMapFlicker() <= 99;
        EXPECT_EQ(IsRed(tCorner.At(100, 100)), tRedShown) << mMenu->GetMapFlicker();
        tSeenRed += tRedShown ? 1 : 0;
        tSeenBlue += tCorner.At(220, 100).b > 200 ? 1 : 0;
    }
    EXPECT_GT(tSeenRed, 0);
    EXPECT_EQ(tSeenBlue, 150);

    // The leader's mark at map (1000, 600): canvas (500, 300), a white square 14 pixels
    // across at either zoom, in a black ring 3 wide.
    const Readback tDot = Draw(400.0f, 200.0f);
    EXPECT_TRUE(Near(tDot.At(100, 100), 255, 255, 255));
    EXPECT_TRUE(Near(tDot.At(105, 100), 255, 255, 255));
    EXPECT_TRUE(Near(tDot.At(108, 100), 0, 0, 0));
    EXPECT_TRUE(Near(tDot.At(112, 100), 0, 0, 255));
}

TEST_F(MapDrawTest, SimpleMapDrawsTheLeaderAndFollowersAtTheStart)
{
    // At zoom 0.5 map pixel (x, y) lands at canvas (x / 2, y / 2); figures are drawn
    // three times their size, their top-left corner 1.5 sizes up and left of the start.
    LayOutArt({ { "Root/Images/Test/Map/Simple", StretchedImage(2732, 1536, 0, 0, 255) },
                { "Root/Images/Test/Map/Lead", SolidImage(10, 10, 255, 0, 0) },
                { "Root/Images/Test/Map/Follow", SolidImage(10, 10, 0, 255, 0) } });
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Null", 1000, 600);
    const struct { const char* mName; const char* mImage; } cxMembers[2] = {
        { "Mei", "Root/Images/Test/Map/Lead" }, { "Zev", "Root/Images/Test/Map/Follow" } };
    for (int i = 0; i < 2; i++) {
        TilemapActor* tActor = new TilemapActor();
        tActor->SetName(cxMembers[i].mName);
        mEntities->RegisterPointer(cxMembers[i].mName, tActor, RootObject::DeleteThis);
        for (int f = 0; f < 4; f++) tActor->SetMoveImage(5, f, cxMembers[i].mImage);
        if (i == 0) mLevel->SetPlayerActorID(tActor->GetID());
        else mLevel->AddFollowEntityID(tActor->GetID());
    }
    mMenu->Show();
    mMenu->InitializeMapMode();
    for (int i = 0; i < 36; i++) Tick();
    ASSERT_EQ(mMenu->GetMapViewX(), 1366);

    // Leader over map 985..1015 x 585..615, the follower 48 map pixels right of it.
    const Readback tPixels = Draw(400.0f, 200.0f);
    struct Case { int mX; int mY; bool mRed; bool mGreen; };
    const Case cxCases[] = { { 100, 100, true, false }, { 110, 100, false, false }, { 124, 100, false, true },
                             { 124, 109, false, false } };
    for (const Case& rCase : cxCases) {
        const Pixel p = tPixels.At(rCase.mX, rCase.mY);
        EXPECT_EQ(IsRed(p), rCase.mRed) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(IsGreen(p), rCase.mGreen) << rCase.mX << "," << rCase.mY;
    }
}

} // namespace
} // namespace ktest
