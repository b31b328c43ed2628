// The context menu's commands on a room-graph level: examining into the console and
// the character pane, taking and using ground items, attacking, opening containers
// (with the first-person view's fading chest), and the player's scripted commands,
// which do nothing once their caller, target or command is gone.
#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "platform/audio/AudioFixtures.h"
#include "platform/audio/AudioMixer.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/level/ConsoleString.h"
#include "support/RoomGraphAssets.h"
#include "world/player/LuaContextOption.h"
#include "world/player/VuduriVovo.h"

#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// SetUp registers a sound for each of these names and Played asks after the same ones. A command
// that plays another cue needs its name added here, or the tests will not notice it.
const char* const cxCues[] = {"World|TakeItem", "World|TakeWeapon", "World|TakeArmor", "World|OpenChest"};

class ContextCommandTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the lines below already use its library, Lua state
        // and entity registry.
        ktest::WorldTest::SetUp();
        // The level's console takes lines only once its interface assets exist.
        ktest::AddRoomGraphAssets(mLibrary);
        // ... and the first-person view's once its own interface images exist.
        for (const char* rPath : { "Root/Images/GUI/3DUI/CardBorder", "Root/Images/GUI/3DUI/SelfMenuBtn",
                                   "Root/Images/GUI/3DUI/SystemMenuBtn", "Root/Images/GUI/3DUI/WeaponIcon",
                                   "Root/Images/GUI/Navigation/Armor", "Root/Images/GUI/3DUI/SkipTurnBtn",
                                   "Root/Images/GUI/3DUI/HitOverlay" }) {
            mLibrary->AddPath(rPath);
            // Each image is registered together with its delete function, so the tests do not free
            // it themselves.
            mLibrary->RegisterPointer(rPath, new BirchBitmap(), BirchBitmap::DeleteThis);
        }
        LuaContextOption::HookToLuaState(L());
        // A failed assertion here leaves SetUp early. googletest then skips the test body but
        // still runs TearDown, which therefore has to cope with mAudio being null.
        ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("cue.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mAudio.get();
        for (const char* rCue : cxCues) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterSound(rCue, tPackage);
        }
        mPlayer = new Actor();
        mPlayer->SetPlayerControlled(true);
        mPlayer->SetTeam(1);
        mPlayer->SetRoom(&mRoom);
        // The commands take no player argument. They find this actor through the registry by its
        // player-controlled flag, so it needs both the flag and the registration.
        mEntities->RegisterPointer("Hero", mPlayer, RootObject::DeleteThis);
    }
    void TearDown() override
    {
        // The global is cleared before the manager is destroyed, so nothing in the base class's
        // TearDown can reach a dead one through it.
        Global::Shared()->gAudioManager = nullptr;
        mAudio.reset();
        ktest::WorldTest::TearDown();
    }
    // Makes a room-graph level (or its first-person view) the active level.
    template <typename Level>
    Level* Activate()
    {
        Level* tLevel = new Level();
        // The new level replaces the active one. Its console starts empty, and a pointer from an
        // earlier Activate must no longer be used.
        mMaps->ReceiveLevel(tLevel);
        return tLevel;
    }
    // Reads the lines of whichever level is active. Without a room-graph level the list is empty
    // too, so an empty result means something only after Activate.
    std::vector<std::string> Console() const
    {
        std::vector<std::string> tLines;
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++) tLines.push_back(rLevel->GetConsoleLine(i));
        return tLines;
    }
    // The cues that started since the last call.
    std::vector<std::string> Played()
    {
        std::vector<std::string> tPlayed;
        for (const char* rCue : cxCues)
            if (mAudio->GetSoundPack(rCue)->IsPlaying()) tPlayed.push_back(rCue);
        std::vector<float> tBuffer(2 * 1000);
        // Rendering 1000 frames runs the short cues out, so the next call reports only those
        // started later. The buffer holds two floats per frame, one for each channel.
        mMixer.Render(tBuffer.data(), 1000);
        return tPlayed;
    }
    // Makes an item and lays it in the player's room, which is where the take and use commands
    // look for it.
    InventoryItem* GroundItem(const char* pName, int pType)
    {
        InventoryItem* tItem = new InventoryItem();
        tItem->SetName(pName);
        tItem->SetItemType(pType);
        mRoom.RegisterItem(tItem);
        return tItem;
    }

    // The commands keep their state in statics and globals that all tests share. Each guard saves
    // the old value, sets the start value if one is given, and puts the old one back when the
    // fixture is destroyed, after TearDown.
    ktest::ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ktest::ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ktest::ValueGuard<bool> mPadding{Actor::xPrintPaddingLines, false};
    ktest::ValueGuard<bool> mOneWeapon{Actor::xAllowOneWeapon, true};
    ktest::ValueGuard<int> mPickupTimer{InventoryItem::xSoundTimer, -1};
    ktest::ValueGuard<int> mOpenTimer{WorldContainer::xOpenSoundTimer, -1};
    ktest::ValueGuard<uint32_t> mTicks{Global::Shared()->gLogicTicks, 100};
    ktest::ValueGuard<bool> mLegal{LuaContextOption::xIsLegalTarget, false};
    ktest::ValueGuard<int> mCallerID{LuaContextOption::xCallerID, 0};
    ktest::ValueGuard<int> mTargetID{LuaContextOption::xTargetID, 0};
    ktest::TempDir mDir;
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    // SetUp gives the player this room's address, so the room is a member and stays in place until
    // the test and TearDown are over.
    MirefellRoom mRoom;
    Actor* mPlayer = nullptr;
};

