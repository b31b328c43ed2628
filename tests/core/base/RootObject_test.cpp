// Root objects: ids and type codes, the render comparator's tolerance, the deleter.
#include "core/base/BirchLinkedList.h"
#include "core/base/IRenderable.h"
#include "core/base/IResettable.h"
#include "core/base/RootObject.h"

#include <gtest/gtest.h>

namespace {

// Checks the ids, type codes and deleter of RootObject, the depth order of IRenderable and the
// name handed to an IResettable. Small subclasses supply a type code, a stored depth, a count of
// destructor runs or a record of the last name. The depth tests add renderables to a
// BirchLinkedList and compare or sort its entries.
class TypedObject : public RootObject
{
public:
    explicit TypedObject(int pCode) { mType = pCode; }
};

class DepthRenderable : public IRenderable
{
public:
    explicit DepthRenderable(float pDepth) : mDepth(pDepth) {}
    float GetDepth() override { return mDepth; }
    void SetDepth(float pDepth) override { mDepth = pDepth; }

private:
    float mDepth;
};

int gxDestroyed = 0;
class CountedObject : public RootObject
{
public:
    // The count rises through a RootObject pointer only because the base destructor is virtual.
    ~CountedObject() override { gxDestroyed++; }
};

TEST(RootObject, IdsAreConsecutiveAndPositive)
{
    RootObject tFirst;
    RootObject tSecond;
    EXPECT_GE(tFirst.GetID(), 1);
    EXPECT_EQ(tSecond.GetID(), tFirst.GetID() + 1);
}

TEST(RootObject, TypeCodesAndIsOfType)
{
    RootObject tPlain;
    EXPECT_EQ(tPlain.GetType(), 0);
    // Code 0 means untyped: an object reporting 0 still matches no type, not even 0.
    EXPECT_FALSE(tPlain.IsOfType(0));
    EXPECT_FALSE(tPlain.IsOfType(1000));

    TypedObject tEntity(1000);
    EXPECT_EQ(tEntity.GetType(), 1000);
    EXPECT_TRUE(tEntity.IsOfType(1000));
    EXPECT_FALSE(tEntity.IsOfType(0));
    EXPECT_FALSE(tEntity.IsOfType(1001));
}

TEST(RootObject, DeleteThisDestroysThroughTheVirtualDestructor)
{
    gxDestroyed = 0;
    // Null is accepted and destroys nothing, so the count after the next line is 1.
    RootObject::DeleteThis(nullptr);
    RootObject::DeleteThis(static_cast<RootObject*>(new CountedObject));
    EXPECT_EQ(gxDestroyed, 1);

    BirchLinkedList tOwning(true);
    tOwning.AddElement("A", static_cast<RootObject*>(new CountedObject), RootObject::DeleteThis);
    tOwning.ClearList();
    EXPECT_EQ(gxDestroyed, 2);
}

TEST(IRenderable, BaseHasNoDepthAndAddsItselfAsX)
{
    IRenderable tRenderable;
    tRenderable.SetDepth(5.0f);
    EXPECT_EQ(tRenderable.GetDepth(), 0.0f);
    EXPECT_FALSE(tRenderable.IsOfType(0));

    // The list does not own its elements, which matters because the renderable lives on the stack.
    BirchLinkedList tRenderList(false);
    tRenderable.AddToRenderList(&tRenderList);
    ASSERT_EQ(tRenderList.GetListSize(), 1);
    EXPECT_STREQ(tRenderList.GetNameOfElementBySlot(0), "X");
    EXPECT_EQ(tRenderList.GetHead(), static_cast<void*>(&tRenderable));
}

struct DepthCase
{
    float rA;
    float rB;
    int rExpected;
};

TEST(IRenderable, ComparatorToleranceTable)
{
    // Floats just above 0.5 lie about 6e-8 apart. 0.50000005f is one step away and counts as
    // equal, while 0.5000002f is three steps away, about 1.8e-7, and is ordered.
    const DepthCase tCases[] = {
        {0.5f, 0.50000005f, 0},   // within 1e-7 in single precision
        {0.50000005f, 0.5f, 0},
        {0.5f, 0.5000002f, -1},   // beyond the tolerance
        {0.5000002f, 0.5f, 1},
        {1.0f, 1.0f, 0},
        {-1.0f, 0.0f, -1},
        {2.0f, 1.0f, 1},
    };
    for (const DepthCase& tCase : tCases) {
        DepthRenderable tA(tCase.rA);
        DepthRenderable tB(tCase.rB);
        BirchLinkedList tList(false);
        tA.AddToRenderList(&tList);
        tB.AddToRenderList(&tList);
        BirchLinkedListEntry* tEntryA = nullptr;
        BirchLinkedListEntry* tEntryB = nullptr;
        // The comparator takes the addresses of entry pointers, as a sort over an array of entries
        // passes them. A was added first, so the head is its entry and the tail is B's.
        tList.SetRandomPointerToHead();
        tEntryA = tList.GetRandomPointerWholeEntry();
        tList.SetRandomPointerToTail();
        tEntryB = tList.GetRandomPointerWholeEntry();
        EXPECT_EQ(IRenderable::CompareRenderable(&tEntryA, &tEntryB), tCase.rExpected)
            << tCase.rA << " vs " << tCase.rB;
    }
}

TEST(IRenderable, RenderListSortsByAscendingDepth)
{
    DepthRenderable tBack(0.9f);
    DepthRenderable tFront(-0.5f);
    DepthRenderable tMiddle(0.25f);
    BirchLinkedList tRenderList(false);
    tBack.AddToRenderList(&tRenderList);
    tFront.AddToRenderList(&tRenderList);
    tMiddle.AddToRenderList(&tRenderList);
    tRenderList.SortListUsing(IRenderable::CompareRenderable);
    // The cast goes through IRenderable because the list holds the address of that base, and a
    // void pointer must be compared with the same one.
    EXPECT_EQ(tRenderList.GetElementBySlot(0), static_cast<void*>(static_cast<IRenderable*>(&tFront)));
    EXPECT_EQ(tRenderList.GetElementBySlot(1), static_cast<void*>(static_cast<IRenderable*>(&tMiddle)));
    EXPECT_EQ(tRenderList.GetElementBySlot(2), static_cast<void*>(static_cast<IRenderable*>(&tBack)));
}

class RecordingResettable : public IResettable
{
public:
    void Reset(const char* pName) override { mLast = pName; }
    std::string mLast;
};

TEST(IResettable, ReceivesTheListName)
{
    RecordingResettable tTarget;
    // Calling through the interface shows that Reset reaches the override.
    IResettable& tInterface = tTarget;
    tInterface.Reset("Combat");
    EXPECT_EQ(tTarget.mLast, "Combat");
}

} // namespace
