// Named linked list: removal order, cursor removal during walks, nested iterators,
// sorting and name matching. Every case runs twice: walking the list, and through
// the name index that large lists keep (forced on here with a threshold of 0).
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The addresses serve as identities: a value's slot is its distance from the start of the array.
// The contents matter only to the comparator in the sorting test, which fills them itself.
int gxValues[64];
int gxDeleted = 0;
// Counts and frees nothing, because the values are elements of a static array.
void CountDeletion(void*)
{
    gxDeleted++;
}

// The parameter picks the lookup path: false walks the entries, true goes through the name index.
// Both must give the same answers, so the tests state one set of expectations.
class ListTest : public ::testing::TestWithParam<bool>
{
protected:
    // The counter is shared by the whole file and would otherwise start with an earlier test's
    // deletions.
    void SetUp() override { gxDeleted = 0; }
    bool Indexed() const { return GetParam(); }

    // Builds a list of the given names; entry i holds &gxValues[i].
    void Fill(BirchLinkedList& pList, const std::vector<std::string>& pNames)
    {
        // Adding at the tail keeps slot i equal to name i. The deleter matters only when the list
        // owns its values.
        for (size_t i = 0; i < pNames.size(); i++) pList.AddElementAsTail(pNames[i].c_str(), &gxValues[i], CountDeletion);
        // The index is built by a lookup and not by adding, so without this call the checks below
        // and the removals in the tests would run before it exists.
        pList.GetElementByName("warm up"); // builds the index when it is on
        if (Indexed()) EXPECT_TRUE(pList.HasNameIndex());
        else EXPECT_FALSE(pList.HasNameIndex());
    }

    // The slots of the values still on the list, head to tail.
    static std::vector<int> Slots(BirchLinkedList& pList)
    {
        // Asks the list slot by slot and turns each pointer back into its index in gxValues.
        std::vector<int> tResult;
        for (int i = 0; i < pList.GetListSize(); i++)
            tResult.push_back(static_cast<int>(static_cast<int*>(pList.GetElementBySlot(i)) - gxValues));
        return tResult;
    }

    // A threshold of 0 lets even the smallest list have an index, and INT_MAX keeps these lists
    // from getting one. The setting is shared by all lists, so the guard restores it when the
    // fixture goes.
    ktest::ValueGuard<int> mThreshold{BirchLinkedList::xIndexThreshold, GetParam() ? 0 : INT_MAX};
};

TEST_P(ListTest, AddingRefusesNullsAndCopiesNames)
{
    BirchLinkedList tList(false);
    // A null value or a null name is refused with null, and the list stays empty.
    EXPECT_EQ(tList.AddElement("A", nullptr), nullptr);
    EXPECT_EQ(tList.AddElementAsHead(nullptr, &gxValues[0]), nullptr);
    EXPECT_EQ(tList.GetListSize(), 0);
    EXPECT_EQ(tList.GetHead(), nullptr);

    char tName[] = "Temp";
    EXPECT_EQ(tList.AddElement(tName, &gxValues[1]), &gxValues[1]);
    // Changing the caller's buffer must not rename the entry, which holds its own copy.
    tName[0] = 'Z';
    EXPECT_EQ(tList.GetElementByName("Temp"), &gxValues[1]);
    EXPECT_EQ(tList.AddElementAsHead("Front", &gxValues[2]), &gxValues[2]);
    EXPECT_EQ(tList.GetHead(), &gxValues[2]);
    EXPECT_EQ(tList.GetTail(), &gxValues[1]);
    // Adding "Front" at the head pushed "Temp" from slot 0 to slot 1.
    EXPECT_EQ(tList.GetSlotOfElementByName("Temp"), 1);
    EXPECT_EQ(tList.GetSlotOfElementByName(nullptr), -1);
}

