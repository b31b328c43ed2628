-- Names the bedchamber's chest as it is made.
Container_SetNextName("Linen Chest")
Container_SetNextDescription("A low chest at the foot of the bed; its lid is not locked.")
