-- Ends the pier's investigation and leaves nothing of it: no spots (nor their hint
-- outlines), no found objects or close-up, no one to talk to and no time bar (a
-- maximum of -1 is none). Run on leaving the pier and at the start of every game,
-- which may follow a game left at the pier.
Dia_SetProperty("Stop Investigation")
Dia_SetProperty("Clear Investigation")
Dia_SetProperty("Clear Investigation Characters")
Dia_SetProperty("Investigation Time Max", -1)
Dia_SetProperty("Investigation Time Left", -1)
