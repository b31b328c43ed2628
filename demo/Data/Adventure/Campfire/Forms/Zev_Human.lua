-- Chosen on the forms menu: Zev takes on the Human form, his own figures of
-- Data/Scripts/Combat/Party/Zev.lua again. The form is kept in a saved script variable
-- and on Zev himself. The menu closes, so a line in the dialogue box tells the player
-- the change took. Restore.lua runs it again with "Loaded" once a save is loaded, to put
-- the figures back without the line.
local bLoaded = LM_GetNumOfArgs() > 0 and LM_GetScriptArgument(0) == "Loaded"
VM_SetVar("Root/Variables/Forms/Zev/sForm", "S", "Human")
VM_SetSaveFlag("Root/Variables/Forms/Zev/sForm", true)
AC_PushPartyMember("Zev")
    ACE_SetProperty("Form Name", "Human")
    -- The fight's portraits and the pause menu's party card show the form he wears.
    ACE_SetProperty("Turn Portrait", "Root/Images/Portraits/Turn/Zev")
    ACE_SetProperty("Field Portrait", "Root/Images/Portraits/Combat/Zev")
DL_PopActiveObject()
-- His figures, from the table the forms menu shows them from.
LM_ExecuteScript("Data/Adventure/Campfire/Forms/Figures.lua", "Zev", "Human")
-- His fencing comes back in place of the Golem's abilities.
AC_PushPartyMember("Zev")
    LM_ExecuteScript("Data/Scripts/Combat/Party/Abilities/Zev.lua", "Form", "Human")
DL_PopActiveObject()
-- His figure on the field takes the form too.
LM_ExecuteScript("Data/Adventure/Campfire/Forms/ZevFigure.lua", "Zev")
if (bLoaded) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", "The stone falls away from Zev. He stands in his own shape again.")
