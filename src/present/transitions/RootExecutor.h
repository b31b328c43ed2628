// The work a screen transition runs while the screen is black. No executor
// kind exists yet; scripts can only name one.
#pragma once
#include "core/base/RootObject.h"

class RootExecutor : public RootObject
{
public:
    static constexpr int cxTypeCodeFirst = 20000;
    static constexpr int cxTypeCodeLast = 20001;

    RootExecutor() { mType = cxTypeCodeFirst; }
    bool IsOfType(int pCode) override { return pCode >= cxTypeCodeFirst && pCode <= cxTypeCodeLast && pCode == mType; }
    virtual void Execute() {}
};
