// The things of the player's room in the view: slots filled actors first, kept
// while the thing stays and reused in slot order, the ring placement and scales,
// the count of what is shown, stack labels, labels kept inside the screen, and a click
// on a thing already gone.
#include "core/base/BirchLinkedList.h"
#include "firstperson/FirstPersonFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "support/ValueGuard.h"

#include <cstring>

namespace {

using ktest::ProbeLevel;

// Checks how the things in the player's room are given display slots, placed around the view,
// labelled and clicked, and how damage pop-ups and fading pictures run. The fixture makes two
// joined rooms with the player in the first, and helpers add items and chests. Slots change only
// when the level refreshes them, so tests call RefreshEntityArray or Tick after changing a room
// and then read the slots. Placement, label and pop-up text checks use static functions and need
// no room contents. Pop-ups and fading pictures wait in lists on the level, which its ticks or
// render calls work off.
class ViewThingsTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        ktest::FirstPersonTest::SetUp();
        mLevel = BuildLevel(NodeFile({ { "A", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 } } }, { "B", 400.0f, 0.0f, 48.0f, { { 90.0f, 1 } } } }),
                            { { "Hall", "A" }, { "Store", "B" } });
        mHall = mLevel->GetRoomByNodeID(1);
        mStore = mLevel->GetRoomByNodeID(2);
        mPlayer = AddActor("Player", mHall, true);
    }
    // The item belongs to no room yet; callers hand it straight to RegisterItem.
    InventoryItem* Item(const char* pName)
    {
        InventoryItem* nItem = new InventoryItem();
        nItem->SetName(pName);
        nItem->SetItemType(InventoryItem::cxTypeConsumable);
        return nItem;
    }
    WorldContainer* Chest(MirefellRoom* pRoom, const char* pName = "Chest")
    {
        WorldContainer* nChest = new WorldContainer();
        nChest->SetName(pName);
        // The room takes the chest here, and can free it once it is marked for destruction.
        pRoom->RegisterContainer(nChest);
        return nChest;
    }

    ProbeLevel* mLevel = nullptr;
    VisualRoom* mHall = nullptr;
    VisualRoom* mStore = nullptr;
    Actor* mPlayer = nullptr;
};

TEST_F(ViewThingsTest, ActorsThenStacksThenContainersAndFreedSlotsAreReusedInOrder)
{
    Actor* rOgre = AddActor("Ogre", mHall);
    mHall->RegisterItem(Item("Potion"));
    mHall->RegisterItem(Item("Potion"));
    WorldContainer* rChest = Chest(mHall);
    mLevel->RefreshEntityArray();
    EXPECT_EQ(mLevel->GetDisplaySlot(0).rActor, rOgre);
    ASSERT_NE(mLevel->GetDisplaySlot(1).rPack, nullptr);
    EXPECT_EQ(mLevel->GetDisplaySlot(1).rPack->mCount, 2) << "two potions are one stack";
    EXPECT_EQ(mLevel->GetDisplaySlot(2).rContainer, rChest);
    // The player stands in the hall too but takes no slot.
    for (int i = 3; i < VisualLevel::cxDisplaySlots; i++) EXPECT_EQ(mLevel->GetDisplaySlot(i).rActor, nullptr);

    MoveActor(rOgre, mStore);
    // A refresh empties the slots of things that left but does not close the gap, so what remains
    // on screen does not jump to another place.
    mLevel->RefreshEntityArray();
    EXPECT_EQ(mLevel->GetDisplaySlot(0).rActor, nullptr) << "slot 0 stays empty";
    EXPECT_EQ(mLevel->GetDisplaySlot(2).rContainer, rChest) << "the others keep their slots";
    Actor* rRat = AddActor("Rat", mHall);
    mLevel->RefreshEntityArray();
    EXPECT_EQ(mLevel->GetDisplaySlot(0).rActor, rRat) << "a newcomer takes the first empty slot";
    EXPECT_EQ(mLevel->GetDisplaySlot(2).rContainer, rChest);
}

TEST_F(ViewThingsTest, ThirteenSlotsHoldTheFirstThirteenThings)
{
    for (int i = 0; i < 15; i++) Chest(mHall, ("Chest" + std::to_string(i)).c_str());
    mLevel->RefreshEntityArray();
    // Slots 0 to 12 fill in the order the chests were added; the last two chests get none. The
    // count below is not bound by the slots and still says 15.
    EXPECT_STREQ(mLevel->GetDisplaySlot(12).rContainer->GetName(), "Chest12");
    EXPECT_EQ(mLevel->CountVisibleEntities(), 15);
}

