// A small JSON document tree for the skeletal layer's skeleton files.
#include "platform/skeletal/SkeletalJsonValue.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Parses JSON text into a tree of values by recursive descent, then lets callers look members up
// by name. Parse runs a Parser over the text; Document reads one value, and Value hands objects
// and arrays to methods that call it again for their items, one level deeper. The methods share a
// cursor that moves forward through the text. A fault is recorded once through Fail and passed up
// as null or false, so a caller gets either a whole tree or an error with its line.
class SkeletalJsonValue::Parser
{
public:
    Parser(const char* pText, size_t pLength) : mText(pText), mEnd(pText + pLength) {}

    // Accepts exactly one value with nothing but white space around it; "{} {}" is refused at the
    // second brace.
    std::unique_ptr<SkeletalJsonValue> Document(std::string& rError)
    {
        auto tValue = Value(0);
        if (tValue) {
            SkipSpace();
            if (mCursor != mEnd) {
                Fail("unexpected text after the document");
                tValue.reset();
            }
        }
        if (!tValue) rError = "line " + std::to_string(mLine) + ": " + mFault;
        return tValue;
    }

private:
    const char* mText;
    const char* mEnd;
    // Initialised from mText, so it has to stay declared after it.
    const char* mCursor = mText;
    // Counted in SkipSpace alone. That is enough because a raw newline inside a string is refused
    // as a control character, so none is passed over uncounted.
    int mLine = 1;
    std::string mFault;

    // Keeps the first fault, the one nearest the cause, and returns null so that callers can
    // return it directly.
    std::unique_ptr<SkeletalJsonValue> Fail(const char* pFault)
    {
        if (mFault.empty()) mFault = pFault;
        return nullptr;
    }

    void SkipSpace()
    {
        while (mCursor < mEnd && (*mCursor == ' ' || *mCursor == '\t' || *mCursor == '\r' || *mCursor == '\n')) {
            if (*mCursor == '\n') mLine++;
            mCursor++;
        }
    }

    // Moves the cursor on a match and leaves it alone otherwise, so several words can be tried in
    // turn. The length test comes first because the text may end inside the word.
    bool Literal(const char* pWord)
    {
        const size_t tLength = strlen(pWord);
        if (static_cast<size_t>(mEnd - mCursor) < tLength || memcmp(mCursor, pWord, tLength) != 0) return false;
        mCursor += tLength;
        return true;
    }

    // Reads any value, skipping white space before it but not after it. What follows is left to
    // the caller, so "truex" matches true here and is refused when the caller meets the x.
    std::unique_ptr<SkeletalJsonValue> Value(int pDepth)
    {
        // Bounds the recursion, and with it the stack used by deeply nested input. The document's
        // own value is at depth 0.
        if (pDepth >= cxMaxDepth) return Fail("nested too deeply");
        SkipSpace();
        if (mCursor >= mEnd) return Fail("unexpected end of file");
        auto tValue = std::make_unique<SkeletalJsonValue>();
        const char tFirst = *mCursor;
        if (tFirst == '{') return Object(std::move(tValue), pDepth);
        if (tFirst == '[') return Array(std::move(tValue), pDepth);
        if (tFirst == '"') {
            tValue->mKind = Kind::String;
            if (!String(tValue->mString)) return nullptr;
            return tValue;
        }
        if (Literal("true")) { tValue->mKind = Kind::Bool; tValue->mBool = true; return tValue; }
        if (Literal("false")) { tValue->mKind = Kind::Bool; return tValue; }
        if (Literal("null")) return tValue;
        if (tFirst == '-' || (tFirst >= '0' && tFirst <= '9')) {
            tValue->mKind = Kind::Number;
            if (!Number(tValue->mNumber)) return nullptr;
            return tValue;
        }
        return Fail("unexpected character");
    }

