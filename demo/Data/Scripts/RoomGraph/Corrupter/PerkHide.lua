-- Thick Hide, run when it is unlocked.
ML_WriteToConsole("Your skin hardens.")
