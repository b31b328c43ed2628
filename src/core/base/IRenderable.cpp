// Render interface and the render list's depth comparator.
#include "core/base/IRenderable.h"

#include "core/base/BirchLinkedList.h"

#include <cmath>

// Gives renderable objects neutral defaults and the ordering for the render list. An object adds
// itself as the entry's value, and the comparator casts that value back to read its depth through
// the virtual GetDepth.
float IRenderable::GetDepth()
{
    return 0.0f;
}

void IRenderable::SetDepth(float)
{
}

void IRenderable::AddToRenderList(BirchLinkedList* pList)
{
    if (!pList) return;
    pList->AddElement("X", this, nullptr);
}

void IRenderable::Render()
{
}

int IRenderable::CompareRenderable(const void* pA, const void* pB)
{
    const auto* tEntryA = *static_cast<BirchLinkedListEntry* const*>(pA);
    const auto* tEntryB = *static_cast<BirchLinkedListEntry* const*>(pB);
    auto* tRenderA = static_cast<IRenderable*>(tEntryA->rData);
    auto* tRenderB = static_cast<IRenderable*>(tEntryB->rData);
    const float tDepthA = tRenderA->GetDepth();
    const float tDepthB = tRenderB->GetDepth();
    // Compared in single precision, as the depths are stored.
    const float tDifference = std::fabs(tDepthA - tDepthB);
    // Depths 0.5 and 0.2 differ by more than the tolerance and give 1, so 0.5 sorts later.
    if (tDifference <= cxDepthTolerance) return 0;
    return tDepthA > tDepthB ? 1 : -1;
}
