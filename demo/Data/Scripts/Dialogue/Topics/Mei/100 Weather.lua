-- Mei on the weather, then back to her topics.
WD_SetProperty("Append", "Mei: [E|Happy]Rain by evening, I think.")
WD_SetProperty("Activate Topics After Dialogue", "Mei")
