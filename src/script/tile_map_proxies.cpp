// The TileMap script library: a tile-map proxy whose keys are layers, layer proxies whose
// keys are the four cell methods. Layer proxies and their methods close over the layer record
// and its map; each access first checks that the map still lives and owns the record.
#include <cstring>

#include "objects/tile_map.h"
#include "runtime/fixed_value.h"
#include "script/lua_callbacks.h"

namespace {

enum LayerRef { layer_proxy_ref = 0, get_x_ref = 1, get_y_ref = 2, set_ref = 3, unset_ref = 4 };

// The addresses in the upvalues are not trusted: every call takes the map only when the live
// registry knows the address and it is a TileMap, and the layer only when it is one of that
// map's records.

TileMap* upvalue_map(lua_State* L, int upvalue) {
    auto* instance = static_cast<FrameObject*>(lua_touserdata(L, lua_upvalueindex(upvalue)));
    return is_live_instance(instance) ? dynamic_cast<TileMap*>(instance) : nullptr;
}

// The layer of a layer proxy or method closure (upvalue 1), its map being upvalue 2.
TileMapLayer* upvalue_layer(lua_State* L) {
    TileMap* map = upvalue_map(L, 2);
    if (!map) return nullptr;
    const void* layer = lua_touserdata(L, lua_upvalueindex(1));
    for (TileMapLayer& record : map->layers)
        if (&record == layer) return &record;
    return nullptr;
}

// The cell (x, y) of a method's layer, or null outside the layer. Arguments after the proxy.
uint8_t* method_cell(lua_State* L) {
    check_script_proxy(L);
    TileMapLayer* layer = upvalue_layer(L);
    int32_t x = int32_t(lua_tointegerx(L, 2, nullptr));
    int32_t y = int32_t(lua_tointegerx(L, 3, nullptr));
    if (!layer || !layer->tiles || !layer->inside(x, y)) return nullptr;
    return TileMap::get_cell(layer, x, y);
}

int layer_get_x(lua_State* L) {
    uint8_t* cell = method_cell(L);
    lua_pushinteger(L, cell ? cell[0] : 255);
    return 1;
}

int layer_get_y(lua_State* L) {
    uint8_t* cell = method_cell(L);
    lua_pushinteger(L, cell ? cell[1] : 255);
    return 1;
}

int layer_set(lua_State* L) {
    if (uint8_t* cell = method_cell(L)) {
        cell[0] = uint8_t(lua_tointegerx(L, 4, nullptr));
        cell[1] = uint8_t(lua_tointegerx(L, 5, nullptr));
    }
    return 0;
}

int layer_unset(lua_State* L) {
    if (uint8_t* cell = method_cell(L)) cell[0] = cell[1] = 0xFF;
    return 0;
}

const char* key_text(lua_State* L) {
    const char* text = lua_tostring(L, 2);
    return text ? text : "(null)";
}

int do_nothing(lua_State*) { return 0; }

// Writes to a tile-map proxy and to a missing layer are dropped.
int ignore_write(lua_State* L) {
    check_script_proxy(L);
    return 0;
}

int layer_index(lua_State* L) {
    check_script_proxy(L);
    struct Method {
        const char* name;
        lua_CFunction function;
        LayerRef ref;
    };
    static const Method methods[] = {
        {"get_x", layer_get_x, get_x_ref}, {"get_y", layer_get_y, get_y_ref},
        {"set", layer_set, set_ref},       {"unset", layer_unset, unset_ref},
    };
    const char* key = key_text(L);
    for (const Method& method : methods) {
        if (std::strcmp(key, method.name) != 0) continue;
        TileMapLayer* layer = upvalue_layer(L);
        if (!layer) {  // the map has ended: its layers are missing ones now
            lua_pushcfunction(L, do_nothing);
            return 1;
        }
        int32_t& ref = layer->script_refs[method.ref];
        if (ref == LUA_NOREF) {
            lua_pushvalue(L, lua_upvalueindex(1));
            lua_pushvalue(L, lua_upvalueindex(2));
            lua_pushvalue(L, 1);  // the layer proxy, which the methods are called on
            lua_pushcclosure(L, method.function, script_proxy_upvalue);
            lua_pushvalue(L, -1);
            ref = luaL_ref(L, LUA_REGISTRYINDEX);
        } else {
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        }
        return 1;
    }
    lua_pushfstring(L, "get: no such attribute %s", key);
    return lua_error(L);
}

int layer_newindex(lua_State* L) {
    check_script_proxy(L);
    lua_pushfstring(L, "set: no such attribute %s", key_text(L));
    return lua_error(L);
}

// Every key of a missing layer is a method that does nothing.
int empty_layer_index(lua_State* L) {
    check_script_proxy(L);
    lua_pushcfunction(L, do_nothing);
    return 1;
}

int tile_map_index(lua_State* L) {
    check_script_proxy(L);
    lua_Integer n = luaL_checkinteger(L, 2);
    TileMap* map = upvalue_map(L, 1);
    TileMapLayer* layer = map && n >= 0 && n < lua_Integer(map->get_layer_count()) ? map->get_layer(int32_t(n)) : nullptr;
    if (!layer) return push_script_proxy(empty_layer_index, ignore_write, nullptr, nullptr);
    return push_script_proxy(layer_index, layer_newindex, layer, &layer->script_refs[layer_proxy_ref], map);
}

}  // namespace

int script_new_tile_map(lua_State* L) {
    auto* map = dynamic_cast<TileMap*>(fixed_to_object(lua_tonumberx(L, 1, nullptr)));
    if (!map) {
        lua_pushnil(L);
        return 1;
    }
    return push_script_proxy(tile_map_index, ignore_write, map, nullptr);
}
