// The deck editor's placeholder tick.
#include "textadv/wordcards/DeckEditor.h"

DeckEditor::DeckEditor()
{
    mType = cxTypeCode;
}

void DeckEditor::Update()
{
}
