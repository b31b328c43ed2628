// What the sample meadow says and gives as a player meets it in a new game started from
// the main menu: the sage's line drawn in the dialogue box under its speaker's name and
// the field moving again once it is read; the chest beside the start handing over a
// named item with a line saying so, and still open after a save loaded from the title;
// a chest holding something the item list does not make, reported once.
#include "adventure/SampleScreenText.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = boost::filesystem;

// Pixels of a read-back region that are near white: the box's letters on its dark fill.
int BrightPixels(const std::vector<uint8_t>& pRegion)
{
    int tCount = 0;
    for (size_t i = 0; i + 2 < pRegion.size(); i += 3) {
        if (pRegion[i] > 200 && pRegion[i + 1] > 200 && pRegion[i + 2] > 200) tCount++;
    }
    return tCount;
}

class SampleFieldTalk : public ktest::SampleGameTest
{
protected:
    // "Adventure" from the main menu: a new game on the meadow.
    bool NewGame()
    {
        return BootToNewGame() && Leader();
    }
    // Ticks until the box's text has all appeared.
    bool ReadToTheEnd()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 500 && rBox->IsVisible() && rBox->HasTextFlowing(); i++) Tick();
        return rBox->IsVisible() && !rBox->HasTextFlowing();
    }
    // The letters the box holds now, its lines joined by one blank.
    static std::string BoxText()
    {
        std::string tText;
        BirchLinkedList* rLines = WorldDialogue::Fetch()->ResolveActiveDialogueList();
        for (int l = 0; rLines && l < rLines->GetListSize(); l++) {
            if (!tText.empty() && tText.back() != ' ') tText += " ";
            BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
            for (int i = 0; i < rLine->GetListSize(); i++) tText += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        }
        return tText;
    }
    DoorPackage* Chest(const char* pName)
    {
        return Level() ? static_cast<DoorPackage*>(Level()->GetChestList()->GetElementByName(pName)) : nullptr;
    }
    // The leader walked along the path to stand over pActor, then turned down to face it.
    bool StandFacingDownTo(const TilemapActor* pActor)
    {
        if (!WalkTowards(pActor->GetWorldX(), 56.0f)) return false;
        SetKeys({ SDL_SCANCODE_DOWN });
        Tick(10);
        SetKeys({});
        return true;
    }
    // A new game; along the path to stand over the sage, then facing it, the activate
    // key: the sage's line opens in the box.
    void TalkToTheSage()
    {
        ASSERT_TRUE(NewGame());
        TilemapActor* rSage = Actor("Sage");
        ASSERT_NE(rSage, nullptr);
        ASSERT_TRUE(StandFacingDownTo(rSage)) << Where();
        ASSERT_EQ(Leader()->GetFacing(), 4) << Where();
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(WorldDialogue::Fetch()->IsVisible()) << Where();
    }
};

