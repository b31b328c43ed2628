// A save made at the sample meadow's campfire, as a player makes it in a new game started
// from the main menu: the chest by the start opened, the fire sat down at and "Save"
// chosen, the party walked away, the game ended and the save loaded from the main
// menu's browser. The party stands again by the fire, facing it, with its members, its
// item and the chest still open.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/flex/FlexMenu.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"
#include "support/SampleGameFixture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <boost/filesystem.hpp>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = boost::filesystem;

class SampleCampfireSave : public ktest::SampleGameTest
{
protected:
    bool NewGame()
    {
        Boot();
        return NewGameFromTheTitle();
    }
    bool NewGameFromTheTitle()
    {
        if (!MainMenu()) return false;
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        Tick(30);
        return Level() && Leader();
    }
    // Any open dialogue read to its end and closed.
    void CloseTheBox()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 40 && rBox->IsVisible(); i++) {
            if (i % 10 == 0) Tap(SDL_SCANCODE_Z);
            else Tick();
        }
        Tick(20);
    }
    // The save just written in the campfire's file screen: the one file the sample did
    // not ship.
    std::string NewSave()
    {
        std::set<std::string> tNew = SaveFiles();
        for (const std::string& rName : mSamplesSaves) tNew.erase(rName);
        return tNew.size() == 1 ? (mGame / "Saves" / *tNew.begin()).string() : std::string();
    }
    // East along the path past the signpost, down to the bottom row and west along it to
    // stand beside the fire, facing it: the campfire menu opens and "Save" writes a new
    // file. Then off east along the bottom row and the game ends, back to the title.
    void SaveAtTheFireAndEnd(std::string& pSave, float& pSatX, float& pSatY)
    {
        ASSERT_NO_FATAL_FAILURE(WalkToTheFireFromTheEast());
        SitSaveAndEnd(pSave, pSatX, pSatY);
    }
    // The same, where the place the party sat does not matter.
    void SaveAtTheFireAndEnd(std::string& pSave)
    {
        float tSatX = 0.0f;
        float tSatY = 0.0f;
        SaveAtTheFireAndEnd(pSave, tSatX, tSatY);
    }
    // East along the path past the signpost, down to the bottom row and west along it to
    // stand beside the fire, facing it.
    void WalkToTheFireFromTheEast()
    {
        ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
        ASSERT_TRUE(WalkTowards(150.0f, 104.0f)) << Where();
        ASSERT_TRUE(WalkTowards(68.0f, 104.0f)) << Where();
        SetKeys({ SDL_SCANCODE_LEFT });
        Tick(10);
        SetKeys({});
    }
    // Down to the fire and "Transform": Zev, then his form (the one above the centre of his
    // forms, the Golem, or the centre one); the line that says what changed read to its
    // end and closed.
    void TransformZevAtTheFire(bool pUp)
    {
        ASSERT_NO_FATAL_FAILURE(WalkToTheFireFromTheEast());
        AdventureMenu* rMenu = Level()->GetMenu();
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsCampfireMode()) << Where();
        Tick(10);
        Tap(SDL_SCANCODE_LEFT);
        ASSERT_EQ(rMenu->GetHubCursor(), 5);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_TRUE(rMenu->IsFormsActive());
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        if (pUp) Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < 5 && WorldDialogue::Fetch()->IsVisible(); i++) CloseTheBox();
    }
    // From beside the fire, facing it: sit down, save to a new file, walk off (east, or
    // to the given place) and end the game.
    void SitSaveAndEnd(std::string& pSave, float& pSatX, float& pSatY, float pOffX = 150.0f, float pOffY = 104.0f)
    {
        AdventureMenu* rMenu = Level()->GetMenu();
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsCampfireMode()) << Where();
        pSatX = Leader()->GetWorldX();
        pSatY = Leader()->GetWorldY();
        Tick(10);
        // "Save Game", in the middle of the bottom row, from wherever the cursor was left.
        Tick(10);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_DOWN);
        if (rMenu->GetHubCursor() == 3) Tap(SDL_SCANCODE_RIGHT);
        if (rMenu->GetHubCursor() == 8) Tap(SDL_SCANCODE_LEFT);
        ASSERT_EQ(rMenu->GetHubCursor(), 2);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsFileSelectionActive());
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsNoteEntryOpen());
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_FALSE(rMenu->IsVisible());
        pSave = NewSave();
        ASSERT_FALSE(pSave.empty());
        Tick(10);

        // Back onto the path, clear of the meadow golem's wander, before ending the game.
        ASSERT_TRUE(WalkTowards(pOffX, pOffY)) << Where();
        SetKeys({});
        ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    }
    // New game, the chest by the start opened, a save at the fire and the game ended.
    void OpenTheChestAndSave(std::string& pSave)
    {
        ASSERT_TRUE(NewGame());
        ASSERT_NO_FATAL_FAILURE(OpenTheChest());
        SaveAtTheFireAndEnd(pSave);
    }
    // The chest just north of the start: faced and opened, its line closed.
    void OpenTheChest()
    {
        SetKeys({ SDL_SCANCODE_UP });
        Tick(10);
        SetKeys({});
        Tap(SDL_SCANCODE_Z);
        ASSERT_EQ(AdventureInventory::Fetch()->GetCountOf("Potion"), 1) << Where();
        CloseTheBox();
    }
};

