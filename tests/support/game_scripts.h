#pragma once
// The script files the boot script runs, in its order, as paths from the game folder. A game
// folder for the tests needs each of them (an empty file runs as nothing).
inline constexpr const char* boot_script_files[] = {
    "Data/load.lua", "Data/syntax.lua", "Data/clears.lua", "Data/map.lua", "Data/movement.lua", "Data/blocks.lua",
    "Data/rules.lua", "Data/tools.lua", "Data/features.lua", "Data/undo.lua", "Data/values.lua",
    "Data/constants.lua", "Data/effects.lua", "Data/convert.lua", "Data/dynamictiling.lua", "Data/conditions.lua",
    "Data/changes.lua", "Data/colours.lua", "Data/metadata.lua", "Data/menu.lua", "Data/update.lua",
    "Data/ending.lua", "Data/mapcursor.lua", "Data/letterunits.lua", "Data/vision.lua", "Data/utf_decoder.lua",
    "Data/modsupport.lua", "Data/Editor/editor.lua", "Data/Editor/editor_constants.lua",
    "Data/Editor/editor_menudata.lua", "Data/Editor/editor_objectlist.lua", "Data/Editor/editor_objectlist_func.lua",
    "Data/Editor/editor_undo.lua", "Data/Editor/editor_tutorial.lua", "Data/Editor/Tutorials/tutodata.lua",
    "Data/debug.lua",
};
