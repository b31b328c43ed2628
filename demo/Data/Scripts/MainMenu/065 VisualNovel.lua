-- Main menu "Visual Novel": closes the main menu and shows the visual-novel title,
-- with the story's fonts, art and sounds loaded first.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
VM_SetVar("Root/Paths/System/Startup/sVeilwoodPath", "S", "Data/Veilwood")
VeilwoodMenu_SetProperty("Boot Veilwood Fonts")
LM_ExecuteScript("Data/Veilwood/RegisterAudio.lua")
LM_ExecuteScript("Data/Veilwood/LoadArt.lua")
VeilwoodMenu_SetProperty("Activate")
