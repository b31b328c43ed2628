-- The dialogue box's own images, from the dialogue archive: the box along the bottom
-- of the screen, the speaker's name panel and the card behind decisions. The box draws
-- nothing until "Construct" has found them and its fonts; any mode that talks runs this
-- first. Images already taken out are skipped, so running it again changes nothing.
BLF_Open("Data/Dialogue.blf")
DL_AddPath("Root/Images/AdventureUI/Dialogue/")
DL_ExtractBitmap("BorderCard", "Root/Images/AdventureUI/Dialogue/BorderCard")
DL_ExtractBitmap("NamelessBox", "Root/Images/AdventureUI/Dialogue/NamelessBox")
DL_ExtractBitmap("NamePanel", "Root/Images/AdventureUI/Dialogue/NamePanel")
BLF_Close()
WD_SetProperty("Construct")
