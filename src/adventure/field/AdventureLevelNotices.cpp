// The adventure level's floating notices: it owns them, ticks them and deletes them
// once they expire.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/ActorNotice.h"
#include "core/base/BirchLinkedList.h"

void AdventureLevel::RegisterNotice(ActorNotice* pNotice)
{
    if (!pNotice) return;
    mNoticeList->AddElementAsTail("X", pNotice, RootObject::DeleteThis);
}

bool AdventureLevel::DoesNoticeExist(const ActorNotice* pNotice) const
{
    return pNotice && mNoticeList->IsElementOnList(pNotice);
}

void AdventureLevel::UpdateNotices()
{
    // Notices run no scripts, so the list cannot change under the walk but for the
    // removal done here, which takes the next entry first.
    BirchLinkedListEntry* rEntry = mNoticeList->GetHeadEntry();
    while (rEntry) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        auto* rNotice = static_cast<ActorNotice*>(rEntry->rData);
        rNotice->Update();
        if (rNotice->IsExpired()) mNoticeList->RemoveElementP(rNotice);
        rEntry = rNext;
    }
}

void AdventureLevel::RenderNotices()
{
    for (BirchLinkedListEntry* rEntry = mNoticeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<ActorNotice*>(rEntry->rData)->Render();
    }
}
