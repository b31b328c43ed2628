-- The forms menu's party script: the characters whose forms can be chosen, with
-- their portraits. No base form is set: each form's marks measure it against the form
-- worn now, so the form worn shows its stats with nothing against them.
-- Each card shows the face of the form worn now.
local sZevForm = "Human"
if (VM_Exists("Root/Variables/Forms/Zev/sForm")) then sZevForm = VM_GetVar("Root/Variables/Forms/Zev/sForm", "S") end
if (sZevForm ~= "Golem") then sZevForm = "Human" end
AM_SetFormProperty("Add Party Member", "Zev", "Root/Images/GUI/CardFaces/Zev_" .. sZevForm)
AM_SetFormProperty("Add Party Member", "Radavidovi", "Root/Images/GUI/CardFaces/Radavidovi_Human")
