// One conversation topic of the dialogue box: its stage, and how far each
// character's conversation on it has gone.
#pragma once
#include "core/base/RootObject.h"

class BirchLinkedList;

class DialogueTopic : public RootObject
{
public:
    static constexpr int cxTypeCode = 42;

    DialogueTopic();
    ~DialogueTopic() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    const char* GetInternalName() const { return mInternalName; }
    const char* GetDisplayName() const { return mDisplayName; }
    int GetLevel() const { return mLevel; }
    // Character name to a separately allocated int32, that character's level.
    BirchLinkedList* GetNPCList() const { return mNPCList; }

    void SetName(const char* pName);
    void SetDisplayName(const char* pName);
    void SetLevel(int pLevel) { mLevel = pLevel; }

    // -1 when the character does not know the topic.
    int GetLevelOfNPC(const char* pNPC) const;
    bool HasDiscussedBefore(const char* pNPC) const;
    // Adds the character only when absent; an existing entry keeps its level.
    void RegisterNPC(const char* pNPC, int pLevel);
    // Only for a character already in the list.
    void SetNPCLevel(const char* pNPC, int pLevel);
    void RegisterOrOverrideNPC(const char* pNPC, int pLevel);
    // Everyone who had heard the current stage has something new to hear again.
    void MarkAsUnread();

private:
    char* mInternalName = nullptr;
    char* mDisplayName = nullptr;
    int mLevel = 0;
    BirchLinkedList* mNPCList = nullptr;
};
