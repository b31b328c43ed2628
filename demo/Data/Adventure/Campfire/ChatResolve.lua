-- The campfire's chat: who can be talked to, run each time the party sits at a fire.
-- Only the members of the active party sit at the fire, in the order of their slots (as
-- the skillbook screen lists them): a save with Zev alone has no one else to talk to.
-- Each member names the script that plays its conversation and the portrait shown:
-- the member as the field figure looks (hair, face and shirt), from the combat art.
-- Zev shows the face of the form he wears: the Golem's moss and stone while he stands in
-- the Golem's shape, as the forms and costume cards show him.
local sChat = "Data/Adventure/Campfire/Chat/"
local sFaces = "Root/Images/Portraits/Chat/"
local sZevFace = "Zev"
local sZevForm = "Root/Variables/Forms/Zev/sForm"
if (VM_Exists(sZevForm) and VM_GetVar(sZevForm, "S") == "Golem") then sZevFace = "ZevGolem" end
local zFaces = { Zev = sZevFace, Radavidovi = "Radavidovi" }
LM_ExecuteScript("Data/Adventure/Campfire/PartyAtFire.lua")
for _, sName in ipairs(gsaCampfireParty) do
    AM_SetProperty("Chat Member", sName, sChat .. sName .. ".lua", sFaces .. zFaces[sName])
end
