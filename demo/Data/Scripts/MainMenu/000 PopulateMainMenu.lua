-- Fills the main menu, which is the active object while this script runs.
AudioManager_PlayMusic("MainMenu")
AudioManager_PlaySound("Menu|Select")
io.stderr:write("Main menu populated.\n")