TEST_F(ViewThingsTest, CountLeavesOutThePlayerAndDestroyedContainers)
{
    mHall->RegisterItem(Item("Potion"));
    mHall->RegisterItem(Item("Herb"));
    Chest(mHall)->SetDestruct(true);
    Chest(mHall);
    // Two different items and the intact chest make 3.
    EXPECT_EQ(mLevel->CountVisibleEntities(), 3);
    EXPECT_FALSE(mLevel->ShouldEntityRender(mPlayer));
    EXPECT_FALSE(mLevel->ShouldEntityRender(nullptr));
}

TEST_F(ViewThingsTest, RingPlacementFollowsTheYawFromTheEntryView)
{
    // Slots stand 30 degrees apart, so the angle is the first argument less the yaw plus 30 *
    // slot, and x is 683 + 1092.8 * cos(angle). Slot 1 seen from the entry yaw is at 120 degrees,
    // whose cosine of -0.5 puts it 546.4 left of the centre. Slot 0 after a half turn is at -90,
    // behind the viewer.
    struct Case
    {
        float mYawFromEntry;
        int mSlot;
        bool mInFront;
        float mX;
        float mScale;
    } const cxCases[] = {
        { 0.0f, 0, true, 683.0f, 0.65f },
        { 180.0f, 6, true, 683.0f, 0.65f },
        { 180.0f, 0, false, 0.0f, 0.0f },
        { 0.0f, 12, true, 683.0f, 0.65f },   // a full turn: slot 12 stands where slot 0 does
        { 0.0f, 1, true, 683.0f - 1092.8f * 0.5f, 0.55f }, // 546 pixels aside: 0.377, kept at 0.55
    };
    // Any value would do, since only the difference between the two angles counts; one other than
    // 0 would show up a use of the yaw alone.
    const float tEntryYaw = 40.0f;
    for (const Case& rCase : cxCases) {
        float tX = 0.0f, tScale = 0.0f;
        const bool tInFront = VisualLevel::ComputeSlotPlacement(tEntryYaw + 90.0f, tEntryYaw + rCase.mYawFromEntry, rCase.mSlot, tX, tScale);
        EXPECT_EQ(tInFront, rCase.mInFront) << rCase.mSlot;
        // For a slot behind the view the zeros in the table only fill the row and are not
        // compared.
        if (!tInFront) continue;
        EXPECT_NEAR(tX, rCase.mX, 0.05f) << rCase.mSlot;
        EXPECT_NEAR(tScale, rCase.mScale, 1e-4f) << rCase.mSlot;
    }
    // 400 pixels to the side: 0.45 before the floor of 0.55.
    const float tAngle = std::acos(-400.0f / 1092.8f) * 57.29578f;
    // The scale loses 0.0005 per pixel from 0.65, so 400 pixels take off 0.2, and from 200 pixels
    // outward the floor holds.
    float tX = 0.0f, tScale = 0.0f;
    ASSERT_TRUE(VisualLevel::ComputeSlotPlacement(tAngle, 0.0f, 0, tX, tScale));
    EXPECT_NEAR(tX, 283.0f, 0.05f);
    EXPECT_FLOAT_EQ(tScale, 0.55f);
}

TEST_F(ViewThingsTest, StackLabelsAreBoundedAndKeepTheCount)
{
    char tLabel[64];
    // A single thing gets no count.
    VisualLevel::ComposeStackLabel(tLabel, sizeof(tLabel), "Potion", 1);
    EXPECT_STREQ(tLabel, "Potion");
    VisualLevel::ComposeStackLabel(tLabel, sizeof(tLabel), "Potion", 3);
    EXPECT_STREQ(tLabel, "Potion x3");
    const std::string tLong(200, 'a');
    VisualLevel::ComposeStackLabel(tLabel, sizeof(tLabel), tLong.c_str(), 12);
    // The buffer of 64 keeps one place for the terminating zero. Of the 63 left, " x12" takes 4,
    // so 59 letters of the name remain.
    EXPECT_EQ(strlen(tLabel), 63u);
    EXPECT_STREQ(tLabel + 59, " x12") << "a long name gives way to the count";
    char tRow[128];
    VisualLevel::ComposeStackRow(tRow, sizeof(tRow), "Potion", 3);
    EXPECT_STREQ(tRow, "Potion x3");
    VisualLevel::ComposeStackRow(tRow, sizeof(tRow), tLong.c_str(), 3);
    EXPECT_EQ(strlen(tRow), 127u);
}