    std::unique_ptr<SkeletalJsonValue> Object(std::unique_ptr<SkeletalJsonValue> pValue, int pDepth)
    {
        pValue->mKind = Kind::Object;
        mCursor++;
        SkipSpace();
        // The empty object is handled apart so that the loop can demand a member after each comma,
        // which refuses {"a":1,} with its trailing comma.
        if (mCursor < mEnd && *mCursor == '}') { mCursor++; return pValue; }
        while (true) {
            SkipSpace();
            if (mCursor >= mEnd) return Fail("unexpected end of file");
            if (*mCursor != '"') return Fail("expected a member name");
            std::string tName;
            if (!String(tName)) return nullptr;
            SkipSpace();
            if (mCursor >= mEnd || *mCursor != ':') return Fail("expected ':'");
            mCursor++;
            auto tItem = Value(pDepth + 1);
            if (!tItem) return nullptr;
            // Name and item are added together, after the item has parsed, so mNames[i] belongs to
            // mItems[i]; Find depends on that. Repeated names are all kept.
            pValue->mNames.push_back(std::move(tName));
            pValue->mItems.push_back(std::move(tItem));
            SkipSpace();
            if (mCursor >= mEnd) return Fail("unexpected end of file");
            if (*mCursor == '}') { mCursor++; return pValue; }
            if (*mCursor != ',') return Fail("expected ',' or '}'");
            mCursor++;
        }
    }

    std::unique_ptr<SkeletalJsonValue> Array(std::unique_ptr<SkeletalJsonValue> pValue, int pDepth)
    {
        pValue->mKind = Kind::Array;
        mCursor++;
        SkipSpace();
        if (mCursor < mEnd && *mCursor == ']') { mCursor++; return pValue; }
        while (true) {
            // A trailing comma as in [1,] fails in this call, since ] cannot start a value.
            auto tItem = Value(pDepth + 1);
            if (!tItem) return nullptr;
            pValue->mItems.push_back(std::move(tItem));
            SkipSpace();
            if (mCursor >= mEnd) return Fail("unexpected end of file");
            if (*mCursor == ']') { mCursor++; return pValue; }
            if (*mCursor != ',') return Fail("expected ',' or ']'");
            mCursor++;
        }
    }

    static int HexDigit(char pCharacter)
    {
        if (pCharacter >= '0' && pCharacter <= '9') return pCharacter - '0';
        if (pCharacter >= 'a' && pCharacter <= 'f') return pCharacter - 'a' + 10;
        if (pCharacter >= 'A' && pCharacter <= 'F') return pCharacter - 'A' + 10;
        return -1;
    }

    // Starts on the opening quote and ends just past the closing one, appending the decoded text
    // to rOut. After a failure rOut may hold part of the string.
    bool String(std::string& rOut)
    {
        mCursor++; // the opening quote
        while (true) {
            if (mCursor >= mEnd) { Fail("unterminated string"); return false; }
            const char tCharacter = *mCursor++;
            if (tCharacter == '"') return true;
            // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
            // otherwise be negative and be refused here.
            if (static_cast<unsigned char>(tCharacter) < 0x20) { Fail("control character in a string"); return false; }
            if (tCharacter != '\\') { rOut.push_back(tCharacter); continue; }
            if (mCursor >= mEnd) { Fail("unterminated string"); return false; }
            const char tEscape = *mCursor++;
            switch (tEscape) {
            case '"': rOut.push_back('"'); break;
            case '\\': rOut.push_back('\\'); break;
            case '/': rOut.push_back('/'); break;
            case 'b': rOut.push_back('\b'); break;
            case 'f': rOut.push_back('\f'); break;
            case 'n': rOut.push_back('\n'); break;
            case 'r': rOut.push_back('\r'); break;
            case 't': rOut.push_back('\t'); break;
            case 'u': {
                // Checked before the digits are read, so the loop below cannot run past the end of
                // the text.
                if (mEnd - mCursor < 4) { Fail("unterminated string"); return false; }
                unsigned tCode = 0;
                for (int i = 0; i < 4; i++) {
                    const int tDigit = HexDigit(mCursor[i]);
                    if (tDigit < 0) { Fail("bad \\u escape"); return false; }
                    tCode = tCode * 16 + static_cast<unsigned>(tDigit);
                }
                mCursor += 4;
                // Names are plain text: code points are written as UTF-8, a lone
                // surrogate half as it stands.
                if (tCode < 0x80) {
                    rOut.push_back(static_cast<char>(tCode));
                } else if (tCode < 0x800) {
                    // Two bytes carry 5 and 6 bits: 0x00E9 becomes C3 A9.
                    rOut.push_back(static_cast<char>(0xC0 | (tCode >> 6)));
                    rOut.push_back(static_cast<char>(0x80 | (tCode & 0x3F)));
                } else {
                    // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
                    rOut.push_back(static_cast<char>(0xE0 | (tCode >> 12)));
                    rOut.push_back(static_cast<char>(0x80 | ((tCode >> 6) & 0x3F)));
                    rOut.push_back(static_cast<char>(0x80 | (tCode & 0x3F)));
                }
                break;
            }
            default: Fail("bad escape in a string"); return false;
            }
        }
    }

