// The options screen's statics and its inactive placeholder behaviour.
#include "textadv/screens/TextLevOptions.h"

char* TextLevOptions::xResetExec = nullptr;
char* TextLevOptions::xPostExecPath = nullptr;
char* TextLevOptions::xEndingExec = nullptr;
int TextLevOptions::xEndingOverride = 0;

TextLevOptions::TextLevOptions()
{
    mType = cxTypeCode;
}

void TextLevOptions::ConstructFor(TextLevel*)
{
}

void TextLevOptions::Activate()
{
    // Stays closed until the screen can draw and take input.
}

void TextLevOptions::RefreshValuesFrom(TextLevel*)
{
}

void TextLevOptions::Update(bool)
{
}
