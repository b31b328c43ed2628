// Snapshot nodes: capture from Lua, the ".tls" encoding both ways, and source
// rendering that always compiles (reserved-word keys go in brackets, non-finite
// numbers are written as expressions, every string is a quoted literal).
#include "core/script/PLSObject.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <lua.hpp>

namespace {
// The smallest encoded node: a one-byte string key (4 bytes) and a boolean (2).
constexpr int64_t cxMinNodeBytes = 6;

// Returns a kestmemoryalloc buffer that the caller releases with free, or null when allocation
// fails. The added zero lets it serve as a C string, but zero bytes inside the text survive, so
// the length must be kept beside it.
char* CopyBytes(const char* pText, size_t pLength)
{
    KEST_MEMORY_HERE();
    char* tCopy = static_cast<char*>(kestmemoryalloc(pLength + 1));
    if (!tCopy) return nullptr;
    if (pLength) memcpy(tCopy, pText, pLength);
    tCopy[pLength] = '\0';
    return tCopy;
}

// Reads pLength bytes of text; null when the file holds fewer.
char* ReadBytes(VirtualFile* pFile, size_t pLength)
{
    if (static_cast<int64_t>(pLength) > pFile->GetRemainingBytes()) return nullptr;
    KEST_MEMORY_HERE();
    char* tText = static_cast<char*>(kestmemoryalloc(pLength + 1));
    if (!tText) return nullptr;
    pFile->Read(tText, 1, pLength);
    tText[pLength] = '\0';
    return tText;
}

// After a dot these words are syntax errors in Lua (t.end), so IsPlainLuaName refuses them and
// they are rendered as t["end"].
const char* const cxReservedWords[] = {
    "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "goto", "if",
    "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while",
};
} // namespace

PLSObject::PLSObject() = default;

PLSObject::~PLSObject()
{
    free(mStringKey);
    free(mStringValue);
    delete mChildren;
}

void PLSObject::DeleteThis(void* pNode)
{
    // The cast matters: deleting through void* would not run the destructor, which frees the
    // strings and the child list.
    delete static_cast<PLSObject*>(pNode);
}

void PLSObject::SetIdentifierNumeric(float pValue)
{
    mIsKeyNumeric = true;
    mNumericKey = pValue;
    free(mStringKey);
    mStringKey = nullptr;
    mStringKeyLength = 0;
}

void PLSObject::SetIdentifierString(const char* pText)
{
    SetIdentifierString(pText, pText ? strlen(pText) : 0);
}

void PLSObject::SetIdentifierString(const char* pText, size_t pLength)
{
    mIsKeyNumeric = false;
    mNumericKey = 0.0f;
    // The old key is freed before the copy, so pText must not point into this node's own key. Null
    // text leaves a string key without text, which IsWritable rejects.
    free(mStringKey);
    mStringKey = pText ? CopyBytes(pText, pLength) : nullptr;
    mStringKeyLength = mStringKey ? pLength : 0;
}

void PLSObject::BecomeNumeric(float pValue)
{
    mValueType = cxTypeNumber;
    mNumericValue = pValue;
}

void PLSObject::BecomeString(const char* pText)
{
    BecomeString(pText, pText ? strlen(pText) : 0);
}

void PLSObject::BecomeString(const char* pText, size_t pLength)
{
    mValueType = cxTypeString;
    free(mStringValue);
    mStringValue = CopyBytes(pText ? pText : "", pText ? pLength : 0);
    mStringValueLength = mStringValue ? (pText ? pLength : 0) : 0;
}

void PLSObject::BecomeBoolean(bool pFlag)
{
    mValueType = cxTypeBoolean;
    mBooleanValue = pFlag;
}

void PLSObject::BecomeTable()
{
    mValueType = cxTypeTable;
    // Starts from an empty list each time, dropping earlier children. The renderers walk mChildren
    // without a null check, so the type must become a table together with a new list.
    delete mChildren;
    mChildren = new BirchLinkedList(true);
}

// --- Capture -------------------------------------------------------------------

