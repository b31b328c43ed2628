// Remembers the entries a long-lived list holds and, when the scope ends, removes
// every entry added since (its deleter runs), so commands, tags or print levels
// that a test registers never reach the next test.
#pragma once
#include "core/base/BirchLinkedList.h"

#include <unordered_map>
#include <vector>

namespace ktest {

class ListAdditionsGuard
{
public:
    explicit ListAdditionsGuard(BirchLinkedList* pList) : mList(pList)
    {
        for (BirchLinkedListEntry* tEntry : Entries()) mKept[tEntry] = tEntry->rData;
    }
    ~ListAdditionsGuard()
    {
        const std::vector<BirchLinkedListEntry*> tEntries = Entries();
        // From the tail, so the slots still to be visited keep their numbers.
        for (int i = static_cast<int>(tEntries.size()) - 1; i >= 0; i--) {
            const auto tKept = mKept.find(tEntries[i]);
            // An entry freed by the test and one allocated in its place differ in their value.
            if (tKept == mKept.end() || tKept->second != tEntries[i]->rData) mList->RemoveElementI(i);
        }
    }
    ListAdditionsGuard(const ListAdditionsGuard&) = delete;
    ListAdditionsGuard& operator=(const ListAdditionsGuard&) = delete;

private:
    // The entries in list order, read through the public lookups so that the
    // list's cursor and iterators are left alone.
    std::vector<BirchLinkedListEntry*> Entries() const
    {
        std::vector<BirchLinkedListEntry*> tEntries;
        if (!mList || mList->GetListSize() < 1) return tEntries;
        // The first match of the head's own name is the head itself.
        for (BirchLinkedListEntry* tEntry = mList->GetWholeEntryByName(mList->GetNameOfElementBySlot(0)); tEntry;
             tEntry = tEntry->rNext) {
            tEntries.push_back(tEntry);
        }
        return tEntries;
    }

    BirchLinkedList* mList;
    std::unordered_map<const BirchLinkedListEntry*, void*> mKept;
};

} // namespace ktest
