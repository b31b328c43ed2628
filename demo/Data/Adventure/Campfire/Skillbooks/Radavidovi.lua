-- Radavidovi's skillbooks, registered when the campfire's skillbook screen picks her.
AM_SetProperty("Register Skillbook Script", "Herbal Notes", "Data/Adventure/Campfire/Skillbooks/HerbalNotes.lua")