bool PLSObject::Traverse(lua_State* pLuaState)
{
    // Expects the table on top of the stack and leaves it there. The node must already be a table
    // through BecomeTable; without a child list the walk captures nothing.
    if (!pLuaState || !lua_istable(pLuaState, -1)) return true;
    CaptureWalk tWalk;
    tWalk.mPath.push_back(lua_topointer(pLuaState, -1));
    // False means the node limit stopped the walk; entries left out with a warning do not count as
    // a failure.
    const bool tWhole = Traverse(pLuaState, 0, tWalk);
    if (tWalk.mCyclesCut > cxMaxCycleWarnings) {
        DebugManager::ForcePrint("== Warning - %i more cycles were cut without a line each. ==\n",
                                 tWalk.mCyclesCut - cxMaxCycleWarnings);
    }
    return tWhole;
}

namespace {
// The key at the given stack slot as a warning names it: quoted text or a number.
std::string DescribeKey(lua_State* pLuaState, int pIndex)
{
    char tNumber[64];
    // The number is read without lua_tolstring, which would convert the key in place and break the
    // lua_next walk that is using it. Other key types were turned away before this is called.
    if (lua_type(pLuaState, pIndex) == LUA_TNUMBER) {
        snprintf(tNumber, sizeof(tNumber), "%g", lua_tonumber(pLuaState, pIndex));
        return tNumber;
    }
    size_t tLength = 0;
    const char* tText = lua_tolstring(pLuaState, pIndex, &tLength);
    return "\"" + std::string(tText, tLength > 64 ? 64 : tLength) + (tLength > 64 ? "...\"" : "\"");
}
} // namespace

