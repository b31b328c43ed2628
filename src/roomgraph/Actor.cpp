// The room actor of the room-graph mode: so far its input statics.
#include "roomgraph/Actor.h"

int Actor::xInstruction = -1;
bool Actor::xAreControlsEnabled = false;