// Save files as bytes, and their strings with 2-byte lengths.
std::string ReadBytes(const std::string& pPath)
{
    std::ifstream tIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(tIn), std::istreambuf_iterator<char>());
}
std::string Prefixed(const std::string& pText)
{
    return std::string(1, static_cast<char>(pText.size() & 0xFF)) + static_cast<char>(pText.size() >> 8) + pText;
}
std::string ReadPrefixed(const std::string& pBytes, size_t& pPos)
{
    if (pPos + 2 > pBytes.size()) return std::string();
    const size_t tLen = static_cast<unsigned char>(pBytes[pPos]) | (static_cast<unsigned char>(pBytes[pPos + 1]) << 8);
    const std::string tText = pBytes.substr(pPos + 2, tLen);
    pPos += 2 + tLen;
    return tText;
}

// A meadow save made as the game was before the meadow took its name: the level called
// "Sample" in its head and its map block, the opened chest under "Chests/Sample", and
// the meadow golem beaten as "STD|Sample|Meadow Golem".
bool MakeOlderSave(const std::string& pPath)
{
    std::string tBytes = ReadBytes(pPath);
    size_t tPos = 17;
    ReadPrefixed(tBytes, tPos);
    for (int i = 0; i < 4; i++) {
        ReadPrefixed(tBytes, tPos);
        tPos += 4;
    }
    const size_t tHeadName = tPos;
    if (ReadPrefixed(tBytes, tPos) != "Meadow") return false;
    tBytes.replace(tHeadName, 8, Prefixed("Sample"));

    const std::string tChests = "Root/Variables/Chests/";
    for (size_t tAt = tBytes.find(tChests + "Meadow/"); tAt != std::string::npos; tAt = tBytes.find(tChests + "Meadow/", tAt))
        tBytes.replace(tAt + tChests.size(), 6, "Sample");

    const size_t tMap = tBytes.rfind("MAP_" + Prefixed("Meadow"));
    if (tMap == std::string::npos) return false;
    tPos = tMap + 12;
    const char tDepth = tBytes[tPos++];
    const int tCount = static_cast<unsigned char>(tBytes[tPos]) | (static_cast<unsigned char>(tBytes[tPos + 1]) << 8);
    tPos += 2;
    std::string tNames;
    for (int i = 0; i < tCount; i++) tNames += Prefixed(ReadPrefixed(tBytes, tPos));
    if (tPos != tBytes.size()) return false;
    tNames += Prefixed("STD|Sample|Meadow Golem");
    tBytes.resize(tMap);
    tBytes += "MAP_" + Prefixed("Sample") + tDepth + static_cast<char>(tCount + 1) + '\0' + tNames;
    std::ofstream tOut(pPath, std::ios::binary | std::ios::trunc);
    tOut << tBytes;
    return static_cast<bool>(tOut.flush());
}

