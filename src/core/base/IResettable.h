// The one operation the reset manager calls on the managers registered with it,
// passing the name of the reset list being issued.
#pragma once

class IResettable
{
public:
    virtual ~IResettable() = default;
    virtual void Reset(const char* pResetName) = 0;
};
