// Menu base: the owned button list and the closing flag.
#include "present/ui/BirchMenu.h"

#include "core/base/BirchLinkedList.h"
#include "present/ui/BirchButton.h"

// Keeps a menu's buttons in one owned list, where each is registered with BirchButton::DeleteThis
// as its deleter.
BirchMenu::BirchMenu()
{
    mType = cxTypeCode;
    mButtonList = new BirchLinkedList(true);
}

BirchMenu::~BirchMenu()
{
    delete mButtonList;
}

void BirchMenu::Clear()
{
    mButtonList->ClearList();
}

void BirchMenu::RegisterButton(BirchButton* pButton)
{
    if (!pButton) return;
    mButtonList->AddElementAsTail(pButton->GetName(), pButton, BirchButton::DeleteThis);
}

BirchLinkedList* BirchMenu::ReplaceButtonList(BirchLinkedList* pList)
{
    BirchLinkedList* rOld = mButtonList;
    // Clear and RegisterButton use the list unchecked, so pList must not be null.
    mButtonList = pList;
    return rOld;
}