bool PLSObject::Traverse(lua_State* pLuaState, int pDepth, CaptureWalk& rWalk)
{
    if (!pLuaState || !mChildren || !lua_istable(pLuaState, -1)) return true;
    if (!lua_checkstack(pLuaState, 4)) return true;

    lua_pushnil(pLuaState);
    while (lua_next(pLuaState, -2)) {
        // Key at -2, value at -1. Types are read with lua_type and texts only from
        // real strings, so the key is never converted under lua_next's feet and
        // a string stays a string even when it reads as a number.
        const int tKeyType = lua_type(pLuaState, -2);
        const int tValueType = lua_type(pLuaState, -1);
        size_t tKeyLength = 0;
        const char* tKeyText = tKeyType == LUA_TSTRING ? lua_tolstring(pLuaState, -2, &tKeyLength) : nullptr;
        const void* tTable = tValueType == LUA_TTABLE ? lua_topointer(pLuaState, -1) : nullptr;

        bool tKeep = true;
        if (tKeyType != LUA_TNUMBER && tKeyType != LUA_TSTRING) {
            // Left out rather than filed under key 0, where it would overwrite a real entry.
            DebugManager::ForcePrint("== Warning - Unhandled key type! ==\n");
            tKeep = false;
        } else if (tKeyText && (tKeyLength < 1 || tKeyLength > cxMaxStringLength)) {
            DebugManager::ForcePrint("== Warning - A key of %zu bytes cannot be saved and is left out. ==\n", tKeyLength);
            tKeep = false;
        } else if (tValueType == LUA_TSTRING && lua_rawlen(pLuaState, -1) > static_cast<size_t>(cxMaxStringLength)) {
            DebugManager::ForcePrint("== Warning - A text of %zu bytes cannot be saved and is left out. ==\n",
                                     lua_rawlen(pLuaState, -1));
            tKeep = false;
        } else if (tTable && std::find(rWalk.mPath.begin(), rWalk.mPath.end(), tTable) != rWalk.mPath.end()) {
            // The format holds no references, so a table inside itself is cut where it comes round.
            if (++rWalk.mCyclesCut <= cxMaxCycleWarnings) {
                DebugManager::ForcePrint("== Warning - Key %s leads back to a table that holds it; the cycle is cut there. ==\n",
                                         DescribeKey(pLuaState, -2).c_str());
            }
            tKeep = false;
        } else if (tTable && pDepth + 1 >= cxMaxDepth) {
            // The root is at depth 0 and a child table sits at pDepth + 1, so the deepest table
            // kept is at cxMaxDepth - 1, the same limit the reader applies.
            DebugManager::ForcePrint("== Warning - Tables nested deeper than %i levels are left out. ==\n", cxMaxDepth);
            tKeep = false;
        } else if (tValueType != LUA_TBOOLEAN && tValueType != LUA_TNUMBER && tValueType != LUA_TSTRING &&
                   tValueType != LUA_TTABLE) {
            DebugManager::ForcePrint("Unhandled type!\n");
            tKeep = false;
        }

        if (tKeep) {
            // The count runs over the whole walk, because shared tables multiply without a cycle:
            // 20 levels whose two keys lead to the same next table make 2 + 4 + ... + 2^20, about
            // two million nodes.
            if (++rWalk.mNodes > cxMaxCaptureNodes) {
                lua_pop(pLuaState, 2);
                return false;
            }
            PLSObject* tChild = new PLSObject();
            // Attached before it is filled, so an early return leaves the child with its parent
            // instead of leaking it. The list label is the same for each child; the real key lives
            // in the node.
            mChildren->AddElementAsTail("X", tChild, PLSObject::DeleteThis);
            // A text key such as "5" stays distinct from the number 5. Numeric keys are stored as
            // float, exact for whole numbers up to 16777216.
            if (tKeyText) tChild->SetIdentifierString(tKeyText, tKeyLength);
            else tChild->SetIdentifierNumeric(static_cast<float>(lua_tonumber(pLuaState, -2)));

            if (tValueType == LUA_TBOOLEAN) {
                tChild->BecomeBoolean(lua_toboolean(pLuaState, -1) != 0);
            } else if (tValueType == LUA_TNUMBER) {
                tChild->BecomeNumeric(static_cast<float>(lua_tonumber(pLuaState, -1)));
            } else if (tValueType == LUA_TSTRING) {
                size_t tLength = 0;
                const char* tText = lua_tolstring(pLuaState, -1, &tLength);
                tChild->BecomeString(tText, tLength);
            } else {
                tChild->BecomeTable();
                // The path holds only the tables currently open above this entry. A table reached
                // twice side by side (t.a = x, t.b = x) is therefore captured twice, not cut as a
                // cycle.
                rWalk.mPath.push_back(tTable);
                const bool tWhole = tChild->Traverse(pLuaState, pDepth + 1, rWalk);
                rWalk.mPath.pop_back();
                if (!tWhole) {
                    lua_pop(pLuaState, 2);
                    return false;
                }
            }
        }
        lua_pop(pLuaState, 1);
    }
    return true;
}

// --- Encoding ------------------------------------------------------------------

bool PLSObject::IsWritable() const
{
    // Parents use this test to choose the children they count and write. A node without a type has
    // no value tag, and a text key needs at least one byte because the reader stops on a shorter
    // one.
    if (mValueType == cxTypeNone) return false;
    if (!mIsKeyNumeric && (!mStringKey || mStringKeyLength < 1 || mStringKeyLength > cxMaxStringLength)) return false;
    if (mValueType == cxTypeString && mStringValueLength > static_cast<size_t>(cxMaxStringLength)) return false;
    return true;
}