TEST_F(ContextCommandTest, ExaminingAnActorWritesItsStateAndShowsItsPortrait)
{
    Activate<MirefellLevel>();
    Actor* tWolf = new Actor();
    mEntities->RegisterPointer("Wolf", tWolf, RootObject::DeleteThis);
    tWolf->SetName("Wolf");
    tWolf->SetTeam(1);
    tWolf->SetDescription("A grey wolf.");
    BirchBitmap tPortrait;
    tWolf->SetActiveImage(&tPortrait);
    CombatStats tStats;
    // Set fills the current values up to their maxima, which is why the untouched willpower reads
    // 5/5. Health and stamina are lowered afterwards to give 3/10 and 0/8.
    tStats.Set(10, 5, 8, 0, 0, 0);
    tStats.mHealth = 3;
    tStats.mStamina = 0;
    tWolf->SetCombatStatistics(tStats);
    // The text does not show the stored number itself: 12.7 comes out as 18 turns left.
    tWolf->GetDataList()->DefineEntryN("iSlimeTFTurns", 12.7f);
    tWolf->SetTurnsToRecover(2);
    // This flag adds the single " " line that ends the expected output. The fixture starts with it
    // off, so the other tests see no such line.
    Actor::xPrintPaddingLines = true;

    ContextMenu::ExamineTargetActor(tWolf);
    EXPECT_EQ(Console(), (std::vector<std::string>{"A grey wolf.", "Wolf has 3/10 health left.",
                                                   "Wolf has 5/5 willpower left.", "Wolf has 0/8 stamina left.",
                                                   "Infected by a slime! (18 turns left)", "Stunned! (2 turns left)", " "}));
    EXPECT_EQ(MirefellLevel::Fetch()->GetActivePortrait(), &tPortrait);
    EXPECT_STREQ(MirefellLevel::Fetch()->GetActivePortraitName(), "Wolf");

    // In the first-person view examining switches to the story, whose card takes the
    // lines; an actor without statistics gets its description alone.
    VisualLevel* rView = Activate<VisualLevel>();
    Actor tStone;
    tStone.SetDescription("A standing stone.");
    ContextMenu::ExamineTargetActor(&tStone);
    EXPECT_TRUE(rView->IsStoryMode());
    EXPECT_EQ(Console(), std::vector<std::string>{});
    // The list has to hold its one line before the head is cast and read, so a wrong size ends the
    // test here.
    ASSERT_EQ(rView->GetStoryLines()->GetListSize(), 1);
    EXPECT_STREQ(static_cast<ConsoleString*>(rView->GetStoryLines()->GetHead())->mText, "A standing stone.");
    // The stone was given no image, and the new view keeps nothing of the wolf's portrait.
    EXPECT_EQ(rView->GetActivePortrait(), nullptr);
}