TEST_P(ListTest, RemoveElementSOrderTable)
{
    struct Case
    {
        std::vector<std::string> rNames;
        const char* rRemove;
        std::vector<int> rLeft;
    };
    // Matches are tried at the head, then at the tail, then through the middle from the front. For
    // a, m, b, m the tail is removed although slot 1 also matches, leaving 0, 1, 2.
    const Case tCases[] = {
        {{"m", "a", "m"}, "m", {1, 2}},        // head and tail match: the head goes
        {{"a", "m", "b", "m"}, "m", {0, 1, 2}}, // middle and tail match: the tail goes
        {{"a", "m", "b", "m", "c"}, "m", {0, 2, 3, 4}}, // two middles: the first goes
        {{"a"}, "b", {0}},                      // one entry, no match
        {{"a"}, "a", {}},
        {{}, "a", {}},
    };
    for (const Case& tCase : tCases) {
        BirchLinkedList tList(false);
        Fill(tList, tCase.rNames);
        tList.RemoveElementS(tCase.rRemove);
        EXPECT_EQ(Slots(tList), tCase.rLeft) << tCase.rNames.size() << " " << tCase.rRemove;
        EXPECT_EQ(tList.GetListSize(), static_cast<int>(tCase.rLeft.size()));
        // The list and its lookups still agree.
        for (size_t i = 0; i < tCase.rNames.size(); i++) {
            // Entries that survived must still be found by name, which fails if the index drops a
            // name while a duplicate of it remains.
            const auto tFirst = std::find(tCase.rLeft.begin(), tCase.rLeft.end(), i);
            const bool tStillThere = tFirst != tCase.rLeft.end();
            if (!tStillThere) continue;
            EXPECT_NE(tList.GetElementByName(tCase.rNames[i].c_str()), nullptr);
        }
    }
}

TEST_P(ListTest, RemovalReturnsAndDeallocation)
{
    for (const bool tOwning : {true, false}) {
        BirchLinkedList tList(tOwning);
        Fill(tList, {"a", "b", "c", "d", "e"});
        // The owning pass ends with a count of 5: three removals, then the two leftovers as its
        // list is destroyed. The second pass needs to start from 0.
        gxDeleted = 0;
        // An owning list deletes the value and so returns null; a list that does not own it hands
        // the pointer back.
        EXPECT_EQ(tList.DeleteHead(), tOwning ? nullptr : &gxValues[0]);
        EXPECT_EQ(tList.DeleteTail(), tOwning ? nullptr : &gxValues[4]);
        EXPECT_EQ(tList.RemoveElementI(5), nullptr);
        EXPECT_EQ(tList.RemoveElementI(-1), nullptr);
        // Head and tail are already gone, so the list is b, c, d and slot 1 holds gxValues[2].
        EXPECT_EQ(tList.RemoveElementI(1), tOwning ? nullptr : &gxValues[2]);
        EXPECT_EQ(gxDeleted, tOwning ? 3 : 0);
        EXPECT_EQ(Slots(tList), std::vector<int>({1, 3}));
        EXPECT_EQ(tList.GetElementByName("c"), nullptr);
        EXPECT_EQ(tList.GetElementByName("d"), &gxValues[3]);
    }
    // RemoveElementP: head, tail and middle, owning or not.
    for (const bool tOwning : {true, false}) {
        BirchLinkedList tList(tOwning);
        Fill(tList, {"a", "b", "c", "d", "e"});
        EXPECT_TRUE(tList.RemoveElementP(&gxValues[0]));
        EXPECT_TRUE(tList.RemoveElementP(&gxValues[4]));
        EXPECT_TRUE(tList.RemoveElementP(&gxValues[2]));
        // The pointer left the list one line above, so a second removal reports false and changes
        // nothing.
        EXPECT_FALSE(tList.RemoveElementP(&gxValues[2]));
        EXPECT_FALSE(tList.RemoveElementP(nullptr));
        EXPECT_EQ(Slots(tList), std::vector<int>({1, 3}));
        // "d" was slot 3. With a and c gone it moves up to slot 1, and the index has to follow.
        EXPECT_EQ(tList.GetSlotOfElementByName("d"), 1);
    }
    BirchLinkedList tEmpty(true);
    EXPECT_FALSE(tEmpty.RemoveElementP(&gxValues[0]));
    EXPECT_EQ(tEmpty.DeleteHead(), nullptr);
}

TEST_P(ListTest, OwningListsUseEachEntrysDeleterOrFree)
{
    BirchLinkedList tList(true);
    tList.AddElement("counted", &gxValues[0], CountDeletion);
    tList.AddElement("freed", malloc(16)); // no deleter: released with free
    // DontDeleteThis leaves the value alone; it lies in a static array and must not reach free.
    tList.AddElement("kept", &gxValues[1], DontDeleteThis);
    // The name is on no entry. The lookup is there to build the index, so that ClearList also runs
    // with one in place.
    tList.GetElementByName("x");
    gxDeleted = 0;
    tList.ClearList();
    EXPECT_EQ(gxDeleted, 1);
    EXPECT_EQ(tList.GetListSize(), 0);
    EXPECT_EQ(tList.GetRandomPointerEntry(), nullptr);
}

