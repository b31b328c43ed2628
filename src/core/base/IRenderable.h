// An object that can put itself on the frame's render list and draw itself.
// The render list is sorted by ascending depth with CompareRenderable.
#pragma once
#include "core/base/RootObject.h"

class BirchLinkedList;

class IRenderable : public RootObject
{
public:
    // The base keeps no depth: it answers 0.0 and ignores SetDepth.
    virtual float GetDepth();
    virtual void SetDepth(float pDepth);
    // Appends this object under the name "X" with no deleter.
    virtual void AddToRenderList(BirchLinkedList* pList);
    virtual void Render();

    // Depths within this distance count as equal.
    static constexpr float cxDepthTolerance = 1.0e-7f;
    // Comparator for BirchLinkedList::SortListUsing: each argument points at a
    // pointer to a list entry whose value is an IRenderable.
    static int CompareRenderable(const void* pA, const void* pB);
};
