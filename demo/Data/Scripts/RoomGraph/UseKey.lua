-- Trying the silver key, run with the key active: no lock in the manor takes it, so it is kept.
ML_WriteToConsole("You turn the Silver Key over in your hand. No lock in the manor fits it; you keep it.")
