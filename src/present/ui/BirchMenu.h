// Base of the script-built menus: a scriptable object that owns its buttons and
// carries the flag by which it asks the menu stack to close it.
#pragma once
#include "core/base/RootObject.h"

class BirchButton;
class BirchLinkedList;

class BirchMenu : public RootObject
{
public:
    static constexpr int cxTypeCode = 4000;

    BirchMenu();
    ~BirchMenu() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }
    // Removes and deletes every button; the menu stays usable.
    virtual void Clear();
    // The menu takes the button, listed under the name it has now; nothing for null.
    virtual void RegisterButton(BirchButton* pButton);
    BirchLinkedList* GetButtonList() const { return mButtonList; }

    bool HasPendingClose() const { return mIsClosing; }
    void SetClosingFlag(bool pFlag) { mIsClosing = pFlag; }

protected:
    // Puts another list of buttons in place of the live one and hands the old one
    // back to the caller, who then owns it.
    BirchLinkedList* ReplaceButtonList(BirchLinkedList* pList);

private:
    bool mIsClosing = false;
    BirchLinkedList* mButtonList = nullptr;
};