TEST_F(SampleCampfireSave, ASaveAtTheCampfireLoadsAtTheCampfireWithWhatThePartyHad)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    ASSERT_NO_FATAL_FAILURE(OpenTheChest());

    float tSatX = 0.0f;
    float tSatY = 0.0f;
    std::string tSave;
    SaveAtTheFireAndEnd(tSave, tSatX, tSatY);
    if (HasFatalFailure()) return;

    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    AdventureLevel* rLoaded = Level();
    ASSERT_NE(rLoaded, nullptr);
    EXPECT_STREQ(rLoaded->GetName(), "Meadow");
    Tick(60);
    // By the fire, facing it (west), the followers lined up a step behind the leader.
    EXPECT_NEAR(Leader()->GetWorldX(), tSatX, 4.0f) << Where();
    EXPECT_NEAR(Leader()->GetWorldY(), tSatY, 4.0f) << Where();
    EXPECT_EQ(Leader()->GetFacing(), 6);
    // The fire burns as it did when the party sat there to save.
    const auto* rFire = static_cast<const SavePointPackage*>(rLoaded->GetSavePointList()->GetElementBySlot(0));
    ASSERT_NE(rFire, nullptr);
    EXPECT_TRUE(rFire->mIsLit) << "the fire saved at is drawn unlit";
    EXPECT_STREQ(Leader()->GetName(), "Zev");
    for (int i = 0; i < 1; i++) {
        TilemapActor* rFollower = rLoaded->LocateFollowingActor(i);
        ASSERT_NE(rFollower, nullptr) << i;
        EXPECT_NEAR(rFollower->GetWorldX(), tSatX + 15.0f, 4.0f) << rFollower->GetName();
        EXPECT_NEAR(rFollower->GetWorldY(), tSatY, 4.0f) << rFollower->GetName();
    }
    EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf("Potion"), 1);
    auto* rChest = static_cast<DoorPackage*>(rLoaded->GetChestList()->GetElementByName("Chest"));
    ASSERT_NE(rChest, nullptr);
    EXPECT_TRUE(rChest->mIsOpened);
    // Sitting down again works from where the party stands.
    Tap(SDL_SCANCODE_Z);
    EXPECT_TRUE(rLoaded->GetMenu()->IsCampfireMode()) << Where();

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// A save made at the campfire loads with the party where it sat, on either side of the
// fire, facing the way it faced; a new game after it starts where new games start.
TEST_F(SampleCampfireSave, ASaveLoadsWithThePartyWhereItSatByTheFire)
{
    struct Place
    {
        float mX, mY;
    };
    struct Case
    {
        const char* mSide;
        std::vector<Place> mWayThere;  // from the start of a new game
        SDL_Scancode mToTheFire;       // the arrow that turns the leader to the fire
        int mFacing;                   // the way the leader faces then
        Place mWayOff;                 // back on the path, clear of the golem
    };
    const std::vector<Case> cxCases = {
        { "west", { { 36.0f, 104.0f } }, SDL_SCANCODE_RIGHT, 2, { 36.0f, 56.0f } },
        { "east", { { 150.0f, 56.0f }, { 150.0f, 104.0f }, { 68.0f, 104.0f } }, SDL_SCANCODE_LEFT, 6,
          { 150.0f, 104.0f } },
    };
    mCapture.emplace();
    Boot();
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSide);
        if (!mCapture) mCapture.emplace();
        ASSERT_TRUE(NewGameFromTheTitle());
        const float tStartX = Leader()->GetWorldX();
        const float tStartY = Leader()->GetWorldY();
        for (const Place& rPlace : rCase.mWayThere) ASSERT_TRUE(WalkTowards(rPlace.mX, rPlace.mY)) << Where();
        SetKeys({ rCase.mToTheFire });
        Tick(10);
        SetKeys({});
        ASSERT_EQ(Leader()->GetFacing(), rCase.mFacing);
        float tSatX = 0.0f;
        float tSatY = 0.0f;
        std::string tSave;
        SitSaveAndEnd(tSave, tSatX, tSatY, rCase.mWayOff.mX, rCase.mWayOff.mY);
        if (HasFatalFailure()) return;

        LoadFromTheTitle(tSave);
        if (HasFatalFailure()) return;
        ASSERT_NE(Level(), nullptr);
        EXPECT_STREQ(Level()->GetName(), "Meadow");
        Tick(60);
        EXPECT_NEAR(Leader()->GetWorldX(), tSatX, 4.0f) << Where();
        EXPECT_NEAR(Leader()->GetWorldY(), tSatY, 4.0f) << Where();
        EXPECT_EQ(Leader()->GetFacing(), rCase.mFacing);
        // Sitting down again works from where the party stands.
        Tap(SDL_SCANCODE_Z);
        EXPECT_TRUE(Level()->GetMenu()->IsCampfireMode()) << Where();
        Tap(SDL_SCANCODE_X);
        Tick(20);

        // A new game from the title does not take the sitting place with it.
        ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
        ASSERT_TRUE(NewGameFromTheTitle());
        EXPECT_NEAR(Leader()->GetWorldX(), tStartX, 1.0f) << Where();
        EXPECT_NEAR(Leader()->GetWorldY(), tStartY, 1.0f) << Where();
        {
            DataLibrary::QuietScope tQuiet(DataLibrary::Fetch());
            EXPECT_FALSE(DataLibrary::Fetch()->DoesEntryExist("Root/Variables/Campfire/Sat/iX"))
                << "a new game keeps the last game's sitting place";
        }
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");

        ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
        boost::filesystem::remove(tSave);
    }
}

