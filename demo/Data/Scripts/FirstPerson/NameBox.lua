-- Names the west hall's box as it is made.
Container_SetNextName("Black Box")
Container_SetNextDescription("A small box of black lacquered wood on a stone stand. Its lid has no lock.")
