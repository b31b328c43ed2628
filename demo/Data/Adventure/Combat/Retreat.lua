-- Run after the party fled a combat; the field runs again from where it stood, and the
-- foes that fought hang back for a while: the line says so.
io.stderr:write("The party fled the combat.\n")
WD_SetProperty("Show")
WD_SetProperty("Append", "The party got away! The foes hang back for a moment. Walk off while you can.")
