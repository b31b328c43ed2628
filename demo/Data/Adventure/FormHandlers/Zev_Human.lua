-- Form handler run from the debug menu: the sample has no party to change, so it
-- only says that it ran.
io.stderr:write("Zev_Human.lua: form handler run.\n")
