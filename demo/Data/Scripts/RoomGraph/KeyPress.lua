-- The key that ends the opening text: the manor's clock starts at its first turn.
giTurn = 1
ML_SetSystemLines(0, "Day 1, turn " .. giTurn)
