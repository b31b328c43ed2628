// Puts the debug manager's print levels and indentation back as they were, for
// tests whose code leaves a level open on purpose (the main loop's own level is
// closed by main, not by the loop).
#pragma once
#include "core/base/DebugManager.h"
#include "support/ListAdditionsGuard.h"
#include "support/ValueGuard.h"

namespace ktest {

class PrintLevelGuard
{
public:
    PrintLevelGuard() = default;
    PrintLevelGuard(const PrintLevelGuard&) = delete;
    PrintLevelGuard& operator=(const PrintLevelGuard&) = delete;

private:
    // Declared in this order so the levels go before the indentation is restored.
    ValueGuard<int> mIndent{DebugManager::xCurrentIndent};
    ListAdditionsGuard mLevels{DebugManager::xSuppressList};
};

} // namespace ktest
