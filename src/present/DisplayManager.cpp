// Display manager.
#include "present/DisplayManager.h"

bool DisplayManager::xLowDefinitionFlag = false;