TEST_F(ContextCommandTest, TakingGroundItemsByTypeEndsTheTurnAndPlaysItsSound)
{
    struct Case
    {
        int mType;
        const char* mCue;
        bool mStored;
        bool mEquipped;
    };
    // The player starts with empty hands and no armour, so a weapon or armour is put on as it is
    // taken and only the consumable goes into the store.
    const Case cxCases[] = {
        {InventoryItem::cxTypeConsumable, "World|TakeItem", true, false},
        {InventoryItem::cxTypeWeapon, "World|TakeWeapon", false, true},
        {InventoryItem::cxTypeArmour, "World|TakeArmor", false, true},
    };
    for (const Case& c : cxCases) {
        SCOPED_TRACE(c.mCue);
        InventoryItem* rItem = GroundItem("Thing", c.mType);
        // Taking an item marks the turn as used by setting this to -2. It goes back to -1 for each
        // case, so that a value left by the case before cannot pass the check.
        Actor::xInstruction = -1;
        // A pickup sound is held back for 30 ticks after the last one. Moving the clock on by 100
        // lets every case be heard.
        Global::Shared()->gLogicTicks += 100;
        ContextMenu::PickUpItem(rItem);
        EXPECT_EQ(mRoom.GetItemsTotal(), 0);
        EXPECT_EQ(Actor::xInstruction, -2);
        // Worn items take up no slot. After the first case the last slot still holds the
        // consumable, so the comparison is false for the weapon and the armour.
        EXPECT_EQ(mPlayer->GetItemBySlot(mPlayer->GetInventorySize() - 1) == rItem, c.mStored);
        EXPECT_EQ(mPlayer->GetWeapon() == rItem || mPlayer->GetArmor() == rItem, c.mEquipped);
        EXPECT_EQ(Played(), std::vector<std::string>{c.mCue});
    }

    // A second weapon drops the first into the room; the sound waits 30 ticks.
    InventoryItem* rFirst = mPlayer->GetWeapon();
    InventoryItem* rSecond = GroundItem("Axe", InventoryItem::cxTypeWeapon);
    // This is one tick short of 30 since the armour's sound. The wait is shared by all pickup
    // cues, so the armour silences this weapon as well.
    Global::Shared()->gLogicTicks += 29;
    ContextMenu::PickUpItem(rSecond);
    EXPECT_EQ(mPlayer->GetWeapon(), rSecond);
    EXPECT_EQ(mRoom.GetItemsTotal(), 1);
    EXPECT_EQ(mRoom.GetItem(0), rFirst);
    EXPECT_TRUE(Played().empty());

    // An item that is not in the player's room stays where it is.
    InventoryItem tElsewhere;
    Actor::xInstruction = -1;
    ContextMenu::PickUpItem(&tElsewhere);
    // A take that fails costs no turn.
    EXPECT_EQ(Actor::xInstruction, -1);
    EXPECT_EQ(mPlayer->GetWeapon(), rSecond);
}

TEST_F(ContextCommandTest, UsingAGroundItemTakesItAndUsesIt)
{
    // Armour is worn as it is taken; a consumable goes into the store, where using it
    // does nothing while items carry no use script.
    InventoryItem* rMail = GroundItem("Mail", InventoryItem::cxTypeArmour);
    ContextMenu::UseGroundItem(rMail);
    EXPECT_EQ(mPlayer->GetArmor(), rMail);
    EXPECT_EQ(Played(), std::vector<std::string>{"World|TakeArmor"});
    InventoryItem* rHerb = GroundItem("Herb", InventoryItem::cxTypeConsumable);
    ContextMenu::UseGroundItem(rHerb);
    // The mail is worn and fills no slot, so the herb is the first thing in the store.
    EXPECT_EQ(mPlayer->GetItemBySlot(0), rHerb);
    EXPECT_EQ(mRoom.GetItemsTotal(), 0);

    // A weapon in the store is equipped by using it.
    Actor::xAllowOneWeapon = false;
    InventoryItem* tSword = new InventoryItem();
    tSword->SetItemType(InventoryItem::cxTypeWeapon);
    mPlayer->RegisterItem(tSword);
    mPlayer->UseItemByPtr(tSword);
    EXPECT_EQ(mPlayer->GetWeapon(), tSword);
    // Equipping took the sword out of the store, so only the herb is left.
    EXPECT_EQ(mPlayer->GetInventorySize(), 1);
}

TEST_F(ContextCommandTest, AttackingUsesUpThePlayersTurn)
{
    Actor tWolf;
    // Attacking oneself is refused and leaves the turn unused. It is tried first because the real
    // attack sets the flag, which would then hide a wrong result here.
    ContextMenu::AttackTargetActor(mPlayer);
    EXPECT_FALSE(mPlayer->IsTurnHandled());
    ContextMenu::AttackTargetActor(&tWolf);
    EXPECT_TRUE(mPlayer->IsTurnHandled());
    EXPECT_EQ(Actor::xInstruction, -2);
}

