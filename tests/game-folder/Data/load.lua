-- The game folder's own rules, a small puzzle of ours: one unit moves a cell per key press,
-- undo takes back the last move, and the unit standing on the goal wins the level.
-- This file keeps the state the other files share and answers the program's set-up call.

game = {
    general = nil,  -- Data_general: numbers 10 and 12 the room's size, string 2 the level's file stem
    sprite = nil,   -- Data_sprite: number 2 the level's scale
    editor = nil,   -- Data_editor: string 3 the current menu
    unit = nil,     -- the player's unit, made by the level loading
    goal = nil,     -- the goal's cell {x, y}
    tile = 24,      -- cell size in frame pixels (times the level's scale)
    moves = {},     -- the cells the unit left, newest last
    won = false,
    done = false,   -- the last level is won
}

-- Every line this game prints starts the same way, so a reader of the log finds them.
function say(...)
    print("game: " .. table.concat({ ... }, " "))
end

-- The set-up call: the tile map, the room and the data objects of the game.
function init(tilemap, roomw, roomh, tilesize, xoffset, yoffset, generaldata, general2, general3, general4,
              general5, spritedata)
    game.general = mmf.newObject(generaldata)
    game.sprite = mmf.newObject(spritedata)
    if tilesize and tilesize > 0 then game.tile = tilesize end
end

-- The play log's events; the end of the game sends "end" once.
function dolog(kind)
    if kind == "end" then say("the end") end
end
