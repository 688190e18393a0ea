-- The lines this game shows, as texts in the colour of palette cell (0, 3): the title's tell the
-- keys, the end's that the game is done, and below the board a won level's how to go on. Loading
-- a level clears the texts.
local title_lines = { "Press Enter to start", "Arrow keys move, Z undoes a move" }
local end_lines = { "Both levels won: the game is done", "Thank you for playing! Close the window to quit" }
local won_line = { "Level won! Press Enter to go on" }

local function show_lines(lines, top)
    for i, line in ipairs(lines) do
        local text = mmf.newObject(MF_create("Hud_customtext"))
        text.strings[1] = line
        text.values[2] = 1  -- centred
        text.values[4] = 24  -- its size in pixels
        text.x, text.y = 427, top + 44 * (i - 1)
    end
end

function setupmenu(editordata)
    game.editor = mmf.newObject(editordata)
    show_lines(title_lines, 244)
end

function show_won() show_lines(won_line, 380) end

function changemenu(name)
    if game.editor then game.editor.strings[3] = name end
    say("menu", name)
    if name == "main" and game.done then
        show_lines(end_lines, 244)
        say("shows the end")
    elseif name == "main" and game.general.values[20] == 7 then
        start_as_first_time()
    end
end

-- This game has no main menu, which the title opens when the intro's screen change (number 19 of
-- Data_general is 7) has covered the screen and the save's first-start mark is set: on every start
-- after the first. So the mark is forgotten and the covered signal (number 17) given back: the
-- title then starts the game as it did the first time, entering the default world (string 8) in
-- the same update.
function start_as_first_time()
    MF_deletesave_item(game.general.strings[9], "firsttime")
    game.general.values[18] = 1
end

-- This game has no pause menu: the back control (Escape) leaves the level in play, where a menu
-- without buttons would hold the player with no way back to it.
function submenu(name)
    if name ~= "pause" then changemenu(name) end
end
function closemenu() end

-- Interface colours as cells of the palette picture: the background is cell (0, 4).
function getuicolour(name)
    if name == "background" then return 0, 4 end
    return 1, 0
end

-- The keyboard's controls, by the rows of the program's controls table; the settings keep a key
-- for each name. This game is played on the keyboard only.
local keyboard_controls = { "right", "up", "left", "down", "right2", "up2", "left2", "down2", "idle", "undo",
    "restart", "confirm", "pause", "idle2", "undo2", "restart2", "confirm2" }

function getinputcount(kind)
    if kind == 1 then return #keyboard_controls end
    return 0
end

function getcontrolname(column, row)
    if column == 0 then return keyboard_controls[row + 1] end
    return ""
end

-- The screen transition: the program counts the ticks of a blob and a big blob, turns them
-- when the screen is covered and removes them once open again. Ours are not drawn, so they start
-- a tick before the screen counts as covered (after 41 ticks of closing, 21 at the fast speed,
-- number 23 of Data_general): the screen changes at once.
function dotransition()
    local covered = game.general.values[24] == 1 and 21 or 41
    for _, name in ipairs({ "Transition_blob", "Transition_bigblob" }) do
        local blob = mmf.newObject(MF_create(name))
        blob.values[1] = 1  -- closing
        blob.values[7] = covered - 1  -- ticks of the phase
        blob.visible = false
    end
end
