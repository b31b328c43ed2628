// One node of a Lua table snapshot: a number or string key and a number, string,
// boolean or nested table value. Nodes capture themselves from the Lua stack,
// encode to and decode from the ".tls" bytes, and render as Lua source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

    // Tables nested deeper than this are neither captured nor read, so a file
    // cannot exhaust the stack.
    static constexpr int cxMaxDepth = 64;
    // A table that several keys share is captured at each place, so a web of
    // shared tables grows as the number of paths through it; a capture stops
    // past this many nodes rather than run away.
    static constexpr int cxMaxCaptureNodes = 1000000;
    // Cycles cut in one capture that get a warning line each; the rest are counted.
    static constexpr int cxMaxCycleWarnings = 64;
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

    // Captures the table on top of the Lua stack as this node's children. A table
    // met again on its own path is a cycle and is left out there. False when the
    // capture passed cxMaxCaptureNodes; the tree is then partial.
    bool Traverse(lua_State* pLuaState);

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
    // One capture's walk: the tables on the current path and the nodes made.
    struct CaptureWalk
    {
        std::vector<const void*> mPath;
        int mNodes = 0;
        int mCyclesCut = 0;
    };
    bool Traverse(lua_State* pLuaState, int pDepth, CaptureWalk& rWalk);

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
