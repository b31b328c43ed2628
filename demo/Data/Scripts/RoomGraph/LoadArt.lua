-- The room graph's interface images, taken from their archive the first time either
-- the manor or the first-person halls are built: the navigation buttons, the console
-- switches, the map's symbols and stair arrows, the portraits and the ground floor's plan.
if (gbRoomGraphArtLoaded ~= true) then
    BLF_Open("Data/RoomGraph.blf")
    DL_AddPath("Root/Images/GUI/Navigation/")
    for i, sName in ipairs({ "NavBase", "North", "East", "South", "West", "Up", "Down", "Skip" }) do
        DL_ExtractBitmap(sName, "Root/Images/GUI/Navigation/" .. sName)
    end
    DL_AddPath("Root/Images/GUI/EntitiesUI/")
    DL_ExtractBitmap("ScrollBtnDn", "Root/Images/GUI/EntitiesUI/ScrollBtnDn")
    DL_AddPath("Root/Images/GUI/General/")
    DL_ExtractBitmap("HideConsole", "Root/Images/GUI/General/HideConsole")
    DL_ExtractBitmap("ShowConsole", "Root/Images/GUI/General/ShowConsole")
    for i, sName in ipairs({ "Human", "Monster", "Tube", "Mirror", "Nest", "Coffin", "Glyph", "Chest", "Item", "Weapon" }) do
        DL_ExtractBitmap(sName, "Root/Images/GUI/Navigation/" .. sName)
    end
    DL_AddPath("Root/Images/GUI/Map/")
    for i, sName in ipairs({ "UpArrow", "DnArrow", "UpDnArrow" }) do
        DL_ExtractBitmap(sName, "Root/Images/GUI/Map/" .. sName)
    end
    DL_AddPath("Root/Images/RoomGraph/Portraits/")
    DL_ExtractBitmap("PortraitTraveller", "Root/Images/RoomGraph/Portraits/Traveller")
    DL_ExtractBitmap("PortraitRat", "Root/Images/RoomGraph/Portraits/Rat")
    DL_AddPath("Root/Images/RoomGraph/Underlays/")
    DL_ExtractBitmap("ManorGround", "Root/Images/RoomGraph/Underlays/ManorGround")
    BLF_Close()
    gbRoomGraphArtLoaded = true
end
