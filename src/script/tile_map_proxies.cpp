// The TileMap script library. Until the TileMap class is part of the runtime no instance is a
// tile map, so TileMap.new gives nil.
#include "script/lua_callbacks.h"

int script_new_tile_map(lua_State* L) {
    lua_pushnil(L);
    return 1;
}
