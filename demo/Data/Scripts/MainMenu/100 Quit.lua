-- Main menu "Quit": ends the program at the end of this tick.
Game_Quit()
