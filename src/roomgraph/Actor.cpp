// The room actor of the room-graph mode.
#include "roomgraph/Actor.h"

int Actor::xInstruction = -1;
bool Actor::xAreControlsEnabled = false;
