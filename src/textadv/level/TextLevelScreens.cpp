// The text level's side of its deck editor and options screen: the calls that
// scripts reach through TL_SetProperty and TL_GetProperty, and their drawing.
#include "textadv/level/TextLevel.h"

#include "textadv/screens/TextLevOptions.h"
#include "textadv/wordcards/DeckEditor.h"

// Constructing and activating are separate script calls, and neither one triggers the other here.
// These forwarders use mDeckEditor directly, so it has to exist before a script reaches any of
// them.
void TextLevel::ConstructDeckEditor()
{
    mDeckEditor->Construct();
}

void TextLevel::ActivateDeckEditor()
{
    mDeckEditor->Activate();
}

void TextLevel::SetDeckEditorPostExec(const char* pPath)
{
    mDeckEditor->SetPostExec(pPath);
}

void TextLevel::SetDeckEditorHelpExec(const char* pPath)
{
    mDeckEditor->SetHelpExec(pPath);
}

// All four numbers go on unchanged and in this order; no range is checked at this level, nor is
// the minimum compared with the maximum.
void TextLevel::SetDeckEditorHandCount(int pHand, int pCount, int pMinimum, int pMaximum)
{
    mDeckEditor->SetHandCounters(pHand, pCount, pMinimum, pMaximum);
}

void TextLevel::SetDeckEditorSizeCounts(int pMinimum, int pMaximum)
{
    mDeckEditor->SetDeckMinMaxSize(pMinimum, pMaximum);
}

void TextLevel::SetDeckEditorBonus(int pSlot, int pValue)
{
    mDeckEditor->SetBonus(pSlot, pValue);
}

void TextLevel::SetDeckEditorSentenceBonus(const char* pText)
{
    mDeckEditor->SetSentenceLenBonus(pText);
}

void TextLevel::SetDeckEditorHelpHeader(const char* pText)
{
    mDeckEditor->SetHelpHeader(pText);
}

void TextLevel::SetDeckEditorHelpLine(int pLine, const char* pText)
{
    mDeckEditor->SetHelpString(pLine, pText);
}

int TextLevel::GetDeckEditorCardCount(int pHand) const
{
    return mDeckEditor->GetHandCount(pHand);
}

// The deck editor is drawn after the options screen, so it covers the options wherever both put
// something in the same place.
void TextLevel::RenderScreens()
{
    mOptionsScreen->Render();
    mDeckEditor->Render();
}
