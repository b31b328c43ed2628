// The window, the OpenGL context and the display modes. Only the option-bound
// switch that the core already writes exists so far.
#pragma once

class DisplayManager
{
public:
    // Bound to the option "LowResAdventureMode".
    static bool xLowDefinitionFlag;
};
