// String tags and their registry.
#include "core/base/BirchTag.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <cstdio>
#include <cstdlib>

// Keeps named strings in one program-wide list and converts them to and from floats. Set changes
// the tag already stored under a name, or makes a new one and hands it to the list along with
// DeleteThis. Get answers one shared dummy tag for a missing name, so its result is never null.
// Numbers are kept as "%f" text and parsed again on each read.
BirchLinkedList* BirchTag::xTagList = new BirchLinkedList(true);

BirchTag::BirchTag()
{
    ResetString(mValue, "NULL");
}

BirchTag::~BirchTag()
{
    free(mValue);
}

void BirchTag::SetValue(const char* pText)
{
    ResetString(mValue, pText ? pText : "NULL");
}

void BirchTag::SetValueF(float pNumber)
{
    // The longest finite float here, a minus sign, 39 digits, the point and six decimals, takes 47
    // characters and fits.
    char tBuffer[64];
    snprintf(tBuffer, sizeof(tBuffer), "%f", pNumber);
    SetValue(tBuffer);
}

float BirchTag::GetAsFloat() const
{
    float tResult = 0.0f;
    // Text that does not start with a number, such as the default "NULL", gives 0, while "12px"
    // gives 12.
    if (!mValue || sscanf(mValue, "%f", &tResult) != 1) return 0.0f;
    return tResult;
}

int BirchTag::GetXByY(float& pX, float& pY) const
{
    pX = 0.0f;
    pY = 0.0f;
    if (!mValue) return 0;
    const int tRead = sscanf(mValue, "%f x %f", &pX, &pY);
    // sscanf answers a negative EOF for empty text, which counts as no fields. "64" gives 1 and
    // leaves pY at 0.
    return tRead < 0 ? 0 : tRead;
}

int BirchTag::GetDimensions(float& pX1, float& pY1, float& pX2, float& pY2) const
{
    pX1 = 0.0f;
    pY1 = 0.0f;
    pX2 = 0.0f;
    pY2 = 0.0f;
    if (!mValue) return 0;
    const int tRead = sscanf(mValue, "%f x %f, %f x %f", &pX1, &pY1, &pX2, &pY2);
    return tRead < 0 ? 0 : tRead;
}

void BirchTag::DeleteThis(void* pTag)
{
    delete static_cast<BirchTag*>(pTag);
}

BirchTag* BirchTag::Get(const char* pName)
{
    BirchTag* tTag = pName ? static_cast<BirchTag*>(xTagList->GetElementByName(pName)) : nullptr;
    if (tTag) return tTag;

    static BirchTag* xDummyTag = nullptr;
    if (!xDummyTag) xDummyTag = new BirchTag();
    // Printed literally: tag names come from scripts.
    DebugManager::ForcePrint("Error, tag %s does not exist! Returning dummy.\n", pName ? pName : "(null)");
    return xDummyTag;
}

void BirchTag::Set(const char* pName, const char* pValue)
{
    if (!pName) return;
    if (BirchTag* tTag = static_cast<BirchTag*>(xTagList->GetElementByName(pName))) {
        tTag->SetValue(pValue);
        return;
    }
    BirchTag* tTag = new BirchTag();
    tTag->SetValue(pValue);
    // When the list refuses the tag, it is still ours to delete.
    if (!xTagList->AddElementAsTail(pName, tTag, DeleteThis)) delete tTag;
}

void BirchTag::SetF(const char* pName, float pNumber)
{
    char tBuffer[64];
    snprintf(tBuffer, sizeof(tBuffer), "%f", pNumber);
    Set(pName, tBuffer);
}
