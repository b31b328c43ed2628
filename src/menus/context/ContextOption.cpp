// One choice of the context menu.
#include "menus/context/ContextOption.h"

#include "core/base/Common.h"

#include <cstdlib>

// Fills a raw, unconstructed record as a script or a function option and later frees it with what
// it owns. Setup clears the pointers without freeing them, so it is meant for a fresh record.
void ContextOption::Initialize()
{
    mText = nullptr;
    mIsScript = false;
    mScriptPath = nullptr;
    mIsFunction = false;
    rFunction = nullptr;
    mOwnsArgument = false;
    rArgument = nullptr;
}

void ContextOption::Setup(const char* pText, const char* pScriptPath)
{
    Initialize();
    // Passing the label through "%s" keeps any percent sign in it literal.
    mText = InitializeString("%s", pText ? pText : "");
    mIsScript = true;
    mScriptPath = InitializeString("%s", pScriptPath ? pScriptPath : "");
}

void ContextOption::Setup(const char* pText, void (*pFunction)(void*), bool pOwnsArgument, void* pArgument)
{
    Initialize();
    mText = InitializeString("%s", pText ? pText : "");
    mIsFunction = true;
    rFunction = pFunction;
    mOwnsArgument = pOwnsArgument;
    rArgument = pArgument;
}

void ContextOption::DeleteThis(void* pOption)
{
    ContextOption* rOption = static_cast<ContextOption*>(pOption);
    if (!rOption) return;
    free(rOption->mText);
    free(rOption->mScriptPath);
    // An argument that is not owned belongs to the world and must survive the option.
    if (rOption->mOwnsArgument) free(rOption->rArgument);
    free(rOption);
}
