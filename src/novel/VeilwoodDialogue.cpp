// The visual-novel dialogue engine: so far the player's name and who is on screen.
#include "novel/VeilwoodDialogue.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <string>
#include <strings.h>

namespace {
// The order in which slots are listed and filled.
constexpr int cxSlotOrder[VeilwoodDialogue::cxCharacterSlots] = {2, 3, 1, 4, 0};
} // namespace

VeilwoodDialogue::VeilwoodDialogue() = default;

VeilwoodDialogue::~VeilwoodDialogue()
{
    for (int i = 0; i < cxCharacterSlots; i++) {
        free(mSlotNames[i]);
        free(mSlotEmotions[i]);
    }
}

VeilwoodDialogue* VeilwoodDialogue::Fetch()
{
    // The object is created with new and never deleted, so the engine and its strings last until
    // the program ends.
    static VeilwoodDialogue* xInstance = new VeilwoodDialogue();
    return xInstance;
}

void VeilwoodDialogue::SetPlayerName(const char* pName)
{
    // A null name keeps the one already stored.
    if (!pName) return;
    CopyBounded(mPlayerName, sizeof(mPlayerName), pName);
}

// Empty slots are skipped, so the list keeps the order of the characters but not their slots.
// "Ann" with "Happy" in slot 2 and "Bob" without an emotion in slot 4 give "Ann|Happy|Bob||";
// ShowCharacterBySet then puts Bob into slot 3, the second in the order.
char* VeilwoodDialogue::ComposeCharacterList() const
{
    std::string tList;
    for (const int tSlot : cxSlotOrder) {
        if (!mSlotNames[tSlot]) continue;
        tList += mSlotNames[tSlot];
        tList += '|';
        tList += mSlotEmotions[tSlot] ? mSlotEmotions[tSlot] : "";
        tList += '|';
    }
    if (tList.empty()) tList = "Nobody";
    char* tResult = nullptr;
    ResetString(tResult, tList.c_str());
    return tResult;
}

void VeilwoodDialogue::ShowCharacterBySet(const char* pList)
{
    // This return comes before the clearing, so "Nobody" leaves the present characters in place.
    if (!pList || !strcasecmp(pList, "Nobody")) return;
    // All slots are emptied first because a short list fills only some of them.
    for (int i = 0; i < cxCharacterSlots; i++) {
        free(mSlotNames[i]);
        free(mSlotEmotions[i]);
        mSlotNames[i] = nullptr;
        mSlotEmotions[i] = nullptr;
    }

    const std::string tList(pList);
    size_t tStart = 0;
    for (const int tSlot : cxSlotOrder) {
        const size_t tNameEnd = tList.find('|', tStart);
        if (tNameEnd == std::string::npos) break;
        size_t tEmotionEnd = tList.find('|', tNameEnd + 1);
        // The last emotion may lack its closing bar: "Ann|Happy" still gives "Happy".
        if (tEmotionEnd == std::string::npos) tEmotionEnd = tList.size();
        ResetString(mSlotNames[tSlot], tList.substr(tStart, tNameEnd - tStart).c_str());
        ResetString(mSlotEmotions[tSlot], tList.substr(tNameEnd + 1, tEmotionEnd - tNameEnd - 1).c_str());
        if (tEmotionEnd >= tList.size()) break;
        tStart = tEmotionEnd + 1;
    }
}