TEST_P(ListTest, CursorRemovalDuringWalks)
{
    struct Case
    {
        std::vector<bool> rRemove; // per entry, in list order
    };
    const Case tCases[] = {
        {{true, false, false}},   // head: the walk continues with the new head
        {{false, false, true}},   // tail: the walk ends
        {{false, true, false}},   // middle
        {{true, true, true}},     // everything
        {{false, false, false}},
        {{true}},
        {{true, false, true, false, true, true}},
    };
    for (const Case& tCase : tCases) {
        BirchLinkedList tList(true);
        std::vector<std::string> tNames;
        // Names alternate between n0 and n1, so a removal often takes one of several equal names,
        // and the index must drop the right one.
        for (size_t i = 0; i < tCase.rRemove.size(); i++) tNames.push_back("n" + std::to_string(i % 2));
        Fill(tList, tNames);
        std::vector<int> tVisited;
        std::vector<int> tExpectedLeft;
        // This walk uses the list's single built-in cursor. After a removal the cursor has to
        // stand so that the next increment yields the entry that followed the removed one.
        for (void* tValue = tList.SetToHeadAndReturn(); tValue; tValue = tList.IncrementAndGetRandomPointerEntry()) {
            const int tSlot = static_cast<int>(static_cast<int*>(tValue) - gxValues);
            tVisited.push_back(tSlot);
            if (tCase.rRemove[tSlot]) tList.RemoveRandomPointerEntry();
        }
        std::vector<int> tAll;
        for (size_t i = 0; i < tCase.rRemove.size(); i++) {
            tAll.push_back(static_cast<int>(i));
            if (!tCase.rRemove[i]) tExpectedLeft.push_back(static_cast<int>(i));
        }
        // Whatever is removed, each entry is visited once and in order: none is skipped after a
        // removal and none comes twice.
        EXPECT_EQ(tVisited, tAll);
        EXPECT_EQ(Slots(tList), tExpectedLeft);
        // Lookups agree with what is left.
        const bool tEvenLeft = std::any_of(tExpectedLeft.begin(), tExpectedLeft.end(), [](int v) { return v % 2 == 0; });
        // Entries with an even index are named n0. In the last case 1 and 3 remain, both n1, so
        // the lookup for n0 has to fail.
        EXPECT_EQ(tList.GetElementByName("n0") != nullptr, tEvenLeft);
    }
}

TEST_P(ListTest, CursorMovesAfterRemoval)
{
    BirchLinkedList tList(false);
    Fill(tList, {"a", "b", "c"});
    // Removing the tail leaves the cursor on the new tail.
    tList.SetRandomPointerToTail();
    // Removing c puts the cursor on b, now the tail, so the increment below runs off the end.
    EXPECT_EQ(tList.RemoveRandomPointerEntry(), &gxValues[2]);
    EXPECT_EQ(tList.GetRandomPointerEntry(), &gxValues[1]);
    EXPECT_EQ(tList.IncrementAndGetRandomPointerEntry(), nullptr);
    // Removing the head leaves it on no entry; the next increment gives the new head.
    tList.SetRandomPointerToHead();
    EXPECT_EQ(tList.RemoveRandomPointerEntry(), &gxValues[0]);
    EXPECT_EQ(tList.GetRandomPointerWholeEntry(), nullptr);
    EXPECT_EQ(tList.GetRandomPointerName(), nullptr);
    // With the cursor on no entry there is nothing to remove, and the call returns null.
    EXPECT_EQ(tList.RemoveRandomPointerEntry(), nullptr);
    EXPECT_EQ(tList.IncrementAndGetRandomPointerEntry(), &gxValues[1]);
    EXPECT_STREQ(tList.GetRandomPointerName(), "b");
    // Decrementing from no entry reaches the tail.
    tList.DecrementRandomPointer();
    // Only b is left at this point, so stepping back from it leaves the list.
    EXPECT_EQ(tList.GetRandomPointerEntry(), nullptr);
    EXPECT_EQ(tList.DecrementAndGetRandomPointerEntry(), &gxValues[1]);

    // A value that is not on the list also clears the cursor, so a failed call does not leave the
    // old position in place.
    EXPECT_FALSE(tList.SetRandomPointerToThis(&gxValues[7]));
    EXPECT_EQ(tList.GetRandomPointerWholeEntry(), nullptr);
    EXPECT_TRUE(tList.SetRandomPointerToThis(&gxValues[1]));

    // Liberation hands the value back even from an owning list.
    BirchLinkedList tOwning(true);
    Fill(tOwning, {"a", "b"});
    gxDeleted = 0;
    tOwning.SetToTailAndReturn();
    EXPECT_EQ(tOwning.LiberateRandomPointerEntry(), &gxValues[1]);
    EXPECT_EQ(gxDeleted, 0);
    // The list still owns its other values; liberation makes an exception for one entry only.
    EXPECT_TRUE(tOwning.GetDeallocation());
    EXPECT_EQ(tOwning.GetElementByName("b"), nullptr);
}