void PLSObject::RenderToBinary(BirchAutoBuffer* pBuffer) const
{
    if (!pBuffer) return;

    // A node is a key tag (1 float, 2 text) and key, then a value tag (3 number, 4 text, 5 table,
    // 6 boolean) and value. The key "hp" with the number 5 takes 1 + 2 + 2 + 1 + 4 = 10 bytes. A
    // root is written with a text key whatever mIsKeyNumeric says.
    if (mIsRoot || !mIsKeyNumeric) {
        const size_t tLength = mStringKeyLength > cxMaxStringLength ? cxMaxStringLength : mStringKeyLength;
        pBuffer->AppendUInt8(2);
        pBuffer->AppendInt16(static_cast<int16_t>(tLength));
        if (tLength) pBuffer->AppendVoidData(mStringKey, static_cast<uint32_t>(tLength));
    } else {
        pBuffer->AppendUInt8(1);
        pBuffer->AppendFloat(mNumericKey);
    }

    switch (mValueType) {
    case cxTypeNumber:
        pBuffer->AppendUInt8(3);
        pBuffer->AppendFloat(mNumericValue);
        break;
    case cxTypeString:
        pBuffer->AppendUInt8(4);
        pBuffer->AppendInt16(static_cast<int16_t>(mStringValueLength));
        if (mStringValueLength) pBuffer->AppendVoidData(mStringValue, static_cast<uint32_t>(mStringValueLength));
        break;
    case cxTypeBoolean:
        pBuffer->AppendUInt8(6);
        // Stored as the character '1' or '0', not as the byte 1 or 0; the reader takes only '1' as
        // true.
        pBuffer->AppendCharacter(mBooleanValue ? '1' : '0');
        break;
    case cxTypeTable: {
        // Children that the format cannot hold are counted out before the count
        // is written, so the count always matches what follows.
        int32_t tCount = 0;
        for (PLSObject* tChild = static_cast<PLSObject*>(mChildren->PushIterator()); tChild;
             tChild = static_cast<PLSObject*>(mChildren->AutoIterate())) {
            if (tChild->IsWritable()) tCount++;
            else DebugManager::ForcePrint("Warning: Unhandled data type, somehow.\n");
        }
        pBuffer->AppendUInt8(5);
        pBuffer->AppendInt32(tCount);
        for (PLSObject* tChild = static_cast<PLSObject*>(mChildren->PushIterator()); tChild;
             tChild = static_cast<PLSObject*>(mChildren->AutoIterate())) {
            // The same test as in the counting loop, so exactly tCount children follow; a mismatch
            // would make the reader take later bytes for children.
            if (tChild->IsWritable()) tChild->RenderToBinary(pBuffer);
        }
        break;
    }
    default:
        // Only a root can get here; a childless table keeps the file decodable.
        DebugManager::ForcePrint("Warning: Unhandled data type, somehow.\n");
        pBuffer->AppendUInt8(5);
        pBuffer->AppendInt32(0);
        break;
    }
}

// --- Decoding ------------------------------------------------------------------

PLSObject* PLSObject::ReadFromBinary(VirtualFile* pFile)
{
    const char* tFault = nullptr;
    return ReadFromBinary(pFile, 0, tFault);
}

