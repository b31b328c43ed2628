// Control manager: display names of keys and mouse buttons, binding texts,
// rebinding and the recorded profiles that replay rebinds.
#include "present/input/ControlManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <cstring>

namespace {

// A scancode and the name that replaces SDL's for it, both on screen and in binding texts.
struct KeyNameOverride
{
    int mScancode;
    const char* mName;
};

// SDL's names for these are punctuation marks, which binding texts cannot spell.
const KeyNameOverride cxKeyNameOverrides[] = {
    { 45, "Minus" },     { 46, "Equals" },    { 47, "LBrace" },  { 48, "RBrace" },  { 49, "Backslash" },
    { 51, "Semicolon" }, { 52, "Quote" },     { 53, "Tilde" },   { 54, "Comma" },   { 55, "Period" },
    { 56, "Slash" },     { 224, "LCtrl" },    { 225, "LShift" }, { 228, "RCtrl" },  { 229, "RShift" },
};

// Gives a heap copy to be released with free(); null becomes empty text. The text goes through
// "%s" so that a percent sign in it is not read as a format.
char* CopyText(const char* pText)
{
    return InitializeString("%s", pText ? pText : "");
}

// Expects a character from '0' to '9' and does not check it.
int Digit(char pCharacter)
{
    return pCharacter - '0';
}

} // namespace

// Fills the name tables and the character table. The name entries are overwritten without being
// freed, so it must run on empty tables, as it does from the constructor.
void ControlManager::BuildKeyNameLookups()
{
    for (int i = 0; i < cxKeyboardEntries; i++) {
        // Scancodes SDL has no name for get empty text, not null, so ResolveCode can compare every
        // entry.
        mKeyboardNames[i] = CopyText(SDL_GetScancodeName(static_cast<SDL_Scancode>(i)));
    }
    for (const KeyNameOverride& rOverride : cxKeyNameOverrides) {
        // The SDL name copied just above is released first, so the overrides have to follow that
        // loop.
        free(mKeyboardNames[rOverride.mScancode]);
        mKeyboardNames[rOverride.mScancode] = CopyText(rOverride.mName);
    }
    for (int i = 0; i < cxMouseEntries; i++) {
        mMouseNames[i] = InitializeString("Mouse %i", i);
    }

    // Letters, digits and punctuation without and with shift.
    memset(mKeyboardCharacters, 0, sizeof(mKeyboardCharacters));
    // SDL numbers the letters in alphabetical order from 4, so 'a' is 4 and 'z' is 29.
    for (int i = 0; i < 26; i++) {
        mKeyboardCharacters[4 + i][0] = static_cast<char>('a' + i);
        mKeyboardCharacters[4 + i][1] = static_cast<char>('A' + i);
    }
    // The digit row runs from 30 for '1' to 39 for '0', which is why the zero stands last in both
    // strings.
    const char* cxDigits = "1234567890";
    const char* cxShiftedDigits = "!@#$%^&*()";
    for (int i = 0; i < 10; i++) {
        mKeyboardCharacters[30 + i][0] = cxDigits[i];
        mKeyboardCharacters[30 + i][1] = cxShiftedDigits[i];
    }
    mKeyboardCharacters[44][0] = ' ';
    mKeyboardCharacters[44][1] = ' ';
    const struct
    {
        int mScancode;
        char mPlain;
        char mShifted;
    } cxPunctuation[] = {
        { 45, '-', '_' }, { 46, '=', '+' }, { 47, '[', '{' }, { 48, ']', '}' }, { 49, '\\', '|' },
        { 51, ';', ':' }, { 52, '\'', '"' }, { 53, '`', '~' }, { 54, ',', '<' }, { 55, '.', '>' }, { 56, '/', '?' },
    };
    for (const auto& rEntry : cxPunctuation) {
        mKeyboardCharacters[rEntry.mScancode][0] = rEntry.mPlain;
        mKeyboardCharacters[rEntry.mScancode][1] = rEntry.mShifted;
    }
    const struct
    {
        int mScancode;
        unsigned char mCode;
    } cxSpecials[] = { { 40, 254 }, { 41, 253 }, { 42, 255 } };
    // Read back as signed 8-bit values, 254, 253 and 255 are -2, -3 and -1: the return, escape and
    // backspace codes of the typed-character buffer. Shift makes no difference to them.
    for (const auto& rEntry : cxSpecials) {
        mKeyboardCharacters[rEntry.mScancode][0] = static_cast<char>(rEntry.mCode);
        mKeyboardCharacters[rEntry.mScancode][1] = static_cast<char>(rEntry.mCode);
    }
}

void ControlManager::ClearKeyNameLookups()
{
    // Taken by reference so that the table entry itself becomes null; a second call then frees
    // nothing.
    for (char*& rName : mKeyboardNames) {
        free(rName);
        rName = nullptr;
    }
    for (char*& rName : mMouseNames) {
        free(rName);
        rName = nullptr;
    }
}

