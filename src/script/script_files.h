#pragma once
// How the Lua library reaches script files: dofile, loadfile, package.searchpath and the module
// searcher open every file through lua_file_open, which keeps them inside the game folder, and
// otherwise behave as the library's own. Every way of loading a chunk (these and load) takes text
// only.
#include <lua.hpp>

// Replaces dofile, loadfile and load of the base library, and package.searchpath.
void route_script_file_loading(lua_State* L);
// The Lua-file module searcher; its one upvalue is the package table (for package.path).
int lua_file_searcher(lua_State* L);
// luaL_loadfilex, opening the file through lua_file_open; the mode is narrowed to text.
int load_script_file(lua_State* L, const char* path, const char* mode);