TEST_F(SampleFieldTalk, TheSagesLineIsDrawnInTheBoxUnderItsNameAndTheFieldGoesOnAfter)
{
    mCapture.emplace();
    ASSERT_NO_FATAL_FAILURE(TalkToTheSage());
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(ReadToTheEnd());

    const ktest::CanvasReadback tTalking([&] { Level()->Render(); });
    ASSERT_TRUE(tTalking.IsRead());
    // The box's dark blue fill along the bottom, its line in light letters on it, and the
    // speaker's name on the panel above the box's left end.
    const std::vector<uint8_t> tFill = tTalking.Region(1280, 690, 1320, 730);
    ASSERT_GE(tFill.size(), 3u);
    EXPECT_GT(tFill[2], tFill[0] + 40) << "no box drawn";
    EXPECT_GT(BrightPixels(tTalking.Region(42, 600, 700, 640)), 150) << "no line drawn";
    EXPECT_GT(BrightPixels(tTalking.Region(150, 545, 378, 582)), 40) << "no speaker's name drawn";

    // The close key ends the talk and the party walks on, west along the grass above the
    // low wall: the signpost stands in the way east of the sage.
    Tap(SDL_SCANCODE_Z);
    Tick(40);
    EXPECT_FALSE(rBox->IsVisible());
    const float tStartX = Leader()->GetWorldX();
    SetKeys({ SDL_SCANCODE_LEFT });
    Tick(20);
    SetKeys({});
    EXPECT_LT(Leader()->GetWorldX(), tStartX - 8.0f);
    const ktest::CanvasReadback tWalking([&] { Level()->Render(); });
    EXPECT_EQ(BrightPixels(tWalking.Region(42, 600, 700, 640)), 0) << "the line stays on screen";

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// While the sage's line is still appearing the box's lower right corner is empty; once it
// has all appeared, the corner names the key that goes on, as the player has bound it,
// beside a small arrow.
TEST_F(SampleFieldTalk, TheBoxNamesTheKeyThatGoesOnOnceTheLineHasAppeared)
{
    mCapture.emplace();
    ASSERT_NO_FATAL_FAILURE(TalkToTheSage());
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(rBox->HasTextFlowing());
    const ktest::CanvasRect cxCorner{ 1100.0f, 728.0f, 1360.0f, 764.0f };
    const ktest::CanvasReadback tAppearing([&] { Level()->Render(); });
    EXPECT_TRUE(ktest::BrightPoints(tAppearing, cxCorner, 200).empty()) << "a mark while the line still appears";

    // The player has moved "Activate" to Return.
    mControls->OverbindControl("Activate", false, SDL_SCANCODE_RETURN, -1, -1);
    ASSERT_TRUE(ReadToTheEnd());
    const ktest::CanvasReadback tRead([&] { Level()->Render(); });
    const ktest::CanvasRect tMark = ktest::BoundsOf(ktest::BrightPoints(tRead, cxCorner, 200));
    ASSERT_FALSE(tMark.IsEmpty()) << "no mark once the line has appeared";

    // The key's name drawn alone, small, where the mark starts: its strokes are the mark's
    // left part, and the arrow takes a little more room right of it.
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("World Dialogue Main");
    ASSERT_NE(rFont, nullptr);
    const auto NameAlone = [&](float pX, float pY) {
        return ktest::BrightPoints(ktest::CanvasReadback([&] { rFont->DrawText(pX, pY, 0, 0.75f, "Return"); }), cxCorner, 200);
    };
    const ktest::CanvasRect tAlone = ktest::BoundsOf(NameAlone(cxCorner.mLeft, cxCorner.mTop));
    ASSERT_FALSE(tAlone.IsEmpty());
    const float tWidth = tAlone.mRight - tAlone.mLeft;
    EXPECT_GT(tMark.mRight - tMark.mLeft, tWidth + 8.0f) << "no arrow beside the key's name";
    EXPECT_LT(tMark.mRight - tMark.mLeft, tWidth + 30.0f) << "the mark is not the key's name and an arrow";
    const ktest::CanvasRect tName = ktest::BoundsOf(
        ktest::BrightPoints(tRead, { cxCorner.mLeft, cxCorner.mTop, tMark.mLeft + tWidth + 1.0f, cxCorner.mBottom }, 200));
    float tBest = 0.0f;
    for (float dx = -2.0f; dx <= 2.01f; dx += 0.25f) {
        for (float dy = -2.0f; dy <= 2.01f; dy += 0.25f) {
            const float tX = cxCorner.mLeft + tName.mLeft - tAlone.mLeft + dx;
            const float tY = cxCorner.mTop + tName.mTop - tAlone.mTop + dy;
            tBest = std::max(tBest, ktest::ShareStillBright(tRead, NameAlone(tX, tY), 200));
        }
    }
    EXPECT_GT(tBest, 0.8f) << "the mark does not read \"Return\"";

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// The sage tells a new player what the field shows nowhere else: the key that opens the
// pause menu, the campfire as the place to rest and save, and the key that lights it. The
// key named opens the menu.
TEST_F(SampleFieldTalk, TheSageTellsANewPlayerThePauseKeyAndTheCampfire)
{
    const std::string tKey = ControlManager::KeyLabel("Cancel");
    ASSERT_NE(SDL_GetScancodeFromName(tKey.c_str()), SDL_SCANCODE_UNKNOWN) << tKey << " names no key";
    const std::string cxWords[] = { tKey + " (Cancel) opens your pause menu", "rest and save at the campfire",
                                    std::string("face it and press ") + ControlManager::KeyLabel("Activate") + " (Activate) to light it" };
    mCapture.emplace();
    ASSERT_NO_FATAL_FAILURE(TalkToTheSage());
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(ReadToTheEnd());
    const std::string tText = BoxText();
    for (const std::string& rWords : cxWords) EXPECT_NE(tText.find(rWords), std::string::npos) << tText;
    for (int i = 0; i < 10 && rBox->IsVisible(); i++) {
        Tap(SDL_SCANCODE_Z);
        Tick(20);
    }
    ASSERT_FALSE(rBox->IsVisible());
    Tap(SDL_GetScancodeFromName(tKey.c_str()));
    Tick(30);
    EXPECT_TRUE(Level()->GetMenu()->IsVisible()) << tKey << " does not open the pause menu";

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

TEST_F(SampleFieldTalk, TheChestGivesItsItemWithALineAndStaysOpenAfterALoad)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    DoorPackage* rChest = Chest("Chest");
    ASSERT_NE(rChest, nullptr);
    ASSERT_FALSE(rChest->mIsOpened);
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_EQ(rInventory->GetCountOf("Potion"), 0);

    // The chest stands just north of the start: face it and open it.
    SetKeys({ SDL_SCANCODE_UP });
    Tick(10);
    SetKeys({});
    Tap(SDL_SCANCODE_Z);
    EXPECT_TRUE(rChest->mIsOpened) << Where();
    EXPECT_EQ(rInventory->GetCountOf("Potion"), 1);
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(ReadToTheEnd());
    const ktest::CanvasReadback tShown([&] { Level()->Render(); });
    EXPECT_GT(BrightPixels(tShown.Region(42, 600, 700, 640)), 100) << "no line drawn";
    Tap(SDL_SCANCODE_Z);
    Tick(40);
    EXPECT_FALSE(rBox->IsVisible());

    // Saved here, the game ended and the save loaded again from the title.
    // The browser lists the numbered slots; the sample ships the first few.
    const std::string tSave = (mGame / "Saves" / "File09.blf").string();
    ASSERT_FALSE(fs::exists(tSave));
    ASSERT_TRUE(mSaves.SaveAdventureFile(tSave.c_str()));
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle(tSave));

    ASSERT_NE(Level(), nullptr);
    ASSERT_STREQ(Level()->GetName(), "Meadow");
    DoorPackage* rLoaded = Chest("Chest");
    ASSERT_NE(rLoaded, nullptr);
    EXPECT_TRUE(rLoaded->mIsOpened);
    EXPECT_NE(rLoaded->rOpenImage, nullptr) << "drawn open";
    EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf("Potion"), 1);
    // Activated again, it gives nothing more.
    Tick(30);
    SetKeys({ SDL_SCANCODE_UP });
    Tick(10);
    SetKeys({});
    Tap(SDL_SCANCODE_Z);
    EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf("Potion"), 1);

    // A new game from the title finds the chest closed again.
    Tick(40);
    EndTheAdventure();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 200 && Level(); i++) Tick();
    ASSERT_EQ(Level(), nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tick(30);
    ASSERT_NE(Chest("Chest"), nullptr);
    EXPECT_FALSE(Chest("Chest")->mIsOpened);
    EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf("Potion"), 0);

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