// A form taken at the campfire comes back with the save: the save's card shows the member
// in that form, and the member loads as the form it was saved in, with that form's
// figures and the share of health it had, whichever form it was; the other member keeps
// its own.
TEST_F(SampleCampfireSave, AFormTakenAtTheCampfireLoadsWithItsFigures)
{
    struct Figures
    {
        int mHealthMax, mAttack, mProtection, mEvade, mInitiative;
    };
    struct Case
    {
        bool mUp;          // the form above the centre of Zev's forms: the Golem
        const char* mForm; // what Zev is saved as
    };
    const Case cxCases[] = { { true, "Golem" }, { false, "Human" } };
    auto tFiguresOf = [](const char* pName) {
        AdventureCombatEntity* rMember = AdventureCombatUI::Fetch()->GetPartyMemberS(pName);
        return rMember ? Figures{ rMember->GetHealthMax(), rMember->GetDamageAverage(), rMember->GetProtection(),
                                  rMember->GetBaseEvade(), rMember->GetBaseInitiative() }
                       : Figures{ -1, -1, -1, -1, -1 };
    };
    mCapture.emplace();
    Boot();
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mForm);
        if (!mCapture) mCapture.emplace();
        ASSERT_TRUE(NewGameFromTheTitle());
        ASSERT_NO_FATAL_FAILURE(TransformZevAtTheFire(rCase.mUp));
        ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());
        AdventureCombatEntity* rZev = AdventureCombatUI::Fetch()->GetPartyMemberS("Zev");
        ASSERT_NE(rZev, nullptr);
        ASSERT_STREQ(rZev->GetForm(), rCase.mForm);
        // A wound, so that the share of health has something to keep: six points short,
        // a share that no smaller maximum holds exactly.
        rZev->SetHealth(rZev->GetHealthMax() - 6);
        const Figures tZev = tFiguresOf("Zev");
        const Figures tRadavidovi = tFiguresOf("Radavidovi");
        const int tHealth = rZev->GetHealth();

        // Still beside the fire: sit down again and save.
        float tSatX = 0.0f;
        float tSatY = 0.0f;
        std::string tSave;
        SitSaveAndEnd(tSave, tSatX, tSatY);
        if (HasFatalFailure()) return;
        // The save's card in the title's browser shows Zev as saved: the form's own face.
        int tRow = -1;
        HoverInTheBrowser(tSave, tRow);
        if (HasFatalFailure()) return;
        const LoadingPack* rCard = MainMenu()->GetPreviewInRow(tRow);
        ASSERT_NE(rCard, nullptr);
        EXPECT_EQ(std::string(rCard->mPartyNames[0]), std::string("Zev_") + rCase.mForm);
        const std::string tFace = std::string("Root/Images/GUI/LoadingImg/Zev_") + rCase.mForm;
        DataLibrary* rLibrary = DataLibrary::Fetch();
        const BirchBitmap* rFace = nullptr;
        {
            DataLibrary::QuietScope tQuiet(rLibrary);
            rFace = rLibrary->GetBitmap(tFace.c_str());
        }
        ASSERT_NE(rFace, nullptr) << "the sample has no face for " << tFace;
        EXPECT_EQ(rCard->rPortraits[0], rFace) << "the card shows Zev in another form";
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
        ASSERT_NE(Level(), nullptr);
        Tick(30);

        rZev = AdventureCombatUI::Fetch()->GetPartyMemberS("Zev");
        ASSERT_NE(rZev, nullptr);
        EXPECT_STREQ(rZev->GetForm(), rCase.mForm);
        const Figures tLoaded = tFiguresOf("Zev");
        EXPECT_EQ(tLoaded.mHealthMax, tZev.mHealthMax);
        EXPECT_EQ(tLoaded.mAttack, tZev.mAttack);
        EXPECT_EQ(tLoaded.mProtection, tZev.mProtection);
        EXPECT_EQ(tLoaded.mEvade, tZev.mEvade);
        EXPECT_EQ(tLoaded.mInitiative, tZev.mInitiative);
        EXPECT_EQ(rZev->GetHealth(), tHealth) << "health lost or gained in the save and the load";
        // The pause menu's card and the fight show the form's own portraits again.
        for (const char* rKind : { "Combat", "Turn" }) {
            const std::string tPortrait = std::string("Root/Images/Portraits/") + rKind + "/Zev" +
                                          (std::string(rCase.mForm) == "Golem" ? "Golem" : "");
            const void* rExpected = rLibrary->GetEntry(tPortrait.c_str());
            ASSERT_NE(rExpected, nullptr) << tPortrait;
            const void* rShown = std::string(rKind) == "Combat" ? static_cast<const void*>(rZev->GetFieldPortrait())
                                                                : static_cast<const void*>(rZev->GetTurnPortrait());
            EXPECT_EQ(rShown, rExpected) << "not " << tPortrait;
        }
        const Figures tOther = tFiguresOf("Radavidovi");
        EXPECT_EQ(tOther.mHealthMax, tRadavidovi.mHealthMax);
        EXPECT_EQ(tOther.mAttack, tRadavidovi.mAttack);
        // Loading says nothing in the dialogue box, and nothing complains.
        EXPECT_FALSE(WorldDialogue::Fetch()->IsVisible());
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");

        ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
        boost::filesystem::remove(tSave);
    }
}