// Null means this node could not be read and rFault says why. A node returned with rFault set is a
// table cut short by damage further down, so callers must look at both. rFault has to be null on
// entry, since the child loop stops on it.
PLSObject* PLSObject::ReadFromBinary(VirtualFile* pFile, int pDepth, const char*& rFault)
{
    if (!pFile) {
        rFault = "no file";
        return nullptr;
    }
    // Reads a fixed-size field, or records the fault when the file ends first.
    auto tTake = [&](void* pDest, int64_t pBytes, const char* pFault) {
        if (pFile->GetRemainingBytes() < pBytes) {
            rFault = pFault;
            return false;
        }
        pFile->Read(pDest, static_cast<size_t>(pBytes), 1);
        return true;
    };

    uint8_t tKeyTag = 0;
    if (!tTake(&tKeyTag, 1, "it ends inside a node")) return nullptr;

    // Frees the half-built node on each early return below; release at the end hands it to the
    // caller.
    std::unique_ptr<PLSObject> tNode(new PLSObject());
    if (tKeyTag == 1) {
        float tKey = 0.0f;
        if (!tTake(&tKey, 4, "it ends inside a key")) return nullptr;
        tNode->SetIdentifierNumeric(tKey);
    } else if (tKeyTag == 2) {
        int16_t tLength = 0;
        if (!tTake(&tLength, 2, "it ends inside a key")) return nullptr;
        // The length is signed, so a negative one is refused here, before the cast to size_t would
        // turn it into a huge count.
        if (tLength < 1) {
            DebugManager::ForcePrint("Warning: Identifier string was not longer enough.\n");
            rFault = "a key length below 1";
            return nullptr;
        }
        char* tKey = ReadBytes(pFile, static_cast<size_t>(tLength));
        if (!tKey) {
            rFault = "a key runs past the end";
            return nullptr;
        }
        tNode->SetIdentifierString(tKey, static_cast<size_t>(tLength));
        free(tKey);
    } else {
        DebugManager::ForcePrint("Warning: Unhandled identifier %i.\n", tKeyTag);
        rFault = "an unknown key tag";
        return nullptr;
    }

    uint8_t tValueTag = 0;
    if (!tTake(&tValueTag, 1, "it ends before a value")) return nullptr;

    if (tValueTag == 6) {
        char tFlag = 0;
        if (!tTake(&tFlag, 1, "it ends inside a value")) return nullptr;
        tNode->BecomeBoolean(tFlag == '1');
    } else if (tValueTag == 3) {
        float tValue = 0.0f;
        if (!tTake(&tValue, 4, "it ends inside a value")) return nullptr;
        tNode->BecomeNumeric(tValue);
    } else if (tValueTag == 4) {
        int16_t tLength = 0;
        if (!tTake(&tLength, 2, "it ends inside a value")) return nullptr;
        if (tLength < 1) {
            tNode->BecomeString("", 0);
        } else {
            char* tText = ReadBytes(pFile, static_cast<size_t>(tLength));
            if (!tText) {
                rFault = "a text runs past the end";
                return nullptr;
            }
            tNode->BecomeString(tText, static_cast<size_t>(tLength));
            free(tText);
        }
    } else if (tValueTag == 5) {
        int32_t tCount = 0;
        if (!tTake(&tCount, 4, "it ends inside a child count")) return nullptr;
        // Tables sit at depths 0 to cxMaxDepth - 1, as capture makes them.
        if (pDepth >= cxMaxDepth) {
            // Only tables are held to the limit: plain values inside the deepest table sit at
            // depth cxMaxDepth and are still read.
            rFault = "tables nested too deep";
            return nullptr;
        }
        // Each child takes at least cxMinNodeBytes, so 60 bytes left allow at most 10 children,
        // and a count of 11 is refused before the loop starts.
        if (tCount < 0 || tCount > pFile->GetRemainingBytes() / cxMinNodeBytes) {
            rFault = "a child count larger than the bytes left";
            return nullptr;
        }
        tNode->BecomeTable();
        for (int32_t i = 0; i < tCount; i++) {
            // A child that fails gives null and is skipped, while a nested table cut short is
            // returned with rFault set and is still attached, so what was read survives at each
            // level.
            PLSObject* tChild = ReadFromBinary(pFile, pDepth + 1, rFault);
            if (tChild) tNode->mChildren->AddElementAsTail("X", tChild, PLSObject::DeleteThis);
            // Nothing after a fault is read: the node keeps the children before it.
            if (rFault) break;
        }
    } else {
        DebugManager::ForcePrint("Warning: Unhandled value.\n");
        rFault = "an unknown value tag";
        return nullptr;
    }
    return tNode.release();
}

// --- Source --------------------------------------------------------------------

bool PLSObject::IsPlainLuaName(const char* pText, size_t pLength)
{
    if (!pText || pLength == 0) return false;
    for (size_t i = 0; i < pLength; i++) {
        const char tChar = pText[i];
        const bool tLetter = (tChar >= 'a' && tChar <= 'z') || (tChar >= 'A' && tChar <= 'Z') || tChar == '_';
        const bool tDigit = tChar >= '0' && tChar <= '9';
        // A digit may not come first: "hp2" is plain, "2hp" is not. Only ASCII letters count,
        // since other bytes are not valid in standard Lua names.
        if (!tLetter && !(tDigit && i > 0)) return false;
    }
    for (const char* tWord : cxReservedWords) {
        if (strlen(tWord) == pLength && !memcmp(tWord, pText, pLength)) return false;
    }
    return true;
}

