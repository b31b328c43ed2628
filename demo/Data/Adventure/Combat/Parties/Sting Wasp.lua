-- Foes of a field wasp: two Sting Wasps. Run when the wasp reaches the party, after the
-- combat has opened, with the field's toughness as its one argument.
for i = 1, 2 do
    AC_CreateEnemy("Sting Wasp")
        LM_ExecuteScript("Data/Scripts/Combat/Enemies/Sting Wasp.lua")
    DL_PopActiveObject()
end
AC_SetProperty("Victory Script", "Data/Adventure/Combat/Victory.lua")