TEST(WorldContainerText, TheOpeningSentenceListsTheContents)
{
    struct Case
    {
        std::vector<const char*> mItems;
        const char* mSubject;
        bool mIsPlayer;
        const char* mText;
    };
    const Case cxCases[] = {
        {{}, "You", true, "You open the Chest, revealing nothing at all!"},
        {{"Sword"}, "You", true, "You open the Chest, revealing a Sword."},
        {{"Sword", "Herb"}, "You", true, "You open the Chest, revealing a Sword, and a Herb."},
        {{"Sword", "Herb", "Ring"}, "Mira", false, "Mira opens the Chest, revealing a Sword, a Herb, and a Ring."},
        {{"Sword"}, nullptr, true, "An error occurred assembling this string."},
    };
    for (const Case& c : cxCases) {
        WorldContainer tChest;
        tChest.SetName("Chest");
        // The container gets its number of slots first; SetContents then fills them by index.
        tChest.SetContentsSize(static_cast<int>(c.mItems.size()));
        for (size_t i = 0; i < c.mItems.size(); i++) {
            InventoryItem* tItem = new InventoryItem();
            tItem->SetName(c.mItems[i]);
            tChest.SetContents(static_cast<int>(i), tItem);
        }
        char* tText = tChest.AssembleOpenString(c.mSubject, c.mIsPlayer);
        EXPECT_STREQ(tText, c.mText);
        // The caller owns the text and releases it with free, not delete. This goes for the error
        // text too, as every case passes through here.
        free(tText);
    }
}

TEST_F(ContextCommandTest, OpeningAContainerEmptiesItIntoTheRoomAndLeavesAFadingChest)
{
    struct Case
    {
        bool mFirstPerson;
        int mVisibility;
        bool mBillboard;
    };
    // Only the first-person view leaves a fading chest, and only when the container's visibility
    // count is 0. With a count of 3 the same view adds none.
    const Case cxCases[] = {{false, 0, false}, {true, 0, true}, {true, 3, false}};
    mLibrary->AddPath("Root/Images/GUI/3DUI/");
    BirchBitmap* tChestImage = new BirchBitmap();
    mLibrary->RegisterPointer("Root/Images/GUI/3DUI/TreasureChest", tChestImage, BirchBitmap::DeleteThis);
    for (const Case& c : cxCases) {
        SCOPED_TRACE(testing::Message() << c.mFirstPerson << " " << c.mVisibility);
        VisualLevel* rView = c.mFirstPerson ? Activate<VisualLevel>() : nullptr;
        if (!c.mFirstPerson) Activate<MirefellLevel>();
        WorldContainer tChest;
        tChest.SetName("Chest");
        tChest.SetOwner(&mRoom);
        tChest.SetRenderSlot(4);
        // The count can only be raised by one at a time here, so a visibility of 3 takes three
        // calls.
        for (int i = 0; i < c.mVisibility; i++) tChest.IncrementVisible();
        tChest.SetContentsSize(1);
        InventoryItem* tSword = new InventoryItem();
        tSword->SetName("Sword");
        tChest.SetContents(0, tSword);
        // The player is the same in all three cases, so the turn used up by the last chest has to
        // be given back.
        mPlayer->SetTurnHandled(false);
        Global::Shared()->gLogicTicks += 100;

        ContextMenu::OpenContainer(&tChest);
        // The first-person cases write to the console too: each has a new view, and nothing has
        // switched it to its story.
        EXPECT_EQ(Console(), std::vector<std::string>{"You open the Chest, revealing a Sword."});
        // Opening only marks the chest for removal and does not delete it, so a local one can
        // still be examined here.
        EXPECT_TRUE(tChest.IsSelfDestructing());
        EXPECT_EQ(tChest.GetContentsCount(), 0);
        // The room keeps the swords of the earlier cases, so it holds one, two and then three
        // items. The newest is always the last.
        EXPECT_EQ(mRoom.GetItem(mRoom.GetItemsTotal() - 1), tSword);
        EXPECT_TRUE(mPlayer->IsTurnHandled());
        EXPECT_EQ(Played(), std::vector<std::string>{"World|OpenChest"});
        if (rView) {
            BirchLinkedList* rExtras = rView->GetExtraRenderList();
            ASSERT_EQ(rExtras->GetListSize(), c.mBillboard ? 1 : 0);
            if (c.mBillboard) {
                const ExtraEntityRenderPack* rPack = static_cast<ExtraEntityRenderPack*>(rExtras->GetHead());
                EXPECT_EQ(rPack->mEntityID, 0);
                // The pack carries its own copy of the chest's render slot and the image from the
                // library, with 15 on its fade timer.
                EXPECT_EQ(rPack->mDisplaySlot, 4);
                EXPECT_EQ(rPack->mFadeTimer, 15);
                EXPECT_EQ(rPack->rImage, tChestImage);
            }
        }
    }
}

