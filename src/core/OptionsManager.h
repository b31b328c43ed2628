// Named, typed program options bound to program variables, and the console
// command registry. Held in the global record.
#pragma once

class OptionsManager
{
public:
    static OptionsManager* Fetch();

    // The boolean option of that name; false when there is no such option.
    bool GetOptionB(const char* pName);
};
