-- Moves: a direction key moves the unit one cell within the room; reaching the goal wins.

local steps = { right = { 1, 0 }, left = { -1, 0 }, up = { 0, -1 }, down = { 0, 1 } }

-- Puts the unit on cell (x, y): its cell numbers and its place in the frame.
function placeunit(x, y)
    local unit = game.unit
    local dx, dy = x - unit.values[4], y - unit.values[5]
    local step = game.tile * math.max(1, game.sprite.values[3])
    unit.values[4], unit.values[5] = x, y
    unit.x = unit.x + dx * step
    unit.y = unit.y + dy * step
end

function command(word)
    local step = steps[word]
    if not step or not game.unit or game.won then return end
    local unit = game.unit
    local x, y = unit.values[4] + step[1], unit.values[5] + step[2]
    if x < 1 or y < 1 or x > game.general.values[11] - 2 or y > game.general.values[13] - 2 then return end
    table.insert(game.moves, { unit.values[4], unit.values[5] })
    placeunit(x, y)
    say("moved", word, x, y)
    if game.goal and x == game.goal[1] and y == game.goal[2] then
        game.won = true
        say("won", game.general.strings[3])
        MF_win()
        show_won()
    end
end
