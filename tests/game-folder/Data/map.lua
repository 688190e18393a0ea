-- The world and its levels: the first level to play, the units a level's tiles stand for, and
-- where the next level lies once one is won. The last level's file names "<win>" as its parent:
-- its win ends the game.

local units_by_tile = { ["1,0"] = "object001", ["2,0"] = "object002" }

function worldinit()
    game.moves = {}
    game.won = false
end

-- The level to play next: the current level's file stem, and its area, where the program counts
-- the level's prize once it is won and whose level file it reads then. This world has no map, so
-- each level is its own area.
local function setlevel(stem)
    game.general.strings[3] = stem
    game.general.strings[5] = stem
end

function firstlevel()
    setlevel("1level")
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

local next_level = { ["1level"] = "2level" }

-- A level is won (one whose parent is not "<win>"): the level the program loads once the win's
-- transition has covered the screen is the current one, so it becomes the next level here. The
-- answer is the level just left, where a world map's cursor would return to.
function uplevel()
    local won = game.general.strings[3]
    local following = next_level[won]
    if following then
        setlevel(following)
        say("next level", following)
    end
    return won
end

-- The last level is won: the program ends the play (the ending code it sets has no credits file
-- in this world) and shows the title menu, where the end is told.
function customending_win()
    game.done = true
    say("the game is won")
end
