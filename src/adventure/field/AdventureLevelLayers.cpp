// The adventure level's image layers, dislocated tile parts, falling rocks and major
// animation at their places in the frame. Placeholder: the level keeps none of them
// yet, so each place draws nothing.
#include "adventure/field/AdventureLevel.h"

void AdventureLevel::RenderBackgroundLayers()
{
}

void AdventureLevel::RenderForegroundLayers()
{
}

void AdventureLevel::RenderDislocations()
{
}

void AdventureLevel::RenderRockFalls()
{
}

void AdventureLevel::RenderMajorAnimation()
{
}
