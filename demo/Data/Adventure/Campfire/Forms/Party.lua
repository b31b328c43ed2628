-- The forms menu's party script: the characters whose forms can be chosen, with
-- their portraits. No base form is set: each form's marks measure it against the form
-- worn now, so the form worn shows its stats with nothing against them.
AM_SetFormProperty("Add Party Member", "Zev", "Root/Images/GUI/CardFaces/Zev_Human")
AM_SetFormProperty("Add Party Member", "Radavidovi", "Root/Images/GUI/CardFaces/Radavidovi_Human")
