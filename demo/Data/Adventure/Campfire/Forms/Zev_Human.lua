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
    ACE_SetProperty("Health Max", 60)
    ACE_SetProperty("Damage", 8)
    ACE_SetProperty("Protection", 5)
    ACE_SetProperty("Speed", 10)
    ACE_SetProperty("Accuracy", 4)
    ACE_SetProperty("Evade", 6)
    ACE_SetProperty("Initiative", 2)
    -- His own resistances: slashing (type 0) as anyone's, flaming (type 3) a little less.
    ACE_SetProperty("Resistance", 0, 1.0)
    ACE_SetProperty("Resistance", 3, 0.9)
    -- The fight's portraits and the pause menu's party card show the form he wears.
    ACE_SetProperty("Turn Portrait", "Root/Images/Portraits/Turn/Zev")
    ACE_SetProperty("Field Portrait", "Root/Images/Portraits/Combat/Zev")
DL_PopActiveObject()
-- His figure on the field takes the form too.
LM_ExecuteScript("Data/Adventure/Campfire/Forms/ZevFigure.lua", "Zev")
if (bLoaded) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", "The stone falls away from Zev. He stands in his own shape again.")
