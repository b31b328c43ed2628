// The interface of anything that has a name it can be asked for and given.
#pragma once

class INameable
{
public:
    virtual ~INameable() = default;
    virtual const char* GetName() = 0;
    virtual void SetName(const char* pName) = 0;
};
