// The flexible button menu built from scripts. Only its look switch exists so far.
#pragma once

class FlexMenu
{
public:
    // Bound to the option "UseClassic2DUI": the classic look of menus and buttons.
    static bool xUseClassicUI;
};
