-- The forms menu's party script: the characters whose forms can be chosen, with
-- their portraits, and the base form the comparison panel measures against.
AM_SetFormProperty("Add Party Member", "Zev", "Root/Images/GUI/LoadingImg/Zev_Human")
AM_SetFormProperty("Add Party Member", "Radavidovi", "Root/Images/GUI/LoadingImg/Radavidovi_Human")
AM_SetFormProperty("Set Base Form", "HLT|NTR|ATP|NTR|PRT|NTR|ACC|NTR|EVD|NTR|INI|NTR|")
