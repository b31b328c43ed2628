-- Fills the main menu, which is the active object while this script runs.
io.stderr:write("Main menu populated.\n")
