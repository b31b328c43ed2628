// The script-built button menu: so far its type, with empty ticks and drawing.
#include "menus/FlexMenu.h"

bool FlexMenu::xUseClassicUI = false;

FlexMenu::FlexMenu()
{
    mType = cxTypeCode;
}

FlexMenu::~FlexMenu() = default;

void FlexMenu::Update()
{
}

void FlexMenu::UpdateInactive()
{
}

void FlexMenu::Render()
{
}
