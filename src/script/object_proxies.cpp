#include "script/lua_callbacks.h"

int script_new_object(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

int script_new_tile_map(lua_State* L) {
    lua_pushnil(L);
    return 1;
}