// A Ruby set in the second setting of Zev's weapon, the first left empty, stays in the
// second through a change into the Golem at the fire, a save there and the load.
TEST_F(SampleCampfireSave, AGemInTheSecondSettingStaysThereThroughAFormChangeASaveAndTheLoad)
{
    ASSERT_TRUE(NewGame());
    AdventureCombatEntity* rZev = AdventureCombatUI::Fetch()->GetPartyMemberS("Zev");
    ASSERT_NE(rZev, nullptr);
    int tSlot = -1;
    for (int i = 0; i < AdventureCombatEntity::cxEquipSlots && tSlot == -1; i++) {
        const AdventureItem* rWorn = rZev->GetEquipmentBySlot(i);
        if (rWorn && rWorn->GetGemSlots() >= 2) tSlot = i;
    }
    ASSERT_NE(tSlot, -1) << "Zev wears nothing with two settings";
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    rInventory->ClearNewEntryFlag();
    ASSERT_TRUE(AdventureInventory::RunItemScript("Ruby"));
    AdventureItem* rRuby = rInventory->GetLastRegisteredItem();
    ASSERT_NE(rRuby, nullptr);
    rInventory->LiberateItemP(rRuby);
    ASSERT_EQ(rZev->GetEquipmentBySlot(tSlot)->PlaceGemInSlot(1, rRuby), nullptr);
    rZev->RefreshEquipment();
    auto tSettings = [tSlot]() {
        AdventureCombatEntity* rMember = AdventureCombatUI::Fetch()->GetPartyMemberS("Zev");
        const AdventureItem* rWorn = rMember ? rMember->GetEquipmentBySlot(tSlot) : nullptr;
        std::string tNames;
        for (int g = 0; rWorn && g < rWorn->GetGemSlots(); g++) {
            const AdventureItem* rGem = rWorn->GetGemInSlot(g);
            tNames += std::string(rGem ? rGem->GetName() : "-") + "|";
        }
        return tNames;
    };
    const std::string tBefore = tSettings();
    ASSERT_EQ(tBefore.substr(0, 7), "-|Ruby|");

    // To the fire, and "Transform": Zev into the Golem.
    ASSERT_NO_FATAL_FAILURE(TransformZevAtTheFire(true));
    ASSERT_STREQ(AdventureCombatUI::Fetch()->GetPartyMemberS("Zev")->GetForm(), "Golem");
    EXPECT_EQ(tSettings(), tBefore) << "after the form change";

    float tSatX = 0.0f;
    float tSatY = 0.0f;
    std::string tSave;
    SitSaveAndEnd(tSave, tSatX, tSatY);
    if (HasFatalFailure()) return;
    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    Tick(30);
    EXPECT_EQ(tSettings(), tBefore) << "after the save and the load";
    boost::filesystem::remove(tSave);
}