// The text belongs to the manager and lasts as long as its name tables. It is null outside the
// table and empty for a key without a name.
const char* ControlManager::GetNameOfKeyIndex(int pScancode) const
{
    if (pScancode < 0 || pScancode >= cxKeyboardEntries) return nullptr;
    return mKeyboardNames[pScancode];
}

// A key wins over a mouse button when both are bound. A slot with only a joystick code, or with
// nothing, gives null.
const char* ControlManager::NameOfBinding(int pKeyboard, int pMouse) const
{
    if (pKeyboard >= 0 && pKeyboard < cxKeyboardEntries) return mKeyboardNames[pKeyboard];
    if (pMouse >= 0 && pMouse < cxMouseEntries) return mMouseNames[pMouse];
    return nullptr;
}

const char* ControlManager::GetNameOfKeyPrimary(const char* pControl)
{
    const ControlState* rState = pControl ? static_cast<ControlState*>(mControlList->GetElementByName(pControl)) : nullptr;
    return rState ? NameOfBinding(rState->mWatchKeyPri, rState->mWatchMouseBtnPri) : nullptr;
}

const char* ControlManager::GetNameOfKeySecondary(const char* pControl)
{
    const ControlState* rState = pControl ? static_cast<ControlState*>(mControlList->GetElementByName(pControl)) : nullptr;
    return rState ? NameOfBinding(rState->mWatchKeySec, rState->mWatchMouseBtnSec) : nullptr;
}

// An empty key name also falls back to the control's name. A mouse binding counts as a key here
// and gives a label such as "Mouse 1". The result may be the argument itself, so it must not
// outlive that text.
const char* ControlManager::KeyLabel(const char* pControl)
{
    ControlManager* rControls = Fetch();
    const char* rKey = rControls ? rControls->GetNameOfKeyPrimary(pControl) : nullptr;
    if (rKey && rKey[0]) return rKey;
    return pControl ? pControl : "";
}

// The prefix picks the device. All three codes start at -1, so a text that cannot be resolved
// leaves the slot unbound instead of keeping its former code.
void ControlManager::ResolveCode(const char* pText, int& sKeyboard, int& sMouse, int& sJoystick) const
{
    sKeyboard = -1;
    sMouse = -1;
    sJoystick = -1;
    if (!pText || !strcmp(pText, "NULL")) return;

    if (!strncmp(pText, "KEY_", 4)) {
        char tName[32];
        // Names longer than 31 characters are cut to fit, and the end is set by hand because
        // strncpy may leave it open.
        strncpy(tName, pText + 4, sizeof(tName) - 1);
        tName[sizeof(tName) - 1] = '\0';
        // "Left_ARROW" names the key SDL calls "Left".
        if (strlen(tName) > 6) {
            // "KEY_Left_ARROW" has become "Left_ARROW" and is cut to "Left", which the search
            // below finds at scancode 80.
            if (char* rArrow = strstr(tName, "_ARROW")) *rArrow = '\0';
        }
        // The comparison is exact, case included, and the lowest matching scancode wins. Replaced
        // names count as well, so "KEY_LCtrl" gives 224. An unknown key name returns with all
        // codes -1 and prints no warning.
        for (int i = 0; i < cxKeyboardEntries; i++) {
            if (!strcmp(mKeyboardNames[i], tName)) {
                sKeyboard = i;
                return;
            }
        }
        return;
    }

    // Mouse buttons have no text form.
    if (!strncmp(pText, "MOS", 3)) return;

    if (!strncmp(pText, "JOY", 3)) {
        const size_t tLength = strlen(pText);
        // One digit after the prefix: "JOYBTN7" gives button 7.
        if (!strncmp(pText, "JOYBTN", 6) && tLength == 7) {
            sJoystick = Digit(pText[6]);
            return;
        }
        if (!strncmp(pText, "JOYBTN", 6) && tLength > 7) {
            // Two digits: "JOYBTN12" gives 1 * 10 + 2 = 12. Characters after the second digit are
            // ignored.
            sJoystick = Digit(pText[6]) * 10 + Digit(pText[7]);
            return;
        }
        if (!strncmp(pText, "JOYSTK", 6) && tLength > 11) {
            sJoystick = 100 + 10 * Digit(pText[7]) + 2 * Digit(pText[9]);
            if (pText[11] == 'P') {
                sJoystick++;
                DebugManager::ForcePrint("Successfully bound %s to %i\n", pText, sJoystick);
            } else if (pText[11] == 'N') {
                DebugManager::ForcePrint("Successfully bound %s to %i\n", pText, sJoystick);
            } else {
                DebugManager::ForcePrint("Warning, type %s should be P or N, assuming N for now.\n", pText);
            }
            return;
        }
        DebugManager::ForcePrint("Warning, type %s is not a valid Joystick type.\n", pText);
        return;
    }

    DebugManager::ForcePrint("Warning, could not resolve control type %s\n", pText);
}

