-- Names the next chest the manor places.
Container_SetNextName("Iron-bound Chest")
Container_SetNextDescription("A heavy chest with a needle-sized hole beside its lock.")