TEST_P(ListTest, IteratorStack)
{
    BirchLinkedList tList(false);
    // Pushing on an empty list returns null and adds no iterator, so a loop that never starts
    // leaves nothing to pop.
    EXPECT_EQ(tList.PushIterator(), nullptr);
    EXPECT_EQ(tList.GetIteratorDepth(), 0);
    EXPECT_EQ(tList.AutoIterate(), nullptr);
    Fill(tList, {"a", "b", "c"});

    // AutoIterate pops itself at the end; Iterate leaves the iterator for the caller.
    std::vector<int> tSeen;
    for (void* tValue = tList.PushIterator(); tValue; tValue = tList.AutoIterate())
        tSeen.push_back(static_cast<int>(static_cast<int*>(tValue) - gxValues));
    EXPECT_EQ(tSeen, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(tList.GetIteratorDepth(), 0);

    tList.PushIterator();
    EXPECT_STREQ(tList.GetIteratorName(), "a");
    // Iterate returns null at the end but keeps its iterator on the stack, so the caller has to
    // pop it. Until then the depth stays 1 and the name is null.
    while (tList.Iterate()) {
    }
    EXPECT_EQ(tList.GetIteratorDepth(), 1);
    EXPECT_EQ(tList.GetIteratorName(), nullptr);
    EXPECT_EQ(tList.AutoIterate(), nullptr); // already past the end
    // Two pops for one pushed iterator: at least one meets an empty stack, and the depth must not
    // fall below 0.
    tList.PopIterator();
    tList.PopIterator();
    EXPECT_EQ(tList.GetIteratorDepth(), 0);

    // A walk inside a walk of the same list visits every pair.
    std::vector<std::pair<int, int>> tPairs;
    for (void* tOuter = tList.PushIterator(); tOuter; tOuter = tList.AutoIterate()) {
        const int tOuterSlot = static_cast<int>(static_cast<int*>(tOuter) - gxValues);
        // The inner push goes on top of the outer iterator, and AutoIterate moves the top one.
        // When the inner walk ends it pops itself, which uncovers the outer one again at depth 1.
        for (void* tInner = tList.PushIterator(); tInner; tInner = tList.AutoIterate())
            tPairs.emplace_back(tOuterSlot, static_cast<int>(static_cast<int*>(tInner) - gxValues));
        EXPECT_EQ(tList.GetIteratorDepth(), 1);
    }
    // Nine entries that contain all of the 3 x 3 pairs also rule out duplicates.
    EXPECT_EQ(tPairs.size(), 9u);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_NE(std::find(tPairs.begin(), tPairs.end(), std::make_pair(i, j)), tPairs.end());

    // Leaving a walk early and clearing the stack.
    tList.PushIterator();
    tList.PushIterator();
    // Leaving a walk early keeps its iterator on the stack; ClearStack drops both of them in one
    // call.
    tList.ClearStack();
    EXPECT_EQ(tList.GetIteratorDepth(), 0);
}

TEST_P(ListTest, RemovingTheIteratorsEntryKeepsTheWalkGoing)
{
    // Not the way to remove during a walk, but it must not touch freed memory:
    // the iterator steps on to the entry that followed.
    struct Case
    {
        int rRemoveAt;
        std::vector<int> rExpectedSeen;
    };
    // Covers the head, a middle entry and the tail. The walk still sees all four values, because
    // the removed one was returned before its removal.
    const Case tCases[] = {{0, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}, {3, {0, 1, 2, 3}}};
    for (const Case& tCase : tCases) {
        BirchLinkedList tList(true);
        Fill(tList, {"a", "b", "c", "d"});
        std::vector<int> tSeen;
        for (void* tValue = tList.PushIterator(); tValue; tValue = tList.AutoIterate()) {
            const int tSlot = static_cast<int>(static_cast<int*>(tValue) - gxValues);
            tSeen.push_back(tSlot);
            if (tSlot == tCase.rRemoveAt) {
                EXPECT_TRUE(tList.RemoveElementP(tValue));
                // Between the removal and the next AutoIterate the iterator stands on no entry, so
                // it has no name to give.
                EXPECT_EQ(tList.GetIteratorName(), nullptr);
            }
        }
        EXPECT_EQ(tSeen, tCase.rExpectedSeen);
        EXPECT_EQ(tList.GetIteratorDepth(), 0);
        EXPECT_EQ(tList.GetListSize(), 3);
    }
    // Clearing the list under an open walk ends it.
    BirchLinkedList tList(true);
    Fill(tList, {"a", "b"});
    tList.PushIterator();
    // The iterator pushed above stood on an entry that is now gone, so the next step has to end
    // the walk and pop it.
    tList.ClearList();
    EXPECT_EQ(tList.AutoIterate(), nullptr);
    EXPECT_EQ(tList.GetIteratorDepth(), 0);
}

// A list refilled every frame keeps the entries it clears and reuses them, whatever
// names they held; the list then behaves as one whose entries were freed and made anew.
TEST_P(ListTest, KeptStorageIsReusedAfterClearing)
{
    BirchLinkedList tList(false);
    tList.SetKeepsStorage(true);
    Fill(tList, {"X", "X", "ab", "X"});
    // Notes the entries' addresses before the clear, to be looked for in the refilled list.
    std::vector<BirchLinkedListEntry*> tKept;
    for (BirchLinkedListEntry* rEntry = tList.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tKept.push_back(rEntry);
    tList.ClearList();
    EXPECT_EQ(tList.GetListSize(), 0);
    EXPECT_EQ(tList.GetHead(), nullptr);
    EXPECT_EQ(tList.GetElementByName("X"), nullptr);

    // The same name, a longer and a shorter one, and one entry more than was kept.
    const std::vector<std::string> tNames = {"X", "a much longer name", "b", "X", "X"};
    Fill(tList, tNames);
    std::vector<BirchLinkedListEntry*> tReused;
    for (BirchLinkedListEntry* rEntry = tList.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tReused.push_back(rEntry);
    // All four kept entries must turn up again. The refill has five names, so one entry is made
    // new.
    for (BirchLinkedListEntry* rEntry : tKept) EXPECT_NE(std::find(tReused.begin(), tReused.end(), rEntry), tReused.end());
    EXPECT_EQ(Slots(tList), std::vector<int>({0, 1, 2, 3, 4}));
    for (size_t i = 0; i < tNames.size(); i++) EXPECT_EQ(tList.GetNameOfElementBySlot(static_cast<int>(i)), tNames[i]);
    EXPECT_EQ(tList.GetSlotOfElementByName("b"), 2);
    // "ab" was a name before the clear. Finding it now would mean that a reused entry or the index
    // still held its old text.
    EXPECT_EQ(tList.GetSlotOfElementByName("ab"), -1);
    EXPECT_EQ(tList.GetElementByName("a much longer name"), &gxValues[1]);

    // An owning list still deletes each value once, at the clear or at its end.
    {
        BirchLinkedList tOwning(true);
        tOwning.SetKeepsStorage(true);
        Fill(tOwning, {"a", "b", "c"});
        gxDeleted = 0;
        tOwning.ClearList();
        EXPECT_EQ(gxDeleted, 3);
        Fill(tOwning, {"d"});
        // Refilling reuses entries whose values were deleted at the clear, and must not delete
        // those values a second time.
        EXPECT_EQ(gxDeleted, 3);
    }
    // The list has gone out of scope and deleted the value of "d", the fourth and last deletion.
    EXPECT_EQ(gxDeleted, 4);

    // A walk open across the clear ends, as it does when the entries are freed.
    tList.PushIterator();
    tList.Iterate();
    tList.ClearList();
    EXPECT_EQ(tList.AutoIterate(), nullptr);
    EXPECT_EQ(tList.GetIteratorDepth(), 0);
    EXPECT_EQ(tList.GetRandomPointerEntry(), nullptr);
}

TEST_P(ListTest, SortingByNameAndComparator)
{
    BirchLinkedList tList(false);
    Fill(tList, {"b", "A", "a"});
    // Lookups ignore case from here on, while SortList still puts "A" before "a" by character
    // code.
    tList.SetCaseSensitivity(false); // names sort with case whatever the comparator
    tList.SetRandomPointerToThis(&gxValues[0]);
    tList.PushIterator(); // stands on "b"
    tList.SortList(false);
    // The slots are b = 0, A = 1 and a = 2, so ascending order A, a, b reads 1, 2, 0.
    EXPECT_EQ(Slots(tList), std::vector<int>({1, 2, 0}));
    // Cursor and iterator stay with their entry and not with its position. "b" is now last, so the
    // iterator's next step ends the walk.
    EXPECT_EQ(tList.GetRandomPointerEntry(), &gxValues[0]);
    EXPECT_STREQ(tList.GetIteratorName(), "b");
    EXPECT_EQ(tList.AutoIterate(), nullptr);
    tList.SortList(true);
    EXPECT_EQ(Slots(tList), std::vector<int>({0, 2, 1}));
    EXPECT_EQ(tList.GetHead(), &gxValues[0]);
    EXPECT_EQ(tList.GetTail(), &gxValues[1]);
    // Lookups after a sort find the first match in the new order.
    EXPECT_EQ(tList.GetElementByName("A"), &gxValues[2]);
    // In the order b, a, A the first match without case is "a" at slot 1, not the exact "A" behind
    // it. An index still holding the old order would answer differently.
    EXPECT_EQ(tList.GetSlotOfElementByName("A"), 1);

    // A null comparator leaves the order as it was.
    tList.SortListUsing(nullptr);
    EXPECT_EQ(Slots(tList), std::vector<int>({0, 2, 1}));
    // The arguments follow qsort's convention: each points to an element, and the elements are
    // entry pointers, hence the extra dereference. A plain subtraction is enough for the values 0
    // to 2.
    auto tByValueDescending = [](const void* pA, const void* pB) {
        const auto* tA = *static_cast<BirchLinkedListEntry* const*>(pA);
        const auto* tB = *static_cast<BirchLinkedListEntry* const*>(pB);
        return *static_cast<int*>(tB->rData) - *static_cast<int*>(tA->rData);
    };
    for (int i = 0; i < 3; i++) gxValues[i] = i;
    tList.SortListUsing(tByValueDescending);
    EXPECT_EQ(Slots(tList), std::vector<int>({2, 1, 0}));
    EXPECT_EQ(tList.GetSlotOfElementByPtr(&gxValues[0]), 2);
}

TEST_P(ListTest, NameMatchingTable)
{
    BirchLinkedList tList(false);
    Fill(tList, {"Alpha", "alpha", "Beta", "Alphabet"});
    struct Case
    {
        bool rCaseSensitive;
        const char* rName;
        int rByName;    // -1: null
        int rByPrefix;  // -1: null
    };
    // Case sensitivity governs the full-name lookup alone; prefixes compare with case in both
    // modes. So "alpha" without case gives slot 0 by name but slot 1 by prefix. An empty text
    // matches nothing, even as a prefix.
    const Case tCases[] = {
        {true, "Alpha", 0, 0},   {true, "alpha", 1, 1},  {true, "ALPHA", -1, -1}, {true, "Alph", -1, 0},
        {true, "", -1, -1},      {false, "ALPHA", 0, -1}, {false, "alpha", 0, 1},  {false, "bEtA", 2, -1},
        {false, "alphabet", 3, -1}, {false, "Gamma", -1, -1},
    };
    for (const Case& tCase : tCases) {
        // The mode changes back and forth on one list, so an index built for one mode must not
        // answer for the other.
        tList.SetCaseSensitivity(tCase.rCaseSensitive);
        void* tByName = tList.GetElementByName(tCase.rName);
        void* tByPrefix = tList.GetElementByPartialName(tCase.rName);
        EXPECT_EQ(tByName, tCase.rByName < 0 ? nullptr : &gxValues[tCase.rByName]) << tCase.rName;
        EXPECT_EQ(tByPrefix, tCase.rByPrefix < 0 ? nullptr : &gxValues[tCase.rByPrefix]) << tCase.rName;
        EXPECT_EQ(tList.GetSlotOfElementByName(tCase.rName), tCase.rByName) << tCase.rName;
        // The empty name is left out, as its lookup is not required to leave an index behind.
        if (Indexed() && tCase.rName[0]) {
            EXPECT_TRUE(tList.HasNameIndex());
        }
    }
    EXPECT_EQ(tList.GetElementByPartialName(nullptr), nullptr);
    EXPECT_EQ(tList.GetElementByName(nullptr), nullptr);
    // A case-insensitive list removes by name without case too.
    tList.SetCaseSensitivity(false);
    tList.RemoveElementS("BETA");
    EXPECT_EQ(Slots(tList), std::vector<int>({0, 1, 3}));
}

TEST_P(ListTest, SlotsPointersAndRandomRoll)
{
    BirchLinkedList tList(false);
    Fill(tList, {"a", "b", "c"});
    EXPECT_EQ(tList.GetElementBySlot(3), nullptr);
    EXPECT_EQ(tList.GetElementBySlot(-1), nullptr);
    EXPECT_STREQ(tList.GetNameOfElementBySlot(2), "c");
    EXPECT_EQ(tList.GetNameOfElementBySlot(3), nullptr);
    EXPECT_EQ(tList.GetSlotOfElementByPtr(&gxValues[1]), 1);
    EXPECT_EQ(tList.GetSlotOfElementByPtr(&gxValues[9]), -1);
    EXPECT_TRUE(tList.IsElementOnList(&gxValues[2]));
    EXPECT_FALSE(tList.IsElementOnList(nullptr));

    // Draws the expected number first and then seeds again, so the list gets the same rand()
    // result. This fixes the roll as one draw taken modulo the list's size.
    srand(7);
    const int tExpected = rand() % 3;
    srand(7);
    EXPECT_EQ(tList.GetEntryByRandomRoll(), &gxValues[tExpected]);
    BirchLinkedList tEmpty(false);
    EXPECT_EQ(tEmpty.GetEntryByRandomRoll(), nullptr);

    // Lists of lists.
    auto* tInner = new BirchLinkedList(true);
    tInner->AddElement("x", malloc(4));
    BirchLinkedList tOuter(true);
    // The inner list needs a matching deleter, because the default free would skip its destructor
    // and leak the block it owns.
    tOuter.AddElement("inner", tInner, BirchLinkedList::DeleteThis);
    // Null is accepted, as it is by delete.
    BirchLinkedList::DeleteThis(nullptr);
}

// Random operations against a plain model of the list: the same answers whether
// lookups walk or go through the index, across duplicates, both ends, sorting and
// changes of case sensitivity.
TEST_P(ListTest, AgreesWithAModelUnderRandomOperations)
{
    struct ModelEntry
    {
        std::string rName;
        int* rValue;
    };
    // Half of the names differ from another only in case, so switching the mode changes which
    // entries are equal. Eight names over thousands of steps give plenty of duplicates.
    const char* const tNamePool[] = {"a", "A", "b", "B", "X", "X|1", "long/name/c", "LONG/NAME/C"};
    // A fixed seed repeats the same sequence, so the step number in a failure message can be
    // reached again.
    srand(1234);
    BirchLinkedList tList(false);
    std::vector<ModelEntry> tModel;
    bool tCaseSensitive = true;
    // Captures the flag by reference, so the model follows each change of mode.
    auto tMatch = [&](const std::string& pA, const char* pB) {
        return tCaseSensitive ? pA == pB : strcasecmp(pA.c_str(), pB) == 0;
    };
    // A step uses at most one value and there are 4000 steps, so the 4096 addresses never repeat.
    // A pointer therefore names a single entry when RemoveElementP is called below.
    static int xPool[4096];
    int tNextValue = 0;
    for (int tStep = 0; tStep < 4000; tStep++) {
        const char* tName = tNamePool[rand() % 8];
        switch (rand() % 10) {
        case 0:
        case 1:
        case 2: {
            int* tValue = &xPool[tNextValue++ % 4096];
            tList.AddElementAsTail(tName, tValue);
            tModel.push_back({tName, tValue});
            break;
        }
        case 3: {
            int* tValue = &xPool[tNextValue++ % 4096];
            tList.AddElementAsHead(tName, tValue);
            tModel.insert(tModel.begin(), {tName, tValue});
            break;
        }
        case 4: {
            tList.RemoveElementS(tName);
            if (tModel.empty()) break;
            // One past the last index stands for "no match" and makes the erase below a no-op.
            size_t tVictim = tModel.size();
            // Mirrors RemoveElementS: head first, then tail, then the first match between them.
            // The middle loop leaves out both ends, which have been tested already.
            if (tMatch(tModel.front().rName, tName)) tVictim = 0;
            else if (tMatch(tModel.back().rName, tName)) tVictim = tModel.size() - 1;
            else
                for (size_t i = 1; i + 1 < tModel.size(); i++)
                    if (tMatch(tModel[i].rName, tName)) {
                        tVictim = i;
                        break;
                    }
            if (tVictim < tModel.size()) tModel.erase(tModel.begin() + static_cast<long>(tVictim));
            break;
        }
        case 5: {
            if (tModel.empty()) break;
            const size_t tSlot = static_cast<size_t>(rand()) % tModel.size();
            // Removing by slot or by pointer must have the same effect, so the model needs one
            // erase for both.
            if (rand() % 2) tList.RemoveElementI(static_cast<int>(tSlot));
            else tList.RemoveElementP(tModel[tSlot].rValue);
            tModel.erase(tModel.begin() + static_cast<long>(tSlot));
            break;
        }
        case 6:
            // The chained draws keep disruptive steps rare. A clear comes up with 7/8 x 3/4 x 2/3
            // x 1/2 = 7/32 inside this case, or about once in 46 steps, so the list has time to
            // grow in between.
            if (rand() % 8 == 0) {
                tList.SortList(rand() % 2);
                // Equal names keep no particular order: take the list's.
                for (int i = 0; i < tList.GetListSize(); i++)
                    tModel[i] = {tList.GetNameOfElementBySlot(i), static_cast<int*>(tList.GetElementBySlot(i))};
            } else if (rand() % 4 == 0) {
                tCaseSensitive = !tCaseSensitive;
                tList.SetCaseSensitivity(tCaseSensitive);
            } else if (rand() % 3 == 0) {
                tList.SetKeepsStorage(!tList.KeepsStorage());
            } else if (rand() % 2 == 0) {
                tList.ClearList();
                tModel.clear();
            }
            break;
        default: {
            // Both lookups must report the first match from the head. A plain scan of the model
            // finds it, and -1 stands for none.
            int tExpectedSlot = -1;
            for (size_t i = 0; i < tModel.size(); i++)
                if (tMatch(tModel[i].rName, tName)) {
                    tExpectedSlot = static_cast<int>(i);
                    break;
                }
            ASSERT_EQ(tList.GetSlotOfElementByName(tName), tExpectedSlot) << "step " << tStep;
            ASSERT_EQ(tList.GetElementByName(tName), tExpectedSlot < 0 ? nullptr : tModel[tExpectedSlot].rValue);
            break;
        }
        }
        ASSERT_EQ(tList.GetListSize(), static_cast<int>(tModel.size()));
        // Comparing the whole order walks the list for every slot, so it is done now and then,
        // while the size is checked at each step.
        if (tStep % 97 == 0) {
            for (size_t i = 0; i < tModel.size(); i++) ASSERT_EQ(tList.GetElementBySlot(static_cast<int>(i)), tModel[i].rValue);
        }
    }
}

TEST_P(ListTest, TheChangeStampMovesWithMembershipAndOrderOnly)
{
    BirchLinkedList tList(false);
    BirchLinkedList tOther(false);
    // Even without entries the stamps differ, so a stamp remembered from one list is not mistaken
    // for another's.
    EXPECT_NE(tList.GetChangeStamp(), tOther.GetChangeStamp()) << "two empty lists";
    Fill(tList, { "B", "A", "C" });
    struct Step
    {
        const char* mWhat;
        std::function<void()> mDo;
        bool mMoves;
    };
    // The steps run in this order on one list and build on each other: "E" has to be added before
    // it can be removed by name. The rename shows that a name alone does not count as a change of
    // membership or order.
    const Step tSteps[] = {
        { "lookups", [&] { tList.GetElementByName("A"); tList.GetElementBySlot(1); tList.IsElementOnList(&gxValues[0]); }, false },
        { "a walk", [&] { for (void* r = tList.PushIterator(); r; r = tList.AutoIterate()) {} }, false },
        { "a rename", [&] { tList.RenameElementP(&gxValues[0], "D"); }, false },
        { "add at the tail", [&] { tList.AddElementAsTail("E", &gxValues[3]); }, true },
        { "add at the head", [&] { tList.AddElementAsHead("F", &gxValues[4]); }, true },
        { "remove by name", [&] { tList.RemoveElementS("E"); }, true },
        { "remove what is not there", [&] { tList.RemoveElementS("Nobody"); }, false },
        { "sort", [&] { tList.SortList(false); }, true },
        { "clear", [&] { tList.ClearList(); }, true },
    };
    for (const Step& rStep : tSteps) {
        // Read just before each step, so a stamp moved by an earlier step does not count for this
        // one.
        const uint64_t tBefore = tList.GetChangeStamp();
        rStep.mDo();
        EXPECT_EQ(tList.GetChangeStamp() != tBefore, rStep.mMoves) << rStep.mWhat;
    }
}

// Bool() supplies false and true, and the function turns them into the suffixes Walked and
// Indexed, so a failure tells which lookup path broke.
INSTANTIATE_TEST_SUITE_P(WalkAndIndex, ListTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Indexed" : "Walked"; });

} // namespace
