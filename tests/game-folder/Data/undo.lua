-- Undo: the unit goes back to the cell it left last.

function undo()
    local last = table.remove(game.moves)
    if not last or not game.unit then return 0 end
    placeunit(last[1], last[2])
    say("undone", last[1], last[2])
    return 1
end
