// One command of a release package.
#include "adventure/debug/BuildPackageInstruction.h"

#include <cstdlib>

// Clears a command record and frees one with both its texts; record and texts must be malloc
// memory, while null texts and records are ignored.
void BuildPackageInstruction::Initialize()
{
    mCode = -1;
    mFirst = nullptr;
    mSecond = nullptr;
}

void BuildPackageInstruction::DeleteThis(void* pInstruction)
{
    BuildPackageInstruction* rInstruction = static_cast<BuildPackageInstruction*>(pInstruction);
    if (!rInstruction) return;
    free(rInstruction->mFirst);
    free(rInstruction->mSecond);
    free(rInstruction);
}