// A label is centred on its thing; near an edge of the screen it moves in until its
// plate, 4 pixels round the text, is whole, and no further.
TEST_F(ViewThingsTest, LabelsMoveInsideTheScreenAtItsEdges)
{
    const struct
    {
        const char* mWhere;
        float mCentre, mWidth, mScreenLft, mScreenRgt, mLft;
    } cxCases[] = {
        { "ahead", 683.0f, 100.0f, 0.0f, 1366.0f, 633.0f },
        { "just clear of the left edge", 54.0f, 100.0f, 0.0f, 1366.0f, 4.0f },
        { "at the left edge", 10.0f, 100.0f, 0.0f, 1366.0f, 4.0f },
        { "off the left edge", -300.0f, 100.0f, 0.0f, 1366.0f, 4.0f },
        { "at the right edge", 1360.0f, 100.0f, 0.0f, 1366.0f, 1262.0f },
        { "in a wider window's margin", 10.0f, 100.0f, -100.0f, 1466.0f, -40.0f },
        { "at a wider window's right edge", 1460.0f, 100.0f, -100.0f, 1466.0f, 1362.0f },
        { "wider than the screen", 683.0f, 2000.0f, 0.0f, 1366.0f, 4.0f },
    };
    // The left edge is centre - width / 2, held between the screen's left + 4 and its right - 4 -
    // width. At centre 1360 that is 1310, pulled back to 1366 - 4 - 100 = 1262. For a label of
    // 2000 the right limit would be -638, and the left limit wins, so its beginning stays
    // readable.
    for (const auto& rCase : cxCases) {
        EXPECT_FLOAT_EQ(VisualLevel::PlaceLabelLeft(rCase.mCentre, rCase.mWidth, rCase.mScreenLft, rCase.mScreenRgt), rCase.mLft)
            << rCase.mWhere;
    }
}

TEST_F(ViewThingsTest, DamagePopUpsBlinkRiseAndName)
{
    for (int t = 0; t < 17; t++) {
        // Two ticks hidden and two shown, four times over; tick 16 would be hidden again if the
        // blinking went on, but it is over by then.
        const bool tHidden = t == 0 || t == 1 || t == 4 || t == 5 || t == 8 || t == 9 || t == 12 || t == 13;
        EXPECT_EQ(VisualLevel::IsDamageBlinkHidden(t, 5, 0), tHidden) << t;
        EXPECT_FALSE(VisualLevel::IsDamageBlinkHidden(t, 0, -1)) << "a miss does not blink";
    }
    EXPECT_FLOAT_EQ(VisualLevel::ComputePopupRise(0), 0.0f);
    EXPECT_FLOAT_EQ(VisualLevel::ComputePopupRise(35), 60.0f);

    VisualLevel::DamagePopupText tTexts[2];
    // Health comes first and will second. With both above 0 there are two texts, health to the
    // left in red and will to the right in blue; a lone number stays in the middle with shift 0.
    ASSERT_EQ(VisualLevel::DescribeDamagePopup(5, 3, tTexts), 2);
    EXPECT_STREQ(tTexts[0].mText, "5");
    EXPECT_EQ(tTexts[0].mShift, -1);
    EXPECT_FLOAT_EQ(tTexts[0].mR, 1.0f);
    EXPECT_STREQ(tTexts[1].mText, "3");
    EXPECT_EQ(tTexts[1].mShift, 1);
    EXPECT_FLOAT_EQ(tTexts[1].mB, 1.0f);
    // A -1 marks a blow that failed: in the will place it reads as a miss, in the health place as
    // resisted.
    ASSERT_EQ(VisualLevel::DescribeDamagePopup(0, -1, tTexts), 1);
    EXPECT_STREQ(tTexts[0].mText, "Miss!");
    ASSERT_EQ(VisualLevel::DescribeDamagePopup(-1, 0, tTexts), 1);
    EXPECT_STREQ(tTexts[0].mText, "Resist!");
    ASSERT_EQ(VisualLevel::DescribeDamagePopup(4, 0, tTexts), 1);
    EXPECT_EQ(tTexts[0].mShift, 0);
}

TEST_F(ViewThingsTest, OnlyTheFirstQueuedPopUpIsFoundAndForItsOwnActor)
{
    // Turned on for this test only, as the pop-ups under test depend on the setting.
    ktest::ValueGuard<bool> tAnimate{MirefellLevel::xAnimateDamage, true};
    Actor* rOgre = AddActor("Ogre", mHall);
    Actor* rRat = AddActor("Rat", mHall);
    int tTicks = -1, tHealth = -1, tWill = -1;
    EXPECT_FALSE(mLevel->FindDamagePopupFor(rOgre, tTicks, tHealth, tWill)) << "nothing queued";
    mLevel->BeginDamageAnimation(rOgre, 7, -1);
    mLevel->BeginDamageAnimation(rRat, 2, 0);
    ASSERT_TRUE(mLevel->FindDamagePopupFor(rOgre, tTicks, tHealth, tWill));
    EXPECT_EQ(tTicks, 0);
    EXPECT_EQ(tHealth, 7);
    EXPECT_EQ(tWill, -1);
    // Only the head of the queue is looked at, so an actor further back gets false even though its
    // pop-up exists.
    EXPECT_FALSE(mLevel->FindDamagePopupFor(rRat, tTicks, tHealth, tWill)) << "the rat's waits its turn";
}

