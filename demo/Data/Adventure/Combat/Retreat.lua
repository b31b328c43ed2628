-- Run after the party fled a combat; the field runs again from where it stood.
io.stderr:write("The party fled the combat.\n")