// The music and sound volumes the player set during the game come back with the save,
// though the game is loaded at the start-up volumes.
TEST_F(SampleCampfireSave, ASaveLoadsWithTheVolumesItWasMadeWith)
{
    ASSERT_TRUE(NewGame());
    const float tStartMusic = AudioManager::xMusicVolume;
    const float tStartSound = AudioManager::xSoundVolume;
    ASSERT_GT(std::fabs(tStartMusic - 0.25f), 0.1f);
    ASSERT_GT(std::fabs(tStartSound - 0.4f), 0.1f);
    AudioManager* rAudio = AudioManager::Fetch();
    rAudio->ChangeMusicVolume(0.25f - AudioManager::xMusicVolume);
    rAudio->ChangeSoundVolume(0.4f - AudioManager::xSoundVolume);
    std::string tSave;
    SaveAtTheFireAndEnd(tSave);
    if (HasFatalFailure()) return;
    // A later session starts at the start-up volumes again.
    rAudio->ChangeMusicVolume(tStartMusic - AudioManager::xMusicVolume);
    rAudio->ChangeSoundVolume(tStartSound - AudioManager::xSoundVolume);

    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    ASSERT_NE(Level(), nullptr);
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.25f, 0.001f);
    EXPECT_NEAR(AudioManager::xSoundVolume, 0.4f, 0.001f);
}

