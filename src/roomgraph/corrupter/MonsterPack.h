// One row of the corrupter menu's minion listing: which actor, kept by its id so
// that an actor deleted while the tab is open is found gone instead of touched,
// and its icon.
#pragma once

class Actor;
class BirchBitmap;

struct MonsterPack
{
    int mActorID;
    BirchBitmap* rIcon;

    // A new record; null when memory runs out.
    static MonsterPack* Create(int pActorID, BirchBitmap* pIcon);
    // The actor when the entity manager still holds it, else null.
    Actor* FindActor() const;
    static void DeleteThis(void* pPack);
};
