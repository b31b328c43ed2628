// Sub-pixel movement of a position box against the map manager's collision: the
// box moves one whole pixel at a time, stepping up and down one-pixel slopes,
// and the fractions of a pixel are carried in the box from call to call.
#pragma once

struct ThreeDimensionReal;

// Moves the box by the distances. False when the movement loop had to give up
// (a z distance of a pixel or more is never consumed), or no map manager exists.
bool MoveEntity(float pDeltaX, float pDeltaY, float pDeltaZ, ThreeDimensionReal& pBox);

// Adds the fractional parts of the x and y distances to the box's remainders and
// turns every whole pixel they gather into a step. z keeps only its whole part.
void ResolveRemainders(float pDeltaX, float pDeltaY, float pDeltaZ, int& pStepsX, int& pStepsY, int& pStepsZ,
                       ThreeDimensionReal& pBox);
// pSteps enters as the whole part of pDelta.
void ResolveRemainderOnce(float pDelta, float& pFraction, int& pSteps);

// Kept for the movement code's end-of-move hook; holds nothing.
void ResetSlopeStatics();
