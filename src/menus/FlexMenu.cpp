// Flexible button menu.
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