// The pause menu's "Auto-use Doctor Bag" set on comes back on with the save, though a
// later session starts with it off.
TEST_F(SampleCampfireSave, ASaveLoadsWithTheAutoDoctorBagItWasMadeWith)
{
    ASSERT_TRUE(NewGame());
    ASSERT_NE(Level(), nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_FALSE(rCombat->IsAutoDoctorBag());
    Level()->GetMenu()->HandleOptionChange(2, false);
    ASSERT_TRUE(rCombat->IsAutoDoctorBag());
    std::string tSave;
    SaveAtTheFireAndEnd(tSave);
    if (HasFatalFailure()) return;
    AdventureCombatUI::Fetch()->SetAutoDoctorBag(false);

    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    ASSERT_NE(Level(), nullptr);
    EXPECT_TRUE(AdventureCombatUI::Fetch()->IsAutoDoctorBag()) << "the option reads False after the load";
}

// The pause menu's other combat settings, each changed from how a new game has it, come
// back so with the save, though a later session starts with each as a new game has it.
TEST_F(SampleCampfireSave, ASaveLoadsWithTheCombatSettingsItWasMadeWith)
{
    ASSERT_TRUE(NewGame());
    ASSERT_NE(Level(), nullptr);
    const struct
    {
        int mRow;
        const char* mWhat;
        bool (AdventureCombatUI::*mIsOn)() const;
        void (AdventureCombatUI::*mSet)(bool);
    } cxSettings[] = {
        { 4, "Left-sided Turn Order", &AdventureCombatUI::IsLeftTurnOrder, &AdventureCombatUI::SetLeftTurnOrder },
        { 5, "Tourist Mode", &AdventureCombatUI::IsTouristMode, &AdventureCombatUI::SetTouristMode },
        { 7, "Combat Memory Cursor", &AdventureCombatUI::IsMemoryCursor, &AdventureCombatUI::SetMemoryCursorFlag },
    };
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    bool tNewGame[3];
    for (int i = 0; i < 3; i++) {
        tNewGame[i] = (rCombat->*cxSettings[i].mIsOn)();
        // Left turns a setting off, Right on.
        Level()->GetMenu()->HandleOptionChange(cxSettings[i].mRow, tNewGame[i]);
        ASSERT_NE((rCombat->*cxSettings[i].mIsOn)(), tNewGame[i]) << cxSettings[i].mWhat;
    }
    std::string tSave;
    SaveAtTheFireAndEnd(tSave);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 3; i++) (AdventureCombatUI::Fetch()->*cxSettings[i].mSet)(tNewGame[i]);

    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    ASSERT_NE(Level(), nullptr);
    for (int i = 0; i < 3; i++) {
        EXPECT_NE((AdventureCombatUI::Fetch()->*cxSettings[i].mIsOn)(), tNewGame[i])
            << cxSettings[i].mWhat << " reads as a new game has it after the load";
    }
}

// A setting turned on and then put back by the options' Cancel (which leaves the script
// variable as it was) is saved as it stands: off.
TEST_F(SampleCampfireSave, ASaveKeepsACombatSettingAsTheOptionsCancelLeftIt)
{
    ASSERT_TRUE(NewGame());
    ASSERT_NE(Level(), nullptr);
    AdventureMenu* rMenu = Level()->GetMenu();
    rMenu->Show();
    rMenu->SetToOptionsMode();
    rMenu->HandleOptionChange(4, false);
    ASSERT_TRUE(AdventureCombatUI::Fetch()->IsLeftTurnOrder());
    Tap(SDL_SCANCODE_X);
    ASSERT_FALSE(AdventureCombatUI::Fetch()->IsLeftTurnOrder());
    Tap(SDL_SCANCODE_X);
    Tick(20);
    ASSERT_FALSE(rMenu->IsVisible());
    std::string tSave;
    SaveAtTheFireAndEnd(tSave);
    if (HasFatalFailure()) return;

    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    ASSERT_NE(Level(), nullptr);
    EXPECT_FALSE(AdventureCombatUI::Fetch()->IsLeftTurnOrder()) << "the load turned the setting back on";
}

