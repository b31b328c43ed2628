-- The checkpoint "Harbour": the pier investigated, read from its archive. Passing
-- here ends a load's fast-forward; the talk on the harbour follows once the player
-- heads home from the pier.
VeilwoodLevel_FlagCheckpoint("Harbour")
-- The harbour picture joins the gallery, for this game and every later one.
VM_SetVar("Root/Variables/Gallery/All/Harbour", "N", 1)
local sChapter = "Data/Veilwood/Chapter 1/"
Cutscene_CreateEvent("Say")
    REvent_SetProperty("InstructionExec", "Dia_SetProperty('Set Dialogue', 'Thought: Something was left on the pier. I should look around.')")
DL_PopActiveObject()
Cutscene_CreateEvent("Blocker")
DL_PopActiveObject()
Cutscene_CreateEvent("Investigate")
    REvent_SetProperty("InstructionExec",
        "Dia_SetProperty('Clear Investigation')\n" ..
        "Dia_SetProperty('Set Investigation Image', 'Root/Images/Backgrounds/All/Harbour')\n" ..
        "Dia_SetProperty('Set Investigation Script', '" .. sChapter .. "Examine.lua')\n" ..
        "Dia_SetProperty('Parse BLF File', 'Data/VeilwoodScene.blf')\n" ..
        "Dia_SetProperty('Set Go Home Strings', '" .. sChapter .. "GoHome.lua', 'Pier')\n" ..
        "Dia_SetProperty('Investigation Time Max', 3)\n" ..
        "Dia_SetProperty('Investigation Time Left', 3)\n" ..
        "Dia_SetProperty('Start Investigation')")
DL_PopActiveObject()
