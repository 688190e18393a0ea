#pragma once
// What the editor's file events share: the files of the level open in the editor, the palette
// image, the tool buttons and the tile map's state after an open.
#include "game/events/ingame/level_files.h"

// The ".ld", ".l" or ".png" of the level open in the editor: the world folder + string 3 of
// Data_editor + extension (empty when a name would leave its folder).
RuntimeString editor_level_file(const RuntimeString& extension);
// The ".ld" that the editor saves into and returns to: the world folder + string 2 of
// Data_general + ".ld".
RuntimeString editor_data_file();
// Points Ini_levels back at the level's own data file: the play-test copy while the level came
// from it (number 8 of Data_editor_4 is 1), else the world's.
void reopen_editor_data_file();

// A new level's map: three layers of width x height cells, every tile empty, every data byte 3.
void make_empty_editor_map(TileMap& map, int32_t width, int32_t height);

// Loads a map into the tile map. A map that cannot be read, or loads with no layer (a damaged
// file), opens as a new level's map at the level's size (numbers 10 and 12 of Data_general) rather
// than holding the previous level or none, so that a save writes neither one level's map into
// another's file nor a map without layers.
void open_editor_map(const RuntimeString& path);

// The path of a palette image: "./" + the script "getpath"'s folder for the root + "Palettes\" +
// name; empty (logged) when the folder or the name would leave the game's folder.
RuntimeString palette_image_path(double root, const RuntimeString& name);

// Tells the scripts which tool button is lit: the seven tool names and the tool's number + 1.
void show_tool_selection(int32_t tool);

// An empty script table.
inline ScriptTable<> no_items() { return {}; }
