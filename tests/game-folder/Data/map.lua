-- The world and its levels: the first level to play, the units a level's tiles stand for, and
-- where the next level lies once one is won.

local units_by_tile = { ["1,0"] = "object001", ["2,0"] = "object002" }

function worldinit()
    game.moves = {}
    game.won = false
end

function firstlevel()
    game.general.strings[3] = "1level"
    say("first level", "1level")
end

function loadtile(x, y)
    return units_by_tile[x .. "," .. y] or "no_such_object"
end

-- A unit of the loaded level: object001 is the player, object002 marks the goal. Each shows its
-- sprite from Data/Sprites (a figure, a flag) in every direction.
function addunit(fixed)
    local unit = mmf.newObject(fixed)
    if unit.className == "object001" then
        game.unit = unit
        game.moves = {}
        game.won = false
        MF_restoredefaults(fixed, "player", 1)
    else
        game.goal = { unit.values[4], unit.values[5] }
        MF_restoredefaults(fixed, "goal", 1)
    end
    say("unit", unit.className, unit.values[4], unit.values[5])
end

function uplevel() return "2level" end
