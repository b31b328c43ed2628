-- Foes of a field golem: a Moss Golem with a Sting Wasp at its side. Run when the golem
-- reaches the party, after the combat has opened, with the field's toughness.
AC_CreateEnemy("Moss Golem")
    LM_ExecuteScript("Data/Scripts/Combat/Enemies/Moss Golem.lua")
DL_PopActiveObject()
AC_CreateEnemy("Sting Wasp")
    LM_ExecuteScript("Data/Scripts/Combat/Enemies/Sting Wasp.lua")
DL_PopActiveObject()
AC_SetProperty("Victory Script", "Data/Adventure/Combat/Victory.lua")
