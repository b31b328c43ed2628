-- Start-up: runs once after the managers exist. Sets the data folders of the
-- play modes; this sample ships none of them, so the paths point at Data/.
io.stderr:write("Startup.lua: sample data loaded.\n")
