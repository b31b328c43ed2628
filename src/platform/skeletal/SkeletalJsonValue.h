// A small JSON document tree for the skeletal layer's skeleton files: strict
// grammar, bounded nesting, finite numbers only, object members kept in file order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class SkeletalJsonValue
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Deeper documents are refused rather than risking the stack.
    static constexpr int cxMaxDepth = 64;

    // The document in the bytes, or null with a fault ("line 3: expected ','")
    // in rError. Trailing bytes other than white space are a fault.
    static std::unique_ptr<SkeletalJsonValue> Parse(const char* pText, size_t pLength, std::string& rError);

    Kind GetKind() const { return mKind; }
    bool IsNumber() const { return mKind == Kind::Number; }
    bool IsString() const { return mKind == Kind::String; }
    bool IsArray() const { return mKind == Kind::Array; }
    bool IsObject() const { return mKind == Kind::Object; }
    bool IsNull() const { return mKind == Kind::Null; }
    double GetNumber() const { return mNumber; }
    bool GetBool() const { return mBool; }
    const std::string& GetString() const { return mString; }

    // Array items, or object member values in file order.
    const std::vector<std::unique_ptr<SkeletalJsonValue>>& Items() const { return mItems; }
    // Object member names, parallel to Items().
    const std::vector<std::string>& Names() const { return mNames; }
    // The first member of that name, or null (also for non-objects).
    const SkeletalJsonValue* Find(const char* pName) const;

    static const char* KindName(Kind pKind);

private:
    class Parser;
    Kind mKind = Kind::Null;
    bool mBool = false;
    double mNumber = 0.0;
    std::string mString;
    std::vector<std::string> mNames;
    std::vector<std::unique_ptr<SkeletalJsonValue>> mItems;
};
