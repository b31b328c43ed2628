// One node of a Lua table snapshot: a number or string key and a number, string,
// boolean or nested table value. Nodes capture themselves from the Lua stack,
// encode to and decode from the ".tls" bytes, and render as Lua source.
#pragma once
#include <cstdint>
#include <string>

class BirchAutoBuffer;
class BirchLinkedList;
class VirtualFile;
struct lua_State;

class PLSObject
{
public:
    static constexpr int cxTypeNone = 0;
    static constexpr int cxTypeNumber = 1;
    static constexpr int cxTypeString = 2;
    static constexpr int cxTypeTable = 3;
    static constexpr int cxTypeBoolean = 4;

    // Tables nested deeper than this are neither captured nor read: a table that
    // holds itself would otherwise never end, and a file could exhaust the stack.
    static constexpr int cxMaxDepth = 64;
    // The file's signed 16-bit string lengths.
    static constexpr int cxMaxStringLength = 32767;

    PLSObject();
    ~PLSObject();
    PLSObject(const PLSObject&) = delete;
    PLSObject& operator=(const PLSObject&) = delete;
    static void DeleteThis(void* pNode);

    void SetIdentifierNumeric(float pValue);
    void SetIdentifierString(const char* pText);
    void SetIdentifierString(const char* pText, size_t pLength);
    void BecomeNumeric(float pValue);
    void BecomeString(const char* pText);
    void BecomeString(const char* pText, size_t pLength);
    void BecomeBoolean(bool pFlag);
    void BecomeTable();
    void SetRoot(bool pFlag) { mIsRoot = pFlag; }

    int GetValueType() const { return mValueType; }
    bool IsRoot() const { return mIsRoot; }
    bool IsKeyNumeric() const { return mIsKeyNumeric; }
    float GetNumericKey() const { return mNumericKey; }
    const char* GetStringKey() const { return mStringKey; }
    size_t GetStringKeyLength() const { return mStringKeyLength; }
    bool GetBooleanValue() const { return mBooleanValue; }
    float GetNumericValue() const { return mNumericValue; }
    const char* GetStringValue() const { return mStringValue; }
    size_t GetStringValueLength() const { return mStringValueLength; }
    BirchLinkedList* GetChildren() const { return mChildren; }

    // Captures the table on top of the Lua stack as this node's children.
    void Traverse(lua_State* pLuaState);
    void Traverse(lua_State* pLuaState, int pDepth);

    // Appends this node and its children in the file encoding.
    void RenderToBinary(BirchAutoBuffer* pBuffer) const;

    // Decodes one node. Null when it cannot be decoded; rFault then names what is
    // wrong, and nothing after the fault may be trusted.
    static PLSObject* ReadFromBinary(VirtualFile* pFile);
    static PLSObject* ReadFromBinary(VirtualFile* pFile, int pDepth, const char*& rFault);

    // Appends this node and its children as Lua source, one assignment a line.
    void RenderToBuffer(const std::string& pPrefix, std::string& rSource) const;

    // Source helpers, shared with the snapshot's root name.
    static bool IsPlainLuaName(const char* pText, size_t pLength);
    static void AppendLuaString(std::string& rSource, const char* pText, size_t pLength);
    static void AppendLuaNumber(std::string& rSource, float pValue);

private:
    // Whether a child can be written at all (a value, and a key the format holds).
    bool IsWritable() const;

    int mValueType = cxTypeNone;
    bool mIsRoot = false;
    bool mIsKeyNumeric = true;
    float mNumericKey = 0.0f;
    char* mStringKey = nullptr;
    size_t mStringKeyLength = 0;
    bool mBooleanValue = false;
    float mNumericValue = 0.0f;
    char* mStringValue = nullptr;
    size_t mStringValueLength = 0;
    BirchLinkedList* mChildren = nullptr;
};