// "Auto-hasten Dialogue", "Ambient Light Boost" and the doctor bag as the player left
// them: a game saved with them changed loads with them so, and the sample's own save,
// which holds none of them, loads with them as a new game has them and not as the game
// played just before had them.
TEST_F(SampleCampfireSave, ALoadTakesTheSavesOwnHastenLightAndDoctorBagNotTheLastGames)
{
    // The light boost is kept for the whole run; the next test starts without it.
    struct BoostGuard
    {
        float mWas = AdventureLevel::xLightBoost;
        ~BoostGuard() { AdventureLevel::xLightBoost = mWas; }
    } tBoostGuard;
    ASSERT_TRUE(NewGame());
    ASSERT_NE(Level(), nullptr);
    AdventureMenu* rMenu = Level()->GetMenu();
    rMenu->HandleOptionChange(3, false);
    for (int i = 0; i < 5; i++) rMenu->HandleOptionChange(6, false);
    AdventureInventory::Fetch()->SetDoctorBagCharges(149);
    AdventureInventory::Fetch()->SetDoctorBagPotency(1.25f);
    ASSERT_TRUE(WorldDialogue::Fetch()->IsAutoHastening());
    const float tBoost = AdventureLevel::GetLightBoost();
    ASSERT_GT(tBoost, 0.0f);
    std::string tSave;
    SaveAtTheFireAndEnd(tSave);
    if (HasFatalFailure()) return;

    const struct
    {
        std::string mSave;
        bool mHasten;
        float mBoost;
        int mCharges;
        float mPotency;
    } cxCases[] = {
        { (mGame / "Saves" / "File00.blf").string(), false, 0.0f, 150, 1.0f },
        { tSave, true, tBoost, 149, 1.25f },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSave);
        LoadFromTheTitle(rCase.mSave);
        if (HasFatalFailure()) return;
        ASSERT_NE(Level(), nullptr);
        EXPECT_EQ(WorldDialogue::Fetch()->IsAutoHastening(), rCase.mHasten);
        EXPECT_NEAR(AdventureLevel::GetLightBoost(), rCase.mBoost, 0.001f);
        EXPECT_EQ(AdventureInventory::Fetch()->GetDoctorBagCharges(), rCase.mCharges);
        EXPECT_EQ(AdventureInventory::Fetch()->GetDoctorBagChargesMax(), 150);
        EXPECT_NEAR(AdventureInventory::Fetch()->GetDoctorBagPotency(), rCase.mPotency, 0.001f);
        ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    }
}

} // namespace

// The browser's card of a save made on the meadow names the place as the player knows it.
TEST_F(SampleCampfireSave, AMeadowSavesCardNamesTheMeadow)
{
    mCapture.emplace();
    std::string tSave;
    OpenTheChestAndSave(tSave);
    if (HasFatalFailure()) return;

    int tRow = -1;
    HoverInTheBrowser(tSave, tRow);
    if (HasFatalFailure()) return;
    const LoadingPack* rCard = MainMenu()->GetPreviewInRow(tRow);
    ASSERT_NE(rCard, nullptr);
    EXPECT_STREQ(rCard->mMapName, "Meadow");

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// A save from before the meadow took its name loads onto the meadow with its chest still
// open and its golem still beaten, and a save made from there keeps both under the new name.
TEST_F(SampleCampfireSave, AnOlderSaveThatCallsTheMeadowSampleLoadsOntoItWithWhatItHad)
{
    mCapture.emplace();
    std::string tSave;
    OpenTheChestAndSave(tSave);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeOlderSave(tSave));
    const std::set<std::string> tFilesBefore = SaveFiles();

    LoadFromTheTitle(tSave);
    if (HasFatalFailure()) return;
    AdventureLevel* rLoaded = Level();
    ASSERT_NE(rLoaded, nullptr);
    EXPECT_STREQ(rLoaded->GetName(), "Meadow");
    Tick(60);
    auto* rChest = static_cast<DoorPackage*>(rLoaded->GetChestList()->GetElementByName("Chest"));
    ASSERT_NE(rChest, nullptr);
    EXPECT_TRUE(rChest->mIsOpened);
    EXPECT_EQ(Actor("Meadow Golem"), nullptr) << "the golem the older save had beaten";
    EXPECT_TRUE(rLoaded->IsEnemyDestroyed("STD|Meadow|Meadow Golem"));
    EXPECT_EQ(SaveFiles(), tFilesBefore) << "the launch leaves no file of its own behind";

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}