TEST_F(SampleFieldTalk, AChestOfAnItemTheListDoesNotMakeSaysSoOnce)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(NewGame());
    }
    // A chest west of the start holding something no script makes.
    ASSERT_TRUE(mLua->LoadLuaString("AL_SetProperty('Add Chest', 'Odd Chest', 16, 48, false, 'Unicorn Horn')") &&
                mLua->ExecuteLoadedFile());
    const int tItems = AdventureInventory::Fetch()->GetItemCount();
    ktest::StderrCapture tCapture;
    for (int i = 0; i < 3; i++) {
        SetKeys({ SDL_SCANCODE_LEFT });
        Tick(10);
        SetKeys({});
        Tap(SDL_SCANCODE_Z);
        Tick(60);
        Tap(SDL_SCANCODE_Z);
        Tick(40);
    }
    const std::string tPrinted = tCapture.Stop();
    ASSERT_NE(Chest("Odd Chest"), nullptr);
    EXPECT_TRUE(Chest("Odd Chest")->mIsOpened) << Where();
    EXPECT_EQ(AdventureInventory::Fetch()->GetItemCount(), tItems);
    const std::vector<std::string> tTrouble = ktest::TroubleLines(tPrinted);
    ASSERT_EQ(tTrouble.size(), 1u) << tPrinted;
    EXPECT_NE(tTrouble[0].find("Unicorn Horn"), std::string::npos) << tTrouble[0];
}

// The sage and the signpost stand side by side on the meadow. Set down beside either,
// facing it, the activate key opens the one faced: the sage's line under his name, or the
// signpost's text. Above the sage the leader may stand anywhere over his flagstone, from
// half over its west edge to half over its east edge, where the signpost's board begins.
TEST_F(SampleFieldTalk, TheActivateKeyTalksToTheSageOrReadsTheSignpostAsFaced)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Facing {
        const char* mWhere;
        float mX;
        float mY;
        int mFacing;
        const char* mSpeaker;
        const char* mWords;
    };
    const char* cxSage = "The path turns south past the pond";
    const char* cxSign = "Welcome to the meadow.";
    const Facing tCases[] = {
        { "above the sage, half over his stone's west edge", 76.0f, 56.0f, 4, "Sage", cxSage },
        { "above the sage, over his stone", 84.0f, 56.0f, 4, "Sage", cxSage },
        { "above the sage, right of his middle", 88.0f, 56.0f, 4, "Sage", cxSage },
        { "above the sage, half over his stone's east edge", 92.0f, 56.0f, 4, "Sage", cxSage },
        { "west of the sage", 72.0f, 68.0f, 2, "Sage", cxSage },
        { "west of the sage, a little lower", 72.0f, 74.0f, 2, "Sage", cxSage },
        { "above the signpost", 100.0f, 56.0f, 4, "Sign", cxSign },
        { "above the signpost's east end", 106.0f, 56.0f, 4, "Sign", cxSign },
        { "east of the signpost", 112.0f, 68.0f, 6, "Sign", cxSign },
    };
    WorldDialogue* rBox = WorldDialogue::Fetch();
    for (const Facing& rCase : tCases) {
        SCOPED_TRACE(rCase.mWhere);
        Leader()->SetPositionByPixel(rCase.mX, rCase.mY);
        Leader()->SetFacing(rCase.mFacing);
        Tick(2);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rBox->IsVisible()) << Where();
        ASSERT_TRUE(ReadToTheEnd());
        EXPECT_STREQ(rBox->GetDisplayName(), rCase.mSpeaker);
        EXPECT_NE(BoxText().find(rCase.mWords), std::string::npos) << BoxText();
        for (int i = 0; i < 10 && rBox->IsVisible(); i++) {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        ASSERT_FALSE(rBox->IsVisible());
    }
    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

} // namespace