TEST_F(ContextCommandTest, AControlledOrStunnedPlayerOpensNothing)
{
    Activate<MirefellLevel>();
    for (int tCase = 0; tCase < 2; tCase++) {
        // Each case switches the other's condition off, so the refusal has one cause at a time:
        // first the override script, then the three turns of stun.
        mPlayer->SetOverrideScript(tCase == 0 ? "Override.lua" : nullptr);
        mPlayer->SetTurnsToRecover(tCase == 1 ? 3 : 0);
        WorldContainer tChest;
        tChest.SetOwner(&mRoom);
        tChest.SetContentsSize(1);
        tChest.SetContents(0, new InventoryItem());
        ContextMenu::OpenContainer(&tChest);
        EXPECT_TRUE(Console().empty());
        EXPECT_FALSE(tChest.IsSelfDestructing());
        // A refusal must change nothing: the item stays inside, the chest is not marked and the
        // turn is still the player's.
        EXPECT_EQ(tChest.GetContentsCount(), 1);
        EXPECT_FALSE(mPlayer->IsTurnHandled());
    }
}

TEST_F(ContextCommandTest, ScriptedCommandsJoinTheActorsMenuAndRunOnItsTarget)
{
    Actor* tWolf = new Actor();
    mEntities->RegisterPointer("Wolf", tWolf, RootObject::DeleteThis);
    // The script is run for three purposes, told apart by its argument: 0 asks for its name, 1
    // asks whether the target is allowed, and anything else carries it out. In the last case it
    // makes the target the active object, notes its ID and pops it again, which keeps the object
    // stack balanced.
    const std::string tScript = mDir.Write("Poke.lua",
                                           "local tPurpose = tonumber(LM_GetScriptArgument(0))\n"
                                           "if tPurpose == 0 then CO_SetProperty('name', 'Poke')\n"
                                           "elseif tPurpose == 1 then CO_MarkTargetAsLegal()\n"
                                           "else CO_PushTarget() gPoked = RO_GetID() DL_PopActiveObject() end\n");
    ASSERT_TRUE(Run("CO_RegisterCommand('" + tScript + "')"));

    ContextMenu tMenu;
    tMenu.PopulateAroundActor(tWolf);
    BirchLinkedList* rOptions = tMenu.GetOptionList();
    // Slot 0 is "Examine" and slot 1 the scripted command. The size is checked before slot 1 is
    // cast and read.
    ASSERT_EQ(rOptions->GetListSize(), 2);
    ContextOption* rPoke = static_cast<ContextOption*>(rOptions->GetElementBySlot(1));
    EXPECT_STREQ(rPoke->mText, "Poke");
    EXPECT_TRUE(rPoke->mOwnsArgument);
    ContextMenu::ExecuteContextOption(rPoke);
    // The matching ID shows that the script ran and that the object it was handed was the wolf.
    EXPECT_EQ(GlobalNumber("gPoked"), tWolf->GetID());

    // Chosen after its target is gone, or after the commands were wiped, it runs nothing.
    ASSERT_TRUE(Run("gPoked = 0"));
    tMenu.PopulateAroundActor(tWolf);
    // Filling the menu again replaces its options, so rPoke has to be fetched anew. The list
    // itself stays the same, and rOptions remains good.
    rPoke = static_cast<ContextOption*>(rOptions->GetElementBySlot(1));
    mEntities->RemovePointer("Wolf");
    ContextMenu::ExecuteContextOption(rPoke);
    EXPECT_EQ(GlobalNumber("gPoked"), 0);

    Actor* tBear = new Actor();
    mEntities->RegisterPointer("Bear", tBear, RootObject::DeleteThis);
    // The menu is filled before the commands are wiped. That leaves an option on offer whose
    // command no longer exists.
    tMenu.PopulateAroundActor(tBear);
    rPoke = static_cast<ContextOption*>(rOptions->GetElementBySlot(1));
    ASSERT_TRUE(Run("CO_WipePlayerCommands()"));
    ContextMenu::ExecuteContextOption(rPoke);
    EXPECT_EQ(GlobalNumber("gPoked"), 0);

    // A stunned player offers only "Examine".
    ASSERT_TRUE(Run("CO_RegisterCommand('" + tScript + "')"));
    mPlayer->SetTurnsToRecover(1);
    tMenu.PopulateAroundActor(tBear);
    EXPECT_EQ(rOptions->GetListSize(), 1);
}

} // namespace
