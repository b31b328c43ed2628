// How long the victory screen, once it has counted everything in by itself, waits before
// a key goes on: a key pressed to hurry the count just as it ends must not close what the
// count shows. Shared by the victory's update and its drawing (the key hint shows once a
// key goes on).
#pragma once

constexpr int cxVictoryGoOnPause = 25;
