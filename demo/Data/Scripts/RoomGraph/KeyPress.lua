-- The key that ends the opening text: the manor's clock starts at its first turn.
giTurn = 1
ML_SetSystemLines(0, "Day 1, turn " .. giTurn)
-- The level lists the spells cast from the corrupter menu in a box at the console's top
-- right, without a heading of its own. The box shows only once the opening text has
-- ended, so it is named here, as it appears.
ML_WriteToConsole("The box at the top right of this log lists your spells; click one to cast it.")