TEST_F(ViewThingsTest, QueuedPopUpsPlayInTheViewsTickAndHoldIt)
{
    ktest::ValueGuard<bool> tAnimate{MirefellLevel::xAnimateDamage, true};
    Actor* rOgre = AddActor("Ogre", mHall);
    mLevel->BeginDamageAnimation(rOgre, 3, 0);
    int tTicks = -1, tHealth = 0, tWill = 0;
    for (int i = 0; i < 5; i++) Tick(mLevel);
    ASSERT_TRUE(mLevel->FindDamagePopupFor(rOgre, tTicks, tHealth, tWill));
    EXPECT_GT(tTicks, 0) << "the view's tick moves the pop-up on";
    // The limit ends the loop if a pop-up never finishes, and the check below then fails.
    for (int i = 0; i < 200 && mLevel->IsDamageAnimating(); i++) Tick(mLevel);
    EXPECT_FALSE(mLevel->IsDamageAnimating()) << "and it ends";
    EXPECT_FALSE(mLevel->FindDamagePopupFor(rOgre, tTicks, tHealth, tWill));
}

TEST_F(ViewThingsTest, AClickOnAChestRemovedThisTickOpensNothing)
{
    WorldContainer* rChest = Chest(mHall);
    mLevel->RefreshEntityArray();
    ASSERT_EQ(mLevel->GetDisplaySlot(0).rContainer, rChest);
    rChest->SetDestruct(true);
    // From here rChest points at freed memory and must not be used. The slot still holds the same
    // address, because no refresh has run since.
    mHall->GetContainersTotal(); // frees the chest, as a room's pulse does
    // The click has to find out that the chest has left the room without reading through the
    // slot's pointer, and it empties the slot.
    mLevel->ShowContextMenuAround(0);
    EXPECT_EQ(mLevel->GetDisplaySlot(0).rContainer, nullptr);
    Tick(mLevel);
    EXPECT_EQ(mLevel->GetDisplaySlot(0).rContainer, nullptr);
}

TEST_F(ViewThingsTest, AClickOnAnActorInTheRoomOpensItsMenu)
{
    AddActor("Ogre", mHall);
    mLevel->RefreshEntityArray();
    // The ogre is the only thing shown, so slot 1 is empty.
    mLevel->ShowContextMenuAround(1);
    EXPECT_FALSE(mLevel->IsContextMenuShown()) << "an empty slot shows nothing";
    mLevel->ShowContextMenuAround(0);
    EXPECT_TRUE(mLevel->IsContextMenuShown());
    EXPECT_TRUE(mLevel->GetContextMenu()->HasContents());
    // Valid slots run from 0 to 12, so 13 is the first number past the end.
    mLevel->ShowContextMenuAround(13);
    EXPECT_FALSE(mLevel->GetContextMenu()->HasContents()) << "a slot outside the ring only clears the menu";
}

TEST_F(ViewThingsTest, FadingPicturesRunFifteenFramesAndHoldTheSlots)
{
    // The picture lives on the test's stack, so the pack may only borrow it. The pack is gone
    // after the fifteenth frame, before the picture is.
    BirchBitmap tImage;
    Actor* rOgre = AddActor("Ogre", mHall);
    ExtraEntityRenderPack* nPack = new ExtraEntityRenderPack();
    nPack->Initialize();
    nPack->mDisplaySlot = 4;
    nPack->rImage = &tImage;
    mLevel->RegisterExtraEntityPack(nPack);
    // Each render call is one frame of the fade: after 14 the pack is still listed, and the
    // fifteenth removes it.
    for (int i = 0; i < 14; i++) {
        mLevel->RenderEntitiesPane();
        ASSERT_EQ(mLevel->GetExtraRenderList()->GetListSize(), 1) << i;
    }
    mLevel->RenderEntitiesPane();
    EXPECT_EQ(mLevel->GetExtraRenderList()->GetListSize(), 0);
    // The ogre keeps slot 0 through the fade in slot 4.
    EXPECT_EQ(rOgre->GetDisplaySlot(), 0);
    EXPECT_FALSE(mLevel->IsBillboardHold()) << "the hold lasts only for the slot pass";
    // An empty slot's hitbox lies off to the left with no width, so no click on the screen can
    // land in it.
    const TwoDimensionReal& rEmpty = mLevel->GetSlotHitbox(5);
    EXPECT_FLOAT_EQ(rEmpty.mLft, -100.0f);
    EXPECT_FLOAT_EQ(rEmpty.GetWidth(), 0.0f);
}

} // namespace