// Used after a binding changes: the release of the old input no longer matches the control, so a
// held flag left set could stay set. Unlike BlankControls it also puts the hold count back to -1.
void ControlManager::ResetControlState(ControlState* pState)
{
    pState->mIsFirstPress = false;
    pState->mIsFirstRelease = false;
    pState->mIsDown = false;
    pState->mTicksSincePress = -1;
    pState->mHasReleased = false;
    pState->mCarriedChanges = 0;
    pState->mCarriedIsPress = false;
}

// Has two modes. While a profile is being recorded the request is only written down and the live
// control keeps its binding; otherwise it is bound at once.
void ControlManager::RebindControl(const char* pControl, const char* pPrimary, const char* pSecondary)
{
    if (!pControl) return;

    if (mIsRecordingProfile && rRecordingProfile) {
        // One call adds exactly three entries: control, primary, secondary. A missing text is
        // stored as "NULL" to keep the triple whole, since ActivateProfile steps through them by
        // threes. The texts are copied because the caller's may not last.
        rRecordingProfile->AddElementAsTail("X", CopyText(pControl), FreeThis);
        rRecordingProfile->AddElementAsTail("X", CopyText(pPrimary ? pPrimary : "NULL"), FreeThis);
        rRecordingProfile->AddElementAsTail("X", CopyText(pSecondary ? pSecondary : "NULL"), FreeThis);
        return;
    }

    ControlState* rState = static_cast<ControlState*>(mControlList->GetElementByName(pControl));
    if (!rState) return;
    // Each call writes the codes of all three devices, so binding a slot to a joystick button also
    // removes the key or mouse button it had.
    ResolveCode(pPrimary, rState->mWatchKeyPri, rState->mWatchMouseBtnPri, rState->mWatchJoyPri);
    ResolveCode(pSecondary, rState->mWatchKeySec, rState->mWatchMouseBtnSec, rState->mWatchJoySec);
    ResetControlState(rState);
}

// Binds from raw codes, with -1 for none, and acts on the live control even while a profile is
// being recorded. All three codes of the chosen slot are replaced and the other slot is kept.
void ControlManager::OverbindControl(const char* pControl, bool pSecondary, int pKeyboard, int pMouse, int pJoystick)
{
    ControlState* rState = pControl ? static_cast<ControlState*>(mControlList->GetElementByName(pControl)) : nullptr;
    if (!rState) return;
    if (pSecondary) {
        rState->mWatchKeySec = pKeyboard;
        rState->mWatchMouseBtnSec = pMouse;
        rState->mWatchJoySec = pJoystick;
    } else {
        rState->mWatchKeyPri = pKeyboard;
        rState->mWatchMouseBtnPri = pMouse;
        rState->mWatchJoyPri = pJoystick;
    }
    ResetControlState(rState);
}

// Any recording in progress ends first, so a null name simply stops recording. From here until
// PopProfileStack, calls of RebindControl go into the new profile.
void ControlManager::RegisterProfile(const char* pName)
{
    PopProfileStack();
    if (!pName) return;
    BirchLinkedList* tProfile = new BirchLinkedList(true);
    // The profile list takes ownership; rRecordingProfile only borrows the pointer.
    mProfileList->AddElementAsTail(pName, tProfile, BirchLinkedList::DeleteThis);
    rRecordingProfile = tProfile;
    mIsRecordingProfile = true;
}

void ControlManager::PopProfileStack()
{
    mIsRecordingProfile = false;
    // Only the borrowed pointer is dropped; the recorded profile stays in the profile list, ready
    // to be activated.
    rRecordingProfile = nullptr;
}

// Replays the recorded triples in order, so a later rebind of the same control overrides an
// earlier one. An unknown profile name does nothing.
void ControlManager::ActivateProfile(const char* pName)
{
    BirchLinkedList* rProfile = pName ? static_cast<BirchLinkedList*>(mProfileList->GetElementByName(pName)) : nullptr;
    if (!rProfile) return;

    // Only the triples present now are replayed: activating the profile that is
    // being recorded appends to it while it is walked, which would never end.
    const int tTriples = rProfile->GetListSize() / 3;
    BirchLinkedListEntry* rEntry = rProfile->SetToHeadAndReturn() ? rProfile->GetRandomPointerWholeEntry() : nullptr;
    for (int i = 0; i < tTriples && rEntry; i++) {
        BirchLinkedListEntry* rPrimary = rEntry->rNext;
        BirchLinkedListEntry* rSecondary = rPrimary ? rPrimary->rNext : nullptr;
        if (!rSecondary) break;
        BirchLinkedListEntry* rNextTriple = rSecondary->rNext;
        // Since this goes through RebindControl, a recording in progress receives copies of the
        // triples and the live controls stay as they are. Stop recording first to have the profile
        // take effect.
        RebindControl(static_cast<const char*>(rEntry->rData), static_cast<const char*>(rPrimary->rData),
                      static_cast<const char*>(rSecondary->rData));
        rEntry = rNextTriple;
    }
}
