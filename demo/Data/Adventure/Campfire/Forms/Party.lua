-- The forms menu's party script: the characters whose forms can be chosen, with
-- their portraits. Only the members of the active party are listed, in the order of
-- their slots (as the skillbook screen lists them). No base form is set: each form's
-- marks measure it against the form worn now, so the form worn shows its stats with
-- nothing against them.
-- Each card shows the face of the form worn now.
local sZevForm = "Human"
if (VM_Exists("Root/Variables/Forms/Zev/sForm")) then sZevForm = VM_GetVar("Root/Variables/Forms/Zev/sForm", "S") end
if (sZevForm ~= "Golem") then sZevForm = "Human" end
local zFaces = { Zev = "Zev_" .. sZevForm, Radavidovi = "Radavidovi_Human" }
LM_ExecuteScript("Data/Adventure/Campfire/PartyAtFire.lua")
for _, sName in ipairs(gsaCampfireParty) do
    AM_SetFormProperty("Add Party Member", sName, "Root/Images/GUI/CardFaces/" .. zFaces[sName])
end
