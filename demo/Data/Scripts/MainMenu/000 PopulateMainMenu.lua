-- Fills the main menu, which is the active object while this script runs. The
-- buttons are listed by priority, whatever the order they are registered in.
local sMenuDir = "Data/Scripts/MainMenu/"
AudioManager_PlayMusic("MainMenu")

FlexMenu_Clear()
FlexMenu_SetHeaderSize(3)
FlexMenu_SetHeaderLine(0, "Kestrel Engine")
FlexMenu_SetHeaderLine(1, "Sample Data", 1.0)
-- The menu opens an entry on Enter or a click, not on the game's Activate key.
FlexMenu_SetHeaderLine(2, "Arrows: choose    Enter or click: open", 1.0)

-- Buttons of the main menu: name, priority, script run when chosen, description.
local zaButtons = {
    {"Adventure", 5, "040 Adventure.lua", "A new game: the party on the meadow, and the cave below it."},
    {"Room Graph", 50, "050 RoomGraph.lua", "A manor of twelve rooms on two floors, logged in the console."},
    {"Load Game", 10, "010 LoadGame.lua", "Saved games, with their notes, and the controls."},
    {"Sphere Grid", 40, "050 SphereGrid.lua", "Run the globe and turn every blue sphere red."},
    {"Gallery",  15, "015 Gallery.lua", "Pictures with captions."},
    {"Quit",    100, "100 Quit.lua",    "Leaves the program."},
    {"Options",  20, "020 Options.lua", "Sound volume and the look of the menus."},
    {"Credits",  30, "030 Credits.lua", "Who made the sample data."},
    {"Text Adventure", 45, "045 TextAdventure.lua", "A short walk up a hill, told in text."},
    {"Dungeon Generator", 55, "055 DungeonGenerator.lua", "Build random dungeon floors stage by stage."},
    {"First Person", 60, "060 FirstPerson.lua", "Three halls of a small map, walked from room to room."},
    {"Visual Novel", 65, "065 VisualNovel.lua", "A night on the harbour, told in pictures and talk."},
}
for i = 1, #zaButtons, 1 do
    local zEntry = zaButtons[i]
    FlexMenu_RegisterButton(zEntry[1])
        FlexButton_SetProperty("Priority", zEntry[2])
        FlexButton_SetProperty("NewLuaExec", 0, sMenuDir .. zEntry[3], 0)
        FlexButton_SetProperty("Description", zEntry[4])
    DL_PopActiveObject()
end

-- The card fades in once, at start-up: not when a screen of the menu returns here, nor
-- when a mode returns to a new main menu. While it fades in, a click only ends the fade,
-- so a player coming back from a mode would lose the first click on an entry.
if (LM_GetNumOfArgs() == 0 and not gbMainMenuIntroShown) then
    gbMainMenuIntroShown = true
    FlexMenu_ActivateIntro()
end
io.stderr:write("Main menu populated.\n")
