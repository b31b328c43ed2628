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
    ACE_SetProperty("Health Max", 80)
    ACE_SetProperty("Damage", 10)
    ACE_SetProperty("Protection", 9)
    -- Slower, so he acts later and is hit more often. The fight takes its evasion from
    -- "Accuracy" and its accuracy from "Evade": the Golem's aim stays where Zev's was.
    ACE_SetProperty("Speed", 9)
    ACE_SetProperty("Accuracy", 1)
    ACE_SetProperty("Evade", 11)
    ACE_SetProperty("Initiative", 1)
    -- Stone turns blades but moss burns: less slashing damage (type 0), more flaming (type 3).
    ACE_SetProperty("Resistance", 0, 0.7)
    ACE_SetProperty("Resistance", 3, 1.1)
    -- The fight's portraits and the pause menu's party card show the form he wears.
    ACE_SetProperty("Turn Portrait", "Root/Images/Portraits/Turn/ZevGolem")
    ACE_SetProperty("Field Portrait", "Root/Images/Portraits/Combat/ZevGolem")
DL_PopActiveObject()
-- His figure on the field takes the form too.
LM_ExecuteScript("Data/Adventure/Campfire/Forms/ZevFigure.lua", "MossGolem")
if (bLoaded) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", "Moss and stone close over Zev. He stands as a Golem now, slow and hard to hurt.")
