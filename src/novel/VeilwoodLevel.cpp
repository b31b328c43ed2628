// Visual-novel level.
#include "novel/VeilwoodLevel.h"

bool VeilwoodLevel::xIsRunningToCheckpoint = false;
