// The square an actor's body fills on the field, from its position: the points of it
// that collision tests, and whether they meet anything that stops a walker.
#pragma once

#include <array>

class AdventureLevel;

// The corners and edge middles of the body square at (x, y): tested together, no thin
// object slips between them.
std::array<std::array<float, 2>, 9> BodySquarePoints(float pX, float pY);

// Whether any of those points meets a wall of the layer, or a closed door, a chest, a
// save point or an actor that blocks.
bool IsBodyBlocked(AdventureLevel& pLevel, float pX, float pY, int pDepth);

// Whether an enemy with its body at (x, y) is drawn on or under a member of the party.
bool IsDrawnOnTheParty(AdventureLevel& pLevel, float pX, float pY);