    bool Number(double& rOut)
    {
        // The grammar is checked by hand; strtod only converts what passed.
        const char* tStart = mCursor;
        if (mCursor < mEnd && *mCursor == '-') mCursor++;
        // Steps over a run of digits and returns how many there were, so zero marks a missing
        // part, as in "-", "1." or "1e".
        auto tDigits = [this]() {
            const char* tFrom = mCursor;
            while (mCursor < mEnd && *mCursor >= '0' && *mCursor <= '9') mCursor++;
            return mCursor - tFrom;
        };
        if (tDigits() == 0) { Fail("bad number"); return false; }
        if (mCursor < mEnd && *mCursor == '.') {
            mCursor++;
            if (tDigits() == 0) { Fail("bad number"); return false; }
        }
        if (mCursor < mEnd && (*mCursor == 'e' || *mCursor == 'E')) {
            mCursor++;
            if (mCursor < mEnd && (*mCursor == '+' || *mCursor == '-')) mCursor++;
            if (tDigits() == 0) { Fail("bad number"); return false; }
        }
        // The source text need not be terminated, and strtod could read beyond the checked
        // characters: in "0x10" the check stops after the 0, while strtod would take the whole as
        // hexadecimal.
        const std::string tCopy(tStart, mCursor);
        rOut = strtod(tCopy.c_str(), nullptr);
        // Catches well-formed numbers too large for a double, such as 1e999, which strtod turns
        // into infinity.
        if (!std::isfinite(rOut)) { Fail("number out of range"); return false; }
        return true;
    }
};

// On success rError is empty. On failure the result is null and rError holds the fault, with its
// line unless there was no text at all.
std::unique_ptr<SkeletalJsonValue> SkeletalJsonValue::Parse(const char* pText, size_t pLength, std::string& rError)
{
    rError.clear();
    if (!pText) {
        rError = "no text";
        return nullptr;
    }
    Parser tParser(pText, pLength);
    return tParser.Document(rError);
}

// Searches in file order, so the first of several members with the same name wins. Null means a
// missing member or a value that is not an object; a member written as null gives a pointer to a
// value instead.
const SkeletalJsonValue* SkeletalJsonValue::Find(const char* pName) const
{
    if (mKind != Kind::Object || !pName) return nullptr;
    for (size_t i = 0; i < mNames.size(); i++) {
        if (mNames[i] == pName) return mItems[i].get();
    }
    return nullptr;
}

// The words carry their article so they can be dropped straight into a message.
const char* SkeletalJsonValue::KindName(Kind pKind)
{
    switch (pKind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    }
    // Reached for a Kind outside the listed ones, so the result is never null.
    return "a value";
}
