-- Chosen on the forms menu: Zev takes on the Golem form, as the menu's comparison
-- shows it: more health, attack and protection, less evasion and initiative. The form
-- is kept in a saved script variable and on Zev himself. The menu closes, so a line in
-- the dialogue box tells the player the change took. Restore.lua runs it again with
-- "Loaded" once a save is loaded, to put the figures back without the line.
local bLoaded = LM_GetNumOfArgs() > 0 and LM_GetScriptArgument(0) == "Loaded"
VM_SetVar("Root/Variables/Forms/Zev/sForm", "S", "Golem")
VM_SetSaveFlag("Root/Variables/Forms/Zev/sForm", true)
AC_PushPartyMember("Zev")
    ACE_SetProperty("Form Name", "Golem")
    -- The fight's portraits and the pause menu's party card show the form he wears.
    ACE_SetProperty("Turn Portrait", "Root/Images/Portraits/Turn/ZevGolem")
    ACE_SetProperty("Field Portrait", "Root/Images/Portraits/Combat/ZevGolem")
DL_PopActiveObject()
-- His figures, from the table the forms menu shows them from.
LM_ExecuteScript("Data/Adventure/Campfire/Forms/Figures.lua", "Zev", "Golem")
-- The Golem fights with its own abilities in place of his fencing.
AC_PushPartyMember("Zev")
    LM_ExecuteScript("Data/Scripts/Combat/Party/Abilities/Zev.lua", "Form", "Golem")
DL_PopActiveObject()
-- His figure on the field takes the form too.
LM_ExecuteScript("Data/Adventure/Campfire/Forms/ZevFigure.lua", "ZevGolem")
if (bLoaded) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", "Moss and stone close over Zev. He stands as a Golem now, slow and hard to hurt, and fights with Slam, Harden and Crush.")
