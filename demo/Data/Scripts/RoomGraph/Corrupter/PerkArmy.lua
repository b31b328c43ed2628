-- Army of Monsters, run on every unlock: the summon script adds the count to new monsters.
giCorrupterArmyBonus = (giCorrupterArmyBonus or 0) + 1
ML_WriteToConsole("Your summons will come stronger now.")
