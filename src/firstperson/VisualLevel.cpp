// First-person view level.
#include "firstperson/VisualLevel.h"

bool VisualLevel::xUseAlternateUI = false;
bool VisualLevel::xAllowDamageOverlay = false;