void PLSObject::AppendLuaString(std::string& rSource, const char* pText, size_t pLength)
{
    rSource += '"';
    for (size_t i = 0; i < pLength; i++) {
        const unsigned char tChar = static_cast<unsigned char>(pText[i]);
        if (tChar == '\\') {
            rSource += "\\\\";
        } else if (tChar == '"') {
            rSource += "\\\"";
        } else if (tChar < 0x20 || tChar == 0x7F) {
            // Three digits always, so that a digit after it cannot join the escape.
            char tEscape[8];
            // Lua's \ddd escape is decimal. A newline followed by "5" becomes \0105; with a short
            // \10 the same text would read as \105, the letter i.
            snprintf(tEscape, sizeof(tEscape), "\\%03u", tChar);
            rSource += tEscape;
        } else {
            rSource += static_cast<char>(tChar);
        }
    }
    rSource += '"';
}

void PLSObject::AppendLuaNumber(std::string& rSource, float pValue)
{
    if (std::isnan(pValue)) {
        // printf would write words such as nan or inf here, which Lua reads as names of global
        // variables; the divisions produce the values themselves.
        rSource += "(0/0)";
        return;
    }
    if (std::isinf(pValue)) {
        rSource += pValue > 0 ? "(1/0)" : "(-1/0)";
        return;
    }
    const double tValue = pValue;
    char tText[64];
    // The range is tested before the cast, because converting an out-of-range value to int32_t is
    // undefined. Whole numbers lose the decimals: 5 gives "5", 2.5 gives "2.500000".
    if (tValue >= -2147483648.0 && tValue <= 2147483647.0 && static_cast<double>(static_cast<int32_t>(tValue)) == tValue) {
        snprintf(tText, sizeof(tText), "%i", static_cast<int32_t>(tValue));
    } else {
        snprintf(tText, sizeof(tText), "%f", tValue);
    }
    rSource += tText;
}

void PLSObject::RenderToBuffer(const std::string& pPrefix, std::string& rSource) const
{
    // An untyped node writes nothing, as a path without an assignment would not compile.
    if (mValueType == cxTypeNone) return;

    // Each node becomes one assignment to its full path. With the prefix "t", a child table "pos"
    // holding x = 5 gives t = {}, then t.pos = {}, then t.pos.x = 5. A root adds no key, so the
    // prefix is its whole name.
    std::string tOwnPath = pPrefix;
    if (!mIsRoot) {
        std::string tKey;
        if (mIsKeyNumeric) {
            // A NaN key cannot be assigned; its line would stop the whole rebuild.
            if (std::isnan(mNumericKey)) return;
            tKey += '[';
            AppendLuaNumber(tKey, mNumericKey);
            tKey += ']';
        } else if (IsPlainLuaName(mStringKey, mStringKeyLength)) {
            tKey += '.';
            tKey.append(mStringKey, mStringKeyLength);
        } else {
            tKey += '[';
            AppendLuaString(tKey, mStringKey ? mStringKey : "", mStringKeyLength);
            tKey += ']';
        }
        tOwnPath += tKey;
    }

    rSource += tOwnPath;
    switch (mValueType) {
    case cxTypeBoolean:
        rSource += mBooleanValue ? " = true\n" : " = false\n";
        break;
    case cxTypeNumber:
        rSource += " = ";
        AppendLuaNumber(rSource, mNumericValue);
        rSource += '\n';
        break;
    case cxTypeString:
        rSource += " = ";
        AppendLuaString(rSource, mStringValue ? mStringValue : "", mStringValueLength);
        rSource += '\n';
        break;
    case cxTypeTable:
        // The empty table must be assigned before the children, since Lua raises an error when a
        // field is set in a nil value.
        rSource += " = {}\n";
        for (PLSObject* tChild = static_cast<PLSObject*>(mChildren->PushIterator()); tChild;
             tChild = static_cast<PLSObject*>(mChildren->AutoIterate())) {
            tChild->RenderToBuffer(tOwnPath, rSource);
        }
        break;
    default:
        break;
    }
}
