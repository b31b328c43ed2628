// Base of every object that scripts can create, find or act on: a type code that
// script functions test before touching the object, and a program-wide unique id.
#pragma once

struct lua_State;

class RootObject
{
public:
    RootObject();
    virtual ~RootObject() = default;
    RootObject(const RootObject&) = delete;
    RootObject& operator=(const RootObject&) = delete;

    // A plain RootObject (type 0) answers false to every code, 0 included.
    virtual bool IsOfType(int pCode);

    int GetType() const { return mType; }
    int GetID() const { return mUniqueID; }

    // Deleter for lists that own objects of this family; null does nothing.
    static void DeleteThis(void* pObject);

    static void HookToLuaState(lua_State* pLuaState);

protected:
    // Subclass constructors store their own code here after the base has run.
    int mType = 0;

private:
    int mUniqueID = 0;
};

// The native functions behind RO_GetID and RO_GetType (the entity base registers
// them a second time under its own names): 0 when no object is active.
int Hook_RO_GetID(lua_State* L);
int Hook_RO_GetType(lua_State* L);
