// The word-card deck editor owned by the text level. For now it is always
// inactive: its counts, bonuses, help pages and drawing come with the editor itself.
#pragma once
#include "core/base/RootObject.h"

class DeckEditor : public RootObject
{
public:
    static constexpr int cxTypeCode = 45;

    DeckEditor();
    ~DeckEditor() override = default;

    void Update();
    bool IsActive() const { return mIsActive; }

private:
    bool mIsActive = false;
};
