// The text level's options and endings screen. For now it holds the script paths
// and the ending override that scripts set, and stays inactive: its rows, input
// and drawing come with the screen itself.
#pragma once
#include "core/base/RootObject.h"

class TextLevel;

class TextLevOptions : public RootObject
{
public:
    static constexpr int cxTypeCode = 46;

    // Owned paths set by scripts without a level; null until set.
    static char* xResetExec;
    static char* xPostExecPath;
    static char* xEndingExec;
    static int xEndingOverride;

    TextLevOptions();
    ~TextLevOptions() override = default;

    // Builds the rows for the level's skin.
    void ConstructFor(TextLevel* pLevel);
    // Opens the screen and reads the level's display flags into its rows.
    void Activate();
    void RefreshValuesFrom(TextLevel* pLevel);
    // One tick; pInputFree is false while another screen has the input.
    void Update(bool pInputFree);
    bool IsActive() const { return mIsActive; }

private:
    bool mIsActive = false;
};
