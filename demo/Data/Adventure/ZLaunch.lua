-- The adventure mode's launch script: run by the save-slot browser with the path of
-- the chosen save, or with nothing for a new game (the browser's "New Game" card and
-- the main menu's "Adventure" entry). Either way the new game's party is made first;
-- a save then restores what the party earned and builds the map it was made on, a new
-- game builds the meadow with the party on it. The menu that launched it closes once
-- a map stands.
local sSave = nil
if (LM_GetNumOfArgs() > 0) then sSave = LM_GetScriptArgument(0) end

LM_ExecuteScript("Data/Adventure/NewGame.lua")
-- The dialogue box draws once its images and fonts are found: the sage, the merchant,
-- the chests and the signs all speak through it.
LM_ExecuteScript("Data/Scripts/Dialogue/Box.lua")
-- The sample's maps and their scripts sit under Data/Maps.
AL_SetProperty("Root Path", "Data")
-- The meadow was once called "Sample": saves made then still name it so.
AL_SetProperty("Remappings Total", 1)
AL_SetProperty("Remapping", 0, "Sample", "Meadow")
local bStarted = true
if (sSave ~= nil) then
    LM_ExecuteScript("Data/Adventure/MeadowSaves.lua", sSave)
    bStarted = Save_ExecuteAdventureLoad(gsMeadowLoadPath)
    if (gsMeadowCopyPath ~= nil) then os.remove(gsMeadowCopyPath) end
    -- The members take on again the forms they had when the game was saved.
    if (bStarted) then LM_ExecuteScript("Data/Adventure/Campfire/Forms/Restore.lua") end
    -- The volumes the save was made with; a save without them keeps the ones playing now.
    AudioManager_SetProperty("Music Volume", VM_GetVar("Root/Variables/System/Special/fMusicVolume", "N"))
    AudioManager_SetProperty("Sound Volume", VM_GetVar("Root/Variables/System/Special/fSoundVolume", "N"))
    AC_SetProperty("Auto Doctor Bag", VM_GetVar("Root/Variables/System/Special/iAutoUseDoctorBag", "N") ~= 0.0)
    AC_SetProperty("Left Turn Order", VM_GetVar("Root/Variables/System/Special/iLeftHandedTurnOrder", "N") ~= 0.0)
    AC_SetProperty("Tourist Mode", VM_GetVar("Root/Variables/System/Special/iIsTouristMode", "N") ~= 0.0)
    AC_SetProperty("Memory Cursor", VM_GetVar("Root/Variables/System/Special/iMemoryCursor", "N") ~= 0.0)
    WD_SetProperty("Set AutoHasten", VM_GetVar("Root/Variables/System/Special/iAutoHastenDialogue", "N") ~= 0.0)
    AL_SetProperty("Ambient Light Boost", VM_GetVar("Root/Variables/System/Special/fAmbientLightBoost", "N"))
    AdInv_SetProperty("Doctor Bag Charges Max", VM_GetVar("Root/Variables/System/Special/iDoctorBagChargesMax", "N"))
    AdInv_SetProperty("Doctor Bag Charges", VM_GetVar("Root/Variables/System/Special/iDoctorBagCharges", "N"))
    AdInv_SetProperty("Doctor Bag Potency", VM_GetVar("Root/Variables/System/Special/fDoctorBagPotency", "N"))
    io.stderr:write("ZLaunch.lua: load " .. sSave .. (bStarted and "\n" or " failed\n"))
else
    io.stderr:write("ZLaunch.lua: new game\n")
    LM_ExecuteScript("Data/Maps/Meadow/Constructor.lua")
end

-- The debug menu's lists, for the levels the adventure opens.
LM_ExecuteScript("Data/Adventure/Debug/DebugLists.lua")

if (bStarted) then
    MapM_PushMenuStackHead()
    if (DL_ActiveIsValid()) then FlexMenu_FlagClose() end
    DL_PopActiveObject()
end
