-- The traveller's self menu, opened from "Open Self-Menu" in the character pane: look
-- at yourself, look around the room, or close it. SelfMenuAct.lua carries each out.
local sAct = "Data/Scripts/RoomGraph/SelfMenuAct.lua"
FlexMenu_Clear()
FlexMenu_SetHeaderSize(1)
FlexMenu_SetHeaderLine(0, "Yourself")
for i, zEntry in ipairs({ { "Examine Self", 1 }, { "Look Around", 2 }, { "Close", 0 } }) do
    FlexMenu_RegisterButton(zEntry[1])
        FlexButton_SetProperty("Priority", i)
        FlexButton_SetProperty("NewLuaExec", 0, sAct, zEntry[2])
    DL_PopActiveObject()
end
