// Program-wide named strings that scripts set and read. A tag that does not exist
// reads as "NULL" through a shared dummy tag.
#pragma once

class BirchLinkedList;
struct lua_State;

class BirchTag
{
public:
    BirchTag();
    ~BirchTag();
    BirchTag(const BirchTag&) = delete;
    BirchTag& operator=(const BirchTag&) = delete;

    static BirchLinkedList* xTagList;

    const char* GetValue() const { return mValue; }
    // A null text stores "NULL".
    void SetValue(const char* pText);
    void SetValueF(float pNumber);
    float GetAsFloat() const;
    // Parse "%f x %f" and "%f x %f, %f x %f"; outputs start at 0; return fields read.
    int GetXByY(float& pX, float& pY) const;
    int GetDimensions(float& pX1, float& pY1, float& pX2, float& pY2) const;

    static void DeleteThis(void* pTag);
    // The tag under the name, or the dummy tag (with an error line) when missing.
    static BirchTag* Get(const char* pName);
    static void Set(const char* pName, const char* pValue);
    static void SetF(const char* pName, float pNumber);

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mValue = nullptr;
};
